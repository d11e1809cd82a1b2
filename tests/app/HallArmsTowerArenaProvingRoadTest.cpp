// The arms, tower, proving and arena script played by the headless host on the real rules and
// the sample content, on a save with every hall function open and tower floors to sweep: each
// screen and back, then the arena start through the matching screen into the fight (state 3).
#include "tests/app/RoadTestSupport.h"

#include "BuildSettings.h"
#include "data/Tower.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/HeadlessHost.h"
#include "views/ViewKit.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace apptest;

class HallArmsTowerArenaProvingRoadTest : public ScriptRoadTest {};

}  // namespace

TEST_F(HallArmsTowerArenaProvingRoadTest, TheScriptVisitsEachScreenAndEndsInTheArenaFight) {
    {
        GameRun run(m_saveDir);
        ASSERT_TRUE(run.stepUntil(GAME_STATE_LOGIN, 130));
        run.step(90);
        run.tap();
        ASSERT_TRUE(run.stepUntil(GAME_STATE_HALL, 600));
        for (int f = 1; f <= kHallFunctionCount; ++f) Singleton<Account>::instance()->unlock(f);
        // Three floors won, then back to floor 1: floors to sweep.
        auto* tower = Singleton<Tower>::instance();
        for (int floor = 1; floor <= 3; ++floor) ASSERT_EQ(tower->win(floor), 0);
        ASSERT_EQ(tower->resetTower(), 0);
        run.step(2);  // the queued save is written at the frame's end
    }
    ScriptRun run;
    srand48(22);
    playScript(run, m_saveDir, "hall_arms_tower_arena_proving.txt", 3600, [] { return state() == GAME_STATE_BATTLE; });
    if (HasFatalFailure()) return;

    EXPECT_EQ(state(), GAME_STATE_BATTLE);
    for (const std::string& line : run.log) EXPECT_EQ(line.find("no visible node"), std::string::npos) << line;
    EXPECT_TRUE(run.sentWith(106, 9)) << "the arms opened";
    EXPECT_TRUE(run.sentWith(106, 14)) << "the tower opened";
    EXPECT_TRUE(run.sentWith(106, 15)) << "the proving ground opened";
    EXPECT_TRUE(run.sentWith(106, 16)) << "the arena opened";
    EXPECT_TRUE(run.sent(75)) << "a proving run";
    EXPECT_TRUE(run.sent(96)) << "the arena start";
    EXPECT_TRUE(run.sent(99)) << "the fight asked for after the matching";
}
