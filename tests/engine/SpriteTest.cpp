/*
 * Checks how picture sizes are read from raw header bytes and how such a size reaches a sprite
 * through the texture cache. The byte builders make headers without pixel data, which is enough
 * because the size comes from the header. The fixture tests write such a header to disk, load it
 * by path and look at the size, the texture and the log. The files and cache objects are shared
 * singletons, so the order of lookups, writes and root changes within a test decides what is
 * found.
 */
#include "engine/io/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/testing/EngineFixture.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

namespace {
using namespace eng;
using Bytes = std::vector<std::uint8_t>;

// Signature, the IHDR length of 13 and its tag, then width and height: 24 bytes in all.
Bytes pngHeader(std::uint32_t w, std::uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores numbers high byte first, so 200 becomes 0, 0, 0, 200.
    for (std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
    return b;
}

// SOI, an APP0 segment to skip, then a baseline frame header.
Bytes jpegHeader(std::uint16_t w, std::uint16_t h, std::uint8_t sof = 0xC0) {
    // The segment length 6 counts its own two bytes and the four of "JFIF", so skipping it lands
    // on the frame marker at offset 10.
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F', 0xFF, sof, 0x00, 0x11, 0x08};
    // A JPEG frame header holds the height before the width, the reverse of PNG.
    b.push_back(static_cast<std::uint8_t>(h >> 8));
    b.push_back(static_cast<std::uint8_t>(h));
    b.push_back(static_cast<std::uint8_t>(w >> 8));
    b.push_back(static_cast<std::uint8_t>(w));
    return b;
}

TEST(ImageSize, ReadsPngAndJpegHeadersAndRejectsTheRest) {
    struct Case {
        const char* why;
        Bytes bytes;
        std::optional<Size> size;
    };
    Bytes cutPng = pngHeader(4, 4);
    // Ends right after the width, so the four height bytes are gone.
    cutPng.resize(20);
    Bytes cutJpeg = jpegHeader(10, 10);
    // Ends one byte into the height.
    cutJpeg.resize(16);
    const std::vector<Case> cases = {
        {"png", pngHeader(1136, 640), Size(1136, 640)},
        {"baseline jpeg", jpegHeader(960, 540), Size(960, 540)},
        {"progressive jpeg", jpegHeader(32, 16, 0xC2), Size(32, 16)},
        {"cut png header", cutPng, std::nullopt},
        {"cut jpeg header", cutJpeg, std::nullopt},
        {"text file", Bytes{'h', 'e', 'l', 'l', 'o'}, std::nullopt},
        {"empty", Bytes{}, std::nullopt},
        {"jpeg with a zero-length segment", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00, 0xFF, 0xC0}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(readImageSize(c.bytes), c.size);
    }
}

class SpriteTest : public EngineFixture {};

TEST_F(SpriteTest, SizeComesFromTheFileAndAMissingFileGivesAnEmptySprite) {
    std::string path = (writableDir() / "logo.png").string();
    ASSERT_TRUE(FileUtils::getInstance().writeDataToFile(pngHeader(200, 100), path));
    Sprite* s = Sprite::create(path);
    EXPECT_EQ(s->getContentSize(), Size(200.f, 100.f));
    EXPECT_EQ(s->getTexturePath(), path);
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));

    clearLog();
    Sprite* missing = Sprite::create("ui/common/not_there.png");
    Sprite* again = Sprite::create("ui/common/not_there.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size());
    EXPECT_EQ(again->getTexture(), nullptr);
    // Two sprites but one line: the second create does not report the same miss again.
    EXPECT_EQ(logLines(), (std::vector<std::string>{"TextureCache: cannot load image 'ui/common/not_there.png'"}));

    // Changing the texture resizes; a later missing one empties it.
    missing->setTexture(path);
    EXPECT_EQ(missing->getContentSize(), Size(200.f, 100.f));
    missing->setTexture("");
    EXPECT_EQ(missing->getContentSize(), Size());
}

} // namespace

// A missing picture is looked up once: a file that appears behind the engine's back is not seen
// until the resources change (a new root, or a write through the files).
TEST_F(SpriteTest, AMissingPictureIsLookedUpOnceUntilTheResourcesChange) {
    auto& files = FileUtils::getInstance();
    files.setResourceRoot(writableDir().string());
    auto& cache = TextureCache::getInstance();
    EXPECT_EQ(cache.addImage("late.png"), nullptr);
    {
        std::ofstream out(writableDir() / "late.png", std::ios::binary);
        const auto png = pngHeader(8, 4);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    EXPECT_EQ(cache.addImage("late.png"), nullptr) << "the miss is remembered";
    files.queueWrite("{}", files.getWritablePath() + "account.json");
    flushPendingWrites();
    EXPECT_EQ(cache.addImage("late.png"), nullptr) << "save writes are no resource change";

    // Setting the same root again still counts as a change and forgets the miss.
    files.setResourceRoot(writableDir().string());
    ASSERT_NE(cache.addImage("late.png"), nullptr);
    EXPECT_EQ(cache.addImage("late.png")->getSize(), Size(8.f, 4.f));

    EXPECT_EQ(cache.addImage("later.png"), nullptr);
    ASSERT_TRUE(files.writeDataToFile(pngHeader(2, 2), (writableDir() / "later.png").string()));
    EXPECT_NE(cache.addImage("later.png"), nullptr) << "a write through the files is seen";
    // Three lookups of late.png failed above, yet the log holds one line.
    EXPECT_EQ(logCount("TextureCache: cannot load image 'late.png'"), 1u);
}
