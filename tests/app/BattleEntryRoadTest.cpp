// The way into a battle through the game's own launch: the campaign script taps from the hall to
// the start of stage 1001 (the hall's requests 19, 20 and 21), the router puts up the battle
// scene, the loading records build it and the fight is shown and started.
#include "tests/app/RoadTestSupport.h"

#include "BuildSettings.h"
#include "battle/GameScene.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/HeadlessHost.h"
#include "views/ViewKit.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace apptest;

class BattleEntryRoadTest : public SaveDirTest {
protected:
    void TearDown() override {
        views::setRequestObserver({});
        eng::setLogSink({});
        eng::EngineSandbox::resetEngine();
        eng::Clock::useRealTime();
        SaveDirTest::TearDown();
    }
};

GameScene* runningBattle() {
    eng::Director* director = eng::Director::peekInstance();
    return director ? dynamic_cast<GameScene*>(director->getRunningScene()) : nullptr;
}

}  // namespace

TEST_F(BattleEntryRoadTest, Stage1001EnteredFromTheHallIsShownAndStarted) {
    eng::EngineSandbox::resetEngine();
    std::vector<std::string> log;
    eng::setLogSink([&log](const std::string& line) { log.push_back(line); });
    // One line of every message in the order they passed: the hall's requests ("V19"), the
    // logic's records ("L13") and the battle scene's requests as they reach the logic.
    std::vector<std::string> seen;
    views::setRequestObserver([&seen](const void* record, std::size_t) {
        seen.push_back("V" + std::to_string(*static_cast<const std::int32_t*>(record)));
        return false;  // on to the rules
    });

    eng::HostOptions options;
    options.headless = true;
    options.frames = 2400;
    options.scriptPath = std::string(build_settings::kResDir) + "/scripts/hall_campaign.txt";
    options.saveDir = m_saveDir.string();
    options.deviceId = "test-device";
    eng::HeadlessHost host(options);
    ASSERT_TRUE(host.setUp()) << host.error();
    eng::Clock::setVirtual(eng::EngineSandbox::kStartTime);
    AppDelegate app;
    ASSERT_TRUE(host.launch(&app));
    ClientLogic* logic = Singleton<ClientLogic>::instance();
    logic->setOutgoingHook([&seen](const char* family, const void* msg) {
        if (std::string(family) == "L2E") seen.push_back("L" + std::to_string(*static_cast<const std::int32_t*>(msg)));
        return false;
    });
    // The story trigger of the shown battle may open a dialogue in the same frame, so the scene's
    // state is taken as the trigger passes.
    int stateAtTrigger = -1;
    logic->setForwardHook([&seen, &stateAtTrigger](const char* target, const void* arg, std::size_t size) {
        const std::string t = target;
        if (t == "GameCore::startFight") seen.emplace_back("E12");
        if (t == "SystemLogic::triggerOpenLayer" && arg && size >= 8) {
            const int layer = static_cast<const std::int32_t*>(arg)[1];
            seen.push_back("E106/" + std::to_string(layer));
            if (layer == 5 && runningBattle()) stateAtTrigger = runningBattle()->getSceneState();
        }
        return false;
    });

    while (stateAtTrigger < 0 && host.runFrame()) {
    }
    ASSERT_NE(runningBattle(), nullptr) << "no battle scene after " << host.framesRun() << " frames";
    EXPECT_EQ(stateAtTrigger, GameScene::kStateFighting);

    const std::vector<std::string> wanted = {"V19", "V20", "V21", "L5", "L13", "E12", "E106/5"};
    auto it = seen.begin();
    for (const std::string& w : wanted) {
        it = std::find(it, seen.end(), w);
        ASSERT_NE(it, seen.end()) << w << " missing or out of order";
        ++it;
    }
    // The monsters come only once the fight is on.
    const auto shown = std::find(seen.begin(), seen.end(), "L13");
    EXPECT_EQ(std::find(seen.begin(), shown, "L12"), shown);
    for (const std::string& line : log) EXPECT_EQ(line.find("no visible node"), std::string::npos) << line;
}
