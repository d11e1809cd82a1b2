/*
 * Pins the exact results of the string, shuffle, rectangle and colour helpers, mostly through
 * tables of inputs and expected values. The shuffle tests depend on the process-wide lrand48
 * generator: they set its state, call the helper and then compare the next draw or the exact
 * order. Any extra draw inside the helper would therefore show up as a failure.
 */
#include "services/Convert2String.h"
#include "services/GameUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(GameUtils, FormatCutsAt1023Characters) {
    struct Case {
        int length;
        std::size_t expected;
    };
    // The lengths lie on both sides of the limit: 1022 and 1023 come back whole, 1024 loses one
    // character and 5000 is cut to 1023.
    for (const Case c : {Case{0, 0}, {1022, 1022}, {1023, 1023}, {1024, 1023}, {5000, 1023}}) {
        const std::string s(static_cast<std::size_t>(c.length), 'x');
        const std::string out = GameUtils::format("%s", s.c_str());
        EXPECT_EQ(out.size(), c.expected) << c.length;
        EXPECT_EQ(out, s.substr(0, c.expected));
    }
    EXPECT_EQ(GameUtils::format("start_abyss_err%d", 3), "start_abyss_err3");
    EXPECT_EQ(GameUtils::format("%s_%02d", "a", 7), "a_07");
}

TEST(GameUtils, SplitStrKeepsEveryPiece) {
    struct Case {
        const char* text;
        const char* sep;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"1,2,3", ",", {"1", "2", "3"}},
        {"", ",", {""}},
        {"a,b,", ",", {"a", "b", ""}},
        {"a,,b", ",", {"a", "", "b"}},
        {",", ",", {"", ""}},
        {"abc", ";", {"abc"}},
        {"x;;y", ";;", {"x", "y"}},  // a separator of several characters
    };
    for (const auto& c : cases) EXPECT_EQ(GameUtils::splitStr(c.text, c.sep), c.expected) << c.text;
}

// A generator state whose first two draws satisfy pred, so the exact swaps can be pinned. The
// full 48-bit state is set: srand48 seeds alone never give some pairs (both draws multiples of 4).
bool seedWhere(bool (*pred)(long, long)) {
    for (unsigned s = 1; s < 100000; ++s) {
        unsigned short state[3] = {static_cast<unsigned short>(s), static_cast<unsigned short>(s >> 16), 0};
        seed48(state);
        const long a = lrand48();
        const long b = lrand48();
        if (pred(a, b)) {
            // The two trial draws have moved the generator on. Setting the state again hands the
            // same pair to the code under test.
            seed48(state);
            return true;
        }
    }
    return false;
}

TEST(GameUtils, GetRandArrayUsesExactlyHalfNDraws) {
    for (int n : {2, 5, 9, 10}) {
        srand48(1234);
        std::vector<long> reference;
        // One draw more than the helper may use is recorded. For n = 5 that makes three: the
        // helper takes two, and the next lrand48() must equal the third.
        for (int i = 0; i < n / 2 + 1; ++i) reference.push_back(lrand48());
        srand48(1234);
        // The old content must be replaced, as 99 or 98 left in the vector would break the
        // comparison with 1..n.
        std::vector<int> v = {99, 98};
        GameUtils::getRandArray(v, n);
        EXPECT_EQ(lrand48(), reference.back()) << "n = " << n << " must draw exactly n / 2 numbers";
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> identity(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) identity[static_cast<std::size_t>(i)] = i + 1;
        EXPECT_EQ(sorted, identity) << "a permutation of 1..n";
    }
}

TEST(GameUtils, GetRandArrayPinnedSwaps) {
    // Both draws multiples of 4: v[0] swaps with itself, then v[1] with v[0].
    ASSERT_TRUE(seedWhere([](long a, long b) { return a % 4 == 0 && b % 4 == 0; }));
    std::vector<int> v;
    // From 1, 2, 3, 4 the first swap changes nothing and the second exchanges the first two
    // values, which gives 2, 1, 3, 4.
    GameUtils::getRandArray(v, 4);
    EXPECT_EQ(v, (std::vector<int>{2, 1, 3, 4}));

    // Draws 3 then 2 (mod 4): swap(v0, v3) then swap(v1, v2).
    ASSERT_TRUE(seedWhere([](long a, long b) { return a % 4 == 3 && b % 4 == 2; }));
    // The vector still holds 2, 1, 3, 4, but the shuffle starts again from 1, 2, 3, 4. The first
    // swap gives 4, 2, 3, 1 and the second gives 4, 3, 2, 1.
    GameUtils::getRandArray(v, 4);
    EXPECT_EQ(v, (std::vector<int>{4, 3, 2, 1}));
}

TEST(GameUtils, GetRandArraySmallCountsDrawNothing) {
    // With n = 1 there is one value and nothing to swap. Zero and negative counts must empty the
    // vector, and none of the three may move the generator.
    for (int n : {1, 0, -3}) {
        srand48(77);
        const long expectedNext = lrand48();
        srand48(77);
        std::vector<int> v = {5, 6, 7};
        GameUtils::getRandArray(v, n);
        EXPECT_EQ(lrand48(), expectedNext) << n;
        EXPECT_EQ(v, n == 1 ? std::vector<int>{1} : std::vector<int>{}) << n;
    }
}

TEST(GameUtils, DealWithRectString) {
    // One rectangle serves all the calls, so a rejected string can be seen to leave the values of
    // the last good one in place.
    eng::Rect r(9, 9, 9, 9);
    GameUtils::DealWithRectString("(1.5,2,30,40)", r);
    EXPECT_EQ(r, eng::Rect(1.5f, 2, 30, 40));
    GameUtils::DealWithRectString("(1,2,3)", r);  // two commas: unchanged
    EXPECT_EQ(r, eng::Rect(1.5f, 2, 30, 40));
    GameUtils::DealWithRectString("(a,b,c,d)", r);  // not numbers: unchanged
    EXPECT_EQ(r, eng::Rect(1.5f, 2, 30, 40));
}

TEST(GameUtils, RgbHsvConversions) {
    struct Case {
        eng::Color3B rgb;
        float h, s, v;
    };
    // Hue is in degrees, saturation and value are in percent. With red taken as the maximum,
    // magenta gives (0 - 255) / 255 * 60 = -60, which wraps to 300. Grey gives 128 * 100 / 255 =
    // 50.2, which is reported as 50.
    const Case cases[] = {
        {{255, 0, 0}, 0, 100, 100},
        {{0, 255, 0}, 120, 100, 100},
        {{0, 0, 255}, 240, 100, 100},
        {{255, 0, 255}, 300, 100, 100},  // magenta: negative sector wraps
        {{128, 128, 128}, 0, 0, 50},     // grey: hue 0, value in integer percent
        {{0, 0, 0}, 0, 0, 0},            // black: saturation 0
    };
    for (const auto& c : cases) {
        const auto hsv = GameUtils::RGB2HSV(c.rgb);
        ASSERT_EQ(hsv.size(), 3u);
        EXPECT_FLOAT_EQ(hsv[0], c.h);
        EXPECT_FLOAT_EQ(hsv[1], c.s);
        EXPECT_FLOAT_EQ(hsv[2], c.v);
    }
    EXPECT_EQ(GameUtils::HSV2RGB({0, 100, 100}), (eng::Color3B{255, 0, 0}));
    EXPECT_EQ(GameUtils::HSV2RGB({120, 100, 100}), (eng::Color3B{0, 255, 0}));
    EXPECT_EQ(GameUtils::HSV2RGB({240, 100, 100}), (eng::Color3B{0, 0, 255}));
    // With saturation 0 the hue has no effect, so hue 60 at full value is white and not yellow.
    EXPECT_EQ(GameUtils::HSV2RGB({60, 0, 100}), (eng::Color3B{255, 255, 255}));
    EXPECT_EQ(GameUtils::HSV2RGB({360, 100, 100}), (eng::Color3B{0, 0, 0})) << "hue 360 gives black";
    EXPECT_EQ(GameUtils::HSV2RGB({0, 100, 500}), (eng::Color3B{255, 0, 0})) << "out-of-range value is clamped";
}

TEST(Convert2String, DefaultStreamFormatting) {
    EXPECT_EQ(Convert2String(-5), "-5");
    EXPECT_EQ(Convert2String(0.1f), "0.1");
    EXPECT_EQ(Convert2String(1.5f), "1.5");
    EXPECT_EQ(Convert2String(2.0f), "2");
    // Streams print six significant digits by default, so 1234567 is rounded and switches to
    // exponent form. The same rule prints 0.1f as plain 0.1.
    EXPECT_EQ(Convert2String(1234567.0f), "1.23457e+06");
    EXPECT_EQ(Convert2String(std::string("text")), "text");
}

} // namespace
