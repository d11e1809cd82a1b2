#include "engine/base/Log.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace eng {
namespace {

// Pending bytes for one output. Plain arrays: the crash handler writes them as they stand.
template <std::size_t N>
struct Pending {
    char bytes[N];
    std::size_t used = 0;
};

// Writes all of [data, data + size) to fd; false on a failure other than an interruption.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

struct LogState {
    std::mutex mutex;  // the open log's buffers and file; the capture and the closed path need none
    LogSink capture;
    std::atomic<bool> enabled{true};
    bool open = false;
    bool exitHook = false;
    LogTerminal terminal = LogTerminal::Problems;
    int fileFd = -1;
    std::string filePath;
    Pending<64 * 1024> file;  // about six crowded battle frames of lines
    Pending<16 * 1024> term;
    // The last line, for closeLog: kept as an offset into the file's buffer while it is there
    // (copying every line would cost a battle frame more than its writing does).
    std::string lastLine;
    std::size_t lastStart = 0;
    std::size_t lastSize = 0;
    bool lastInBuffer = false;
    bool lastShown = false;
    MissingCounts missing;
};

LogState& state() {
    static LogState* s = new LogState;  // never destroyed: lines may come from exit handlers
    return *s;
}

bool shownOnTerminal(LogTerminal terminal, LogLevel level, bool missing) {
    switch (terminal) {
    case LogTerminal::Errors:
        return level == LogLevel::Error;
    case LogTerminal::Problems:
        return level != LogLevel::Info && !missing;
    case LogTerminal::Everything:
        return true;
    }
    return true;
}

// With the mutex held: the file's bytes, then the terminal's. A file that fails to take a write
// (a full disk) is given up with one line on the terminal; the game goes on.
void flushLocked(LogState& s) {
    if (s.lastInBuffer) {
        s.lastLine.assign(s.file.bytes + s.lastStart, s.lastSize);
        s.lastInBuffer = false;
    }
    if (s.file.used > 0) {
        if (s.fileFd >= 0 && !writeAll(s.fileFd, s.file.bytes, s.file.used)) {
            const int err = errno;
            ::close(s.fileFd);
            s.fileFd = -1;
            char line[512];
            const int n = std::snprintf(line, sizeof line, "log: cannot write \"%s\": %s; the rest goes unlogged\n",
                                        s.filePath.c_str(), std::strerror(err));
            if (n > 0) writeAll(STDERR_FILENO, line, std::min(static_cast<std::size_t>(n), sizeof line - 1));
        }
        s.file.used = 0;
    }
    if (s.term.used > 0) {
        writeAll(STDERR_FILENO, s.term.bytes, s.term.used);
        s.term.used = 0;
    }
}

// Appends text and a newline; flushes first when it does not fit, and writes a line longer than
// the whole buffer straight through. True when the line is in the buffer.
template <std::size_t N>
bool append(LogState& s, Pending<N>& out, int fd, const char* text, std::size_t size) {
    if (out.used + size + 1 > N) flushLocked(s);
    if (size + 1 > N) {
        if (fd >= 0) {
            writeAll(fd, text, size);
            writeAll(fd, "\n", 1);
        }
        return false;
    }
    std::memcpy(out.bytes + out.used, text, size);
    out.bytes[out.used + size] = '\n';
    out.used += size + 1;
    return true;
}

void deliver(LogLevel level, bool missing, const char* text, std::size_t size) {
    LogState& s = state();
    if (s.capture) s.capture(std::string(text, size));
    if (!s.open) {
        if (!s.capture) std::fprintf(stderr, "%.*s\n", static_cast<int>(size), text);
        return;
    }
    std::lock_guard lock(s.mutex);
    const bool buffered = s.fileFd >= 0 && append(s, s.file, s.fileFd, text, size);
    s.lastShown = shownOnTerminal(s.terminal, level, missing);
    if (s.lastShown) append(s, s.term, STDERR_FILENO, text, size);
    s.lastInBuffer = buffered;
    if (buffered) {
        s.lastStart = s.file.used - size - 1;
        s.lastSize = size;
    } else {
        s.lastLine.assign(text, size);
    }
}

// The conversions the game's lines use (%d %i %u %x %c %s %.*s %%, with l, ll or z): written
// here, faster than the C library's formatter. -1 for anything else, or when out is too small;
// the caller then formats with vsnprintf.
int formatFast(char* out, std::size_t cap, const char* fmt, va_list args) {
    std::size_t n = 0;
    auto put = [&](const char* text, std::size_t size) {
        if (n + size >= cap) return false;
        std::memcpy(out + n, text, size);
        n += size;
        return true;
    };
    for (const char* p = fmt; *p;) {
        const char* pct = std::strchr(p, '%');
        if (!pct) {
            if (!put(p, std::strlen(p))) return -1;
            break;
        }
        if (!put(p, static_cast<std::size_t>(pct - p))) return -1;
        p = pct + 1;
        if (*p == '%') {
            if (!put("%", 1)) return -1;
            ++p;
            continue;
        }
        if (p[0] == '.' && p[1] == '*' && p[2] == 's') {
            const int len = va_arg(args, int);
            const char* text = va_arg(args, const char*);
            if (len < 0 || !text || !put(text, strnlen(text, static_cast<std::size_t>(len)))) return -1;
            p += 3;
            continue;
        }
        int longs = 0;
        bool size = false;
        while (*p == 'l') ++longs, ++p;
        if (*p == 'z') size = true, ++p;
        char digits[24];
        char* end = digits + sizeof digits;
        char* d = end;
        switch (*p) {
        case 'd':
        case 'i': {
            long long v = size ? static_cast<long long>(va_arg(args, std::ptrdiff_t))
                          : longs >= 2 ? va_arg(args, long long)
                          : longs == 1 ? va_arg(args, long)
                                       : va_arg(args, int);
            unsigned long long u = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
            do *--d = static_cast<char>('0' + u % 10); while (u /= 10);
            if (v < 0) *--d = '-';
            break;
        }
        case 'u':
        case 'x': {
            unsigned long long u = size ? va_arg(args, std::size_t)
                                   : longs >= 2 ? va_arg(args, unsigned long long)
                                   : longs == 1 ? va_arg(args, unsigned long)
                                                : va_arg(args, unsigned);
            const unsigned base = *p == 'x' ? 16 : 10;
            do *--d = "0123456789abcdef"[u % base]; while (u /= base);
            break;
        }
        case 'c':
            if (longs || size) return -1;
            *--d = static_cast<char>(va_arg(args, int));
            break;
        case 's': {
            if (longs || size) return -1;
            const char* text = va_arg(args, const char*);
            if (!put(text ? text : "(null)", std::strlen(text ? text : "(null)"))) return -1;
            ++p;
            continue;
        }
        default:
            return -1;  // widths, precisions, floating point: the C library's
        }
        if (!put(d, static_cast<std::size_t>(end - d))) return -1;
        ++p;
    }
    out[n] = '\0';
    return static_cast<int>(n);
}

// A battle frame logs dozens of lines, many of them fixed texts or one "%s": those skip the
// formatter. The rest fit a stack buffer mostly: format once, and again into the heap only for a
// long one.
void emit(LogLevel level, bool missing, const char* fmt, va_list args) {
    const char* plain = nullptr;
    if (fmt[0] == '%' && fmt[1] == 's' && fmt[2] == '\0') {
        va_list copy;
        va_copy(copy, args);
        plain = va_arg(copy, const char*);
        va_end(copy);
        if (!plain) plain = "(null)";
    } else if (!std::strchr(fmt, '%')) {
        plain = fmt;
    }
    if (plain) {
        std::size_t size = std::strlen(plain);
        if (size > 0 && plain[size - 1] == '\n') --size;
        deliver(level, missing, plain, size);
        return;
    }
    char small[512];
    va_list copy;
    va_copy(copy, args);
    int n = formatFast(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) {
        va_copy(copy, args);
        n = std::vsnprintf(small, sizeof small, fmt, copy);
        va_end(copy);
    }
    if (n <= 0) {
        deliver(level, missing, "", 0);
        return;
    }
    std::string heap;
    const char* text = small;
    std::size_t size = static_cast<std::size_t>(n);
    if (size >= sizeof small) {
        heap.resize(size);
        std::vsnprintf(heap.data(), size + 1, fmt, args);
        text = heap.data();
    }
    if (text[size - 1] == '\n') --size;
    deliver(level, missing, text, size);
}

// The signal handler's part: what is pending goes out as it stands, without the mutex (the
// interrupted code may hold it). At worst a line being appended is cut.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[NSIG];
bool g_installed = false;

void onSignal(int sig, siginfo_t* info, void* context) {
    LogState& s = state();
    if (s.open) {
        if (s.fileFd >= 0) writeAll(s.fileFd, s.file.bytes, s.file.used);
        writeAll(STDERR_FILENO, s.term.bytes, s.term.used);
        s.file.used = 0;
        s.term.used = 0;
    }
    const struct sigaction& previous = g_previous[sig];
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction) previous.sa_sigaction(sig, info, context);
        return;
    }
    if (previous.sa_handler == SIG_IGN) return;
    if (previous.sa_handler == SIG_DFL) {
        // The default action, as if no handler had been there: delivered once this returns (a
        // fault re-runs its instruction and meets it).
        ::sigaction(sig, &previous, nullptr);
        ::raise(sig);
        return;
    }
    previous.sa_handler(sig);
}

} // namespace

void log(const char* fmt, ...) {
    if (!state().enabled.load(std::memory_order_relaxed)) return;
    va_list args;
    va_start(args, fmt);
    emit(LogLevel::Info, false, fmt, args);
    va_end(args);
}

void logWarning(const char* fmt, ...) {
    if (!state().enabled.load(std::memory_order_relaxed)) return;
    va_list args;
    va_start(args, fmt);
    emit(LogLevel::Warning, false, fmt, args);
    va_end(args);
}

void logError(const char* fmt, ...) {
    if (!state().enabled.load(std::memory_order_relaxed)) return;
    va_list args;
    va_start(args, fmt);
    emit(LogLevel::Error, false, fmt, args);
    va_end(args);
}

void logMissing(MissingContent kind, const char* fmt, ...) {
    LogState& s = state();
    {
        std::lock_guard lock(s.mutex);
        ++(kind == MissingContent::Picture ? s.missing.pictures : s.missing.sounds);
    }
    if (!s.enabled.load(std::memory_order_relaxed)) return;
    va_list args;
    va_start(args, fmt);
    emit(LogLevel::Warning, true, fmt, args);
    va_end(args);
}

MissingCounts missingCounts() {
    std::lock_guard lock(state().mutex);
    return state().missing;
}

void resetMissingCounts() {
    std::lock_guard lock(state().mutex);
    state().missing = {};
}

LogSink setLogSink(LogSink sink) {
    LogSink old = std::move(state().capture);
    state().capture = std::move(sink);
    return old;
}

bool openLog(const LogSetup& setup, std::string& error) {
    namespace fs = std::filesystem;
    if (logIsOpen()) closeLog();
    LogState& s = state();
    int fd = -1;
    if (!setup.filePath.empty()) {
        const fs::path path(setup.filePath);
        std::error_code ec;
        if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
        if (ec) {
            error = "cannot create the log folder \"" + path.parent_path().string() + "\": " + ec.message();
        } else {
            if (fs::is_regular_file(path, ec)) fs::rename(path, setup.filePath + ".1", ec);  // the previous run
            fd = ::open(setup.filePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0) error = "cannot write the log \"" + setup.filePath + "\": " + std::strerror(errno);
        }
    }
    {
        std::lock_guard lock(s.mutex);
        s.open = true;
        s.terminal = setup.terminal;
        s.fileFd = fd;
        s.filePath = setup.filePath;
        s.file.used = 0;
        s.term.used = 0;
        s.lastLine.clear();
        s.lastInBuffer = false;
        s.lastShown = true;
        s.missing = {};
    }
    if (!s.exitHook) {
        s.exitHook = true;
        std::atexit([] { closeLog(); });
    }
    return fd >= 0 || setup.filePath.empty();
}

void installLogSignalFlush() {
    if (g_installed) return;
    g_installed = true;
    struct sigaction action {};
    action.sa_sigaction = onSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) ::sigaction(sig, &action, &g_previous[sig]);
}

void flushLog() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.open) flushLocked(s);
}

void closeLog() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.open) return;
    flushLocked(s);
    const int total = s.missing.pictures + s.missing.sounds;
    if (total > 0) {
        char line[128];
        const int n = std::snprintf(line, sizeof line, "%d pictures and %d sounds were missing; see the log",
                                    s.missing.pictures, s.missing.sounds);
        const std::size_t size = static_cast<std::size_t>(std::max(n, 0));
        if (s.fileFd >= 0) append(s, s.file, s.fileFd, line, size);
        if (s.terminal != LogTerminal::Errors) append(s, s.term, STDERR_FILENO, line, size);
    }
    // The terminal ends on the program's last word, whatever its level.
    if (!s.lastShown && s.terminal == LogTerminal::Problems && !s.lastLine.empty()) {
        append(s, s.term, STDERR_FILENO, s.lastLine.data(), s.lastLine.size());
    }
    flushLocked(s);
    if (s.fileFd >= 0) ::close(s.fileFd);
    s.fileFd = -1;
    s.open = false;
}

bool logIsOpen() {
    std::lock_guard lock(state().mutex);
    return state().open;
}

void setLogEnabled(bool enabled) { state().enabled.store(enabled, std::memory_order_relaxed); }

std::string defaultLogPath() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/varno/varno.log";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/state/varno/varno.log";
    return {};
}

} // namespace eng
