#pragma once
// The engine's log: one sink for every line, each with a level.
//
// Until the program opens the log (openLog), each line goes straight to stderr, as tools expect.
// Once open, lines are buffered and written at the end of each frame (Director), when the buffer
// fills, at closeLog or exit, and on a crash signal, so a dying program loses nothing it logged:
// the whole log to the log file, and to the terminal what LogTerminal says. A capture (setLogSink,
// for tests) is handed every line as it is logged, the same lines in the same order as the file;
// while the log is not open it takes them instead of stderr.
#include <functional>
#include <string>

namespace eng {

enum class LogLevel : unsigned char {
    Info,     // what the game and the platform say as they run
    Warning,  // a problem the engine works around (missing content, no sound device)
    Error,    // something failed: a launch, a file that could not be written
};

// printf-style; one call is one line (a trailing newline is dropped).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));  // info
void logWarning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A picture or sound that is not there: a warning in the log file (callers report each name once),
// counted for the one summary line closeLog shows on the terminal instead of a line per name.
enum class MissingContent : unsigned char { Picture, Sound };
void logMissing(MissingContent kind, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
struct MissingCounts {
    int pictures = 0;  // names reported through logMissing since the start or resetMissingCounts
    int sounds = 0;
};
[[nodiscard]] MissingCounts missingCounts();
void resetMissingCounts();

// A capture: every line, as it is logged (see above). An empty function removes it. Returns the
// previous capture.
using LogSink = std::function<void(const std::string& line)>;
LogSink setLogSink(LogSink sink);

// What the terminal (stderr) shows of an open log.
enum class LogTerminal : unsigned char {
    Errors,      // errors only
    Problems,    // warnings and errors (not the per-name missing content), then the last line
    Everything,  // every line
};

struct LogSetup {
    std::string filePath;  // the whole log; empty: no file
    LogTerminal terminal = LogTerminal::Problems;
};

// Opens the log: an existing file at filePath is kept as filePath + ".1" and a new one started
// (folders created), the missing-content counts start again from zero, and closeLog is
// registered to run at exit. False with error when the file
// cannot be made; the log is then open for the terminal alone.
bool openLog(const LogSetup& setup, std::string& error);
// Writes what is buffered on a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or a stop signal
// (SIGINT, SIGTERM, SIGHUP), then hands the signal to the handler that was there before (its
// default: the process dies as it would have). Call it after the window's set-up, so the window's
// own quit on Ctrl-C is kept rather than replaced.
void installLogSignalFlush();
// Writes what is buffered. Cheap when nothing is.
void flushLog();
// Flushes, then shows on the terminal the missing-content summary and the last line when the
// terminal has not shown it, and closes the file. Lines after it go straight to stderr again.
void closeLog();
[[nodiscard]] bool logIsOpen();

// Off: lines are dropped before they are even formatted (for measuring the cost of logging).
void setLogEnabled(bool enabled);

// $XDG_STATE_HOME/varno/varno.log, else ~/.local/state/varno/varno.log; empty without either.
[[nodiscard]] std::string defaultLogPath();

} // namespace eng
