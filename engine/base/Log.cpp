#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace eng {
namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
} // namespace

void log(const char* fmt, ...) {
    // Most lines fit a stack buffer: format once, and again into the heap only for a long one.
    char small[512];
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0 && static_cast<size_t>(n) < sizeof small) {
        line.assign(small, static_cast<size_t>(n));
    } else if (n > 0) {
        line.resize(static_cast<size_t>(n));
        std::vsnprintf(line.data(), line.size() + 1, fmt, args);
    }
    va_end(args);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (auto& s = sink()) {
        s(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

LogSink setLogSink(LogSink s) {
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

} // namespace eng
