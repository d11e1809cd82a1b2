// The program itself, run as a user runs it: paths on the command line that cannot be used stop
// it before the first frame with exit status 2 and a line naming the path and the cause.
#include "tests/app/FightRoadSupport.h"

#include "BuildSettings.h"
#include "data/Chapter.h"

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
    fs::create_directories(path("empty"));
    fs::create_directories(path("other/csb/load"));
    std::ofstream(path("other/readme.txt")) << "some other program's files";
    std::ofstream(path("shot.txt")) << "wait 0.1\nshot a.png\nquit\n";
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
        // An empty resource folder, or one without the game's first layouts, ran on with lines
        // about missing layouts and ended well.
        {"--res '" + path("empty") + "'" + saves, "varno: resource folder \"" + path("empty") + "\": the folder is empty"},
        {"--res '" + path("other") + "'" + saves,
         "varno: resource folder \"" + path("other") + "\": holds no \"csb/load/login.csb\""},
        // Shots that could never be written ended well too.
        {"--script '" + path("shot.txt") + "' --shots-dir '" + path("plain.txt/shots") + "'" + saves,
         "varno: shots folder \"" + path("plain.txt/shots") + "\": cannot be created: Not a directory"},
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

// A relative save folder names the same files on every launch from the same folder: the saves were
// written there but looked for under the resource folder, so each launch started a new game over
// the old files. Paths given relative to the starting folder work for the script and shots too.
TEST_F(ProgramTest, ARelativeSaveFolderKeepsAFightWonAcrossLaunches) {
    const std::string from = path("start");
    fs::create_directories(from);
    const std::string fight = std::string(build_settings::kResDir) + "/scripts/fight_win.txt";
    fs::copy_file(fight, from + "/fight.txt");
    std::ofstream(from + "/later.txt") << "wait 5\nshot pictures/hall.png\nquit\n";
    const std::string common = "--save-dir saves --device-id test-device --seed 7 --clock 1767225600";
    const auto launch = [&](const std::string& args) {
        const fs::path errFile = m_saveDir / "launch-stderr.txt";
        const std::string cmd = "cd '" + from + "' && " + std::string(VARNO_PROGRAM) + " --headless " + args + " 2> '" +
                                errFile.string() + "' > /dev/null";
        const int status = std::system(cmd.c_str());
        std::ifstream in(errFile);
        std::stringstream text;
        text << in.rdbuf();
        return ProgramRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str(), {}};
    };
    const auto stageWon = [&] {
        GameRun game(from + "/saves");
        if (!launchToHall(game)) return false;
        views::sendValue(19, 1);
        const auto& stages = Singleton<Chapter>::instance()->stageSaveMap;
        return stages.count(1001) == 1 && stages.at(1001).star1 == 1;
    };
    ProgramRun r = launch(common + " --script fight.txt");
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(stageWon());
    r = launch(common + " --script later.txt --shots-dir shots");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(stageWon()) << "the second launch started a new game";
    EXPECT_FALSE(fs::exists(std::string(build_settings::kResDir) + "/saves"));
    EXPECT_TRUE(fs::is_regular_file(from + "/shots/pictures/hall.png") || r.err.find("draws no pictures") != std::string::npos)
        << r.err;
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
