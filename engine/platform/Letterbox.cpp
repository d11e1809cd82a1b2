/*
 * Computes where the design picture sits in a window and maps window pixels back through that fit.
 */
#include "engine/platform/Letterbox.h"

#include <algorithm>

namespace eng {

Letterbox Letterbox::fit(Size window, Size design) {
    Letterbox l;
    if (window.width <= 0.f || window.height <= 0.f || design.width <= 0.f || design.height <= 0.f) {
        l.scale = 0.f;
        return l;
    }
    l.scale = std::min(window.width / design.width, window.height / design.height);
    const float w = design.width * l.scale, h = design.height * l.scale;
    // A 1600x900 window with an 800x600 design has scale min(2, 1.5) = 1.5, a picture of 1200x900
    // and bars of 200 left and right; pixel (800, 0) then maps to design point (400, 600).
    l.picture = {(window.width - w) * 0.5f, (window.height - h) * 0.5f, w, h};
    return l;
}

bool Letterbox::toDesign(Vec2 window, Size design, Vec2& out) const {
    if (scale <= 0.f) {
        out = {};
        return false;
    }
    const float x = (window.x - picture.origin.x) / scale;
    const float yDown = (window.y - picture.origin.y) / scale;
    const bool inside = x >= 0.f && x <= design.width && yDown >= 0.f && yDown <= design.height;
    out = {std::clamp(x, 0.f, design.width), design.height - std::clamp(yDown, 0.f, design.height)};
    return inside;
}

} // namespace eng
