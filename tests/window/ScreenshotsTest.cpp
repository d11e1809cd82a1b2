// The reviewed screenshots in docs/screenshots/ against fresh ones: scripts/screenshots.sh plays
// its scripts with the built program into the build folder, and every picture must match its
// stored one up to the antialiasing of text edges. A change that is meant to change what the
// player sees retakes them (scripts/screenshots.sh), and the new pictures are looked at and
// committed with it.
//
// Only in the normal build: under the sanitizers the program runs too slowly for a test.
#include "tests/window/DrawSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#define VARNO_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define VARNO_SANITIZED_BUILD 1
#endif
#endif

namespace {

namespace fs = std::filesystem;
using eng::Image;

// Per channel: font antialiasing and rounding move edge pixels by a little.
constexpr int kTolerance = 40;
// Pixels past the tolerance allowed per picture (a glyph edge or two): 1 in 10,000.
constexpr std::size_t kAllowedPerTenThousand = 1;

fs::path projectDir() { return fs::path(VARNO_TEST_DATA).parent_path().parent_path(); }

std::set<std::string> pngsIn(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".png") names.insert(e.path().filename().string());
    return names;
}

// The fresh picture dimmed to a quarter, the pixels past the tolerance in full red.
Image differencePicture(const Image& fresh, const Image& stored) {
    Image out = fresh;
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(fresh.rgba[i + c]) - int(stored.rgba[i + c])));
        if (worst > kTolerance) {
            out.rgba[i] = 255;
            out.rgba[i + 1] = out.rgba[i + 2] = 0;
        } else {
            for (int c = 0; c < 3; ++c) out.rgba[i + c] = static_cast<std::uint8_t>(out.rgba[i + c] / 4);
        }
        out.rgba[i + 3] = 255;
    }
    return out;
}

}  // namespace

TEST(Screenshots, EachScreenLooksAsItsStoredPicture) {
#ifdef VARNO_SANITIZED_BUILD
    GTEST_SKIP() << "the screenshots are compared in the normal build only";
#endif
    VARNO_SKIP_WITHOUT(eng::drawtest::kFonts, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    const fs::path stored = projectDir() / "docs" / "screenshots";
    const fs::path out = fs::path(VARNO_SHOTS_OUT);
    const fs::path fresh = out / "taken";
    std::error_code ec;
    fs::remove_all(out, ec);
    fs::create_directories(fresh);
    const std::string command = "VARNO_PROGRAM='" + std::string(VARNO_PROGRAM) + "' VARNO_SAVE_TOOL='" +
                                std::string(VARNO_SAVE_TOOL) + "' bash '" +
                                (projectDir() / "scripts" / "screenshots.sh").string() + "' '" + fresh.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string retake = "\nIf the change is meant to change what is seen: run scripts/screenshots.sh, look at "
                               "the new pictures in docs/screenshots/ and commit them.";
    const std::set<std::string> want = pngsIn(stored), got = pngsIn(fresh);
    EXPECT_EQ(got, want) << "the scripts' shots and the stored pictures differ in names" << retake;
    for (const std::string& name : want) {
        if (!got.count(name)) continue;
        SCOPED_TRACE(name);
        Image a, b;
        ASSERT_EQ(eng::loadPng((fresh / name).string(), a), "");
        ASSERT_EQ(eng::loadPng((stored / name).string(), b), "");
        const eng::drawtest::Difference d = eng::drawtest::compare(a, b, kTolerance);
        ASSERT_FALSE(d.sizeDiffers) << a.width << " x " << a.height << " against " << b.width << " x " << b.height;
        const std::size_t allowed = a.rgba.size() / 4 * kAllowedPerTenThousand / 10000;
        if (d.pixels > allowed) {
            const fs::path diff = out / ("diff-" + name);
            eng::savePng(differencePicture(a, b), diff.string());
            ADD_FAILURE() << name << ": " << d.pixels << " pixels differ (largest " << d.largest
                          << " per channel); they are red in " << diff.string() << ", the new shot is "
                          << (fresh / name).string() << retake;
        }
    }
}
