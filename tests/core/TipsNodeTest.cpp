/*
 * Follows a toast from being added to a scene until it takes itself out. The fixture fixes the
 * window size, show() builds and places a toast, and step() moves the animation on by frames. The
 * tests then look at the toast's parent a few frames before and after the end of the animation.
 */
#include "widgets/TipsNode.h"

#include "services/GameUtils.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Text.h"

namespace {

// "csb/za/tips.csb" plays "play" over frames 0..90 at 60 fps.
constexpr int kPlayFrames = 90;

class TipsNodeTest : public eng::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The size is shared static state, and show() halves it, so toasts land at (480, 320).
        GameUtils::winSize = eng::Size(960, 640);
    }
    // As the views do it: centred, z order 100.
    TipsNode* show(const std::string& text) {
        TipsNode* tip = TipsNode::create();
        EXPECT_NE(tip, nullptr);
        tip->setupText(text);
        tip->setPosition(GameUtils::winSize.width / 2, GameUtils::winSize.height / 2);
        scene()->addChild(tip, 100);
        return tip;
    }
};

TEST_F(TipsNodeTest, PlaysOnceThenRemovesItself) {
    // The reference held here lets the parent be asked for after the scene has let go of the
    // toast.
    eng::RefPtr<TipsNode> tip(show("Not enough gold."));
    ASSERT_NE(tip->getTextLabel(), nullptr);
    EXPECT_EQ(tip->getTextLabel()->getString(), "Not enough gold.");
    step(kPlayFrames - 5);
    EXPECT_EQ(tip->getParent(), scene()) << "still showing before the end of play";
    step(10);
    EXPECT_EQ(tip->getParent(), nullptr) << "removed at the end of play";
    step(200);  // nothing left to run: no loop brings it back
    EXPECT_EQ(tip->getParent(), nullptr);
}

TEST_F(TipsNodeTest, EmptyTextStillPlaysAndGoes) {
    eng::RefPtr<TipsNode> tip(show(""));
    EXPECT_EQ(tip->getTextLabel()->getString(), "");
    step(kPlayFrames + 5);
    EXPECT_EQ(tip->getParent(), nullptr);
}

TEST_F(TipsNodeTest, TwoToastsInARowBothShowAndLeaveOnTheirOwnTime) {
    eng::RefPtr<TipsNode> first(show("first"));
    step(30);
    eng::RefPtr<TipsNode> second(show("second"));
    step(1);
    const auto& children = scene()->getChildren();
    ASSERT_GE(children.size(), 2u);
    EXPECT_EQ(children.back(), second.get()) << "the later toast is on top";
    EXPECT_EQ(first->getPosition(), second->getPosition());
    EXPECT_EQ(first->getPosition(), eng::Vec2(480, 320));
    // The first toast has now run 30 + 1 + 64 = 95 frames, past its 90, while the second has run
    // only 65. The 40 frames that follow take the second to 105.
    step(kPlayFrames - 30 + 4);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), scene()) << "the second keeps its own animation";
    step(40);
    EXPECT_EQ(second->getParent(), nullptr);
}

} // namespace
