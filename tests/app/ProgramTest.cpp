// The program itself, run as a user runs it: paths on the command line that cannot be used stop
// it before the first frame with exit status 2 and a line naming the path and the cause.
#include "tests/app/RoadTestSupport.h"

#include "BuildSettings.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace apptest;

struct ProgramRun {
    int code = -1;
    std::string err;
    std::string out;
};

class ProgramTest : public SaveDirTest {
protected:
    ProgramRun run(const std::string& args) {
        const fs::path errFile = m_saveDir.parent_path() / (m_saveDir.filename().string() + "-stderr.txt");
        const std::string cmd = std::string(VARNO_PROGRAM) + " --headless --frames 30 " + args + " 2> '" +
                                errFile.string() + "' > /dev/null";
        const int status = std::system(cmd.c_str());
        std::ifstream in(errFile);
        std::stringstream text;
        text << in.rdbuf();
        fs::remove(errFile);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str(), {}};
    }
    // The program with exactly these arguments, after a command prefix (an env call).
    ProgramRun runExactly(const std::string& args, const std::string& prefix = "") {
        const std::string errFile = path("stderr.txt"), outFile = path("stdout.txt");
        const std::string cmd = prefix + "'" + VARNO_PROGRAM + "' " + args + " 2> '" + errFile + "' > '" + outFile + "'";
        const int status = std::system(cmd.c_str());
        ProgramRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurpFile(errFile), slurpFile(outFile)};
        fs::remove(errFile);
        fs::remove(outFile);
        return r;
    }
    static std::string slurpFile(const std::string& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string path(const std::string& name) const { return (m_saveDir / name).string(); }
};

TEST_F(ProgramTest, UnusablePathsAreClearErrorsBeforeTheFirstFrame) {
    std::ofstream(path("plain.txt")) << "not a folder";
    fs::create_directories(path("scripts"));
    const std::string saves = " --save-dir '" + path("saves") + "'";
    struct Case {
        std::string args;
        std::string error;
    } cases[] = {
        {"--res '" + path("no-such-res") + "'" + saves,
         "varno: resource folder \"" + path("no-such-res") + "\": No such file or directory"},
        {"--res '" + path("plain.txt") + "'" + saves, "varno: resource folder \"" + path("plain.txt") + "\": not a folder"},
        {"--script '" + path("scripts") + "'" + saves,
         "varno: cannot read script \"" + path("scripts") + "\": a folder, not a file"},
        {"--script '" + path("none.txt") + "'" + saves,
         "varno: cannot read script \"" + path("none.txt") + "\": No such file or directory"},
        // A save folder below a plain file can never be created (even for root).
        {"--save-dir '" + path("plain.txt/saves") + "'",
         "varno: save folder \"" + path("plain.txt/saves") + "\": cannot be created: Not a directory"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.error) << c.args;
        EXPECT_EQ(r.err.find("frames run"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(path("saves")));  // nothing ran, nothing was created
}

TEST_F(ProgramTest, ASaveFolderIsCreatedAndProbedAndStrayTempFilesGo) {
    const std::string saves = path("deep/saves");
    fs::create_directories(saves);
    std::ofstream(saves + "/account.json.tmp999999999") << "cut";
    const ProgramRun r = run("--save-dir '" + saves + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("varno: 30 frames run"), std::string::npos) << r.err;
    for (const auto& e : fs::directory_iterator(saves)) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        EXPECT_EQ(name.find("probe"), std::string::npos) << name;
    }
}

TEST_F(ProgramTest, AScriptLineOfOnlyAFormFeedIsBlank) {
    std::ofstream(path("script.txt")) << "wait 0.1\n\f\n\v\nquit\n";
    const ProgramRun r = run("--script '" + path("script.txt") + "' --save-dir '" + path("saves") + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("frames run"), std::string::npos) << r.err;
}

// The whole log goes to the state folder's file (the previous run's kept as .1); the terminal
// shows the problems and the last line, everything with -v, only errors with -q.
TEST_F(ProgramTest, TheLogFileHoldsEverythingAndTheTerminalOnlyWhatItsOptionSays) {
    const std::string saves = " --save-dir '" + path("saves") + "'";
    const std::string logFile = path("state/varno/varno.log");  // XDG_STATE_HOME is the test's folder
    const ProgramRun plain = run(saves);
    EXPECT_EQ(plain.code, 0) << plain.err;
    std::ifstream in(logFile);
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find("SplashScene::init\n"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("varno: 30 frames run, game state"), std::string::npos) << log.str();
    EXPECT_EQ(plain.err.find("SplashScene::init"), std::string::npos) << plain.err;
    EXPECT_EQ(plain.err.substr(plain.err.rfind('\n', plain.err.size() - 2) + 1, 20), "varno: 30 frames run") << plain.err;

    const ProgramRun verbose = run("-v" + saves);
    EXPECT_NE(verbose.err.find("SplashScene::init\n"), std::string::npos) << verbose.err;
    EXPECT_TRUE(fs::exists(logFile + ".1"));

    const ProgramRun quiet = run("--quiet --log '" + path("other.log") + "'" + saves);
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_TRUE(fs::exists(path("other.log")));

    const ProgramRun both = run("-v -q" + saves);
    EXPECT_EQ(both.code, 2);
}

// --help lists every option with a line each; --version names the version (and the commit in a
// checkout's build); both print to the standard output and exit 0.
TEST_F(ProgramTest, HelpListsEveryOptionAndVersionNamesTheVersion) {
    const ProgramRun help = runExactly("--help");
    EXPECT_EQ(help.code, 0) << help.err;
    EXPECT_EQ(help.out.rfind("Plays the game", 0), 0u) << help.out;
    for (const char* option : {"--window", "--headless", "--frames N", "--script FILE", "--res DIR", "--save-dir DIR",
                               "--device-id TEXT", "--offline", "--shots-dir DIR", "--seed N", "--clock SECONDS",
                               "--log FILE", "-v,--verbose", "-q,--quiet", "--version", "-h,--help"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option << "\n" << help.out;

    const ProgramRun version = runExactly("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind(std::string("varno ") + build_settings::kVersion, 0), 0u) << version.out;
    EXPECT_EQ(version.out.find('\n'), version.out.size() - 1) << version.out;  // one line
}

// Every bad command line is one line naming the fault, the usage line, and status 2, before
// anything runs; so is --window where there is no display to show it on.
TEST_F(ProgramTest, BadOptionsAndAWindowWithoutADisplayExitTwo) {
    struct Case {
        std::string args;
        std::string error;
    } cases[] = {
        {"--fast", "varno: unknown option \"--fast\""},
        {"stray", "varno: unexpected argument \"stray\""},
        {"--frames", "varno: option --frames needs a value"},
        {"--frames ten", "varno: option --frames needs a whole number, not \"ten\""},
        {"--window --headless", "varno: options --window and --headless exclude each other"},
        {"-v -q", "varno: options --verbose and --quiet exclude each other"},
        {"--log ''", "varno: option --log needs a value"},
#ifdef VARNO_HAS_WINDOW
        {"--window", "varno: --window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set (without "
                     "--window the game runs headless)"},
#endif
    };
    for (const Case& c : cases) {
        const ProgramRun r = runExactly("--save-dir '" + path("saves") + "' " + c.args, "env -u DISPLAY -u WAYLAND_DISPLAY ");
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.err;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.error) << c.args;
        EXPECT_NE(r.err.find("\nusage: varno [OPTIONS]\n"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
    EXPECT_FALSE(fs::exists(path("saves")));
}

} // namespace
