// The tower's rules: floor cards, the sweep from its start through the timer or the speed-up to
// the reward, resets and their daily refresh, the floor's fight; and the arena fight's start.
#include "tests/rules/RulesTestSupport.h"

#include "battle/GameCore.h"
#include "services/GameUtils.h"
#include "data/Account.h"
#include "data/Arms.h"
#include "data/Chapter.h"
#include "data/Tower.h"
#include "rules/ChapterLogic.h"

namespace {

// Builds a tower save. The floors from current up to but not including open can be swept, so equal
// numbers mean nothing to sweep. The sweep state is 0 when idle, 1 while sweeping and 2 when the
// reward is waiting. The allowance is fixed at 2 resets.
std::string towerSave(int current, int open, int resets = 2, int sweepState = 0) {
    return GameUtils::format(
        R"({"curr_tower":%d,"open_count":%d,"reset_count":%d,"max_reset_count":2,"sweep_state":%d})", current, open,
        resets, sweepState);
}

} // namespace

// Starts each test from a chosen tower save and offers helpers that work out the expected names
// and rewards from the same tables the rules read.
class TowerRulesTest : public RulesTest {
protected:
    // The order matters: the save must be on disk before the models load, and request 38 must
    // follow the loading, since stageName() and stageRewards() look stages up with at(), which
    // throws for a stage that is not there. Clearing last hides the answers to this preparation.
    void loadWithTower(const std::string& json) {
        writeSave("tower_info.json", json);
        loadIntoHall();
        request(L2EMessage{.id = 38});  // the tower screen loads its stage set
        m_sent.clear();
    }
    // Fetched on each call and not kept in a member, because some tests restart the process
    // halfway and need the new instance.
    Tower* tower() { return Singleton<Tower>::instance(); }
    Account* account() { return Singleton<Account>::instance(); }
    // The name of floor f's own stage; empty past the last floor.
    std::string stageName(int f) {
        const auto floor = tower()->towerConfigMap.find(f);
        if (floor == tower()->towerConfigMap.end()) return {};
        return Singleton<Chapter>::instance()->stageConfigMap.at(floor->second.stage_id).name;
    }
    // Sum of the stage rewards of floors [from, to).
    std::pair<int, int> stageRewards(int from, int to) {
        int gold = 0, exp = 0;
        const Chapter* chapter = Singleton<Chapter>::instance();
        // The upper floor is left out: stageRewards(1, 11) adds up floors 1 to 10, the same range
        // a sweep covers with open_count 11.
        for (int f = from; f < to; ++f) {
            const auto& stage = chapter->stageConfigMap.at(tower()->towerConfigMap.at(f).stage_id);
            gold += stage.bounds_gold;
            exp += stage.bounds_exp;
        }
        return {gold, exp};
    }
};

// Follows one sweep through all its states. Current and open are both 11, so nothing can be swept
// until the reset puts the current floor back to 1 and leaves ten floors to go.
TEST_F(TowerRulesTest, ASweepAfterAResetFromStartToReward) {
    loadWithTower(towerSave(11, 11));
    request(L2EMessage{.id = 90});
    const auto reset = m_sent.last<__L2E_RESET_TOWER>(100);
    EXPECT_EQ(reset.result, 0);
    EXPECT_EQ(reset.currentFloor, 1);
    EXPECT_EQ(reset.name, tower()->towerConfigMap.at(1).name);
    EXPECT_EQ(reset.stageLabel, stageName(1));

    m_sent.clear();
    request(L2EMessage{.id = 87});
    const auto preview = m_sent.last<__L2E_SHOW_TOWER_SWEEP>(99);
    EXPECT_EQ(preview.result, 0);
    // Ten floors at five diamonds each.
    EXPECT_EQ(preview.speedupPrice, 50);
    const auto [gold, exp] = stageRewards(1, 11);
    std::map<int, int> gems;
    // Several floors can give the same gem, so counts are summed under the gem's id, as the reward
    // does.
    for (int f = 1; f <= 10; ++f) gems[tower()->towerConfigMap.at(f).gem_id] += tower()->towerConfigMap.at(f).gem_count;
    // The preview is keyed by icon name, and the gold is found under its picture.
    EXPECT_EQ(preview.sweepRewards.at("drop-16.png"), gold);

    m_sent.clear();
    request(L2EMessage{.id = 88});
    ASSERT_EQ(m_sent.timerRequests().size(), 1u);
    EXPECT_EQ(m_sent.timerRequests()[0].id, 9);
    // 200 seconds for ten floors, which is 20 seconds a floor.
    EXPECT_EQ(m_sent.timerRequests()[0].value, 200);
    const auto started = m_sent.last<__L2E_START_TOWER_SWEEP>(101);
    EXPECT_EQ(started.result, 0);
    EXPECT_EQ(started.sweepState, 1);
    EXPECT_EQ(started.sweepSeconds, 200);
    EXPECT_EQ(started.speedupPrice, 50);

    // Taking while it sweeps pays nothing and changes no file.
    const std::string towerFile = fileText("tower_info.json");
    m_sent.clear();
    request(L2EMessage{.id = 91});
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{103});
    // Result 2 refuses the take because the sweep has not finished. The stored file is compared as
    // text, so even a rewrite with one changed field would show.
    EXPECT_EQ(m_sent.last<__L2E_TOWER_TAKE_REWARD>(103).result, 2);
    EXPECT_EQ(fileText("tower_info.json"), towerFile);

    m_sent.clear();
    // Plays the timer's message that the sweep is over; the state goes from 1 to 2. Event numbers
    // and request numbers are separate series, so equal figures need not belong together.
    timeEvent(9);
    const auto done = m_sent.last<__L2E_COMPLETE_TOWER_SWEEP>(102);
    EXPECT_EQ(done.result, 0);
    EXPECT_EQ(done.sweepState, 2);

    const int goldBefore = account()->getData().gold;
    // A copy on purpose: a reference would follow the live map and the comparison after the reward
    // would always hold.
    std::map<int, int> gemsBefore = Singleton<Arms>::instance()->gemDataMap;
    m_sent.clear();
    request(L2EMessage{.id = 91});
    // The exact order is part of the check: the updates of what was gained go out first and the
    // answer to the take itself comes last.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{113, 116, 117, 124, 118, 103}));
    EXPECT_EQ(account()->getData().gold, goldBefore + gold);
    const auto got = m_sent.last<__L2E_SHOW_GET>(124);
    EXPECT_EQ(got.count[0], gold) << "the gold entry comes first";
    int entry = 1;
    // The map sorts gem ids upwards and the message lists them downwards, hence the reverse walk.
    // Entry 0 is the gold, so the gems start at 1.
    for (auto it = gems.rbegin(); it != gems.rend(); ++it, ++entry) {
        EXPECT_EQ(got.count[entry], it->second) << "gem " << it->first << " in descending id, summed";
        // For a gem not owned before, operator[] gives 0, so the sum holds for new gems too.
        EXPECT_EQ(Singleton<Arms>::instance()->gemDataMap[it->first], gemsBefore[it->first] + it->second);
    }
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_HALL_TIP>(118).tip, 4);
    const auto taken = m_sent.last<__L2E_TOWER_TAKE_REWARD>(103);
    EXPECT_EQ(taken.result, 0);
    // The sweep leaves the player on the first floor not yet cleared, which is open_count, and the
    // state returns to 0.
    EXPECT_EQ(taken.currentFloor, 11);
    EXPECT_EQ(taken.stageLabel, stageName(11));
    EXPECT_EQ(tower()->getTowerData().curr_tower, 11);
    EXPECT_EQ(tower()->getTowerData().sweep_state, 0);

    // Idle again: a further take is refused and writes nothing.
    const std::string gemFile = fileText("gem_info.json");
    m_sent.clear();
    request(L2EMessage{.id = 91});
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{103});
    EXPECT_EQ(fileText("gem_info.json"), gemFile);
}

// Goes from one diamond too few, through the exact price, to a sweep that is no longer running.
// Ten floors cost 50.
TEST_F(TowerRulesTest, SpeedUpCostsFivePerFloorOnlyWhileSweeping) {
    loadWithTower(towerSave(1, 11));
    request(L2EMessage{.id = 88});
    setDiamonds(49);
    m_sent.clear();
    request(L2EMessage{.id = 92});
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{104});
    // Result 3 means too few diamonds, and result 2 below means no sweep is running. The same
    // numbers carry other meanings in other answers, such as message 101.
    EXPECT_EQ(m_sent.last<__L2E_SPEEDUP_TOWER_SWEEP>(104).result, 3);

    setDiamonds(50);
    m_sent.clear();
    request(L2EMessage{.id = 92});
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{104, 114}));
    const auto sped = m_sent.last<__L2E_SPEEDUP_TOWER_SWEEP>(104);
    EXPECT_EQ(sped.result, 0);
    EXPECT_EQ(sped.sweepState, 2);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_DIAMOND>(114).diamond, 0);
    ASSERT_EQ(m_sent.timerRequests().size(), 1u);
    // The timer has to be told as well, through request 10, as it still holds the end of the sweep
    // it was given at the start.
    EXPECT_EQ(m_sent.timerRequests()[0].id, 10);

    // The timer already ended it: refused, nothing charged.
    setDiamonds(50);
    m_sent.clear();
    request(L2EMessage{.id = 92});
    EXPECT_EQ(m_sent.last<__L2E_SPEEDUP_TOWER_SWEEP>(104).result, 2);
    EXPECT_EQ(account()->getData().diamond, 50);
}

TEST_F(TowerRulesTest, ResetsRunOutAndComeBackAtTheDailyRefresh) {
    // One reset is left of two: the first request uses it and the second is refused with result 2.
    loadWithTower(towerSave(5, 6, 1));
    request(L2EMessage{.id = 90});
    EXPECT_EQ(m_sent.last<__L2E_RESET_TOWER>(100).result, 0);
    m_sent.clear();
    request(L2EMessage{.id = 90});
    EXPECT_EQ(m_sent.last<__L2E_RESET_TOWER>(100).result, 2);
    m_sent.clear();
    // The daily refresh fills the count back to its maximum of 2 and asks with request 11 for the
    // next one; without that request the refresh would happen once and stop.
    timeEvent(10);
    EXPECT_EQ(tower()->getTowerData().reset_count, 2);
    ASSERT_EQ(m_sent.timerRequests().size(), 1u);
    EXPECT_EQ(m_sent.timerRequests()[0].id, 11);
    m_sent.clear();
    request(L2EMessage{.id = 90});
    EXPECT_EQ(m_sent.last<__L2E_RESET_TOWER>(100).result, 0);
}

TEST_F(TowerRulesTest, HallCardOfTheCurrentFloorAndItsSweepState) {
    // Floor 3 of 5 with a sweep running: floors 3 and 4 remain, which makes the speed-up price 10.
    loadWithTower(towerSave(3, 5, 2, 1));
    // Sent again because loadWithTower() cleared the answer to its own request 38.
    request(L2EMessage{.id = 38});
    const auto hall = m_sent.last<__L2E_SHOW_HALL_TOWER>(48);
    const auto& row = tower()->towerConfigMap.at(3);
    EXPECT_EQ(hall.floors, static_cast<int>(tower()->towerConfigMap.size()));
    EXPECT_EQ(hall.openCount, 5);
    EXPECT_EQ(hall.currentFloor, 3);
    EXPECT_EQ(hall.name, row.name);
    // The marker's label is the name of the floor's own stage.
    EXPECT_EQ(hall.stageLabel, Singleton<Chapter>::instance()->stageConfigMap.at(row.stage_id).name);
    EXPECT_FALSE(hall.stageLabel.empty());
    EXPECT_EQ(hall.gold, Singleton<Chapter>::instance()->stageConfigMap.at(row.stage_id).bounds_gold);
    EXPECT_EQ(hall.gemCount, row.gem_count);
    EXPECT_EQ(hall.sweepState, 1);
    EXPECT_GT(hall.sweepSeconds, 0) << "the view counts down from it while it asks for the real value";
    EXPECT_EQ(hall.speedupPrice, 10);
    EXPECT_FALSE(hall.sweepRewards.empty());

    restartProcess();
    // The same floors with the sweep idle: the card then lists no sweep rewards.
    loadWithTower(towerSave(3, 5));
    request(L2EMessage{.id = 38});
    EXPECT_TRUE(m_sent.last<__L2E_SHOW_HALL_TOWER>(48).sweepRewards.empty());
    m_sent.clear();
    request(L2EMessage{.id = 93});
    ASSERT_EQ(m_sent.timerRequests().size(), 1u);
    EXPECT_EQ(m_sent.timerRequests()[0].id, 12);
    // The time left is known to the timer, so request 93 is passed on as request 12 and the 42
    // seconds of its answer go unchanged to the view.
    timeEvent(11, 42);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_TOWER_SWEEP_SEC>(105).seconds, 42);
}

TEST_F(TowerRulesTest, NothingToSweepOrASweepRunning) {
    loadWithTower(towerSave(4, 4));
    request(L2EMessage{.id = 87});
    // Current and open are equal, so preview and start are both refused with 2, and no timer is
    // set.
    EXPECT_EQ(m_sent.last<__L2E_SHOW_TOWER_SWEEP>(99).result, 2);
    request(L2EMessage{.id = 88});
    EXPECT_EQ(m_sent.last<__L2E_START_TOWER_SWEEP>(101).result, 2);
    EXPECT_TRUE(m_sent.timerRequests().empty());

    restartProcess();
    loadWithTower(towerSave(3, 4, 2, 1));
    request(L2EMessage{.id = 88});
    // For a start, result 3 means a sweep is already running, while 2 above meant no floor to
    // sweep.
    EXPECT_EQ(m_sent.last<__L2E_START_TOWER_SWEEP>(101).result, 3);
    timeEvent(9);
    m_sent.clear();
    // The first event already moved the state to 2, so a repeated one is refused and cannot
    // complete the sweep twice.
    timeEvent(9);
    EXPECT_EQ(m_sent.last<__L2E_COMPLETE_TOWER_SWEEP>(102).result, 2);
}

// Checks that each kind of fight hands the battle all four ids, with 0 for the kinds that do not
// apply.
TEST_F(TowerRulesTest, FloorAndArenaFightsEnterTheBattleWithTheirIds) {
    loadWithTower(towerSave(4, 6));
    recordForwards();
    request(L2EMessage{.id = 89});
    EXPECT_EQ(Singleton<ClientLogic>::instance()->getCurrState(), GAME_STATE_BATTLE);
    const int stage = tower()->towerConfigMap.at(4).stage_id;
    const std::vector<std::pair<std::string, int>> toTower{
        {"GameCore::setStageId", stage}, {"GameCore::setAbyssId", 0}, {"GameCore::setTowerId", 4},
        {"GameCore::setAreanId", 0}};
    const auto first = std::find(m_forwards.begin(), m_forwards.end(), toTower.front());
    ASSERT_NE(first, m_forwards.end());
    // The four calls must stand next to each other in this order, beginning at the stage id.
    EXPECT_TRUE(std::equal(toTower.begin(), toTower.end(), first));

    request(L2EMessage{.id = 28});
    ASSERT_EQ(Singleton<ClientLogic>::instance()->getCurrState(), GAME_STATE_HALL);
    // Emptied so that the search below cannot find the calls of the tower fight.
    m_forwards.clear();
    request(L2EMessage{.id = 99});
    EXPECT_EQ(Singleton<ClientLogic>::instance()->getCurrState(), GAME_STATE_BATTLE);
    // The tower id goes back to 0 here; were it left out, the 4 from the fight before could still
    // mark this one as a tower fight.
    const std::vector<std::pair<std::string, int>> toArena{
        {"GameCore::setStageId", 50000}, {"GameCore::setAbyssId", 0}, {"GameCore::setTowerId", 0},
        {"GameCore::setAreanId", 1}};
    const auto arena = std::find(m_forwards.begin(), m_forwards.end(), toArena.front());
    ASSERT_NE(arena, m_forwards.end());
    EXPECT_TRUE(std::equal(toArena.begin(), toArena.end(), arena));
    EXPECT_EQ(Singleton<Chapter>::instance()->stageConfigMap.count(50000), 1u) << "the arena stage set is loaded";
}
