/*
 * Reads either the system clock or a stored virtual time; one flag picks the source for every
 * reader.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>

namespace eng {
namespace {
bool g_virtual = false;
double g_time = 0.0;

double realNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
} // namespace

double Clock::now() { return g_virtual ? g_time : realNow(); }
std::int64_t Clock::nowSeconds() { return static_cast<std::int64_t>(std::floor(now())); }
// Scaled before rounding down, so 1.2345 seconds give 1234. floor, unlike a bare cast, also rounds
// negative times down.
std::int64_t Clock::nowMilliseconds() { return static_cast<std::int64_t>(std::floor(now() * 1000.0)); }
void Clock::setVirtual(double t) { g_virtual = true; g_time = t; }
void Clock::advance(double seconds) { if (g_virtual) g_time += seconds; }
void Clock::useRealTime() { g_virtual = false; }
bool Clock::isVirtual() { return g_virtual; }

} // namespace eng
