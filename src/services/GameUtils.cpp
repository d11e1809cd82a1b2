/*
 * Gathers helpers for formatted text, splitting, shuffled number lists, rectangle parsing and
 * colour conversion. None of them keeps state between calls; winSize is the one shared value and
 * is only defined here. RGB2HSV and HSV2RGB use the same units, degrees and percent, so the output
 * of one can be fed to the other.
 */
#include "services/GameUtils.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <utility>

eng::Size GameUtils::winSize;

std::string GameUtils::format(const char* fmt, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    if (n < 0) return {};
    // vsnprintf returns the length the whole text would need, 1500 for instance, so the count is
    // capped at what the buffer really holds.
    return std::string(buffer, static_cast<std::size_t>(std::min(n, 1023)));
}

std::vector<std::string> GameUtils::splitStr(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        pieces.push_back(text);  // nothing to split at; callers always pass "," or ";"
        return pieces;
    }
    // The added separator closes the last piece: "a,b" becomes "a,b,", and the loop ends right
    // after b.
    const std::string s = text + separator;
    std::size_t p = 0;
    while (p < s.size()) {
        const std::size_t found = s.find(separator, p);  // always found: s ends with it
        pieces.push_back(s.substr(p, found - p));
        p = found + separator.size();
    }
    return pieces;
}

void GameUtils::getRandArray(std::vector<int>& v, int n) {
    v.clear();
    for (int i = 1; i <= n; ++i) v.push_back(i);
    for (int j = 0; j < n / 2; ++j) {
        // r may be any index, j included; swapping keeps v a permutation of 1..n. For n = 5 only j
        // = 0 and 1 draw.
        const long r = std::labs(lrand48()) % n;
        std::swap(v[static_cast<std::size_t>(j)], v[static_cast<std::size_t>(r)]);
    }
}

void GameUtils::DealWithRectString(const std::string& text, eng::Rect& rect) {
    if (std::count(text.begin(), text.end(), ',') != 3) return;
    std::string s = text;
    std::replace_if(s.begin(), s.end(), [](char c) { return c == '(' || c == ')' || c == ','; }, ' ');
    float x = 0, y = 0, w = 0, h = 0;
    // Parsed into locals first, so a text with three commas but a bad number still leaves rect
    // alone.
    if (std::sscanf(s.c_str(), "%f %f %f %f", &x, &y, &w, &h) != 4) return;
    rect = eng::Rect(x, y, w, h);
}

std::vector<float> GameUtils::RGB2HSV(const eng::Color3B& colour) {
    const int r = colour.r, g = colour.g, b = colour.b;
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    const int d = max - min;
    float hue = 0.f;
    if (d != 0) {
        float h;
        if (max == r) h = static_cast<float>(g - b) / static_cast<float>(d);
        else if (max == g) h = static_cast<float>(b - r) / static_cast<float>(d) + 2.f;
        else h = static_cast<float>(r - g) / static_cast<float>(d) + 4.f;
        hue = h * 60.f;
        // Reds leaning to blue come out negative: (255, 0, 128) gives about -30, which becomes
        // 330.
        if (hue < 0.f) hue += 360.f;
    }
    // Integer division drops the fraction: 128 gives 50 percent, which HSV2RGB turns into 127.
    const float value = static_cast<float>(max * 100 / 255);
    const float saturation = max == 0 ? 0.f : static_cast<float>(d) / static_cast<float>(max) * 100.f;
    return {hue, saturation, value};
}

namespace {
std::uint8_t toByte(float c) {
    // Out-of-range input would make the conversion undefined; clamp first.
    return static_cast<std::uint8_t>(std::clamp(c, 0.f, 255.f));
}
} // namespace

eng::Color3B GameUtils::HSV2RGB(const std::vector<float>& hsv) {
    if (hsv.size() < 3) return eng::Color3B::BLACK;
    const float v = hsv[2] * 255.f / 100.f;
    const float s = hsv[1] / 100.f;
    // Grey has no use for a hue, so it is answered before the hue range is checked.
    if (s == 0.f) return {toByte(v), toByte(v), toByte(v)};
    const float h = hsv[0] / 60.f;
    // Written as a negated range so that a NaN hue also ends in black and never reaches the
    // integer conversion.
    if (!(h >= 0.f && h < 6.f)) return eng::Color3B::BLACK;
    const int i = static_cast<int>(h);
    const float f = h - static_cast<float>(i);
    const float p = v * (1.f - s);
    const float q = v * (1.f - s * f);
    // Hue 90 at full saturation and value gives i = 1, f = 0.5, q = 127.5 and p = 0, hence (127,
    // 255, 0).
    const float t = v * (1.f - s * (1.f - f));
    switch (i) {
    case 0: return {toByte(v), toByte(t), toByte(p)};
    case 1: return {toByte(q), toByte(v), toByte(p)};
    case 2: return {toByte(p), toByte(v), toByte(t)};
    case 3: return {toByte(p), toByte(q), toByte(v)};
    case 4: return {toByte(t), toByte(p), toByte(v)};
    default: return {toByte(v), toByte(p), toByte(q)};
    }
}
