#pragma once
// The headless program: parses the options, sets up the engine (resource root, writable
// directory, platform bridge, virtual clock at the real time or at --clock), seeds srand48 with
// --seed, launches the application and runs frames of 1/60 s as fast as the machine allows,
// feeding the input script between frames. With both --seed and --clock a run repeats exactly:
// the game's own reseeds read the clock.
//
// Script timing: commands are read at the input step of a frame (after the scene swap), so a tap
// finds the nodes of the scene that is running then. Each input command (tap, touch, key,
// request; also a tap whose node is missing, which only logs) takes that frame; "wait S" lets
// round(S * 60) frames pass; "until EVENT S" holds until the event (see ScriptRunner); "log"
// takes none. The run stops at the end of the frame that reads "quit" or fails the script (an
// until past its time: status 3; a touch on a path with no visible node: status 4), at
// Director::end(), after --frames N frames, or, without --frames, kDefaultFrames frames after the
// script's last command.
#include "engine/platform/InputScript.h"
#include "engine/platform/ScriptRunner.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Application;

struct HostOptions {
    bool headless = false;                // --headless
    bool window = false;                  // --window
    std::optional<std::uint64_t> frames;  // --frames N
    std::string scriptPath;               // --script FILE
    std::string resDir;                   // --res DIR
    std::string saveDir;                  // --save-dir DIR
    std::string deviceId;                 // --device-id TEXT
    bool offline = false;                 // --offline
    std::string shotsDir;                 // --shots-dir DIR
    std::optional<long> seed;             // --seed N: srand48(N) before the launch
    std::optional<double> clock;          // --clock SECONDS: the virtual clock's start (Unix time)
    std::string logFile;                  // --log FILE: the whole log (empty: defaultLogPath)
    bool verbose = false;                 // -v, --verbose: every log line on the terminal too
    bool quiet = false;                   // -q, --quiet: only errors on the terminal
    // Not an option: the files a --res folder must hold (the program sets them).
    std::vector<std::string> resourcesNeeded;
};

struct HostOptionsResult {
    HostOptions options;
    std::string error;     // empty on success
    bool help = false;     // --help was given
    bool version = false;  // --version was given
    [[nodiscard]] bool ok() const { return error.empty(); }
};

// Parses argv (argv[0] skipped) as the program does (HostCommandLine). Unknown options and
// missing or bad values are errors, and so is
// asking for both --window and --headless, or both --verbose and --quiet. --clock takes a time
// from 0 to kLatestClock (the end of year 9999), so the calendar code can always convert it.
inline constexpr double kLatestClock = 253402300799.0;
[[nodiscard]] HostOptionsResult parseHostOptions(int argc, const char* const* argv);
[[nodiscard]] HostOptionsResult parseHostOptions(const std::vector<std::string>& args);
// $XDG_DATA_HOME/varno, else ~/.local/share/varno.
[[nodiscard]] std::string defaultSaveDir();
// The content beside an installed program (PREFIX/share/varno/res for PREFIX/bin/varno) when it
// is there, else the checkout's res/ the build was made from.
[[nodiscard]] std::string defaultResourceDir();

// What both hosts do before the launch: resource root, writable directory and the desktop's
// platform methods from the options; then the script file, read and checked whole. False with
// error on an unusable path (an empty resource folder, one without the files the program needs,
// a shots folder that cannot be written when the script takes shots) or a bad script.
bool setUpHostEngine(const HostOptions& options, std::vector<ScriptCommand>& script, std::string& error);

class HeadlessHost {
public:
    static constexpr double kFrameTime = 1.0 / 60.0;
    static constexpr std::uint64_t kDefaultFrames = 600;

    explicit HeadlessHost(HostOptions options);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Checks the paths the options name (a resource folder that exists, a readable script file,
    // a save folder that can be created and written), configures the engine, removes the save
    // folder's stray temporary files and reads the script. False (with error() naming the path
    // and the cause) on any fault; nothing runs then.
    bool setUp();
    [[nodiscard]] const std::string& error() const { return m_error; }

    // Launches app (nullptr: an empty scene) and runs the frames. Returns the exit code: 0, 1
    // when the application fails to launch, or the script's failure (ScriptRunner::exitCode).
    int run(Application* app);

    // The pieces of run, for tests: launch, then frames one by one.
    bool launch(Application* app);
    // One frame with the script's commands for it. False once the run is over.
    bool runFrame();
    void enterBackground();
    void enterForeground();

    [[nodiscard]] std::uint64_t framesRun() const { return m_framesRun; }
    [[nodiscard]] int scriptExitCode() const { return m_runner.exitCode(); }
    [[nodiscard]] const HostOptions& options() const { return m_options; }
    // The script's "shot" command writes through this (a renderer installs it).
    void setShotHandler(ScriptRunner::ShotHandler handler) { m_runner.setShotHandler(std::move(handler)); }

private:
    void executeCommands();
    bool isOver() const;

    HostOptions m_options;
    std::string m_error;
    ScriptRunner m_runner;
    bool m_hasScript = false;
    std::uint64_t m_framesRun = 0;
    std::uint64_t m_scriptEndFrame = 0;
    bool m_scriptDone = false;
    bool m_quit = false;
    Application* m_app = nullptr;  // not owned; outlives run()
    bool m_inBackground = false;
};

} // namespace eng
