#include "engine/base/Log.h"

#include "engine/core/Director.h"
#include "engine/testing/EngineSandbox.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Standard error into a file for the scope of the object.
class StderrToFile {
public:
    explicit StderrToFile(std::string path) : m_path(std::move(path)) {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StderrToFile() { restore(); }
    StderrToFile(const StderrToFile&) = delete;
    StderrToFile& operator=(const StderrToFile&) = delete;
    // Puts stderr back and returns what was written to it.
    std::string restore() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
        return slurp(m_path);
    }

private:
    std::string m_path;
    int m_saved = -1;
};

// Each test starts from a closed log with no capture and no missing content counted.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_dir.path().empty());
        m_oldCapture = eng::setLogSink({});
        eng::resetMissingCounts();
    }
    void TearDown() override {
        eng::closeLog();
        eng::setLogEnabled(true);
        eng::resetMissingCounts();
        eng::setLogSink(std::move(m_oldCapture));
    }
    void open(eng::LogTerminal terminal) {
        std::string error;
        ASSERT_TRUE(eng::openLog({.filePath = logFile(), .terminal = terminal}, error)) << error;
    }
    std::string logFile() const { return m_dir.file("state/varno/varno.log"); }

    eng::TempDir m_dir{"varno-log"};
    eng::LogSink m_oldCapture;
};

// Log lines are formatted whole, short or past the stack buffer, fixed or a lone "%s", with one
// trailing newline dropped.
TEST_F(LogTest, ShortAndLongLinesReachTheSinkWhole) {
    std::vector<std::string> lines;
    eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
    const std::string longText(1500, 'x');
    eng::log("acton:%s", "attack1");
    eng::log("%s|%d\n", longText.c_str(), 7);
    eng::log("%s", std::string(511, 'y').c_str());
    eng::log("%s", std::string(512, 'z').c_str());
    eng::log("fixed text\n");
    eng::log("%s", "one argument\n");
    eng::log("100%% sure");
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "acton:attack1");
    EXPECT_EQ(lines[1], longText + "|7");
    EXPECT_EQ(lines[2], std::string(511, 'y'));
    EXPECT_EQ(lines[3], std::string(512, 'z'));
    EXPECT_EQ(lines[4], "fixed text");
    EXPECT_EQ(lines[5], "one argument");
    EXPECT_EQ(lines[6], "100% sure");
}

// The log's own formatter (the common conversions) writes what printf writes; anything else goes
// to the C library's.
TEST_F(LogTest, LinesReadAsPrintfWritesThem) {
    std::vector<std::string> lines;
    eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
    char expected[16][1024];
    int row = 0;
#define LOG_AS_PRINTF(...)                                                       \
    do {                                                                         \
        std::snprintf(expected[row++], sizeof expected[0], __VA_ARGS__);         \
        eng::log(__VA_ARGS__);                                                   \
    } while (0)
    LOG_AS_PRINTF("entry state:%d", -2147483647 - 1);
    LOG_AS_PRINTF("valid:%d, val=%i|%u", 0, 42, 4294967295u);
    LOG_AS_PRINTF("%ld %lld %lu %llu", -7L, -9223372036854775807LL - 1, 7UL, 18446744073709551615ULL);
    LOG_AS_PRINTF("%zu numbers, %zd, %x %lx", static_cast<std::size_t>(12), static_cast<std::ptrdiff_t>(-3), 0xbeefu,
                  0xfeedfaceUL);
    LOG_AS_PRINTF("acton:%s%c%s", "attack1", '!', "");
    LOG_AS_PRINTF("%.*s|%%|%s", 3, "abcdef", "tail");
    LOG_AS_PRINTF("not dispatched within %g s, %5d, %-3s|, %.2f", 2.5, 42, "a", 0.125);
    LOG_AS_PRINTF("%s", std::string(600, 'q').c_str());  // past the stack buffer
    LOG_AS_PRINTF("%s and %d", std::string(505, 'r').c_str(), 123456);
#undef LOG_AS_PRINTF
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(row));
    for (int i = 0; i < row; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], expected[i]) << i;
}

// The file holds every line in order; the terminal what its setting lets through, and at the
// close the missing-content summary and the last line when it has not shown that yet.
TEST_F(LogTest, TheFileHoldsEverythingAndTheTerminalWhatItsSettingSays) {
    struct Case {
        eng::LogTerminal terminal;
        std::string shown;
    } cases[] = {
        // Quiet: errors only, no summary, no last line.
        {eng::LogTerminal::Errors, "E1\n"},
        // Default: problems but not the per-name misses, then the summary and the last line.
        {eng::LogTerminal::Problems,
         "W1\nE1\n1 pictures and 1 sounds were missing; see the log\nvarno: 3 frames run\n"},
        // Verbose: every line as logged, then the summary.
        {eng::LogTerminal::Everything,
         "I1\nW1\nmissing a.png\nE1\nmissing b.ogg\nvarno: 3 frames run\n"
         "1 pictures and 1 sounds were missing; see the log\n"},
    };
    for (const Case& c : cases) {
        eng::resetMissingCounts();
        StderrToFile err(m_dir.file("stderr.txt"));
        open(c.terminal);
        eng::log("I1");
        eng::logWarning("W1");
        eng::logMissing(eng::MissingContent::Picture, "missing %s", "a.png");
        eng::logError("E1");
        eng::logMissing(eng::MissingContent::Sound, "missing %s", "b.ogg");
        eng::log("varno: %d frames run", 3);
        eng::closeLog();
        EXPECT_EQ(err.restore(), c.shown) << static_cast<int>(c.terminal);
        EXPECT_EQ(slurp(logFile()), "I1\nW1\nmissing a.png\nE1\nmissing b.ogg\nvarno: 3 frames run\n"
                                    "1 pictures and 1 sounds were missing; see the log\n");
    }
}

// A capture reads the very lines the file gets, in the same order, while the log is open.
TEST_F(LogTest, ACaptureSeesTheLinesOfTheFileInTheirOrder) {
    std::vector<std::string> captured;
    eng::setLogSink([&](const std::string& l) { captured.push_back(l); });
    StderrToFile err(m_dir.file("stderr.txt"));
    open(eng::LogTerminal::Errors);
    eng::log("one %d", 1);
    eng::logError("two");
    eng::logWarning("three");
    eng::closeLog();
    err.restore();
    std::string joined;
    for (const std::string& l : captured) joined += l + "\n";
    EXPECT_EQ(joined, slurp(logFile()));
    EXPECT_EQ(captured.size(), 3u);
}

// Lines wait in the buffer until a flush: the end of a frame, a full buffer or the close.
TEST_F(LogTest, LinesAreWrittenAtTheFrameEndWhenTheBufferFillsAndAtTheClose) {
    eng::EngineSandbox sandbox;
    eng::setLogSink({});  // the sandbox's capture: this test reads the file
    StderrToFile err(m_dir.file("stderr.txt"));
    open(eng::LogTerminal::Errors);
    eng::log("before the frame");
    EXPECT_EQ(slurp(logFile()), "");
    eng::Director::getInstance().mainLoop();
    EXPECT_EQ(slurp(logFile()), "before the frame\n");

    // 100-byte lines: the 64 KiB buffer is written out when the next line does not fit.
    const std::string line(99, 'x');
    int n = 0;
    while (slurp(logFile()).size() == 17 && n < 2000) {
        eng::log("%s", line.c_str());
        ++n;
    }
    EXPECT_EQ(n, 64 * 1024 / 100 + 1);
    EXPECT_EQ(slurp(logFile()).size(), 17u + static_cast<std::size_t>(n - 1) * 100);
    eng::log("last");
    eng::closeLog();
    EXPECT_EQ(slurp(logFile()).size(), 17u + static_cast<std::size_t>(n) * 100 + 5);
    EXPECT_EQ(err.restore(), "");
}

// The previous run's log is kept beside the new one; the one before that goes.
TEST_F(LogTest, ThePreviousRunIsKeptAsDotOne) {
    for (const char* run : {"first", "second", "third"}) {
        open(eng::LogTerminal::Errors);
        eng::log("%s run", run);
        eng::closeLog();
    }
    EXPECT_EQ(slurp(logFile()), "third run\n");
    EXPECT_EQ(slurp(logFile() + ".1"), "second run\n");
}

// A log file that cannot be made is an error for the caller, and the log still runs for the
// terminal.
TEST_F(LogTest, AnUnusableLogFileIsReportedAndTheTerminalStillGetsItsLines) {
    std::ofstream(m_dir.file("plain")) << "a file, not a folder";
    StderrToFile err(m_dir.file("stderr.txt"));
    std::string error;
    EXPECT_FALSE(eng::openLog({.filePath = m_dir.file("plain/varno.log"), .terminal = eng::LogTerminal::Problems}, error));
    EXPECT_NE(error.find(m_dir.file("plain")), std::string::npos) << error;
    EXPECT_TRUE(eng::logIsOpen());
    eng::logWarning("still shown");
    eng::closeLog();
    EXPECT_EQ(err.restore(), "still shown\n");
}

// A crash or a stop signal writes what is buffered before the process dies of it.
TEST_F(LogTest, ASignalWritesTheBufferBeforeTheProcessDies) {
    for (int sig : {SIGABRT, SIGTERM}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);  // the child's terminal lines go nowhere
            ::dup2(null, STDERR_FILENO);
            std::string error;
            eng::openLog({.filePath = logFile(), .terminal = eng::LogTerminal::Everything}, error);
            eng::installLogSignalFlush();
            eng::log("line before signal %d", sig);
            ::raise(sig);
            ::_exit(0);  // not reached: the signal's default action ends the process
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status)) << sig;
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), sig);
        }
        EXPECT_EQ(slurp(logFile()), "line before signal " + std::to_string(sig) + "\n");
    }
}

// Logging off drops lines before they are formatted; the capture sees none.
TEST_F(LogTest, OffDropsEveryLine) {
    std::vector<std::string> captured;
    eng::setLogSink([&](const std::string& l) { captured.push_back(l); });
    eng::setLogEnabled(false);
    eng::log("info");
    eng::logError("error");
    eng::setLogEnabled(true);
    eng::log("back");
    EXPECT_EQ(captured, std::vector<std::string>{"back"});
}

TEST(LogPath, StateFolderFromTheEnvironment) {
    const char* savedXdg = std::getenv("XDG_STATE_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        std::string path;
    } cases[] = {
        {"/st", "/h", "/st/varno/varno.log"},
        {"", "/h", "/h/.local/state/varno/varno.log"},
        // A relative XDG folder is to be ignored.
        {"rel", "/h", "/h/.local/state/varno/varno.log"},
        {nullptr, "/h", "/h/.local/state/varno/varno.log"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        c.xdg ? ::setenv("XDG_STATE_HOME", c.xdg, 1) : ::unsetenv("XDG_STATE_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(eng::defaultLogPath(), c.path) << (c.xdg ? c.xdg : "(unset)");
    }
    savedXdg ? ::setenv("XDG_STATE_HOME", xdg.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
    savedHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

} // namespace
