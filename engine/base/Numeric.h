#pragma once
// Reals read into integer fields. Converting a real outside the target's range to an integer is
// undefined behaviour, so the value is clamped to the field's range first.
#include <algorithm>
#include <cmath>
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

} // namespace eng
