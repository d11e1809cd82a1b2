/*
 * Steps a running scene frame by frame to check that an effect node plays its "play" animation
 * once and then takes itself out of its parent. The tests build a node, add it to the scene and
 * look at its parent before and after the animation's end. They hold the node in a RefPtr, so it
 * can still be asked for its parent once the scene has let go of it.
 */
#include "widgets/EffectNode.h"

#include "services/GameUtils.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/TextAtlas.h"

namespace {

class EffectNodeTest : public eng::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The level-up test expects its root at (480, 320), half of this size, so the size must be
        // set before a node is built.
        GameUtils::winSize = eng::Size(960, 640);
    }
};

TEST_F(EffectNodeTest, EffectFilePlaysOnceThenRemovesItself) {
    eng::RefPtr<EffectNode> fx(EffectNode::create());
    ASSERT_NE(fx.get(), nullptr);
    EXPECT_EQ(fx->initWithRes("csb/za/flash.csb"), 1);  // "play" is frames 0..30
    scene()->addChild(fx.get());
    ASSERT_EQ(fx->getChildrenCount(), 1u);
    EXPECT_EQ(fx->getChildren()[0]->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(fx->getChildren()[0]->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    step(25);
    EXPECT_EQ(fx->getParent(), scene());
    // 25 + 10 = 35 steps go past frame 30, while the first 25 stop short of it.
    step(10);
    EXPECT_EQ(fx->getParent(), nullptr);
}

TEST_F(EffectNodeTest, LevelUpShowsTheLevelAtTheScreenCentre) {
    eng::RefPtr<EffectNode> fx(EffectNode::create());
    EXPECT_EQ(fx->initUplevel(12), 1);
    scene()->addChild(fx.get());
    ASSERT_EQ(fx->getChildrenCount(), 1u);
    eng::Node* root = fx->getChildren()[0];
    EXPECT_EQ(root->getPosition(), eng::Vec2(480, 320));
    auto* atlas = root->getChildByPath<eng::ui::TextAtlas>("bg_img/level_img/level_atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getString(), "12");
    step(95);
    EXPECT_EQ(fx->getParent(), scene());
    step(10);  // "play" ends at frame 100
    EXPECT_EQ(fx->getParent(), nullptr);
}

TEST_F(EffectNodeTest, FileWithoutPlayDoesNotStayForEver) {
    eng::RefPtr<EffectNode> fx(EffectNode::create());
    EXPECT_EQ(fx->initWithRes("csb/za/no_such_effect.csb"), 1);
    scene()->addChild(fx.get());
    // There is no animation end to wait for here, so the node must leave on its own within two
    // steps, although initWithRes() reported 1.
    step(2);
    EXPECT_EQ(fx->getParent(), nullptr);
}

} // namespace
