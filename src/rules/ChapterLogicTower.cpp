/*
 * Runs the tower and its sweep on the Tower model and turns the outcomes into L2E records and
 * timer requests. Starting a sweep requests a timer for the floors from curr_tower up to
 * open_count; completeTowerSweep or a paid speed-up then ends it, and the reward is paid only in
 * sweep state 2. Floor count, price and totals are worked out afresh from the tower data on each
 * call, so they have to be taken before the model changes. The tower and arena starters set the
 * battle ids before they change the game state.
 */
#include "rules/ChapterLogic.h"
#include "rules/RulesSupport.h"

// The tower: floor cards, the sweep of the floors below the highest opened one (its timer, the
// speed-up and the reward), resets, the start of a floor's fight, and the arena fight's start.

#include "services/GameUtils.h"
#include "control/L2EProtocol.h"
#include "services/StringData.h"
#include "data/Account.h"
#include "data/Arena.h"
#include "data/Arms.h"
#include "data/Chapter.h"
#include "data/Equip.h"
#include "data/Tower.h"

#include <algorithm>
#include <map>

using namespace rules;

namespace {

constexpr int kTowerStageSet = 200;
constexpr int kArenaStageSet = 300;
constexpr int kArenaStage = 50000;
// A sweep of 5 floors lasts 100 seconds and costs 25 diamonds to finish at once.
constexpr int kSweepSecPerFloor = 20;
constexpr int kSpeedupPricePerFloor = 5;

// Timer requests of the sweep and the daily reset.
constexpr int kRequestSweep = 9;
constexpr int kRequestStopSweep = 10;
constexpr int kRequestTowerReset = 11;
constexpr int kRequestSweepCountdown = 12;

// With curr_tower 3 and open_count 8 this gives 5, the floors 3 to 7; open_count itself is not
// swept. The clamp keeps time and price from going negative when curr_tower is the larger.
int sweptFloors(const __TOWER_INFO& info) { return std::max(0, info.open_count - info.curr_tower); }

// The card fields shared by L2E 48, 100 and 103.
template <class Record>
void fillFloorCard(Record& msg, int floor, const Tower* tower, const Chapter* chapter, const Arms* arms) {
    // A floor outside the table yields an empty row, so the card comes out blank and the shared
    // map gains no entry.
    const __TOWER_CONFIG row = rowOf(tower->towerConfigMap, floor);
    const __STAGE_CONFIG stage = rowOf(chapter->stageConfigMap, row.stage_id);
    msg.stageLabel = stage.name;
    msg.name = row.name;
    msg.animation = row.animation;
    msg.description = row.descript;
    msg.gold = stage.bounds_gold;
    msg.exp = stage.bounds_exp;
    msg.gemCount = row.gem_count;
    msg.gemIcon = rowOf(arms->gemConfigMap, row.gem_id).icon;
}

struct SweepTotals {
    int gold = 0;
    int exp = 0;
    std::map<int, int> gems;  // gem id -> amount
};

SweepTotals sweepTotals(const Tower* tower, const Chapter* chapter) {
    SweepTotals totals;
    const __TOWER_INFO info = tower->getTowerData();
    // The same half-open range that sweptFloors counts, so price, duration and reward cover the
    // same floors. Change both together.
    for (int floor = info.curr_tower; floor < info.open_count; ++floor) {
        const __STAGE_CONFIG stage = rowOf(chapter->stageConfigMap, rowOf(tower->towerConfigMap, floor).stage_id);
        totals.gold += stage.bounds_gold;
        totals.exp += stage.bounds_exp;
    }
    // Gems come from the model rather than from the gem columns of the floor rows.
    tower->getSweepGems(totals.gems);
    return totals;
}

// Image file name -> amount, ordered by file name.
std::map<std::string, std::int32_t> sweepRewardList(const SweepTotals& totals, const Arms* arms) {
    std::map<std::string, std::int32_t> list;
    if (totals.gold > 0) list["drop-16.png"] = totals.gold;
    if (totals.exp > 0) list["drop-18.png"] = totals.exp;
    // Adds instead of assigning, because gem ids may share an icon: amounts 2 and 3 under one file
    // name show as 5.
    for (const auto& [gemId, amount] : totals.gems) list[rowOf(arms->gemConfigMap, gemId).icon] += amount;
    return list;
}

} // namespace

void ChapterLogic::showTower() {
    // Has to come before the floor card and the sweep totals, which both look up their stages in
    // this map.
    m_chapter->readStageConfig(kTowerStageSet);
    const Arms* arms = Singleton<Arms>::instance();
    const __TOWER_INFO info = m_tower->getTowerData();
    const int n = sweptFloors(info);
    __L2E_SHOW_HALL_TOWER msg;
    msg.floors = static_cast<int>(m_tower->towerConfigMap.size());
    msg.openCount = info.open_count;
    msg.currentFloor = info.curr_tower;
    fillFloorCard(msg, info.curr_tower, m_tower, m_chapter, arms);
    msg.sweepState = info.sweep_state;
    // The view counts down from this while it asks for the real seconds; it must not start at 0.
    msg.sweepSeconds = info.sweep_state == 1 ? 1 : 0;
    msg.speedupPrice = n * kSpeedupPricePerFloor;
    if (info.sweep_state != 0) msg.sweepRewards = sweepRewardList(sweepTotals(m_tower, m_chapter), arms);
    send(&msg);
}

void ChapterLogic::showTowerSweep() {
    __L2E_SHOW_TOWER_SWEEP msg{.id = 99, .result = m_tower->checkSweepTower()};
    if (msg.result == 0) {
        const __TOWER_INFO info = m_tower->getTowerData();
        msg.sweepState = info.sweep_state;
        msg.sweepSeconds = 0;
        msg.speedupPrice = sweptFloors(info) * kSpeedupPricePerFloor;
        msg.sweepRewards = sweepRewardList(sweepTotals(m_tower, m_chapter), Singleton<Arms>::instance());
    }
    send(&msg);
}

void ChapterLogic::startTowerSweep() {
    __L2E_START_TOWER_SWEEP msg{.id = 101, .result = m_tower->startSweepTower()};
    if (msg.result == 0) {
        // Read after the start, so the record carries the state the model has just entered. The
        // timer and the view get the same number of seconds.
        const __TOWER_INFO info = m_tower->getTowerData();
        const int n = sweptFloors(info);
        sendTime(kRequestSweep, n * kSweepSecPerFloor);
        msg.sweepState = info.sweep_state;
        msg.sweepSeconds = n * kSweepSecPerFloor;
        msg.speedupPrice = n * kSpeedupPricePerFloor;
    }
    send(&msg);
}

void ChapterLogic::completeTowerSweep() {
    __L2E_COMPLETE_TOWER_SWEEP msg{.id = 102, .result = m_tower->endSweepTower()};
    if (msg.result == 0) msg.sweepState = m_tower->getTowerData().sweep_state;
    send(&msg);
}

void ChapterLogic::speedupTowerSweep() {
    Account* account = Singleton<Account>::instance();
    // Fixed before endSweepTower runs, so the amount checked is the amount charged. It depends on
    // the floor count, not on the seconds left.
    const int price = sweptFloors(m_tower->getTowerData()) * kSpeedupPricePerFloor;
    __L2E_SPEEDUP_TOWER_SWEEP msg{.id = 104};
    if (account->getData().diamond < price) {
        msg.result = 3;
        send(&msg);
        return;
    }
    msg.result = m_tower->endSweepTower();
    if (msg.result != 0) {
        send(&msg);
        return;
    }
    msg.sweepState = m_tower->getTowerData().sweep_state;
    send(&msg);
    account->changeDiamond(-price);
    __L2E_UPDATE_DIAMOND diamonds{.id = 114, .diamond = account->getData().diamond};
    send(&diamonds);
    // The sweep ended without its timer, so the timer is told to stop.
    sendTime(kRequestStopSweep);
}

void ChapterLogic::towerTakeReward() {
    // Only a finished sweep pays: otherwise every request would pay the sweep again.
    if (m_tower->getTowerData().sweep_state != 2) {
        __L2E_TOWER_TAKE_REWARD refused{.id = 103, .result = 2};
        send(&refused);
        return;
    }
    Account* account = Singleton<Account>::instance();
    Arms* arms = Singleton<Arms>::instance();
    // Taken before takeSweepReward is called below, since the totals depend on the tower data that
    // the call may change.
    const SweepTotals totals = sweepTotals(m_tower, m_chapter);

    account->changeGold(totals.gold);
    __L2E_UPDATE_GOLD gold{.id = 113, .gold = account->getData().gold};
    send(&gold);

    // Force and level are kept from before the experience is added: 1200 rising to 1250 reports a
    // gain of 50, and sendExpRecord needs the old level to notice a level-up.
    const int forceBefore = account->getForce();
    const int levelBefore = account->getData().level;
    account->addExp(totals.exp);
    sendExpRecord(account, Singleton<Equip>::instance(), levelBefore);
    __L2E_UPDATE_FORCE force{.id = 117, .force = account->getForce(), .gained = account->getForce() - forceBefore};
    send(&force);

    for (const auto& [gemId, amount] : totals.gems) arms->addGem(gemId, amount);

    __L2E_SHOW_GET got;
    got.icon[0] = GameUtils::format("ui/common/%s", "drop-16.png");
    // Gold holds entry 0 even when the amount is 0. The experience gets no entry here.
    got.count[0] = totals.gold;
    int entry = 1;
    const std::string gemName = StringData::shared()->stringFromKey("gem");
    // Runs backwards through the map, so gem ids 1, 2, 3 are listed as 3, 2, 1. Gems beyond
    // kShowGetEntries are left out of the list only; all of them were credited above.
    for (auto it = totals.gems.rbegin(); it != totals.gems.rend() && entry < kShowGetEntries; ++it, ++entry) {
        got.icon[entry] = GameUtils::format("ui/common/%s", rowOf(arms->gemConfigMap, it->first).icon.c_str());
        got.name[entry] = gemName;
        got.count[entry] = it->second;
    }
    send(&got);

    // Recomputed after the gems are added, so the hint takes them into account.
    arms->checkTip(account->getData().fame);
    sendTip(4, arms->getTip());

    __L2E_TOWER_TAKE_REWARD msg{.id = 103, .result = m_tower->takeSweepReward()};
    if (msg.result == 0) {
        // Read again because the card must show the floor the tower stands on after the reward was
        // taken.
        const __TOWER_INFO info = m_tower->getTowerData();
        msg.sweepState = info.sweep_state;
        msg.currentFloor = info.curr_tower;
        fillFloorCard(msg, info.curr_tower, m_tower, m_chapter, arms);
    }
    send(&msg);
}

void ChapterLogic::startTower() {
    const __TOWER_INFO info = m_tower->getTowerData();
    // Only one kind of battle may be chosen at a time, so the other two ids are cleared before the
    // state change.
    m_currAbyss = 0;
    m_currArena = 0;
    m_currTower = info.curr_tower;
    m_currStage = rowOf(m_tower->towerConfigMap, info.curr_tower).stage_id;
    Singleton<ClientLogic>::instance()->ChangeState(GAME_STATE_BATTLE);
}

void ChapterLogic::resetTower() {
    __L2E_RESET_TOWER msg{.id = 100, .result = m_tower->resetTower()};
    if (msg.result == 0) {
        msg.currentFloor = 1;
        fillFloorCard(msg, 1, m_tower, m_chapter, Singleton<Arms>::instance());
    }
    send(&msg);
}

void ChapterLogic::refreshTowerReset() {
    m_tower->refreshTower();
    sendTime(kRequestTowerReset);
}

// Only asks; the seconds come back through updateTowerSweepCD, which passes them on to the view.
void ChapterLogic::getTowerSweepCD() { sendTime(kRequestSweepCountdown); }

void ChapterLogic::updateTowerSweepCD(__T2L_COMMON msg) {
    __L2E_UPDATE_TOWER_SWEEP_SEC answer{.id = 105, .seconds = msg.value};
    send(&answer);
}

void ChapterLogic::startArenaFight() {
    // Reads the arena stages before the state change, so their rows are in the chapter model when
    // the battle is entered.
    m_chapter->readStageConfig(kArenaStageSet);
    m_currAbyss = 0;
    m_currTower = 0;
    m_currArena = 1;
    m_currStage = kArenaStage;
    Singleton<ClientLogic>::instance()->ChangeState(GAME_STATE_BATTLE);
}
