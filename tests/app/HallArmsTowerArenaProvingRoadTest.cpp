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

class HallArmsTowerArenaProvingRoadTest : public SaveDirTest {
protected:
    void TearDown() override {
        views::setRequestObserver({});
        eng::setLogSink({});
        eng::EngineSandbox::resetEngine();
        eng::Clock::useRealTime();
        SaveDirTest::TearDown();
    }
};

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
    eng::EngineSandbox::resetEngine();
    srand48(22);
    std::vector<std::string> log;
    eng::setLogSink([&log](const std::string& line) { log.push_back(line); });
    std::vector<std::pair<int, int>> requests;
    views::setRequestObserver([&](const void* record, std::size_t size) {
        const auto* words = static_cast<const std::int32_t*>(record);
        requests.emplace_back(words[0], size >= 2 * sizeof(std::int32_t) ? words[1] : 0);
        return false;  // on to the rules
    });

    eng::HostOptions options;
    options.headless = true;
    options.frames = 3600;
    options.scriptPath = std::string(build_settings::kResDir) + "/scripts/hall_arms_tower_arena_proving.txt";
    options.saveDir = m_saveDir.string();
    options.deviceId = "test-device";  // the first run's: its save stays readable
    eng::HeadlessHost host(options);
    ASSERT_TRUE(host.setUp()) << host.error();
    eng::Clock::setVirtual(eng::EngineSandbox::kStartTime + 60.0);
    AppDelegate app;
    ASSERT_TRUE(host.launch(&app));
    while (state() != GAME_STATE_BATTLE && host.runFrame()) {
    }

    EXPECT_EQ(state(), GAME_STATE_BATTLE);
    for (const std::string& line : log) EXPECT_EQ(line.find("no visible node"), std::string::npos) << line;
    const auto sentPair = [&](int id, int word) {
        return std::find(requests.begin(), requests.end(), std::make_pair(id, word)) != requests.end();
    };
    EXPECT_TRUE(sentPair(106, 9)) << "the arms opened";
    EXPECT_TRUE(sentPair(106, 14)) << "the tower opened";
    EXPECT_TRUE(sentPair(106, 15)) << "the proving ground opened";
    EXPECT_TRUE(sentPair(106, 16)) << "the arena opened";
    const auto sentId = [&](int id) {
        return std::any_of(requests.begin(), requests.end(), [id](const auto& r) { return r.first == id; });
    };
    EXPECT_TRUE(sentId(75)) << "a proving run";
    EXPECT_TRUE(sentId(96)) << "the arena start";
    EXPECT_TRUE(sentId(99)) << "the fight asked for after the matching";
}
