#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace eng {
namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
} // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        line.assign(buf.data(), static_cast<size_t>(n));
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
