#pragma once
// Fitting the design picture into a window of any size: scaled uniformly, centred, with bars on
// the sides (a wider window) or above and below (a taller one). Window points are pixels with y
// down; design points have y up.
#include "engine/base/Geometry.h"

namespace eng {

struct Letterbox {
    float scale = 1.f;
    Rect picture;  // in window pixels: x, y of the top-left corner, width, height

    // The fit of design into window (an empty window gives scale 0 and an empty picture).
    [[nodiscard]] static Letterbox fit(Size window, Size design);
    // A window pixel to a design point; false for a point on a bar (the result is clamped to the
    // picture's edge then, for a drag that leaves the picture).
    bool toDesign(Vec2 window, Size design, Vec2& out) const;
};

} // namespace eng
