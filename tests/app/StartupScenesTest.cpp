// The splash, login and loading scenes as the player meets them on the way to the hall.
#include "tests/app/RoadTestSupport.h"

#include "services/GameUtils.h"
#include "startup/LoginScene.h"
#include "services/StringData.h"
#include "startup/SystemLoadScene.h"
#include "engine/core/Director.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "rules/SystemLogic.h"

#include <algorithm>

namespace {

using namespace apptest;

// The fixture adds nothing to SaveDirTest; a test takes its save folder from there and launches
// its own GameRun on it, so runs share no scene pointers.
class StartupScenesTest : public SaveDirTest {};

template <class T>
T* runningScene() {
    // The cast gives null when another scene is running, so a caller asserts on the result before
    // using it.
    return dynamic_cast<T*>(eng::Director::getInstance().getRunningScene());
}

// Launch to the login scene with its network answer in.
void reachLoginTaps(GameRun& run) {
    // A failed ASSERT returns from this helper only; the calling test goes on with its next line.
    ASSERT_TRUE(run.stepUntil(GAME_STATE_LOGIN, 130));
    // The state changes a frame before the scene does, so the first of these 90 frames swaps the
    // login in and the rest let its intro run out.
    run.step(90);
    ASSERT_NE(runningScene<LoginScene>(), nullptr);
}

} // namespace

// At 60 frames a second 118 frames fall just short of two seconds, and the change must come within
// the 4 frames after them, so both an early and a late jump fail.
TEST_F(StartupScenesTest, SplashAsksForTheLoginOnceTwoSecondsAfterEntering) {
    GameRun run(m_saveDir);
    EXPECT_EQ(run.sandbox().logCount("SplashScene::onEnter"), 1u);
    run.step(118);
    EXPECT_EQ(state(), GAME_STATE_SPLASH);
    ASSERT_TRUE(run.stepUntil(GAME_STATE_LOGIN, 4));
    // jump2Login logs the same line once more, and only once.
    run.step(240);
    EXPECT_EQ(run.sandbox().logCount("SplashScene::onEnter"), 2u);
    EXPECT_EQ(std::count(run.l2eIds().begin(), run.l2eIds().end(), 1), 1) << "one login scene";
}

TEST_F(StartupScenesTest, LoginShowsItsTitleAfterTheIntroAndLoopsTheLogo) {
    GameRun run(m_saveDir);
    ASSERT_TRUE(run.stepUntil(GAME_STATE_LOGIN, 130));
    run.step();  // the login scene swaps in
    LoginScene* login = runningScene<LoginScene>();
    ASSERT_NE(login, nullptr);
    EXPECT_FALSE(login->logoArmature()->isVisible()) << "hidden during the intro";
    EXPECT_EQ(login->timeline()->getCurrentSection(), "play1");

    // Long enough for "play1" to end; the section that follows depends on the network answer,
    // "play2" online and "play3" offline.
    run.step(90);
    EXPECT_TRUE(login->logoArmature()->isVisible());
    EXPECT_TRUE(login->loginArmature()->isVisible());
    EXPECT_TRUE(login->isOnline());
    EXPECT_EQ(login->timeline()->getCurrentSection(), "play2");
    EXPECT_TRUE(login->timeline()->isLooping());
    EXPECT_EQ(login->loginArmature()->getAnimation()->getCurrentMovementID(), "login");

    // "logo1" plays once, then "logo2" takes over.
    run.step(240);
    EXPECT_EQ(login->logoArmature()->getAnimation()->getCurrentMovementID(), "logo2");
}

TEST_F(StartupScenesTest, OfflineLoginPlaysItsOfflineLoop) {
    GameRun run(m_saveDir, /*online=*/false);
    reachLoginTaps(run);
    LoginScene* login = runningScene<LoginScene>();
    EXPECT_FALSE(login->isOnline());
    EXPECT_EQ(login->timeline()->getCurrentSection(), "play3");
    EXPECT_TRUE(login->timeline()->isLooping());
}

TEST_F(StartupScenesTest, TwoTapsInOneFrameStartOneLoading) {
    GameRun run(m_saveDir);
    reachLoginTaps(run);
    auto& director = eng::Director::getInstance();
    for (int touch = 0; touch < 2; ++touch) {
        // Different touch ids make these two separate taps, and both are queued before the single
        // step below, so the second arrives before the loading scene can replace the login.
        director.queueTouch(eng::TouchPhase::Began, touch, {480.f, 320.f});
        director.queueTouch(eng::TouchPhase::Ended, touch, {480.f, 320.f});
    }
    run.step();
    EXPECT_EQ(state(), GAME_STATE_SYSTEM_LOAD);
    EXPECT_EQ(std::count(run.l2eIds().begin(), run.l2eIds().end(), 3), 1) << "one loading scene";
    EXPECT_EQ(Singleton<SystemLogic>::instance()->stepCount(), 17) << "the steps are queued once";
}

TEST_F(StartupScenesTest, LoadingBarFollowsTheStepsAndTheTipIsOneOfTwenty) {
    GameRun run(m_saveDir);
    reachLoginTaps(run);
    run.tap();
    run.step();  // the loading scene swaps in and runs the first step
    auto* loading = runningScene<SystemLoadScene>();
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->loadingBar(), nullptr);
    // One of 17 steps done: 100 / 17, about 5.88 percent.
    EXPECT_FLOAT_EQ(loading->loadingBar()->getPercent(), 100.f / 17.f);

    EXPECT_GE(loading->tipNumber(), 0);
    EXPECT_LT(loading->tipNumber(), 20);
    const std::string tipKey = GameUtils::format("load_tip%d", loading->tipNumber());
    auto* tip = loading->getChildren().back()->getChildByName<eng::ui::Text>("tip_text");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getString(), StringData::shared()->stringFromKey(tipKey));
    // The comparison above would also hold for two empty strings, so a missing tip needs this
    // check.
    EXPECT_FALSE(tip->getString().empty());

    // The first step ran in the swap frame, so 16 more make 17 of 17. The state has not moved on
    // yet in the frame that fills the bar.
    run.step(16);
    EXPECT_FLOAT_EQ(loading->loadingBar()->getPercent(), 100.f);
    EXPECT_EQ(state(), GAME_STATE_SYSTEM_LOAD);
}
