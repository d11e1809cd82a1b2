#pragma once
// The engine's one log call. Lines go to stderr unless a sink is installed (tests capture them).
#include <functional>
#include <string>

namespace eng {

using LogSink = std::function<void(const std::string& line)>;

// printf-style; one call is one line (no trailing newline needed).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink; an empty function restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

} // namespace eng
