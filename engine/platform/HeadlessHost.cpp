/*
 * Drives the application frame by frame on a virtual clock. setUp must succeed first: it
 * configures the engine and installs the Director's input hook, executeCommands, which feeds the
 * script during a frame. run then launches the application and repeats runFrame until isOver,
 * which reads the frame counter and the flags that the hook sets. setUpHostEngine stands apart
 * from the class, so another host can share the same checks and setup.
 */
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

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {

std::string defaultSaveDir() {
    // A variable that is set but empty counts as unset. With neither usable, the folder is
    // relative to the current directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/varno";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/varno";
    return "varno-data";
}

std::string defaultResourceDir() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed = (self.parent_path() / build_settings::kInstalledResDir).lexically_normal();
        if (std::filesystem::is_directory(installed, ec)) return installed.string();
    }
    return build_settings::kResDir;
}

namespace {
// A script that takes shots needs the folders they go to: checked before the first frame, so a
// run does not end "well" without its pictures.
std::string shotsFolderProblem(const std::string& shotsDir, const std::vector<ScriptCommand>& script) {
    std::vector<std::string> folders;
    for (const ScriptCommand& c : script) {
        if (c.kind != ScriptCommand::Kind::Shot) continue;
        std::string dir = std::filesystem::path(ScriptRunner::shotPathIn(shotsDir, c.text)).parent_path().string();
        // A bare file name has no parent, so the current directory is checked under its own name
        // instead of an empty path.
        if (dir.empty()) dir = ".";
        if (std::find(folders.begin(), folders.end(), dir) == folders.end()) folders.push_back(dir);
    }
    for (const std::string& dir : folders)
        if (std::string problem = checkWritableFolder(dir, "shots folder"); !problem.empty()) return problem;
    return {};
}
} // namespace

bool setUpHostEngine(const HostOptions& options, std::vector<ScriptCommand>& script, std::string& error) {
    const std::string saveDir = options.saveDir.empty() ? defaultSaveDir() : options.saveDir;
    if (!options.resDir.empty()) error = checkResourceFolder(options.resDir, options.resourcesNeeded);
    if (error.empty() && !options.scriptPath.empty()) error = checkScriptFile(options.scriptPath);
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
    // Needs the parsed script, since its shot commands name the folders.
    error = shotsFolderProblem(options.shotsDir, script);
    if (error.empty()) error = checkSaveFolder(saveDir);  // last: it creates the folder
    if (!error.empty()) return false;
    // FileUtils and PlatformBridge are touched only from here on, once every check has passed, so
    // a false return leaves their settings as they were.
    auto& files = FileUtils::getInstance();
    files.setResourceRoot(options.resDir.empty() ? defaultResourceDir() : options.resDir);
    files.setWritablePath(saveDir);
    files.removeStrayTempFiles(saveDir);  // left by a run killed in the middle of a write
    // Reads the root back from files, so setResourceRoot has to come first.
    PlatformBridge::getInstance().installDesktopMethods(
        {.deviceId = options.deviceId, .online = !options.offline, .resourcePath = files.getResourceRoot()});
    return true;
}

HeadlessHost::HeadlessHost(HostOptions options) : m_options(std::move(options)) {}

HeadlessHost::~HeadlessHost() {
    // The hook captured this in setUp, so it must not outlive the host.
    if (Director* d = Director::peekInstance()) d->setInputHook(nullptr);
}

bool HeadlessHost::setUp() {
    std::vector<ScriptCommand> script;
    if (!setUpHostEngine(m_options, script, m_error)) return false;
    // Read before the move on the next line gives the commands away.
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
    // Seeded before onLaunched, so the srand48 sequence is already fixed for numbers drawn during
    // the launch.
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
    // With --frames the end of the script does not stop the run. Without it, a script done at
    // frame 120 lets the run go on until 720 frames are counted.
    if (m_options.frames) return m_framesRun >= *m_options.frames;
    return m_scriptDone && m_framesRun >= m_scriptEndFrame + kDefaultFrames;
}

bool HeadlessHost::runFrame() {
    // Tested before the frame as well as after it, so --frames 0 runs none.
    if (isOver()) return false;
    Director::getInstance().mainLoop();
    ++m_framesRun;
    return !isOver();
}

void HeadlessHost::executeCommands() {
    // Worked out from the counter rather than summed up, so rounding errors do not pile up: frame
    // 90 is at 1.5 s. The counter goes up after mainLoop, so the first frame is at 0.
    m_runner.step(static_cast<double>(m_framesRun) * kFrameTime);
    if (m_runner.quitRequested()) m_quit = true;
    // Latched once, so later frames cannot push the end frame, and with it the end of the run,
    // further away.
    if (!m_scriptDone && m_runner.done()) {
        m_scriptDone = true;
        m_scriptEndFrame = m_framesRun;
    }
}

void HeadlessHost::enterBackground() {
    if (m_inBackground) return;
    m_inBackground = true;
    if (m_app) m_app->onEnterBackground();
    // Comes after the application's callback, so that writes it queues there are flushed too.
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
