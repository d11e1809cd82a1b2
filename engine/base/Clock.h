#pragma once
// The one clock that game logic reads. Real time by default; the headless host and tests
// switch it to a virtual time that moves only when told to (one frame time per frame).
#include <cstdint>

namespace eng {

class Clock {
public:
    // Seconds since the epoch, with fractions.
    [[nodiscard]] static double now();
    [[nodiscard]] static std::int64_t nowSeconds();     // whole seconds, 64-bit
    [[nodiscard]] static std::int64_t nowMilliseconds();

    // Freezes the clock at the given time; from then on only advance() and setTime() move it.
    static void setVirtual(double secondsSinceEpoch);
    static void setTime(double secondsSinceEpoch) { setVirtual(secondsSinceEpoch); }
    static void advance(double seconds);  // no effect on the real clock
    static void useRealTime();
    [[nodiscard]] static bool isVirtual();
};

} // namespace eng
