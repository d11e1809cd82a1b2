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
    return "usage: varno [--headless] [--frames N] [--script FILE] [--res DIR] [--save-dir DIR]\n"
           "             [--device-id TEXT] [--offline]";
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
        } else if (a == "--offline") {
            r.options.offline = true;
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
        } else if (a == "--script") {
            if (!value(i, a, r.options.scriptPath)) break;
        } else if (a == "--res") {
            if (!value(i, a, r.options.resDir)) break;
        } else if (a == "--save-dir") {
            if (!value(i, a, r.options.saveDir)) break;
        } else if (a == "--device-id") {
            if (!value(i, a, r.options.deviceId)) break;
        } else {
            r.error = "unknown option \"" + a + "\"";
        }
    }
    return r;
}

HeadlessHost::HeadlessHost(HostOptions options) : m_options(std::move(options)) {}

HeadlessHost::~HeadlessHost() {
    if (Director* d = Director::peekInstance()) d->setInputHook(nullptr);
}

bool HeadlessHost::setUp() {
    const std::string saveDir = m_options.saveDir.empty() ? defaultSaveDir() : m_options.saveDir;
    if (!m_options.resDir.empty()) m_error = checkResourceFolder(m_options.resDir);
    if (m_error.empty() && !m_options.scriptPath.empty()) m_error = checkScriptFile(m_options.scriptPath);
    if (m_error.empty()) m_error = checkSaveFolder(saveDir);  // last: it creates the folder
    if (!m_error.empty()) return false;
    if (!m_options.scriptPath.empty()) {
        std::ifstream in(m_options.scriptPath, std::ios::binary);
        if (!in) {
            m_error = "cannot read script \"" + m_options.scriptPath + "\"";
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        ScriptParseResult parsed = parseInputScript(text.str());
        if (!parsed.ok()) {
            m_error = m_options.scriptPath + ": " + parsed.error;
            return false;
        }
        m_script = std::move(parsed.commands);
    }
    auto& files = FileUtils::getInstance();
    files.setResourceRoot(m_options.resDir.empty() ? std::string(build_settings::kResDir) : m_options.resDir);
    files.setWritablePath(saveDir);
    files.removeStrayTempFiles(saveDir);  // left by a run killed in the middle of a write
    PlatformBridge::getInstance().installDesktopMethods(
        {.deviceId = m_options.deviceId, .online = !m_options.offline, .resourcePath = files.getResourceRoot()});
    // Virtual time from now on: the game sees the real start time, then exactly one frame per frame.
    Clock::setVirtual(Clock::now());
    auto& director = Director::getInstance();
    director.setFrameTime(static_cast<float>(kFrameTime));
    director.setInputHook([this] { executeCommands(); });
    return true;
}

bool HeadlessHost::launch(Application* app) {
    m_app = app;
    auto& director = Director::getInstance();
    if (app) {
        app->setupContextAttrs();
        if (!app->onLaunched()) {
            log("HeadlessHost: the application failed to launch");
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
    if (m_waitFrames > 0) {
        --m_waitFrames;
        return;
    }
    auto& director = Director::getInstance();
    while (m_next < m_script.size()) {
        const ScriptCommand& cmd = m_script[m_next++];
        switch (cmd.kind) {
        case ScriptCommand::Kind::Wait: {
            auto frames = static_cast<std::uint64_t>(std::llround(cmd.seconds / kFrameTime));
            if (frames == 0) continue;
            m_waitFrames = frames - 1;  // this frame is the first one waited
            return;
        }
        case ScriptCommand::Kind::TapPath: {
            Scene* scene = director.getRunningScene();
            Node* node = scene ? scene->findVisibleByPath(cmd.text) : nullptr;
            if (!node) {
                log("script line %d: no visible node \"%s\"", cmd.line, cmd.text.c_str());
                return;
            }
            Vec2 p = node->getWorldCenter();
            director.queueTouch(TouchPhase::Began, 0, p);
            director.queueTouch(TouchPhase::Ended, 0, p);
            return;
        }
        case ScriptCommand::Kind::TapPoint:
            director.queueTouch(TouchPhase::Began, 0, cmd.point);
            director.queueTouch(TouchPhase::Ended, 0, cmd.point);
            return;
        case ScriptCommand::Kind::TouchDown: director.queueTouch(TouchPhase::Began, cmd.touchId, cmd.point); return;
        case ScriptCommand::Kind::TouchMove: director.queueTouch(TouchPhase::Moved, cmd.touchId, cmd.point); return;
        case ScriptCommand::Kind::TouchUp: director.queueTouch(TouchPhase::Ended, cmd.touchId, cmd.point); return;
        case ScriptCommand::Kind::KeyBack:
            director.queueKey(KeyCode::Back, true);
            director.queueKey(KeyCode::Back, false);
            return;
        case ScriptCommand::Kind::Log: log("%s", cmd.text.c_str()); continue;
        case ScriptCommand::Kind::Quit: m_quit = true; return;
        }
    }
    if (!m_scriptDone) {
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
    if (m_script.empty()) {
        m_scriptDone = true;
        m_scriptEndFrame = 0;
    }
    while (runFrame()) {
    }
    return 0;
}

} // namespace eng
