/*
 * Gives the engine its points, sizes, rectangles and colours as small constexpr values that own
 * nothing and are cheap to copy. A Rect stores a corner and a size, and works out its edges,
 * centre and overlaps from them on each call. Equality compares members exactly, with no tolerance
 * for float rounding. The named colours are declared inside their types and defined right after
 * them, the four-channel set being built from the three-channel one.
 */
#pragma once
// Plain 2D value types shared by the whole engine. y grows upwards.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;
    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr bool operator==(const Vec2&) const = default;
    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0.f;
    float height = 0.f;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// The tests below count on a width and height that are not negative: with width -5 at x = 0,
// maxX() is -5, left of minX(), and containsPoint() rejects every point.
struct Rect {
    Vec2 origin;  // bottom-left corner
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    [[nodiscard]] constexpr float minX() const { return origin.x; }
    [[nodiscard]] constexpr float minY() const { return origin.y; }
    [[nodiscard]] constexpr float maxX() const { return origin.x + size.width; }
    [[nodiscard]] constexpr float maxY() const { return origin.y + size.height; }
    [[nodiscard]] constexpr float midX() const { return origin.x + size.width * 0.5f; }
    [[nodiscard]] constexpr float midY() const { return origin.y + size.height * 0.5f; }
    [[nodiscard]] constexpr bool containsPoint(Vec2 p) const {
        // All four edges belong to the rect, so a point on the border between two neighbours is in
        // both, and a rect of size zero still contains its origin.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    [[nodiscard]] constexpr bool intersectsRect(const Rect& r) const {
        // Looks for a gap on either axis and negates the result. Touching edges leave no gap:
        // spans of 0 to 10 and 10 to 15 on x count as intersecting.
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    // The overlapping part; an empty rect at the origin when the two do not overlap.
    [[nodiscard]] constexpr Rect intersection(const Rect& r) const {
        float x0 = std::max(minX(), r.minX()), y0 = std::max(minY(), r.minY());
        float x1 = std::min(maxX(), r.maxX()), y1 = std::min(maxY(), r.maxY());
        // Strict like intersectsRect(), so a touching pair passes: 0 to 10 and 10 to 15 give a
        // rect at x = 10 with width 0. Only a real gap yields the default rect.
        if (x1 < x0 || y1 < y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};
// Defined out here because a constexpr object needs a complete type, which Color3B is not within
// its own body. inline lets every file that includes this header share one definition.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
    // An RGB colour with an alpha (text colours take the named RGB colours this way).
    [[nodiscard]] static constexpr Color4B from(Color3B c, std::uint8_t alpha = 255) { return {c.r, c.g, c.b, alpha}; }
    // Drops the alpha, so a round trip through from() comes back opaque unless the alpha is passed
    // along again.
    [[nodiscard]] constexpr Color3B rgb() const { return {r, g, b}; }
    static const Color4B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};
// from() can be used in a constant expression only once Color4B is complete, hence after the
// struct. The default alpha makes all of these opaque.
inline constexpr Color4B Color4B::WHITE = Color4B::from(Color3B::WHITE);
inline constexpr Color4B Color4B::BLACK = Color4B::from(Color3B::BLACK);
inline constexpr Color4B Color4B::RED = Color4B::from(Color3B::RED);
inline constexpr Color4B Color4B::GREEN = Color4B::from(Color3B::GREEN);
inline constexpr Color4B Color4B::BLUE = Color4B::from(Color3B::BLUE);
inline constexpr Color4B Color4B::YELLOW = Color4B::from(Color3B::YELLOW);
inline constexpr Color4B Color4B::GRAY = Color4B::from(Color3B::GRAY);

} // namespace eng
