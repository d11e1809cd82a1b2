#pragma once
// Shared helpers of the drawing tests: picture comparison, colour counting, a test picture.
#include "engine/window/SdlCanvas.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace eng::drawtest {

// What the display and sound libraries allocate while they are up is theirs (SDL loads and
// unloads them at run time, so leak suppressions cannot name them): not counted as our leaks.
struct SystemLibraryAllocations {
#if defined(__SANITIZE_ADDRESS__)
    SystemLibraryAllocations() { __lsan_disable(); }
    ~SystemLibraryAllocations() { __lsan_enable(); }
    SystemLibraryAllocations(const SystemLibraryAllocations&) = delete;
    SystemLibraryAllocations& operator=(const SystemLibraryAllocations&) = delete;
#endif
};

struct Difference {
    std::size_t pixels = 0;  // pixels off by more than the tolerance in any channel
    int largest = 0;         // the largest channel difference seen
    bool sizeDiffers = false;
};

inline Difference compare(const Image& a, const Image& b, int tolerance) {
    Difference d;
    if (a.width != b.width || a.height != b.height) {
        d.sizeDiffers = true;
        return d;
    }
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        d.largest = std::max(d.largest, worst);
        if (worst > tolerance) ++d.pixels;
    }
    return d;
}

// Close enough: no pixel further than 24 per channel from the reference, except a few (text
// edges, rounding of rotated edges): at most 0.3 % of the picture.
inline bool matches(const Image& got, const Image& ref) {
    Difference d = compare(got, ref, 24);
    return !d.sizeDiffers && d.pixels * 1000 <= got.rgba.size() / 4 * 3;
}

inline std::size_t distinctColours(const Image& img) {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4)
        seen.insert(std::uint32_t(img.rgba[i]) << 16 | std::uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
    return seen.size();
}

inline std::uint32_t pixel(const Image& img, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * img.width + x) * 4;
    return std::uint32_t(img.rgba[i]) << 16 | std::uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2];
}

// Outside CI a machine may lack a tool or font a test needs: such tests skip, naming it. In CI
// (CI set) everything is installed by scripts/deps.sh, so nothing skips there.
inline std::string missingTool(std::initializer_list<const char*> paths) {
    const char* ci = std::getenv("CI");
    if (ci && *ci) return {};
    for (const char* p : paths) {
        std::error_code ec;
        if (!std::filesystem::exists(p, ec)) return p;
    }
    return {};
}
#define VARNO_SKIP_WITHOUT(...)                                                                        \
    do {                                                                                               \
        const std::string missing_ = ::eng::drawtest::missingTool({__VA_ARGS__});                      \
        if (!missing_.empty()) GTEST_SKIP() << missing_ << " is not installed (scripts/deps.sh installs it)"; \
    } while (0)
inline constexpr const char* kFonts = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline std::filesystem::path referenceDir() {
    return std::filesystem::path(VARNO_TEST_DATA).parent_path() / "window" / "reference";
}

// VARNO_UPDATE_REFERENCE=1 rewrites the reference pictures from what is drawn now.
inline bool updatingReferences() {
    const char* v = std::getenv("VARNO_UPDATE_REFERENCE");
    return v && *v == '1';
}

// A picture of four coloured quarters (red top-left, green top-right, blue bottom-left, white
// bottom-right), so flips and rotations show; 16 x 16 unless told otherwise.
inline std::string writeQuarters(const std::filesystem::path& dir, const std::string& name, int width = 16,
                                 int height = 16) {
    Image img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            const bool right = x >= width / 2, bottom = y >= height / 2;
            const std::uint32_t c = !bottom ? (right ? 0x30c030u : 0xe03030u) : (right ? 0xf0f0f0u : 0x3040e0u);
            p[0] = std::uint8_t(c >> 16);
            p[1] = std::uint8_t(c >> 8);
            p[2] = std::uint8_t(c);
            p[3] = 255;
        }
    const std::string path = (dir / name).string();
    savePng(img, path);
    return path;
}

} // namespace eng::drawtest
