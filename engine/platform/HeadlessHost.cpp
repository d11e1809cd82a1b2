#include "engine/platform/HeadlessHost.h"

#include "BuildSettings.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/HostChecks.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/scene/Scene.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace eng {

std::string defaultSaveDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/varno";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/varno";
    return "varno-data";
}

std::string hostUsage() {
    return "usage: varno [--window | --headless] [--frames N] [--script FILE] [--res DIR] [--save-dir DIR]\n"
           "             [--device-id TEXT] [--offline] [--shots-dir DIR] [--seed N] [--clock SECONDS]\n"
           "             [--log FILE] [-v | --verbose | -q | --quiet]";
}

HostOptionsResult parseHostOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return parseHostOptions(args);
}

HostOptionsResult parseHostOptions(const std::vector<std::string>& args) {
    HostOptionsResult r;
    auto value = [&](std::size_t& i, const std::string& opt, std::string& out) {
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            r.error = "option " + opt + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    for (std::size_t i = 0; i < args.size() && r.ok(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            r.options.headless = true;
        } else if (a == "--window") {
            r.options.window = true;
        } else if (a == "--offline") {
            r.options.offline = true;
        } else if (a == "--verbose" || a == "-v") {
            r.options.verbose = true;
        } else if (a == "--quiet" || a == "-q") {
            r.options.quiet = true;
        } else if (a == "--log") {
            if (!value(i, a, r.options.logFile)) break;
        } else if (a == "--help" || a == "-h") {
            r.help = true;
        } else if (a == "--frames") {
            std::string v;
            if (!value(i, a, v)) break;
            std::uint64_t n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size()) {
                r.error = "option --frames needs a whole number, not \"" + v + "\"";
                break;
            }
            r.options.frames = n;
        } else if (a == "--seed") {
            std::string v;
            if (!value(i, a, v)) break;
            long n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size()) {
                r.error = "option --seed needs a whole number, not \"" + v + "\"";
                break;
            }
            r.options.seed = n;
        } else if (a == "--clock") {
            std::string v;
            if (!value(i, a, v)) break;
            double t = 0.0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), t);
            if (ec != std::errc() || p != v.data() + v.size() || !(t >= 0.0 && t <= kLatestClock)) {
                r.error = "option --clock needs seconds since 1970 from 0 to " +
                          std::to_string(static_cast<long long>(kLatestClock)) + ", not \"" + v + "\"";
                break;
            }
            r.options.clock = t;
        } else if (a == "--script") {
            if (!value(i, a, r.options.scriptPath)) break;
        } else if (a == "--res") {
            if (!value(i, a, r.options.resDir)) break;
        } else if (a == "--save-dir") {
            if (!value(i, a, r.options.saveDir)) break;
        } else if (a == "--device-id") {
            if (!value(i, a, r.options.deviceId)) break;
        } else if (a == "--shots-dir") {
            if (!value(i, a, r.options.shotsDir)) break;
        } else {
            r.error = "unknown option \"" + a + "\"";
        }
    }
    if (r.ok() && r.options.window && r.options.headless) r.error = "options --window and --headless exclude each other";
    if (r.ok() && r.options.verbose && r.options.quiet) r.error = "options --verbose and --quiet exclude each other";
    return r;
}

bool setUpHostEngine(const HostOptions& options, std::vector<ScriptCommand>& script, std::string& error) {
    const std::string saveDir = options.saveDir.empty() ? defaultSaveDir() : options.saveDir;
    if (!options.resDir.empty()) error = checkResourceFolder(options.resDir);
    if (error.empty() && !options.scriptPath.empty()) error = checkScriptFile(options.scriptPath);
    if (error.empty()) error = checkSaveFolder(saveDir);  // last: it creates the folder
    if (!error.empty()) return false;
    if (!options.scriptPath.empty()) {
        std::ifstream in(options.scriptPath, std::ios::binary);
        if (!in) {
            error = "cannot read script \"" + options.scriptPath + "\"";
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        ScriptParseResult parsed = parseInputScript(text.str());
        if (!parsed.ok()) {
            error = options.scriptPath + ": " + parsed.error;
            return false;
        }
        script = std::move(parsed.commands);
    }
    auto& files = FileUtils::getInstance();
    files.setResourceRoot(options.resDir.empty() ? std::string(build_settings::kResDir) : options.resDir);
    files.setWritablePath(saveDir);
    files.removeStrayTempFiles(saveDir);  // left by a run killed in the middle of a write
    PlatformBridge::getInstance().installDesktopMethods(
        {.deviceId = options.deviceId, .online = !options.offline, .resourcePath = files.getResourceRoot()});
    return true;
}

HeadlessHost::HeadlessHost(HostOptions options) : m_options(std::move(options)) {}

HeadlessHost::~HeadlessHost() {
    if (Director* d = Director::peekInstance()) d->setInputHook(nullptr);
}

bool HeadlessHost::setUp() {
    std::vector<ScriptCommand> script;
    if (!setUpHostEngine(m_options, script, m_error)) return false;
    m_hasScript = !script.empty();
    m_runner.setScript(std::move(script));
    m_runner.setShotsDir(m_options.shotsDir);
    // Virtual time from now on: the game sees the start time (--clock, else the real time), then
    // exactly one frame per frame.
    Clock::setVirtual(m_options.clock ? *m_options.clock : Clock::now());
    auto& director = Director::getInstance();
    director.setFrameTime(static_cast<float>(kFrameTime));
    director.setInputHook([this] { executeCommands(); });
    return true;
}

bool HeadlessHost::launch(Application* app) {
    m_app = app;
    auto& director = Director::getInstance();
    if (m_options.seed) srand48(*m_options.seed);
    if (app) {
        app->setupContextAttrs();
        if (!app->onLaunched()) {
            logError("HeadlessHost: the application failed to launch");
            return false;
        }
    }
    if (!director.getGLView()) director.setGLView(GLView::create("varno"));
    if (!app && !director.getRunningScene()) director.runWithScene(Scene::create());
    return true;
}

bool HeadlessHost::isOver() const {
    if (m_quit || Director::getInstance().hasEnded()) return true;
    if (m_options.frames) return m_framesRun >= *m_options.frames;
    return m_scriptDone && m_framesRun >= m_scriptEndFrame + kDefaultFrames;
}

bool HeadlessHost::runFrame() {
    if (isOver()) return false;
    Director::getInstance().mainLoop();
    ++m_framesRun;
    return !isOver();
}

void HeadlessHost::executeCommands() {
    m_runner.step(static_cast<double>(m_framesRun) * kFrameTime);
    if (m_runner.quitRequested()) m_quit = true;
    if (!m_scriptDone && m_runner.done()) {
        m_scriptDone = true;
        m_scriptEndFrame = m_framesRun;
    }
}

void HeadlessHost::enterBackground() {
    if (m_inBackground) return;
    m_inBackground = true;
    if (m_app) m_app->onEnterBackground();
    flushPendingWrites();
}

void HeadlessHost::enterForeground() {
    if (!m_inBackground) return;
    m_inBackground = false;
    if (m_app) m_app->onEnterForeground();
}

int HeadlessHost::run(Application* app) {
    if (!launch(app)) return 1;
    // The script's end is only noticed by the input step: without a script, it is over at once.
    if (!m_hasScript) {
        m_scriptDone = true;
        m_scriptEndFrame = 0;
    }
    while (runFrame()) {
    }
    return m_runner.exitCode();
}

} // namespace eng
