// The way into a battle through the game's own launch: the campaign script taps from the hall to
// the start of stage 1001 (the hall's requests 19, 20 and 21), the router puts up the battle
// scene, the loading records build it and the fight is shown and started.
#include "tests/app/RoadTestSupport.h"

#include "battle/GameScene.h"
#include "engine/core/Director.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace apptest;

using BattleEntryRoadTest = ScriptRoadTest;

GameScene* runningBattle() {
    eng::Director* director = eng::Director::peekInstance();
    return director ? dynamic_cast<GameScene*>(director->getRunningScene()) : nullptr;
}

}  // namespace

TEST_F(BattleEntryRoadTest, Stage1001EnteredFromTheHallIsShownAndStarted) {
    // The logic's records ("L13") and the battle scene's requests as they reach the logic, in the
    // order they passed; the hall's requests are in the script run's record.
    std::vector<std::string> seen;
    // The story trigger of the shown battle may open a dialogue in the same frame, so the scene's
    // state is taken as the trigger passes.
    int stateAtTrigger = -1;
    bool hooked = false;
    auto hook = [&] {
        ClientLogic* logic = Singleton<ClientLogic>::instance();
        logic->setOutgoingHook([&seen](const char* family, const void* msg) {
            if (std::string(family) == "L2E")
                seen.push_back("L" + std::to_string(*static_cast<const std::int32_t*>(msg)));
            return false;
        });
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
    };
    ScriptRun run;
    playScript(run, m_saveDir, "hall_campaign.txt", 2400, [&] {
        if (!hooked) {  // the controller exists once the game is launched
            hook();
            hooked = true;
        }
        return stateAtTrigger >= 0;
    });
    if (HasFatalFailure()) return;
    ASSERT_NE(runningBattle(), nullptr) << "no battle scene";
    EXPECT_EQ(stateAtTrigger, GameScene::kStateFighting);
    EXPECT_NE(runningBattle()->getHero(), nullptr) << "the map's \"born\" makes the hero";
    EXPECT_NE(runningBattle()->getCamera(), nullptr);

    std::vector<int> hall;
    for (const auto& r : run.requests) hall.push_back(r.first);
    auto at = hall.begin();
    for (int id : {19, 20, 21}) {
        at = std::find(at, hall.end(), id);
        ASSERT_NE(at, hall.end()) << "E2L " << id << " missing or out of order";
        ++at;
    }
    const std::vector<std::string> wanted = {"L5", "L13", "E12", "E106/5"};
    auto it = seen.begin();
    for (const std::string& w : wanted) {
        it = std::find(it, seen.end(), w);
        ASSERT_NE(it, seen.end()) << w << " missing or out of order";
        ++it;
    }
    // The monsters come only once the fight is on.
    const auto shown = std::find(seen.begin(), seen.end(), "L13");
    EXPECT_EQ(std::find(seen.begin(), shown, "L12"), shown);
    for (const std::string& line : run.log) EXPECT_EQ(line.find("no visible node"), std::string::npos) << line;
}
