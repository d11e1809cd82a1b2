// More kinds on the software surface: bitmap-font labels from their files, armatures without
// art, and a headless run's screenshot; sound through the mixer stays silent for missing files.
#include "DrawSupport.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/TextBMFont.h"
#include "engine/window/SdlAudio.h"

#include <fstream>

namespace eng {
namespace {
using namespace drawtest;

class DrawKindsTest : public EngineFixture {};

TEST_F(DrawKindsTest, BitmapFontLabelsDrawTheirGlyphsFromTheFontsPage) {
    writeQuarters(writableDir(), "page.png");
    const std::string fnt = (writableDir() / "digits.fnt").string();
    std::ofstream(fnt) << "info face=\"d\" size=8\ncommon lineHeight=8 base=8 scaleW=16 scaleH=16 pages=1\n"
                          "page id=0 file=\"page.png\"\nchars count=2\n"
                          "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\n"
                          "char id=66 x=8 y=8 width=8 height=8 xoffset=0 yoffset=0 xadvance=10 page=0\n";
    auto* label = ui::TextBMFont::create("ABA?", fnt);
    label->setContentSize({40, 8});
    label->setAnchorPoint({0, 0});
    label->setPosition(10, 10);
    scene()->addChild(label);
    OffscreenCanvas canvas({64, 32});
    ASSERT_TRUE(canvas.ok());
    canvas.draw(scene());
    const Image img = canvas.image();
    // Rows 14..21 hold the line (y up 10..18); A = the red quarter, B = the white one, advance 8 then 10.
    EXPECT_EQ(pixel(img, 13, 18), 0xe03030u);  // A
    EXPECT_EQ(pixel(img, 21, 18), 0xf0f0f0u);  // B
    EXPECT_EQ(pixel(img, 31, 18), 0xe03030u);  // A again after B's wider advance
    EXPECT_EQ(pixel(img, 41, 18), 0u);         // "?" has no glyph: nothing
}

TEST_F(DrawKindsTest, AnArmatureWithoutArtShowsAPlaceholderOfItsSize) {
    // The sample armatures all have their art: this one names pictures that do not exist.
    const std::string file = (writableDir() / "bare.ExportJson").string();
    std::ofstream(file) << R"({"format": "varno-armature", "version": 1, "armatures": [{"name": "bare",
        "size": [360, 480], "bones": [{"name": "root"},
        {"name": "body", "parent": "root", "x": -180, "y": 0, "display": "ui/none/bare_body.png"},
        {"name": "cape", "parent": "root", "x": -40, "y": 260, "display": "ui/none/bare_cape.png"}],
        "movements": [{"name": "stand", "frames": 10, "loop": true, "blend": 0, "tracks": []}]}]})";
    ArmatureDataManager::getInstance().addArmatureFileInfo(file);
    auto* a = Armature::create("bare");
    ASSERT_FALSE(a->isEmpty());
    const Size s = a->getContentSize();
    ASSERT_GT(s.width, 0.f);
    a->setAnchorPoint({0.5f, 0.5f});
    a->setPosition(480, 320);
    scene()->addChild(a);
    OffscreenCanvas canvas;
    canvas.draw(scene());
    // The box is centred on the first bone with a picture ("body"), where its picture would be.
    Bone* body = a->getBone("body");
    ASSERT_NE(body, nullptr);
    const int x = 480 - static_cast<int>(s.width / 2) + static_cast<int>(body->getDisplayPosition().x);
    const Color4B c = SdlCanvas::placeholderColor("actor/bare", s.width * s.height, {960, 640});
    EXPECT_EQ(pixel(canvas.image(), x, 320 + static_cast<int>(s.height / 4)),
              std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
}

TEST_F(DrawKindsTest, AFighterWithoutArtStaysInItsPlaceWhenItTurns) {
    // Shaped as the sample fighters are (feet at the origin, the body above them), without art.
    const std::string file = (writableDir() / "bare_fighter.ExportJson").string();
    std::ofstream(file) << R"({"format": "varno-armature", "version": 1, "armatures": [{"name": "bare_fighter",
        "size": [160, 220], "bones": [{"name": "root"},
        {"name": "body", "parent": "root", "x": 0, "y": 73, "display": "ui/none/bare_fighter_body.png"},
        {"name": "head", "parent": "body", "x": 0, "y": 107, "display": "ui/none/bare_fighter_head.png"}],
        "movements": [{"name": "wait", "frames": 10, "loop": true, "blend": 0, "tracks": []}]}]})";
    ArmatureDataManager::getInstance().addArmatureFileInfo(file);
    auto* a = Armature::create("bare_fighter");
    ASSERT_FALSE(a->isEmpty());
    a->setPosition(480, 100);  // its feet, its body centred on them
    scene()->addChild(a);
    const Size s = a->getContentSize();
    const Color4B c = SdlCanvas::placeholderColor("actor/bare_fighter", s.width * s.height, {960, 640});
    const std::uint32_t fill = std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
    for (float facing : {1.f, -1.f}) {
        a->setScaleX(facing);
        OffscreenCanvas canvas;
        canvas.draw(scene());
        const int y = 640 - 100 - static_cast<int>(s.height / 4);
        EXPECT_EQ(pixel(canvas.image(), 480 - static_cast<int>(s.width / 4), y), fill) << "facing " << facing;
        EXPECT_EQ(pixel(canvas.image(), 480 + static_cast<int>(s.width / 4), y), fill) << "facing " << facing;
    }
}

TEST_F(DrawKindsTest, AHeadlessRunTakesItsScreenshotWithoutADisplay) {
    const std::string script = (writableDir() / "s.txt").string();
    std::ofstream(script) << "wait 0.1\nshot first.png\nquit\n";
    HostOptions o;
    o.headless = true;
    o.scriptPath = script;
    o.saveDir = (writableDir() / "save").string();
    o.shotsDir = (writableDir() / "shots").string();
    HeadlessHost host(o);
    std::unique_ptr<OffscreenCanvas> shots;
    host.setShotHandler([&](const std::string& path) {
        if (!shots) shots = std::make_unique<OffscreenCanvas>();
        return shots->shot(path);
    });
    ASSERT_TRUE(host.setUp()) << host.error();
    ASSERT_TRUE(host.launch(nullptr));
    auto* box = Sprite::create(writeQuarters(writableDir(), "q.png"));
    box->setPosition(100, 100);
    Director::getInstance().getRunningScene()->addChild(box);
    while (host.runFrame()) {
    }
    Image img;
    ASSERT_EQ(loadPng((writableDir() / "shots" / "first.png").string(), img), "");
    EXPECT_EQ(img.width, 960);
    EXPECT_EQ(img.height, 640);
    EXPECT_EQ(pixel(img, 95, 535), 0xe03030u);  // the picture's red quarter, y flipped to rows
    shots.reset();
}

TEST_F(DrawKindsTest, TheMixerPlaysTheCallsAndAMissingSoundIsSilentAndLoggedOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    [[maybe_unused]] SystemLibraryAllocations theirs;
    SdlAudio mixer;
    if (!mixer.hasDevice()) GTEST_SKIP() << "no dummy sound driver in this SDL";
    auto& audio = Audio::getInstance();
    EXPECT_EQ(audio.getSink(), &mixer);
    audio.playEffect("sound/nothing_here.mp3");
    audio.playEffect("sound/nothing_here.mp3");
    audio.playBackgroundMusic("sound/no_music.mp3", true);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.setEffectsVolume(0.5f);
    audio.stopAllEffects();
    EXPECT_EQ(logCount("SdlAudio: no sound file 'sound/nothing_here.mp3'"), 1u);
    EXPECT_EQ(audio.effectsPlayed().size(), 2u);  // the record tests read stays as it is
}

} // namespace
} // namespace eng
