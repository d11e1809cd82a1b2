// Fitting the 960 x 640 picture into windows of other shapes, and mouse points back to design.
#include "engine/platform/Letterbox.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Letterbox, MapsWindowPixelsToDesignPointsAcrossWindowShapes) {
    const Size design{960, 640};
    struct Case {
        const char* what;
        Size window;
        float scale;
        Rect picture;
        Vec2 click;      // window pixels, y down
        Vec2 expected;   // design point, y up
        // False when the click lies on a bar. The picture's edge counts as inside: (160, 640) and
        // (960, 180) below lie exactly on it.
        bool inside;
    };
    // The smaller window-to-design ratio sets the scale. For 600 x 300, 600 / 960 = 0.625 and 300
    // / 640 = 0.46875, so the picture is 450 wide with bars of (600 - 450) / 2 = 75, and x 300
    // maps to (300 - 75) / 0.46875 = 480.
    const Case cases[] = {
        {"equal", {960, 640}, 1.f, {0, 0, 960, 640}, {480, 320}, {480, 320}, true},
        {"equal, top-left corner", {960, 640}, 1.f, {0, 0, 960, 640}, {0, 0}, {0, 640}, true},
        {"twice as big", {1920, 1280}, 2.f, {0, 0, 1920, 1280}, {200, 1080}, {100, 100}, true},
        {"wider: bars left and right", {1280, 640}, 1.f, {160, 0, 960, 640}, {160, 640}, {0, 0}, true},
        {"wider, a click on the left bar", {1280, 640}, 1.f, {160, 0, 960, 640}, {100, 320}, {0, 320}, false},
        {"taller: bars above and below", {960, 1000}, 1.f, {0, 180, 960, 640}, {960, 180}, {960, 640}, true},
        {"taller, a click on the bottom bar", {960, 1000}, 1.f, {0, 180, 960, 640}, {480, 900}, {480, 0}, false},
        {"small and wide", {600, 300}, 300.f / 640.f, {75, 0, 450, 300}, {300, 150}, {480, 320}, true},
    };
    for (const Case& c : cases) {
        const Letterbox l = Letterbox::fit(c.window, design);
        EXPECT_FLOAT_EQ(l.scale, c.scale) << c.what;
        EXPECT_EQ(l.picture, c.picture) << c.what;
        Vec2 p;
        EXPECT_EQ(l.toDesign(c.click, design, p), c.inside) << c.what;
        // Checked for clicks on a bar too: the point is clamped to the picture, so window y 900 is
        // 720 down, cut to 640, which is design y 0.
        EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.what;
    }
    // A minimised window (0 x 0) maps nothing.
    Vec2 p;
    EXPECT_FALSE(Letterbox::fit({0, 0}, design).toDesign({1, 1}, design, p));
}

} // namespace
} // namespace eng
