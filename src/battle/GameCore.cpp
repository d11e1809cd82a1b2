/*
 * Runs a battle from loading through the fight to its settlement, talking to the engine in
 * numbered messages. Entering LOADING queues the load steps, logic() works through them, SHOW
 * presents the stage and startFight moves on to FIGHTING. Deaths, arrivals and the end of time
 * come in as calls and are settled through m_stageResult: 0 open, 1 won, 2 lost, 3 waiting for the
 * hp comparison. fightStar then pays the rewards of a won fight. m_areanId, m_abyssId and
 * m_towerId, when not 0, select the special modes, and the game data lives in shared singletons.
 */
#include "battle/GameCore.h"

// Index: sub-states and loading | load steps | fight requests | fight end | arena settlements |
//        settlement of a won fight

#include "battle/BattleField.h"
#include "battle/MonsterWave.h"
#include "control/ClientLogic.h"
#include "services/GameUtils.h"
#include "control/L2EProtocol.h"
#include "data/Abyss.h"
#include "data/Account.h"
#include "data/Arena.h"
#include "data/Arms.h"
#include "data/Campaign.h"
#include "data/Chapter.h"
#include "data/Equip.h"
#include "data/HolySword.h"
#include "data/Pet.h"
#include "data/Tower.h"
#include "data/VIT.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <climits>
#include <array>
#include <string>

namespace {

constexpr std::array<int, 3> kBottlePrices = {10, 20, 50};
// Thresholds and bonuses pair up by index, so both tables need the same length. The thresholds
// must ascend, as addCombo searches them with upper_bound.
constexpr std::array<int, 7> kComboThresholds = {10, 20, 30, 50, 60, 80, 100};
constexpr std::array<int, 7> kComboBonuses = {2, 5, 10, 25, 45, 70, 100};
// Must ascend: settleCampaignStage stops at the first threshold that is not reached.
constexpr std::array<int, 3> kStarBoxThresholds = {9, 18, 30};

// Values of the battle row's condition. Their order matters, since "condition <= kTypeBoss"
// selects the battles that show a wave count.
constexpr int kTypeBoss = 3;
constexpr int kTypeProtect = 4;
constexpr int kTypeEscort = 5;
constexpr int kTypeArena = 6;
constexpr int kHolySwordUnlock = 7;  // unlock id of the holy-sword feature
constexpr int kUnlockLocked = 1;
constexpr int kTipArms = 4;
constexpr int kTipCampaign = 7;

// Messages are locals of the sender, so the pointer is valid only until this call returns.
void send(void* msg) { Singleton<ClientLogic>::instance()->pass2Engine(msg); }

void sendId(int id) {
    L2EMessage msg{.id = id};
    send(&msg);
}

// A row of a model's map, or a zeroed row when it is missing (never inserted).
template <class Map>
typename Map::mapped_type lookup(const Map& map, int id) {
    auto it = map.find(id);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

std::string mapFile(const __BATTLE_CONFIG& row) { return GameUtils::format("scene/%s.tmx", row.tiledMap.c_str()); }

// Percent of a side's hp left as the time-over popup reports it; 0 for a maximum of 0.
float hpPercent(int hp, int maxHp) {
    if (maxHp == 0) return 0.f;
    return static_cast<float>(static_cast<double>(static_cast<float>(hp)) * 100.0 / maxHp);
}

void sendCampaignTip() {
    Campaign* campaign = Singleton<Campaign>::instance();
    campaign->checkTip();
    __L2E_UPDATE_HALL_TIP tip{.id = 118, .tip = kTipCampaign, .flag = static_cast<std::int8_t>(campaign->getTip() ? 1 : 0)};
    send(&tip);
}

void sendArmsTip(int fame) {
    Arms* arms = Singleton<Arms>::instance();
    arms->checkTip(fame);
    __L2E_UPDATE_HALL_TIP tip{.id = 118, .tip = kTipArms, .flag = static_cast<std::int8_t>(arms->getTip() ? 1 : 0)};
    send(&tip);
}

// L2E 116 from the account as it stands after the settlement.
void sendExp(const Account& account, int levelBefore) {
    const __ACCOUNT_DATA a = account.getData();
    __L2E_UPDATE_EXP msg;
    msg.level = a.level;
    // A full bar of 100 out of 100 stands when the level has no further row to grow into.
    msg.expProgress = 100;
    msg.expSpan = 100;
    if (a.level < static_cast<int>(account.uplevelConfigMap.size())) {
        // Thresholds are running totals, so the part below the current level is taken off. With
        // 100 for level 1 and 250 for level 2, a level 2 account at 160 exp shows 60 of 150.
        const int below = a.level >= 2 ? lookup(account.uplevelConfigMap, a.level - 1).exp_thres : 0;
        msg.expProgress = a.exp - below;
        msg.expSpan = lookup(account.uplevelConfigMap, a.level).exp_thres - below;
    }
    msg.levelUp = a.level > levelBefore ? 1 : 0;
    msg.hp = a.hp;
    msg.attack = a.attack;
    msg.defence = a.defence;
    msg.crit = a.crit;
    msg.deCrit = a.de_crit;
    msg.force = account.getForce();
    send(&msg);
}

// Star 1 for the win; slots 1 and 2 take the first two rated conditions (threshold not 0).
void rateStars(__L2E_STAGE_STAR& star, const __STAGE_CONFIG& stage, int secondsLeft, int hpPer, int bottlesUsed) {
    star.starFlags[0] = 1;
    struct Condition {
        int kind;       // 1 time, 2 hp, 3 bottles
        int threshold;  // 0: not rated
        bool earned;    // equal values do not earn
        int shown;      // the value the screen shows
    };
    const Condition conditions[3] = {
        {1, stage.star_second, secondsLeft > stage.star_second, stage.star_second},
        {2, stage.star_hp_per, hpPer > stage.star_hp_per, stage.star_hp_per},
        {3, stage.star_use_bottle, bottlesUsed < stage.star_use_bottle, 0},
    };
    int slot = 1;
    for (const Condition& c : conditions) {
        // With all three conditions rated, time and hp fill the two slots and bottles are dropped.
        // With time unrated, hp moves to slot 1 and bottles to slot 2.
        if (slot > 2) break;
        if (c.threshold == 0) continue;
        star.starFlags[slot] = c.earned ? 1 : 0;
        star.starKinds[slot] = c.kind;
        star.starValues[slot] = c.shown;
        ++slot;
    }
}

} // namespace

BattleRuleHooks& GameCore::ruleHooks() {
    // Built on first use and shared by every caller. A hook may be unset, so it is tested before
    // it is called.
    static BattleRuleHooks hooks;
    return hooks;
}

GameCore::GameCore()
    : m_battleField(Singleton<BattleField>::instance()), m_account(Singleton<Account>::instance()) {}

// ---- sub-states and loading ----

void GameCore::changeGameState(FIGHT_GAME_STATES state) {
    // Dropping a repeated request protects m_lastState. A second pauseFight would otherwise store
    // PAUSED there, and resumeFight would go back to PAUSED instead of the fight.
    if (state == m_currState) return;
    eng::log("change state from %d to %d", static_cast<int>(m_currState), static_cast<int>(state));
    // Leaving a state does nothing. The state is set first: showing the fight (L2E 13) makes
    // the scene answer E2L 12, which moves on to fighting before this call returns.
    m_lastState = m_currState;
    m_currState = state;
    enterState(state);
}

void GameCore::enterState(FIGHT_GAME_STATES state) {
    switch (state) {
    case FIGHT_STATE_LOADING: {
        Load::onLoadFinish();  // a list left from a battle quit while loading is dropped
        // The battle row is read first because the map, hero and witness steps take their data
        // from it. The first wave comes last, after the monster resources have been preloaded.
        addStep(&GameCore::loadBattleField);
        addStep(&GameCore::loadTmxMap);
        addStep(&GameCore::loadTmxEffect);
        addStep(&GameCore::loadHero);
        addStep(&GameCore::loadWitness);
        if (m_areanId > 0) addStep(&GameCore::loadOpponent);
        addStep(&GameCore::preLoadMonsterRes);
        addStep(&GameCore::startMonsterTeam);
        // Holds one more than the number of bottles used, so 1 means none yet; useHpBottle and
        // fightStar subtract that 1.
        m_useBottleCount = 1;
        m_stageResult = 0;
        m_reviveOffered = false;
        m_battleMissing = false;
        // A story hold left by the last battle would keep this one free of monsters.
        Singleton<MonsterWave>::instance()->setPlotStop(1);
        sendId(5);
        break;
    }
    case FIGHT_STATE_SHOW: {
        const __BATTLE_CONFIG row = m_battleField->getConfig();
        const __STAGE_CONFIG stage = lookup(Singleton<Chapter>::instance()->stageConfigMap, m_stageId);
        __L2E_SHOW_FIGHT msg;
        msg.mapFile = mapFile(row);
        msg.particleFile = row.weather == "null" ? std::string("null")
                                                 : GameUtils::format("Particle/%s.plist", row.weather.c_str());
        msg.music = stage.music;
        msg.timeLimit = static_cast<float>(row.time);
        // Other battle types leave the two wave fields at the message's defaults.
        if (row.condition <= kTypeBoss) {
            msg.currWave = m_battleField->getCurrWaveCount();
            msg.waveCount = row.waveCount;
        }
        msg.battleType = row.condition;
        msg.bossTeam = row.boss_team;
        msg.stageName = stage.name;
        msg.campaignStage = isCampaignStage() ? 1 : 0;
        send(&msg);
        break;
    }
    default:
        break;
    }
}

void GameCore::backGameState() {
    // Sets the state directly, without enterState, so a resumed fight does not repeat its entry
    // messages. One earlier state is remembered, not a stack.
    m_currState = m_lastState;
    eng::log("back to currState: %d", static_cast<int>(m_currState));
}

void GameCore::logic(float dt) {
    // The battlefield advances only while FIGHTING, so leaving that state for PAUSED freezes it.
    // The campaign's diamond clock below runs in every state.
    if (m_currState == FIGHT_STATE_FIGHTING) m_battleField->update(dt);
    else if (m_currState == FIGHT_STATE_LOADING) load();
    Campaign* campaign = Singleton<Campaign>::instance();
    if (campaign->addDiamond(dt)) campaign->enableFreeDiamond();
}

void GameCore::load() {
    const int total = stepCount();
    const int done = Load::load();
    // -1 means the list is finished: SHOW is entered and no progress message goes out.
    if (done == -1) {
        onLoadFinish();
        return;
    }
    __L2E_UPDATE_LOAD_STAGE msg{.id = 6, .flag = 0, .done = done, .total = total};
    send(&msg);
}

void GameCore::onLoadFinish() {
    // The list is cleared before SHOW is entered, because entering it can carry on into the fight
    // before the call returns.
    Load::onLoadFinish();
    changeGameState(FIGHT_STATE_SHOW);
}

// ---- load steps ----

void GameCore::loadBattleField() {
    m_battleField->setStageId(m_stageId);
    // Without a row, loading still runs to its end and startFight reports the defeat.
    // m_battleMissing carries that decision across the remaining steps.
    if (m_battleField->readBattle(m_stageId) == 0) {
        m_battleMissing = true;
        eng::log("stage %d has no battle row: the fight ends as lost", m_stageId);
    }
}

void GameCore::loadTmxMap() {
    __L2E_SETUP_TMX_MAP msg{.id = 7, .mapFile = mapFile(m_battleField->getConfig())};
    send(&msg);
}

void GameCore::loadTmxEffect() {
    __L2E_SETUP_TMX_MAP_EFFECT msg{.id = 8, .mapFile = mapFile(m_battleField->getConfig())};
    send(&msg);
}

void GameCore::loadHero() {
    const __BATTLE_CONFIG row = m_battleField->getConfig();
    const __ACCOUNT_DATA a = m_account->getData();
    __L2E_SETUP_HERO msg;
    msg.fighterId = lookup(m_account->jobConfigMap, a.curr_job).fighter_id;
    msg.mapFile = mapFile(row);
    msg.hp = a.hp;
    msg.attack = a.attack;
    msg.defence = a.defence;
    msg.crit = a.crit;
    msg.deCrit = a.de_crit;
    std::copy(std::begin(row.buff), std::end(row.buff), std::begin(msg.buffs));
    const Pet* pet = Singleton<Pet>::instance();
    const __PET_INFO pets = pet->getInfo();
    // 0 marks an empty pet slot and is passed on as 0 without a lookup.
    const int fightPets[kBattlePets] = {pets.fight_pet_1, pets.fight_pet_2, pets.fight_pet_3};
    for (int i = 0; i < kBattlePets; ++i)
        msg.petFighterIds[i] = fightPets[i] == 0 ? 0 : lookup(pet->petConfigMap, fightPets[i]).fighter_id;
    // A lookup, not operator[]: an inserted unlock entry would shift "unlock.json".
    const auto swordLock = m_account->unlockDataMap.find(kHolySwordUnlock);
    // An unlock entry that is absent counts as unlocked; only a stored kUnlockLocked holds the
    // sword back.
    const bool swordLocked = swordLock != m_account->unlockDataMap.end() && swordLock->second.lock == kUnlockLocked;
    const HolySword* sword = Singleton<HolySword>::instance();
    const int fightSword = sword->getInfo().fight_sword;
    if (!swordLocked && fightSword != 0) msg.holySwordFighterId = lookup(sword->swordConfigMap, fightSword).fighter_id;
    send(&msg);
}

void GameCore::loadWitness() {
    const __BATTLE_CONFIG row = m_battleField->getConfig();
    __L2E_SETUP_WITNESS msg{.id = 10, .fighterId = row.witness_id, .mapFile = mapFile(row)};
    send(&msg);
}

void GameCore::loadOpponent() {
    // Builds the rival from the arena's robot record, in the way loadHero builds the hero from the
    // account. The job table is the same, but the rival takes the row's opponent_id instead of its
    // fighter_id.
    const __ROBOT_DATA robot = Singleton<Arena>::instance()->getOppRobot();
    const Pet* pet = Singleton<Pet>::instance();
    __L2E_SETUP_OPPONENT msg;
    msg.name = robot.name;
    msg.job = robot.job;
    msg.fighterId = lookup(m_account->jobConfigMap, robot.job).opponent_id;
    msg.holySwordFighterId = lookup(Singleton<HolySword>::instance()->swordConfigMap, robot.holy_sword_id).fighter_id;
    for (int i = 0; i < kBattlePets; ++i)
        msg.petFighterIds[i] = robot.pet_id[i] == 0 ? 0 : lookup(pet->petConfigMap, robot.pet_id[i]).fighter_id;
    msg.hp = robot.hp;
    msg.attack = robot.attack;
    msg.defence = robot.defence;
    msg.crit = robot.crit;
    msg.deCrit = robot.decrit;
    send(&msg);
}

void GameCore::preLoadMonsterRes() {
    __L2E_PRELOAD_MONSTER_RES msg{.id = 31, .mapFile = mapFile(m_battleField->getConfig())};
    send(&msg);
}

void GameCore::startMonsterTeam() {
    if (m_battleMissing) return;  // the stale row's waves must not spawn behind the defeat
    m_battleField->load1stMonsterWave();
}

// ---- fight requests ----

void GameCore::startFight() {
    changeGameState(FIGHT_STATE_FIGHTING);
    // Testing for an open result sends this defeat once, even if startFight is called again.
    if (m_battleMissing && m_stageResult == 0) {
        m_stageResult = 2;
        sendId(18);
        Singleton<MonsterWave>::instance()->clearWaitTeamAndMonster();
    }
}

void GameCore::useHpBottle() {
    // The first bottle costs 10, and the answer then quotes 20 for the next. After the second the
    // quote is 50, and there it stays because the count stops at 3.
    const int used = m_useBottleCount - 1;
    const int price = kBottlePrices[static_cast<std::size_t>(std::clamp(used, 0, 2))];
    // Refused before anything is charged or counted, so the price step does not advance. Message
    // 25 below follows only a bottle that was paid for.
    if (m_account->getData().diamond < price) {
        __L2E_UPDATE_HP_BOTTLE_PRICE refused{.id = 26, .result = 1, .price = 0};
        send(&refused);
        return;
    }
    m_account->changeDiamond(-price);
    m_useBottleCount = std::min(3, m_useBottleCount + 1);
    __L2E_UPDATE_HP_BOTTLE_PRICE bought{.id = 26, .result = 0,
                                        .price = kBottlePrices[static_cast<std::size_t>(m_useBottleCount - 1)]};
    send(&bought);
    sendId(25);
}

void GameCore::addCombo(__E2L_ADD_COMBO msg) {
    const int n = msg.combo;
    __L2E_UPDATE_COMBO combo{.id = 27, .count = n, .progress = 100, .span = 100, .bonus = 100};
    // upper_bound finds the first threshold above n, so reaching a threshold exactly counts. A
    // combo of 35 lands on 50: progress 5 of 20, with the bonus 10 that belongs to 30. Below 10
    // there is no bonus, and from 100 on the starting values of 100 stand.
    const auto reached = std::upper_bound(kComboThresholds.begin(), kComboThresholds.end(), n);
    if (reached == kComboThresholds.begin()) {
        combo.progress = n;
        combo.span = 10;
        combo.bonus = 0;
    } else if (reached != kComboThresholds.end()) {
        const auto i = static_cast<std::size_t>(reached - kComboThresholds.begin());
        combo.progress = n - kComboThresholds[i - 1];
        combo.span = kComboThresholds[i] - kComboThresholds[i - 1];
        combo.bonus = kComboBonuses[i - 1];
    }
    send(&combo);
}

void GameCore::clearCombo() { sendId(28); }

void GameCore::pauseFight() {
    changeGameState(FIGHT_STATE_PAUSED);
    sendId(29);
}

void GameCore::resumeFight() {
    backGameState();
    sendId(30);
}

// One answer per revive offer: a late or repeated tap must not revive a defeated hero.
void GameCore::revive() {
    if (!m_reviveOffered) return;
    m_reviveOffered = false;
    resumeFight();
    // heroDie had set 2. Going back to 0 lets the fight be decided again, since the event handlers
    // return at once while a result stands.
    m_stageResult = 0;
    sendId(17);
}

void GameCore::notRevive() {
    // Declining leaves m_stageResult at 2, so the defeat is final and later events are ignored.
    if (!m_reviveOffered) return;
    m_reviveOffered = false;
    resumeFight();
    sendId(18);
    Singleton<MonsterWave>::instance()->clearWaitTeamAndMonster();
}

void GameCore::unlockView() { sendId(24); }

void GameCore::plotOpenSendMonster(int mode, int missionId) {
    // The new mode is in place before the mission is reported complete, so whatever the report
    // sets off already finds it.
    Singleton<MonsterWave>::instance()->setPlotStop(mode);
    __E2L_COMPLETE_PLOT done{.id = 114, .missionId = missionId, .extra = 0};
    Singleton<ClientLogic>::instance()->ProcessUIRequest(&done);
}

// ---- fight end ----

void GameCore::sendVictory(bool timeOver) const {
    __L2E_STAGE_VICTORY msg{.id = 15, .kind = 1};
    // The abyss is tested before the tower. The arena reaches kind 0 only through a time-over win,
    // as its kills are settled by arenaWin.
    if (m_abyssId != 0 || (timeOver && m_areanId != 0)) msg.kind = 0;
    else if (m_towerId != 0) msg.kind = 2;
    send(&msg);
}

void GameCore::monsterHpEmpty(__E2L_MONSTER_HP_EMPTY msg) {
    // Handles the moment a monster's hp runs out, while monsterDie handles the death that follows.
    // Waves advance here, but the win is declared there, so m_stageResult stays 0 throughout.
    if (m_stageResult != 0) return;
    if (m_areanId == 0) {
        Singleton<Campaign>::instance()->activeBoundMission(11, 0, 0);
        sendCampaignTip();
    }
    if (const auto& kill = ruleHooks().killMonster) kill(__E2L_TRIGGER_KILL_MONSTER{.id = 110, .monsterId = msg.monsterId});
    const __BATTLE_CONFIG row = m_battleField->getConfig();
    MonsterWave* wave = Singleton<MonsterWave>::instance();
    // Losing the boss team ends a boss or arena fight at once, whatever other teams or waves
    // remain.
    if ((row.condition == kTypeBoss || row.condition == kTypeArena) && msg.teamId == row.boss_team) {
        sendId(14);
        wave->clearWaitTeamAndMonster();
        return;
    }
    if (wave->someOneDead(msg.teamId) == 0) return;
    // The camera's lock holds until the wave fought in it is cleared.
    sendId(24);
    // 0 means there is no further wave, and the code after this block closes the fight as for a
    // fallen boss.
    const int next = m_battleField->getNextWaveId();
    if (next != 0) {
        // The switch comes before the count message, so the message reports the new wave.
        m_battleField->change2Wave(next);
        if (row.condition <= kTypeBoss) {
            __L2E_STAGE_UPDATE_WAVE_COUNT count{.id = 23, .currentWave = m_battleField->getCurrWaveCount(),
                                                .waveCount = row.waveCount};
            send(&count);
        }
        return;
    }
    sendId(14);
    wave->clearWaitTeamAndMonster();
}

void GameCore::monsterDie(__E2L_MONSTER_DIE msg) {
    if (m_stageResult != 0) return;
    const __BATTLE_CONFIG row = m_battleField->getConfig();
    const bool bossDown = (row.condition == kTypeBoss || row.condition == kTypeArena) && msg.teamId == row.boss_team;
    // Unless the boss team fell, the death counts as a win only once the battlefield reports its
    // waves over.
    if (!bossDown && !m_battleField->getWaveOver()) return;
    // Set before any message goes out, because the engine may call back during a send and a second
    // event must not settle the fight again.
    m_stageResult = 1;
    if (m_areanId != 0) arenaWin(false);
    else sendVictory(false);
    Singleton<MonsterWave>::instance()->clearWaitTeamAndMonster();
}

void GameCore::witnessDie() {
    if (m_stageResult != 0) return;
    const int type = m_battleField->getConfig().condition;
    // The witness's death loses only protect and escort battles. Its arrival, handled below, wins
    // only an escort.
    if (type != kTypeProtect && type != kTypeEscort) return;
    m_stageResult = 2;
    sendId(18);
    Singleton<MonsterWave>::instance()->clearWaitTeamAndMonster();
}

void GameCore::witnessArrive() {
    if (m_stageResult != 0) return;
    if (m_battleField->getConfig().condition != kTypeEscort) return;
    m_stageResult = 1;
    sendVictory(false);
    Singleton<MonsterWave>::instance()->clearWaitTeamAndMonster();
}

void GameCore::heroDie() {
    if (m_stageResult != 0) return;
    // Set even though a revive may follow: while the offer is open, a late kill or the clock
    // cannot decide the fight as well.
    m_stageResult = 2;
    if (m_areanId != 0) {
        arenaLose();
        Singleton<MonsterWave>::instance()->clearWaitTeamAndMonster();
        return;
    }
    pauseFight();
    // Raised before message 16, since the answer may arrive during the send and revive() ignores a
    // call without an open offer.
    m_reviveOffered = true;
    sendId(16);
}

void GameCore::fightTimeOver() {
    if (m_stageResult != 0) return;
    Singleton<MonsterWave>::instance()->clearWaitTeamAndMonster();
    const __BATTLE_CONFIG row = m_battleField->getConfig();
    // In these battles, lasting until the time runs out is the goal, so the end of time is a win.
    if (row.condition == kTypeProtect || row.condition == kTypeEscort) {
        m_stageResult = 1;
        sendVictory(true);
        return;
    }
    // 3 keeps other events out while the engine reports both sides' hp; fightTimeOver2 turns it
    // into 1 or 2.
    m_stageResult = 3;
    __L2E_STAGE_TIME_OVER msg{.id = 21, .bossTeamId = row.condition == kTypeArena ? row.boss_team : 0};
    send(&msg);
}

void GameCore::fightTimeOver2(__E2L_FIGHT_TIME_OVER2 msg) {
    // Accepts one answer per time-over: the result leaves 3 below, so a repeated reply is ignored.
    // Outside the arena the fight is lost whatever the hp.
    if (m_stageResult != 3) return;
    if (m_areanId == 0) {
        m_stageResult = 2;
        sendId(18);
        return;
    }
    // A tie goes to the hero.
    if (hpPercent(msg.heroHp, msg.heroMaxHp) >= hpPercent(msg.opponentHp, msg.opponentMaxHp)) {
        // Shares of hp are compared, not points: a hero with 500 of 1000 beats an opponent with
        // 900 of 2000, 50 percent to 45.
        m_stageResult = 1;
        arenaWin(true);
    } else {
        m_stageResult = 2;
        arenaLose();
    }
}

// ---- arena settlements ----

void GameCore::arenaWin(bool clearAfterResult) {
    Arena* arena = Singleton<Arena>::instance();
    const int divisionBefore = arena->getCoreData().division;
    // The gold follows the division held before the fight, as win() may change it. The icons sent
    // below come from the division afterwards.
    const int gold = lookup(arena->divisionConfigMap, divisionBefore).win_gold;
    m_account->changeGold(gold);
    const int r = arena->win();
    const __ARENA_INFO after = arena->getCoreData();
    Campaign* campaign = Singleton<Campaign>::instance();
    campaign->activeMission(6, 1);
    campaign->activeBoundMission(8, 0, after.score);
    const __ARENA_DIVISION_CONFIG row = lookup(arena->divisionConfigMap, after.division);
    __L2E_ARENA_RESULT msg{.id = 19, .gold = gold, .score = after.score, .scoreChange = 30,
                           .divisionChanged = after.division != divisionBefore ? 1 : 0, .icon = row.icon, .icon2 = row.icon2};
    send(&msg);
    // monsterDie passes false because it clears the waves itself after this returns.
    if (clearAfterResult) Singleton<MonsterWave>::instance()->clearWaitTeamAndMonster();
    sendCampaignTip();
    if (r == 2 && ruleHooks().updateArenaRank) ruleHooks().updateArenaRank();
}

void GameCore::arenaLose() {
    Arena* arena = Singleton<Arena>::instance();
    const int divisionBefore = arena->getCoreData().division;
    const int gold = lookup(arena->divisionConfigMap, divisionBefore).lose_gold;
    m_account->changeGold(gold);  // the loser is paid too
    // Mirrors arenaWin without the campaign missions. Clearing the waves is left to the callers.
    const int r = arena->lose();
    const __ARENA_INFO after = arena->getCoreData();
    const __ARENA_DIVISION_CONFIG row = lookup(arena->divisionConfigMap, after.division);
    __L2E_ARENA_RESULT msg{.id = 20, .gold = gold, .score = after.score, .scoreChange = 10,
                           .divisionChanged = after.division != divisionBefore ? 1 : 0, .icon = row.icon, .icon2 = row.icon2};
    send(&msg);
    if (r == 2 && ruleHooks().updateArenaRank) ruleHooks().updateArenaRank();
}

// ---- settlement of a won fight ----

void GameCore::fightStar(__E2L_FIGHT_STAR msg) {
    // Pays the stage's gold and exp, adds the reward of the mode in play, then sends the star
    // screen and after it the exp bar. The bar must come last because it reads the account as the
    // payments left it.
    Chapter* chapter = Singleton<Chapter>::instance();
    Campaign* campaign = Singleton<Campaign>::instance();
    const __STAGE_CONFIG stage = lookup(chapter->stageConfigMap, m_stageId);
    // The abyss and tower victory screens send 0 for every value.
    // In double and held to an int's range: a record with hp far above its maximum is no crash.
    const double per = msg.heroMaxHp == 0 ? 0.0 : msg.heroHp * 100.0 / msg.heroMaxHp;
    // The cast drops the fraction, so 2 hp of 3 rates as 66.
    const int hpPer = static_cast<int>(std::clamp(per, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    const int bottlesUsed = m_useBottleCount - 1;

    Singleton<VIT>::instance()->useVIT(stage.cost_VIT);  // short VIT: the charge is refused, the win stands

    // Stages without a saved record (abyss, tower, arena) always count as a first clear.
    const auto saved = chapter->stageSaveMap.find(m_stageId);
    // A record whose first star is 0 has not been won yet and also counts. This is read before
    // settleCampaignStage records the new stars, which would hide a first win.
    const bool firstClear = saved == chapter->stageSaveMap.end() || saved->second.star1 == 0;
    int gold = stage.bounds_gold;
    int exp = stage.bounds_exp;
    if (firstClear) {
        gold += stage.first_gold;
        exp += stage.first_exp;
    }
    m_account->changeGold(gold);
    // Taken before addExp so that sendExp and the equipment tip can tell whether the level rose.
    const int levelBefore = m_account->getData().level;
    m_account->addExp(exp);

    __L2E_STAGE_STAR star;
    star.campaignStage = isCampaignStage() ? 1 : 0;
    // The screen gets the base amounts, although the account may have been paid more. On campaign
    // stages the first-clear extra is reported separately in firstGold and firstExp.
    star.gold = stage.bounds_gold;
    star.exp = stage.bounds_exp;

    if (m_areanId == 1) {
        Arena* arena = Singleton<Arena>::instance();
        const int r = arena->win();
        campaign->activeMission(6, 1);
        campaign->activeBoundMission(8, 0, arena->getCoreData().score);
        sendCampaignTip();
        if (r == 2 && ruleHooks().updateArenaRank) ruleHooks().updateArenaRank();
    } else if (m_abyssId != 0) {
        const __ABYSS_CONFIG abyss = lookup(Singleton<Abyss>::instance()->abyssConfigMap, m_abyssId);
        Pet* pet = Singleton<Pet>::instance();
        // Icon and count are for the screen; addFragment below does the actual paying.
        star.rewardIcon = lookup(pet->petConfigMap, abyss.pet_fragment_id).icon;
        star.rewardCount = abyss.pet_fragment_count;
        pet->addFragment(abyss.pet_fragment_id, abyss.pet_fragment_count);
        Singleton<Abyss>::instance()->win(m_abyssId);
        campaign->activeMission(3, 1);
        campaign->activeBoundMission(9, 0, m_abyssId);
        sendCampaignTip();
    } else if (m_towerId != 0) {
        Tower* tower = Singleton<Tower>::instance();
        const __TOWER_CONFIG floor = lookup(tower->towerConfigMap, m_towerId);
        Arms* arms = Singleton<Arms>::instance();
        star.rewardIcon = lookup(arms->gemConfigMap, floor.gem_id).icon;
        star.rewardCount = floor.gem_count;
        // The gem is added before the tips are checked, so the tips reflect it.
        arms->addGem(floor.gem_id, floor.gem_count);
        tower->win(m_towerId);
        campaign->activeMission(4, m_towerId);
        sendArmsTip(m_account->getData().fame);
        sendCampaignTip();
    } else {
        campaign->activeMission(2, 1);
        campaign->activeBoundMission(7, 0, m_stageId);
        sendCampaignTip();
        // Must run before settleCampaignStage, which records the flags filled in here.
        rateStars(star, stage, msg.secondsLeft, hpPer, bottlesUsed);
        if (firstClear) {
            star.firstGold = stage.first_gold;
            star.firstExp = stage.first_exp;
        }
        settleCampaignStage(star);
    }

    send(&star);
    sendExp(*m_account, levelBefore);
    const int level = m_account->getData().level;
    // Equipment is checked again only after a level gain.
    if (level > levelBefore) Singleton<Equip>::instance()->checkTip(level);
}

void GameCore::settleCampaignStage(const __L2E_STAGE_STAR& star) {
    Chapter* chapter = Singleton<Chapter>::instance();
    const int chapterId = chapter->getCurrChapter();
    chapter->boundsStar(chapterId, m_stageId, star.starFlags);
    // Counted after boundsStar, so the stars of this win are included.
    const int stars = chapter->getChapterStarCount();
    // Chapters 1 and 2 enable no boxes here. In later chapters 20 stars enable boxes 1 and 2, and
    // the loop stops at 30. Boxes passed on earlier wins are enabled again.
    if (chapterId > 2) {
        for (std::size_t b = 0; b < kStarBoxThresholds.size() && stars >= kStarBoxThresholds[b]; ++b)
            chapter->enableStarBox(chapterId, static_cast<int>(b) + 1);
    }
    // The first feature unlocked by this stage, in unlock id order; its state is looked up,
    // never inserted (an inserted entry would shift "unlock.json").
    for (const auto& [unlockId, unlock] : m_account->unlockConfigMap) {
        // The search ends at the first entry for this stage even if that one is already open, so
        // one win opens at most one feature.
        if (unlock.stage_id != m_stageId) continue;
        const auto state = m_account->unlockDataMap.find(unlockId);
        if (state != m_account->unlockDataMap.end() && state->second.lock == kUnlockLocked) m_account->openLock(unlockId);
        break;
    }
    // The stage's info is updated before both saves, so the files contain this win.
    chapter->updateStageInfo(chapterId, m_stageId);
    chapter->saveStageJson(chapterId);
    chapter->save2Json();
}
