// The dialogue box, the story video and the guide tip as a player meets them.
#include "BattleUiTestSupport.h"

#include "widgets/BattleUiSupport.h"
#include "widgets/StoryOverlays.h"
#include "control/L2EProtocol.h"
#include "engine/fx/VideoPlayer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

namespace {

using battletest::BattleUiTest;

// Puts each overlay into the scene, drives it by direct calls, dispatched events and taps, and
// judges it by its nodes and the request ids it sends. The line helper fills the payload that
// serves both the first setup of the dialogue box and its later update event. A button beneath the
// overlays counts its clicks, which shows whether touches are held back or let through. Request
// 115 asks for the next dialogue line, and 114 reports a video as done.
__L2E_SHOW_DIALOG line(int side, const std::string& icon, const std::string& name, const std::string& text) {
    __L2E_SHOW_DIALOG d;
    d.side = side;
    d.icon = icon;
    d.name = name;
    d.text = text;
    return d;
}

// The cast gives null for a null node as well as for one that is no image, so both yield an empty
// path and a failed comparison instead of a crash.
std::string portraitOf(const eng::Node* n) {
    const auto* image = dynamic_cast<const eng::ui::ImageView*>(n);
    return image ? image->getTexturePath() : std::string();
}

class StoryOverlaysTest : public BattleUiTest {};

TEST_F(StoryOverlaysTest, DialogShowsOnlyTheSpeakingSide) {
    struct Case {
        int side;
        // Side 1 is the right; 0 and 2 both come out on the left.
        bool right;
    } cases[] = {{1, true}, {0, false}, {2, false}};
    for (const auto& c : cases) {
        DialogLayer* dialog = DialogLayer::create();
        scene()->addChild(dialog);
        dialog->setupView(line(c.side, "npc1.png", "Elder", "Welcome."));
        for (eng::Node* n : {dialog->getRightPortrait(), dialog->getRightNameBg(), dialog->getRightNameText()}) {
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->isVisible(), c.right) << c.side;
        }
        for (eng::Node* n : {dialog->getLeftPortrait(), dialog->getLeftNameBg(), dialog->getLeftNameText()}) {
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->isVisible(), !c.right) << c.side;
        }
        eng::Node* speaker = c.right ? dialog->getRightNameText() : dialog->getLeftNameText();
        eng::Node* portrait = c.right ? dialog->getRightPortrait() : dialog->getLeftPortrait();
        EXPECT_EQ(battleui::textOf(speaker), "Elder");
        // The payload carries a bare file name, and the box looks for it under ui/pvp/.
        EXPECT_EQ(portraitOf(portrait), "ui/pvp/npc1.png");
        EXPECT_EQ(battleui::textOf(dialog->getContentText()), "Welcome.");
        dialog->removeFromParent();
    }
}

TEST_F(StoryOverlaysTest, DialogFollowsTheStoryAndAsksForEachLine) {
    // A button beneath the box: the box takes every touch while it is up.
    const int& clicks = addButtonBeneath();

    DialogLayer* dialog = DialogLayer::create();
    scene()->addChild(dialog);
    dialog->setupView(line(0, "hero.png", "Hero", "Where am I?"));
    step();

    auto next = line(1, "npc2.png", "Guide", "In the hall.");
    next.id = 127;
    // The event passes the payload by address, and the box has changed by the time dispatch
    // returns: the checks below need no step.
    dispatch("UPDATE_DIALOG", &next);
    EXPECT_TRUE(dialog->getRightNameText()->isVisible());
    EXPECT_FALSE(dialog->getLeftNameText()->isVisible());
    EXPECT_EQ(battleui::textOf(dialog->getRightNameText()), "Guide");
    EXPECT_EQ(battleui::textOf(dialog->getContentText()), "In the hall.");

    // Two taps at different places, each giving one request, show that the whole screen advances
    // the dialogue and not just one spot.
    tapAt({480.f, 320.f});
    tapAt({100.f, 500.f});
    EXPECT_EQ(requestIds(), (std::vector<int>{115, 115}));
    EXPECT_EQ(clicks, 0);

    dispatch("COMPLETE_DIALOG");
    EXPECT_EQ(dialog->getParent(), nullptr);
    step();
    tapAt({480.f, 320.f});
    EXPECT_EQ(clicks, 1);
    // The last tap went to the button, so the closed box has sent no third request.
    EXPECT_EQ(requestCount(115), 2);
}

class PlotVideoTest : public BattleUiTest {
protected:
    void SetUp() override {
        BattleUiTest::SetUp();
        // The button goes in before the video so that the video lies over it. The count is kept by
        // address because a member reference could not be bound this late.
        clicks = &addButtonBeneath();
        video = PlotVideoLayer::create();
        scene()->addChild(video);
        // The first number picks the file, plot_3.mp4; the second is the mission id reported back
        // at the end.
        video->showVideo(3, 41);
        step();
    }
    PlotVideoLayer* video = nullptr;
    const int* clicks = nullptr;
};

TEST_F(PlotVideoTest, PlaysTheStepsVideoAndBlocksTouches) {
    EXPECT_EQ(video->getPlotMissionId(), 41);
    ASSERT_NE(video->getVideoPlayer(), nullptr);
    EXPECT_EQ(video->getVideoPlayer()->getFileName(), "ui/video/plot_3.mp4");
    EXPECT_TRUE(video->getVideoPlayer()->isPlaying());
    tapAt({480.f, 320.f});
    EXPECT_EQ(*clicks, 0);
    EXPECT_TRUE(requests().empty());
}

TEST_F(PlotVideoTest, EachEndingReportsTheStepOnceAndFreesTouches) {
    // The first round uses the layer from SetUp; the second needs a fresh one, since a layer
    // reports its step only once.
    for (bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped" : "played to its end");
        if (!skip) {
            video->removeFromParent();
            video = PlotVideoLayer::create();
            scene()->addChild(video);
            video->showVideo(3, 41);
            step();
        }
        clearRequests();
        // The button's count runs on through both rounds, so each compares with its own starting
        // value.
        const int clicksBefore = *clicks;
        if (skip) {
            ASSERT_TRUE(tapPath("skip_button"));
        } else {
            // Stands in for playing to the end; the step lets the layer act on it before the
            // request is checked.
            video->getVideoPlayer()->completeNow();
            step();
        }
        ASSERT_EQ(requestIds(), std::vector<int>{114});
        const auto done = requests()[0].as<__E2L_COMPLETE_PLOT>();
        EXPECT_EQ(done.missionId, 41);
        EXPECT_EQ(done.extra, 0);
        EXPECT_FALSE(video->isVisible());
        EXPECT_FALSE(video->getVideoPlayer()->isVisible());
        EXPECT_FALSE(video->getVideoPlayer()->isPlaying());
        // The other ending cannot answer again, and the battle gets its touches back.
        video->getVideoPlayer()->completeNow();
        // Both endings are fired again, whichever came first, and the count of 114 must stay at
        // one.
        video->clickSkip();
        tapAt({480.f, 320.f});
        EXPECT_EQ(requestCount(114), 1);
        // The hidden layer is still in the scene at this point, so the click shows that it has
        // stopped taking touches.
        EXPECT_EQ(*clicks, clicksBefore + 1);
    }
}

TEST_F(StoryOverlaysTest, GuideTipShowsItsText) {
    PlotTip* tip = PlotTip::create();
    scene()->addChild(tip);
    ASSERT_NE(tip->getLabel(), nullptr);
    tip->setupText("Tap to attack");
    EXPECT_EQ(battleui::textOf(tip->getLabel()), "Tap to attack");
    tip->removeOff();
    EXPECT_EQ(tip->getParent(), nullptr);
}

} // namespace
