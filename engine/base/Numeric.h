#pragma once
// Reals and number texts read into integer fields. Converting a real outside the target's range to an integer is
// undefined behaviour, so the value is clamped to the field's range first.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace eng {

// v clamped to [lo, hi] and truncated toward zero; NaN gives nanValue.
[[nodiscard]] inline int clampedInt(double v, int lo, int hi, int nanValue) {
    if (std::isnan(v)) return nanValue;
    return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
}

// The same over the whole int range.
[[nodiscard]] inline int clampedInt(double v, int nanValue = 0) {
    return clampedInt(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), nanValue);
}

// The leading decimal integer of text, read as atoi reads it but clamped to the int range (atoi
// is undefined past it); 0 when there is none.
[[nodiscard]] inline int leadingInt(const char* text) {
    const long long v = std::strtoll(text, nullptr, 10);  // saturates past the long long range
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace eng
