// The software renderer against reference pictures: a small scene with each kind of drawing, and
// the changes (order, transform, clip, opacity) that must show in the picture.
#include "DrawSupport.h"

#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {
using namespace drawtest;

constexpr Size kCanvas{160.f, 120.f};

class DrawTest : public EngineFixture {
protected:
    // Back to front: a colour layer, a sprite with a rotated and scaled child, a half-transparent
    // panel over it, a text, a clipped scroll view with content past its edges, a radial timer.
    void buildScene() {
        const std::string quarters = writeQuarters(writableDir(), "quarters.png");
        root = Node::create();
        root->setContentSize(kCanvas);
        scene()->addChild(root);
        back = LayerColor::create({40, 60, 90, 255}, kCanvas.width, kCanvas.height);
        root->addChild(back, -10);

        sprite = Sprite::create(quarters);
        sprite->setPosition(30, 90);
        root->addChild(sprite, 1);
        child = Sprite::create(quarters);
        child->setPosition(24, -6);
        child->setRotation(30.f);
        child->setScale(1.5f, 1.0f);
        sprite->addChild(child);

        veil = LayerColor::create({250, 220, 40, 255}, 40, 30);
        veil->setPosition(18, 62);
        veil->setOpacity(128);
        root->addChild(veil, 2);

        text = ui::Text::create("Hi", "", 16);
        text->setPosition(120, 100);
        root->addChild(text, 3);

        scroll = ui::ScrollView::create();
        scroll->setContentSize({60, 40});
        scroll->setInnerContainerSize({60, 80});
        scroll->setPosition(10, 10);
        auto* tall = LayerColor::create({200, 60, 160, 255}, 80, 80);  // wider and taller than the view
        scroll->addChild(tall);
        auto* mark = Sprite::create(quarters);
        mark->setPosition(55, 45);  // sticks out at the right
        scroll->addChild(mark);
        scroll->jumpToTop();
        root->addChild(scroll, 4);

        timer = ProgressTimer::create(Sprite::create(quarters));
        timer->setType(ProgressTimer::Type::Radial);
        timer->setPercentage(60.f);
        timer->setScale(2.f);
        timer->setPosition(120, 40);
        root->addChild(timer, 5);
    }

    Image draw() {
        OffscreenCanvas canvas(kCanvas);
        EXPECT_TRUE(canvas.ok()) << canvas.error();
        canvas.draw(scene());
        return canvas.image();
    }

    Node* root = nullptr;
    LayerColor* back = nullptr;
    Sprite* sprite = nullptr;
    Sprite* child = nullptr;
    LayerColor* veil = nullptr;
    ui::Text* text = nullptr;
    ui::ScrollView* scroll = nullptr;
    ProgressTimer* timer = nullptr;
};

TEST_F(DrawTest, TheTestSceneMatchesItsReferenceAndEachChangeShows) {
    VARNO_SKIP_WITHOUT(kFonts);
    buildScene();
    const Image got = draw();
    ASSERT_FALSE(got.empty());
    const std::string refPath = (referenceDir() / "scene.png").string();
    if (updatingReferences()) {
        ASSERT_EQ(savePng(got, refPath), "");
    }
    Image ref;
    ASSERT_EQ(loadPng(refPath, ref), "");
    const Difference same = compare(got, ref, 24);
    EXPECT_TRUE(matches(got, ref)) << same.pixels << " pixels differ, by up to " << same.largest;
    // Spot checks that do not lean on the reference: the background, the sprite's top-left
    // quarter (red), the veil's blend of yellow over the background.
    EXPECT_EQ(pixel(got, 150, 60), 0x283c5au);
    EXPECT_EQ(pixel(got, 25, 25), 0xe03030u);
    const std::uint32_t veiled = pixel(got, 20, 55);
    EXPECT_NEAR(int(veiled >> 16), (250 + 40) / 2, 3);

    struct Change {
        const char* what;
        std::function<void()> apply, undo;
    };
    const std::vector<Change> changes{
        {"draw order", [&] { veil->setLocalZOrder(-20); }, [&] { veil->setLocalZOrder(2); }},
        {"transform", [&] { child->setRotation(-30.f); }, [&] { child->setRotation(30.f); }},
        {"clip", [&] { scroll->setClippingEnabled(false); }, [&] { scroll->setClippingEnabled(true); }},
        {"opacity", [&] { veil->setOpacity(255); }, [&] { veil->setOpacity(128); }},
        {"progress", [&] { timer->setPercentage(30.f); }, [&] { timer->setPercentage(60.f); }},
        {"cascaded opacity", [&] { sprite->setOpacity(60); }, [&] { sprite->setOpacity(255); }},
    };
    for (const Change& c : changes) {
        c.apply();
        EXPECT_FALSE(matches(draw(), ref)) << "a change of " << c.what << " went unseen";
        c.undo();
    }
    EXPECT_TRUE(matches(draw(), ref));
}

TEST_F(DrawTest, MissingPicturesDrawAsNamedPlaceholdersOfTheNodesSize) {
    VARNO_SKIP_WITHOUT(kFonts);
    auto* icon = ui::ImageView::create("ui/hall/icon_pet.png");
    icon->setContentSize({60, 40});
    icon->setPosition(40, 60);
    scene()->addChild(icon);
    auto* other = ui::Button::create("ui/hall/btn_start.png");
    other->setContentSize({60, 40});
    other->setPosition(120, 60);
    scene()->addChild(other);
    const Image img = draw();
    ASSERT_FALSE(img.empty());
    // Each file its own colour, the same on every draw; the box edge is lighter than its fill.
    const Color4B a = SdlCanvas::placeholderColor("ui/hall/icon_pet.png", 2400, kCanvas);
    const Color4B b = SdlCanvas::placeholderColor("ui/hall/btn_start.png", 2400, kCanvas);
    EXPECT_NE(a, b);
    EXPECT_EQ(pixel(img, 14, 45), std::uint32_t(a.r) << 16 | std::uint32_t(a.g) << 8 | a.b);
    EXPECT_EQ(pixel(img, 94, 45), std::uint32_t(b.r) << 16 | std::uint32_t(b.g) << 8 | b.b);
    EXPECT_NE(pixel(img, 10, 45), pixel(img, 14, 45));  // the outline
    EXPECT_EQ(pixel(img, 5, 5), 0u);                    // outside: the cleared black
    // The name is written inside: more than the fill and the outline colours in the box.
    Image box;
    box.width = 56;
    box.height = 36;
    for (int y = 42; y < 78; ++y)
        for (int x = 12; x < 68; ++x)
            for (int c = 0; c < 4; ++c) box.rgba.push_back(img.rgba[(y * img.width + x) * 4 + c]);
    EXPECT_GT(distinctColours(box), 3u);
    EXPECT_EQ(SdlCanvas::placeholderLabel("ui/hall/icon_pet.png"), "icon_pet");
    // Backgrounds (a quarter of the screen or more) get a dark shade.
    const Color4B bg = SdlCanvas::placeholderColor("ui/hall/bg.png", 960 * 640, {960, 640});
    EXPECT_LT(int(bg.r) + bg.g + bg.b, 3 * 100);
}

TEST_F(DrawTest, APlaceholdersNameIsSmallUprightAndInItsCorner) {
    VARNO_SKIP_WITHOUT(kFonts);
    // The same missing picture twice, the second flipped: a number drawn in the middle of such a
    // box must not run into the name, and the flip must not mirror the name.
    auto* plain = ui::ImageView::create("ui/battle/time_bg.png");
    plain->setContentSize({70, 40});
    plain->setPosition(40, 60);
    scene()->addChild(plain);
    auto* flipped = ui::ImageView::create("ui/battle/time_bg.png");
    flipped->setContentSize({70, 40});
    flipped->setPosition(120, 60);
    flipped->setScaleX(-1.f);
    scene()->addChild(flipped);
    const Image img = draw();
    ASSERT_FALSE(img.empty());
    auto crop = [&](int x0, int y0, int w, int h) {
        Image out;
        out.width = w;
        out.height = h;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                for (int c = 0; c < 4; ++c) out.rgba.push_back(img.rgba[(y * img.width + x) * 4 + c]);
        return out;
    };
    // Boxes span x 5-75 and 85-155, rows 40-80 of the picture (y down).
    const Image left = crop(6, 41, 68, 38), right = crop(86, 41, 68, 38);
    EXPECT_GT(distinctColours(left), 2u) << "the name is written";
    EXPECT_EQ(left.rgba, right.rgba) << "the flipped box shows its name as the plain one does";
    EXPECT_EQ(distinctColours(crop(15, 55, 50, 20)), 1u) << "the middle of the box is left to the widget's text";
    EXPECT_GT(distinctColours(crop(6, 41, 40, 12)), 2u) << "the name sits in the top-left corner";
}

TEST_F(DrawTest, EachPictureIsUploadedOnceAndReleasedWhenThePurgeDropsIt) {
    const std::string quarters = writeQuarters(writableDir(), "q.png");
    OffscreenCanvas canvas(kCanvas);
    ASSERT_TRUE(canvas.ok());
    {
        auto* a = Sprite::create(quarters);
        auto* b = Sprite::create(quarters);
        a->setPosition(20, 20);
        b->setPosition(60, 20);
        scene()->addChild(a);
        scene()->addChild(b);
        canvas.draw(scene());
        canvas.draw(scene());
        EXPECT_EQ(canvas.canvas()->uploads(), 1u);
        EXPECT_EQ(canvas.canvas()->textureCount(), 1u);
        scene()->removeAllChildren();
    }
    step();  // the removed sprites die with the frame's pool
    Director::getInstance().purgeCachedData();
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey(quarters), nullptr);
    EXPECT_EQ(canvas.canvas()->textureCount(), 0u);
}

} // namespace
} // namespace eng
