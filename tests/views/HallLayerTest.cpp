// The layer frame on a small layer of its own: opening steps, closing, dead buttons once closing,
// listeners only while on the stage, the guide in the layers that report clicks, swallowing.
#include "tests/views/ViewsTestSupport.h"

#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "views/HallLayer.h"

namespace {

using namespace viewtest;

// Exercises HallLayer through a tiny subclass whose counters record what the frame let through:
// updates heard, openings finished and accepted ok clicks. openProbe() creates the probe from a
// LayerFrame, adds it to the scene, starts the opening and runs one step; settle() then carries it
// to the end. The tests vary single frame fields and compare the sent requests, sounds and node
// tree. Close sends 22 from onClosing() and ok sends 103, so both are visible in the sent list.
class ProbeLayer : public HallLayer {
    // Lets the base class reach the private constructor and the private overrides.
    friend class HallLayer;

public:
    static ProbeLayer* create(LayerFrame frame) {
        // Must be set before createLayer(), which takes no arguments: the constructor reads the
        // frame from this static.
        s_frame = frame;
        return createLayer<ProbeLayer>();
    }
    int heard = 0;
    int opened = 0;
    int oks = 0;

private:
    ProbeLayer() : HallLayer(s_frame) {}
    bool buildView() override {
        bindClick(find("bg_img/ok_button"), [this](eng::Ref*) {
            // A refused click returns before the count and the request. An accepted one has
            // already sent the guide's own messages, so 103 comes after them.
            if (!guide().click(1)) return;
            ++oks;
            views::sendId(103);
        });
        bindClick(find("bg_img/close_button"), [this](eng::Ref*) { clickClose(); });
        listen("UPDATE_GOLD", [this](const void*) { ++heard; });
        // The button number is ignored, so whatever button a step names, the finger lands on the
        // ok button.
        useGuide(1, [this](int) { return find("bg_img/ok_button"); });
        return true;
    }
    void onOpened() override { ++opened; }
    void onClosing() override { views::sendId(22); }
    static inline LayerFrame s_frame;
};

LayerFrame probeFrame() {
    LayerFrame f;
    f.file = "csb/za/VIT.csb";
    f.layerId = 6;
    f.requestBeforeOpen = 147;
    return f;
}

class HallLayerTest : public ViewsTest {
protected:
    ProbeLayer* openProbe(LayerFrame frame = probeFrame()) {
        ProbeLayer* layer = ProbeLayer::create(frame);
        scene()->addChild(layer);
        layer->playIn();
        // One step only, so a test can still look at the layer before its opening has ended.
        step();
        return layer;
    }
};

}  // namespace

TEST_F(HallLayerTest, TheEndOfInClearsAutoPopSendsTheExtraRequestThen106) {
    // A value other than 0, so that the clearing can be seen.
    HallScene::autoPopLayerId = 4;
    eng::Audio::getInstance().clearCalls();
    ProbeLayer* layer = openProbe();
    EXPECT_EQ(countEffect("open.mp3"), 1u);
    // Opening requests wait for the end of the animation.
    EXPECT_TRUE(sent().empty());
    settle(20);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0].words, (std::vector<std::int32_t>{147}));
    EXPECT_EQ(sent()[1].words, (std::vector<std::int32_t>{106, 6}));
    EXPECT_EQ(HallScene::autoPopLayerId, 0);
    EXPECT_EQ(layer->opened, 1);

    struct Case {
        int instead;
        bool clears;
        std::vector<int> ids;
    } cases[] = {{146, true, {146}}, {0, false, {106}}};
    for (const Case& c : cases) {
        clearSent();
        LayerFrame f = probeFrame();
        f.requestBeforeOpen = 0;
        f.requestInstead = c.instead;
        f.clearsAutoPop = c.clears;
        // Set again in each pass, since the previous one may have cleared it.
        HallScene::autoPopLayerId = 4;
        openProbe(f);
        settle(20);
        EXPECT_EQ(sentIds(), c.ids);
        EXPECT_EQ(HallScene::autoPopLayerId, c.clears ? 0 : 4);
    }
}

TEST_F(HallLayerTest, ADoubleTapOnCloseClosesOnceAndButtonsAreDeadFromOut) {
    ProbeLayer* layer = openProbe();
    settle(20);
    // Drops the opening's 147 and 106, so the close request stands alone.
    clearSent();
    eng::Audio::getInstance().clearCalls();
    ASSERT_TRUE(tapPath("bg_img/close_button"));
    // No settle between the taps: the layer is still there, playing its way out, and has to ignore
    // them by its closing state.
    ASSERT_TRUE(tapPath("bg_img/close_button"));
    ASSERT_TRUE(tapPath("bg_img/ok_button"));
    EXPECT_EQ(sentIds(), (std::vector<int>{22})) << "one close request, and no purchase once closing";
    EXPECT_EQ(countEffect("close.mp3"), 1u);
    EXPECT_EQ(layer->oks, 0);
    settle(20);
    EXPECT_EQ(node("VIT"), nullptr) << "removed at the end of out";
}

TEST_F(HallLayerTest, ListenersHearOnlyWhileTheLayerIsOnTheStage) {
    // The reference keeps the probe alive while it has no parent. It is still held at the end, so
    // the listener count of 0 comes from leaving the stage and not from destruction.
    eng::RefPtr<ProbeLayer> layer(ProbeLayer::create(probeFrame()));
    __L2E_UPDATE_GOLD gold;
    answer(gold);
    EXPECT_EQ(layer->heard, 0) << "not before entering";
    scene()->addChild(layer.get());
    step();
    answer(gold);
    EXPECT_EQ(layer->heard, 1);
    layer->removeOff();
    // Answered before the next step, so removal has to silence the listener at once.
    answer(gold);
    EXPECT_EQ(layer->heard, 1) << "a removed layer hears nothing more, though still alive this frame";
    step();
    EXPECT_EQ(eng::Director::getInstance().getEventDispatcher().customListenerCount("UPDATE_GOLD"), 0u);
}

TEST_F(HallLayerTest, ImmediateCloseAndGuideInALayerThatReportsClicks) {
    LayerFrame f = probeFrame();
    f.close = LayerFrame::Close::Immediate;
    ProbeLayer* layer = openProbe(f);
    settle(20);
    clearSent();
    answer(guideStep(6, 1, 31, 0));
    answer(guideStep(6, 1, 32, 2));  // a second step: the old finger goes first
    eng::Node* ok = node("bg_img/ok_button");
    ASSERT_NE(ok, nullptr);
    int fingers = 0;
    for (eng::Node* child : ok->getChildren()) fingers += child->getTag() == 1000 ? 1 : 0;
    EXPECT_EQ(fingers, 1);
    ASSERT_TRUE(tapPath("bg_img/ok_button"));
    ASSERT_EQ(sent().size(), 3u);
    // The id is 32, from the second step; nothing of step 31 is reported.
    EXPECT_EQ(sent()[0].words, (std::vector<std::int32_t>{114, 32, 0}));
    EXPECT_EQ(sent()[1].words, (std::vector<std::int32_t>{112, 6, 1}));
    EXPECT_EQ(sent()[2].words, (std::vector<std::int32_t>{103}));
    EXPECT_EQ(ok->getChildByTag(1000), nullptr);
    EXPECT_EQ(layer->oks, 1);

    clearSent();
    eng::Audio::getInstance().clearCalls();
    ASSERT_TRUE(tapPath("bg_img/close_button"));
    EXPECT_EQ(node("VIT"), nullptr) << "closed at once";
    EXPECT_EQ(countEffect("close.mp3"), 0u);
}

TEST_F(HallLayerTest, TheLayerSwallowsTouchesAndAMissingWidgetLogsOnce) {
    // Counts the touches that get past the layer; it must stay 0.
    int below = 0;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&below](eng::Touch*, eng::Event*) {
        ++below;
        return true;
    };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
    openProbe();
    tapAt({5.f, 5.f});
    EXPECT_EQ(below, 0);

    LayerFrame f = probeFrame();
    f.file = "csb/za/tips.csb";  // no bg_img/ok_button there
    openProbe(f);
    // The same file and path are missed again, yet the message is written once across both
    // openings.
    openProbe(f);
    EXPECT_EQ(logCount("csb/za/tips.csb: no widget bg_img/ok_button"), 1u);
}
