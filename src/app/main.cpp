// The program: options, then the window host (or the headless one: --headless, or no display)
// launches the game's application object and runs
// frames until it is told to stop. Without --script, the sample script that plays the road from
// the launch to the hall (res/scripts/road_to_hall.txt) supplies the login tap.
#include "app/AppDelegate.h"
#include "app/PathOptions.h"
#include "control/ClientLogic.h"
#include "services/Singleton.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/HostCommandLine.h"
#ifdef VARNO_HAS_WINDOW
#include "engine/window/SdlCanvas.h"
#include "engine/window/WindowHost.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr const char* kDefaultScript = "scripts/road_to_hall.txt";

// The sample script under the resource directory the run uses, when it is there.
std::string defaultScript(const eng::HostOptions& options) {
    const std::string resDir = options.resDir.empty() ? eng::defaultResourceDir() : options.resDir;
    const std::filesystem::path script = std::filesystem::path(resDir) / kDefaultScript;
    std::error_code ec;
    return std::filesystem::is_regular_file(script, ec) ? script.string() : std::string();
}

bool displayAvailable() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* d = std::getenv(v); d && *d) return true;
    return false;
}

// What the options cannot ask of this machine or this build.
std::string checkWindow(const eng::HostOptions& options) {
#ifdef VARNO_HAS_WINDOW
    if (options.window && !displayAvailable())
        return "--window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set (without --window the "
               "game runs headless)";
#else
    if (options.window) return "this build has no window (configured with VARNO_WINDOW=OFF); use --headless";
#endif
    return {};
}

// The whole log to the file, the terminal as the options say. A log file that cannot be made
// is a warning: the game runs without it.
void openProgramLog(const eng::HostOptions& options) {
    eng::LogSetup setup;
    setup.filePath = options.logFile.empty() ? eng::defaultLogPath() : options.logFile;
    setup.terminal = options.verbose ? eng::LogTerminal::Everything
                     : options.quiet ? eng::LogTerminal::Errors
                                     : eng::LogTerminal::Problems;
    std::string error;
    if (!eng::openLog(setup, error)) eng::logWarning("varno: %s", error.c_str());
}

// Sets the host up, plays the game to its end and tears the game down. release frees what the
// host's helpers hold before the engine goes.
template <typename Host, typename Release>
int play(Host& host, Release release) {
    int code = 2;
    if (!host.setUp()) {
        eng::logError("varno: %s", host.error().c_str());
    } else {
        eng::log("varno: content from %s", eng::FileUtils::getInstance().getResourceRoot().c_str());
        eng::installLogSignalFlush();  // after the window's own handlers, which it keeps
        AppDelegate app;               // outlives the run; the host does not own it
        code = host.run(&app);
        eng::log("varno: %llu frames run, game state %d", static_cast<unsigned long long>(host.framesRun()),
                 static_cast<int>(Singleton<ClientLogic>::instance()->getCurrState()));
        // Game singletons hold nodes and listeners: they go before the engine.
        destroyAllSingletons();
    }
    release();
    return code;
}

} // namespace

int main(int argc, char** argv) {
    eng::HostCommandLine line;
    line.app().footer(std::string("Without --script, the sample script ") + kDefaultScript +
                      " of the resource folder is played: it taps the login screen and ends in the hall.");
    const int stop = eng::parseCommandLine(line.app(), argc, argv, [&line] {
        const std::string error = line.check();
        return error.empty() ? checkWindow(line.options()) : error;
    });
    if (stop >= 0) return stop;
    eng::HostOptions options = line.options();
    std::error_code ec;
    const std::filesystem::path startFolder = std::filesystem::current_path(ec);
    if (ec) {
        std::fprintf(stderr, "varno: the current folder cannot be read: %s\n", ec.message().c_str());
        return 2;
    }
    settlePathOptions(options, startFolder);
    if (options.scriptPath.empty()) options.scriptPath = defaultScript(options);
    openProgramLog(options);
    bool window = options.window;
#ifdef VARNO_HAS_WINDOW
    // Neither flag: the window when there is a display to show it on.
    if (!window && !options.headless) window = displayAvailable();
#endif
    int code = 2;
    if (window) {
#ifdef VARNO_HAS_WINDOW
        eng::WindowHost host(options);
        code = play(host, [] {});
#endif
    } else {
        eng::HeadlessHost host(options);
#ifdef VARNO_HAS_WINDOW
        // Screenshots of a headless run: the same renderer into an off-screen surface.
        std::unique_ptr<eng::OffscreenCanvas> shots;
        host.setShotHandler([&shots](const std::string& path) {
            if (!shots) shots = std::make_unique<eng::OffscreenCanvas>(eng::Director::getInstance().getWinSize());
            return shots->shot(path);
        });
        code = play(host, [&shots] { shots.reset(); });
#else
        code = play(host, [] {});
#endif
    }
    eng::shutDownEngine();
    eng::closeLog();
    return code;
}
