/*
 * Pins down the loosely typed value class and the small geometry and colour types. Conversions
 * between value kinds give a fallback instead of failing, and lookups into the wrong kind give a
 * null or empty value, so data readers can chain them without checks. The geometry tests fix the
 * edge rules, and the colour tests tie the three- and four-part colours together.
 */
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
using namespace eng;

TEST(Value, ConversionsNeverFail) {
    struct Case {
        const char* why;
        Value v;
        int asInt;
        double asDouble;
        std::string asString;
        bool asBool;
    };
    // Text that is no number converts to 0 yet counts as true; "false" and null are false. Doubles
    // are cut toward zero, so 123.75 gives 123.
    const std::vector<Case> cases = {
        {"null", Value(), 0, 0.0, "", false},
        {"int", Value(42), 42, 42.0, "42", true},
        {"double", Value(1.5), 1, 1.5, "1.5", true},
        {"numeric text (tile-map property)", Value("123.75"), 123, 123.75, "123.75", true},
        {"junk text", Value("abc"), 0, 0.0, "abc", true},
        {"false text", Value("false"), 0, 0.0, "false", false},
        {"bool", Value(true), 1, 1.0, "true", true},
        {"NaN double", Value(std::nan("")), 0, std::nan(""), "nan", true},
        {"huge double clamps", Value(1e300), std::numeric_limits<int>::max(), 1e300, "", true},
        {"map", Value(ValueMap{{"a", Value(1)}}), 0, 0.0, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.v.asInt(), c.asInt);
        // NaN is unequal to itself, so a plain comparison would fail even for the right result.
        if (std::isnan(c.asDouble)) {
            EXPECT_TRUE(std::isnan(c.v.asDouble()));
        } else {
            EXPECT_DOUBLE_EQ(c.v.asDouble(), c.asDouble);
        }
        // An empty expected text on a double means that its exact spelling is left open, as for
        // 1e300. For other kinds an empty text is really checked.
        if (!c.asString.empty() || c.v.type() != Value::Type::Double) {
            EXPECT_EQ(c.v.asString(), c.asString);
        }
        EXPECT_EQ(c.v.asBool(), c.asBool);
    }
}

TEST(Value, ContainersAndLookups) {
    ValueMap obj{{"x", Value(10)}, {"name", Value("door")}};
    Value group(ValueVector{Value(obj), Value(3)});
    EXPECT_EQ(group.asValueVector().size(), 2u);
    EXPECT_EQ(group.asValueVector()[0]["name"].asString(), "door");
    EXPECT_TRUE(group.asValueVector()[0]["missing"].isNull());
    EXPECT_TRUE(group.asValueVector()[1]["x"].isNull());  // not a map
    EXPECT_TRUE(Value(5).asValueMap().empty());
    // Starts as null; asking for a writable map turns it into one.
    Value v;
    v.asValueMap()["k"] = Value("v");  // becomes a map
    EXPECT_EQ(v["k"].asString(), "v");
}

TEST(Geometry, RectsIntersectAndContain) {
    Rect a(0, 0, 10, 10);
    EXPECT_TRUE(a.containsPoint({10, 10}));  // edges count
    EXPECT_FALSE(a.containsPoint({10.01f, 5}));
    EXPECT_TRUE(a.intersectsRect({5, 5, 10, 10}));
    EXPECT_TRUE(a.intersectsRect({10, 0, 5, 5}));  // touching edges
    EXPECT_FALSE(a.intersectsRect({11, 0, 5, 5}));
    EXPECT_EQ(a.intersection({5, 5, 10, 10}), Rect(5, 5, 5, 5));
    // Without overlap the result is the empty default rectangle, not one with a negative size.
    EXPECT_EQ(a.intersection({20, 20, 1, 1}), Rect());
    EXPECT_FLOAT_EQ(Vec2(3, 4).length(), 5.f);
    // The differences are 3 and 4, so the distance is 5.
    EXPECT_FLOAT_EQ(Vec2(1, 1).distance({4, 5}), 5.f);
}

TEST(Geometry, NamedColoursComeWithAnAlphaForTexts) {
    // Checked while compiling, so from, the colour constants and the comparison must stay
    // constexpr.
    static_assert(Color4B::from(Color3B::GREEN, 127) == Color4B{0, 255, 0, 127});
    EXPECT_EQ(Color4B::RED, (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(Color4B::GRAY.rgb(), Color3B::GRAY);
    EXPECT_EQ(Color4B::WHITE, Color4B{});  // a text's default colour
}

} // namespace
