// The battle logic on the sample game: loading one step a frame, the HUD's requests (bottles,
// combo, pause), the end of a fight by waves, boss, witness, hero and timer, and the revive offer.
#include "BattleLogicSupport.h"

#include <string>
#include <vector>

namespace {

using GameCoreLoading = BattleLogicTest;
using GameCoreFight = BattleLogicTest;

// One loading step a frame, each followed by L2E 6 {6, 0, k, n}; the fight is shown (L2E 13) one
// frame after the last step, and E2L 12 starts it.
TEST_F(GameCoreLoading, OneStepAFrameThenTheFight) {
    struct Case {
        int stage, arena;
        std::vector<int> steps;  // the record each step sends before its L2E 6; 0 none
    } cases[] = {
        {1001, 0, {0, 7, 8, 9, 10, 31, 0}},
        {50000, 1, {0, 7, 8, 9, 10, 11, 31, 0}},  // the arena loads its opponent too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        m_sent.clear();
        queue(c.stage, 0, 0, c.arena);
        EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{5});
        EXPECT_EQ(m_core->getCurrState(), FIGHT_STATE_LOADING);
        const int n = static_cast<int>(c.steps.size());
        for (int k = 1; k <= n; ++k) {
            const std::size_t before = m_sent.l2eIds().size();
            frames(1, 0.016f);
            std::vector<int> expected;
            if (c.steps[static_cast<std::size_t>(k - 1)] != 0) expected.push_back(c.steps[static_cast<std::size_t>(k - 1)]);
            expected.push_back(6);
            EXPECT_EQ(idsSince(before), expected) << "step " << k;
            const auto load = m_sent.last<__L2E_UPDATE_LOAD_STAGE>(6);
            EXPECT_EQ(load.flag, 0);
            EXPECT_EQ(load.done, k);
            EXPECT_EQ(load.total, n);
        }
        EXPECT_EQ(m_sent.count(13), 0);
        const std::size_t before = m_sent.l2eIds().size();
        frames(1, 0.016f);
        EXPECT_EQ(idsSince(before), std::vector<int>{13});
        EXPECT_EQ(m_core->getCurrState(), FIGHT_STATE_SHOW);
        request(12);
        EXPECT_EQ(m_core->getCurrState(), FIGHT_STATE_FIGHTING);
        EXPECT_EQ(m_core->getLastState(), FIGHT_STATE_SHOW);
        // Back to fighting from a stale state for the next case.
        request(28);
    }
}

// What the loading tells the scene, from the battle row, the stage row and the account.
TEST_F(GameCoreLoading, RecordsCarryTheRowsOfTheBattle) {
    queue(1001);
    frames(8, 0.016f);
    EXPECT_EQ(m_sent.last<__L2E_SETUP_TMX_MAP>(7).mapFile, "scene/rainwood.tmx");
    EXPECT_EQ(m_sent.last<__L2E_SETUP_TMX_MAP_EFFECT>(8).mapFile, "scene/rainwood.tmx");
    EXPECT_EQ(m_sent.last<__L2E_PRELOAD_MONSTER_RES>(31).mapFile, "scene/rainwood.tmx");
    const auto hero = m_sent.last<__L2E_SETUP_HERO>(9);
    const __ACCOUNT_DATA account = Singleton<Account>::instance()->getData();
    EXPECT_EQ(hero.fighterId, 1001);  // job 1's fighter
    EXPECT_EQ(hero.hp, account.hp);
    EXPECT_EQ(hero.attack, account.attack);
    EXPECT_EQ(hero.holySwordFighterId, 0);  // the sword feature is still locked
    const auto witness = m_sent.last<__L2E_SETUP_WITNESS>(10);
    EXPECT_EQ(witness.fighterId, 2301);
    const auto show = m_sent.last<__L2E_SHOW_FIGHT>(13);
    EXPECT_EQ(show.mapFile, "scene/rainwood.tmx");
    EXPECT_EQ(show.particleFile, "Particle/rain.plist");
    EXPECT_EQ(show.music, "battle1.mp3");  // a bare file name: the scene plays it from "sound/"
    EXPECT_FLOAT_EQ(show.timeLimit, 180.f);
    EXPECT_EQ(show.currWave, 1);
    EXPECT_EQ(show.waveCount, 2);
    EXPECT_EQ(show.battleType, 1);
    EXPECT_EQ(show.stageName, "Rainwood 1-1");
    EXPECT_EQ(show.campaignStage, 1);
}

TEST_F(GameCoreLoading, ArenaShowsNoWavesAndLoadsTheOpponent) {
    __ROBOT_DATA robot;
    robot.name = "Rival";
    robot.job = 2;
    robot.holy_sword_id = 1;
    robot.pet_id[0] = 2;
    robot.hp = 900;
    robot.decrit = 4;
    Singleton<Arena>::instance()->matchRobot(robot);
    queue(50000, 0, 0, 1);
    frames(9, 0.016f);
    const auto opp = m_sent.last<__L2E_SETUP_OPPONENT>(11);
    EXPECT_EQ(opp.name, "Rival");
    EXPECT_EQ(opp.fighterId, 1102);
    EXPECT_EQ(opp.holySwordFighterId, 4001);
    EXPECT_EQ(opp.petFighterIds[0], 3002);
    EXPECT_EQ(opp.petFighterIds[1], 0);
    EXPECT_EQ(opp.hp, 900);
    EXPECT_EQ(opp.deCrit, 4);
    const auto show = m_sent.last<__L2E_SHOW_FIGHT>(13);
    EXPECT_EQ(show.particleFile, "null");
    EXPECT_EQ(show.currWave, 0);
    EXPECT_EQ(show.waveCount, 0);
    EXPECT_EQ(show.battleType, 6);
    EXPECT_EQ(show.bossTeam, 5000001);
    EXPECT_EQ(show.campaignStage, 0);
}

// A stage without a battle row is logged while loading and ends as lost when the fight starts,
// with no monster sent.
TEST_F(GameCoreLoading, StageWithoutBattleRowEndsLost) {
    fight(1001);
    m_core->setStageResult(1);
    m_log.clear();
    fight(4242);
    EXPECT_TRUE(std::any_of(m_log.begin(), m_log.end(), [](const std::string& l) { return l.find("4242") != std::string::npos; }));
    EXPECT_EQ(m_core->getStageResult(), 2);
    frames(10);
    EXPECT_EQ(m_sent.count(12), 0);
    EXPECT_EQ(m_sent.count(18), 0);  // sent by E2L 12, dropped with the fight's start records
}

// Bottles cost 10, 20, 50 and then 50; L2E 26 names the next price. Too few diamonds: result 1
// and nothing changes.
TEST_F(GameCoreFight, HpBottlesPriceAndRefusal) {
    fight(1001);
    setDiamonds(10 + 20 + 50 + 50 + 49);
    const int charged[] = {10, 20, 50, 50};
    const int nextPrice[] = {20, 50, 50, 50};
    for (int i = 0; i < 4; ++i) {
        const int before = Singleton<Account>::instance()->getData().diamond;
        request(13);
        const auto answer = m_sent.last<__L2E_UPDATE_HP_BOTTLE_PRICE>(26);
        EXPECT_EQ(answer.result, 0) << "bottle " << i + 1;
        EXPECT_EQ(answer.price, nextPrice[i]) << "bottle " << i + 1;
        EXPECT_EQ(before - Singleton<Account>::instance()->getData().diamond, charged[i]) << "bottle " << i + 1;
        EXPECT_EQ(m_sent.l2eIds().back(), 25);
    }
    EXPECT_EQ(m_core->getUseBottleCount(), 3);
    m_sent.clear();
    request(13);  // 49 left, 50 needed
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{26});
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_HP_BOTTLE_PRICE>(26).result, 1);
    EXPECT_EQ(Singleton<Account>::instance()->getData().diamond, 49);
    EXPECT_EQ(m_core->getUseBottleCount(), 3);
}

TEST_F(GameCoreFight, ComboProgressTowardsTheNextThreshold) {
    struct Case {
        int n, progress, span, bonus;
    } cases[] = {
        {0, 0, 10, 0},       // below the first threshold
        {9, 9, 10, 0},
        {10, 0, 10, 2},      // a threshold reached starts the next span
        {55, 5, 10, 25},
        {100, 100, 100, 100},
        {250, 100, 100, 100},  // past the last threshold
    };
    fight(1001);
    for (const Case& c : cases) {
        request(__E2L_ADD_COMBO{.id = 14, .combo = c.n});
        const auto combo = m_sent.last<__L2E_UPDATE_COMBO>(27);
        EXPECT_EQ(combo.count, c.n);
        EXPECT_EQ(combo.progress, c.progress) << c.n;
        EXPECT_EQ(combo.span, c.span) << c.n;
        EXPECT_EQ(combo.bonus, c.bonus) << c.n;
    }
    request(15);
    EXPECT_EQ(m_sent.l2eIds().back(), 28);
}

TEST_F(GameCoreFight, PauseAndResume) {
    fight(1001);
    request(16);
    EXPECT_EQ(m_core->getCurrState(), FIGHT_STATE_PAUSED);
    const int spawnedWhilePaused = m_sent.count(12);
    frames(4);
    EXPECT_EQ(m_sent.count(12), spawnedWhilePaused);  // the waves stand still
    request(17);
    EXPECT_EQ(m_core->getCurrState(), FIGHT_STATE_FIGHTING);
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{29, 30}));
}

// A wave's last team gone: the camera lock opens (L2E 24), then the next wave is counted
// (L2E 23); after the last wave the victory is readied (L2E 14) and the last death wins.
TEST_F(GameCoreFight, WavesClearedOneAfterTheOther) {
    fight(1001);
    clearWave();
    const std::vector<int> ids = m_sent.l2eIds();
    const auto lock = std::find(ids.begin(), ids.end(), 24);
    ASSERT_NE(lock, ids.end());
    ASSERT_NE(lock + 1, ids.end());
    EXPECT_EQ(*(lock + 1), 23);
    const auto count = m_sent.last<__L2E_STAGE_UPDATE_WAVE_COUNT>(23);
    EXPECT_EQ(count.currentWave, 2);
    EXPECT_EQ(count.waveCount, 2);
    EXPECT_EQ(m_sent.count(14), 0);
    EXPECT_EQ(m_core->getStageResult(), 0);
    m_sent.clear();
    clearWave();
    EXPECT_EQ(m_sent.count(24), 1);
    EXPECT_EQ(m_sent.count(23), 0);
    EXPECT_EQ(m_sent.count(14), 1);
    EXPECT_EQ(m_core->getStageResult(), 1);
    EXPECT_EQ(m_sent.last<__L2E_STAGE_VICTORY>(15).kind, 1);
    EXPECT_TRUE(Singleton<BattleField>::instance()->getWaveOver());
}

// In a boss stage the boss team's kill readies the victory without counting its team, and the
// end of its death wins.
TEST_F(GameCoreFight, BossKillWinsTheBossStage) {
    fight(1006);
    const int boss = Singleton<BattleField>::instance()->getConfig().boss_team;
    MonsterWave* wave = Singleton<MonsterWave>::instance();
    const int teamsLeft = wave->getTeamCount();
    request(__E2L_MONSTER_HP_EMPTY{.id = 4, .teamId = boss, .monsterId = 2101});
    EXPECT_EQ(m_sent.count(14), 1);
    EXPECT_EQ(m_sent.count(24), 0);
    EXPECT_EQ(wave->getTeamCount(), teamsLeft);
    EXPECT_EQ(m_core->getStageResult(), 0);
    request(__E2L_MONSTER_DIE{.id = 5, .teamId = boss, .monsterId = 2101});
    EXPECT_EQ(m_core->getStageResult(), 1);
    EXPECT_EQ(m_sent.last<__L2E_STAGE_VICTORY>(15).kind, 1);
    EXPECT_TRUE(wave->getTeamQueue().empty());
}

// The death of an ordinary monster before the last wave is over wins nothing.
TEST_F(GameCoreFight, DeathBeforeTheWavesAreOverWinsNothing) {
    fight(1001);
    frames(2);
    kill(100101);
    EXPECT_EQ(m_core->getStageResult(), 0);
    EXPECT_EQ(m_sent.count(15), 0);
}

// The hero's death pauses and offers a revive; the first answer takes it, any later one is void.
TEST_F(GameCoreFight, HeroDeathTakesOneReviveAnswer) {
    struct Case {
        int firstAnswer;            // 26 revive, 27 refuse
        std::vector<int> sent;      // after the first answer
        int result;
    } cases[] = {{26, {30, 17}, 0}, {27, {30, 18}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstAnswer);
        fight(1001);
        request(7);
        EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{29, 16}));
        EXPECT_EQ(m_core->getCurrState(), FIGHT_STATE_PAUSED);
        EXPECT_EQ(m_core->getStageResult(), 2);
        m_sent.clear();
        request(c.firstAnswer);
        EXPECT_EQ(m_sent.l2eIds(), c.sent);
        EXPECT_EQ(m_core->getCurrState(), FIGHT_STATE_FIGHTING);
        EXPECT_EQ(m_core->getStageResult(), c.result);
        m_sent.clear();
        request(26);
        request(27);
        EXPECT_TRUE(m_sent.l2eIds().empty());
        EXPECT_EQ(m_core->getStageResult(), c.result);
        request(28);
    }
}

// The witness counts only in its own battles: its death loses protect and escort stages, its
// arrival wins the escort.
TEST_F(GameCoreFight, WitnessDeathAndArrivalByBattleType) {
    struct Case {
        int stage;
        int request;  // 6 death, 11 arrival
        int result;
        std::vector<int> sent;
    } cases[] = {
        {1001, 6, 0, {}},    // no witness battle
        {2004, 6, 2, {18}},  // protect
        {3005, 6, 2, {18}},  // escort
        {1001, 11, 0, {}},
        {2004, 11, 0, {}},   // a protected witness does not travel
        {3005, 11, 1, {15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + " / " + std::to_string(c.request));
        fight(c.stage);
        request(c.request);
        EXPECT_EQ(m_core->getStageResult(), c.result);
        EXPECT_EQ(m_sent.l2eIds(), c.sent);
        request(28);
    }
}

// The timer runs out: protect and escort stages are won, others wait for the popup's hp report,
// which loses them outside the arena; in the arena the higher hp percentage wins, a tie the hero.
TEST_F(GameCoreFight, TimeOverByBattleType) {
    struct Case {
        int stage, arena;
        int result;            // after E2L 8
        std::vector<int> sent;
    } cases[] = {
        {1001, 0, 3, {21}},
        {1006, 0, 3, {21}},
        {2004, 0, 1, {15}},
        {3005, 0, 1, {15}},
        {50000, 1, 3, {21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        fight(c.stage, 0, 0, c.arena);
        request(8);
        EXPECT_EQ(m_core->getStageResult(), c.result);
        EXPECT_EQ(m_sent.l2eIds(), c.sent);
        if (c.result == 3) {
            EXPECT_EQ(m_sent.last<__L2E_STAGE_TIME_OVER>(21).bossTeamId, c.arena ? 5000001 : 0);
            if (c.arena == 0) {
                request(__E2L_FIGHT_TIME_OVER2{.id = 9, .heroHp = 100, .heroMaxHp = 100});
                EXPECT_EQ(m_core->getStageResult(), 2);
                EXPECT_EQ(m_sent.l2eIds().back(), 18);
            }
        }
        request(28);
    }
}

TEST_F(GameCoreFight, ArenaTimeOverGoesToTheHigherPercentage) {
    struct Case {
        int heroHp, heroMax, oppHp, oppMax;
        int result;
        const char* why;
    } cases[] = {
        {50, 100, 500, 1000, 1, "a tie goes to the hero"},
        {49, 100, 50, 100, 2, "lower"},
        {1, 3, 100, 300, 1, "equal thirds"},
        {10, 100, 5, 0, 1, "an opponent without maximum hp has 0 %"},
        {0, 0, 5, 10, 2, "a hero without maximum hp has 0 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fight(50000, 0, 0, 1);
        request(8);
        m_sent.clear();
        request(__E2L_FIGHT_TIME_OVER2{.id = 9, .heroHp = c.heroHp, .heroMaxHp = c.heroMax, .opponentHp = c.oppHp,
                                       .opponentMaxHp = c.oppMax});
        EXPECT_EQ(m_core->getStageResult(), c.result);
        EXPECT_EQ(m_sent.count(c.result == 1 ? 19 : 20), 1);
        request(__E2L_FIGHT_TIME_OVER2{.id = 9, .heroHp = 1, .heroMaxHp = 1});  // decided already
        EXPECT_EQ(m_sent.count(19) + m_sent.count(20), 1);
        request(28);
    }
}

// Once the result is set, no later death, arrival or time-over sends anything.
TEST_F(GameCoreFight, NothingAfterTheResult) {
    fight(3005);
    request(11);
    ASSERT_EQ(m_core->getStageResult(), 1);
    m_sent.clear();
    request(7);
    request(6);
    request(11);
    request(8);
    request(__E2L_FIGHT_TIME_OVER2{.id = 9, .heroHp = 1, .heroMaxHp = 1});
    kill(300501);
    EXPECT_TRUE(m_sent.l2eIds().empty());
    EXPECT_EQ(m_core->getStageResult(), 1);
}

// A battle left while a story step held spawning: the next battle spawns again.
TEST_F(GameCoreFight, StoryHoldEndsWithTheBattle) {
    fight(1001);
    m_core->plotOpenSendMonster(0, 0);
    frames(4);
    EXPECT_EQ(m_sent.count(12), 0);
    request(28);
    fight(1002);
    frames(2);
    EXPECT_EQ(m_sent.count(12), 1);
}

// A monster at 0 hp is reported to the story (the hall rules' hook) and, outside the arena, to
// the campaign's kill mission with its tip.
TEST_F(GameCoreFight, KillReachesTheStoryAndTheCampaign) {
    std::vector<int> killed;
    GameCore::setRuleHooks({.killMonster = [&killed](__E2L_TRIGGER_KILL_MONSTER m) {
                                EXPECT_EQ(m.id, 110);
                                killed.push_back(m.monsterId);
                            },
                            .updateArenaRank = {}});
    fight(1001);
    frames(2);
    m_sent.clear();
    kill(100101, 2002, false);
    EXPECT_EQ(killed, std::vector<int>{2002});
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{118});
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_HALL_TIP>(118).tip, 7);
    fight(50000, 0, 0, 1);
    frames(2);
    kill(5000001, 1101, false);
    EXPECT_EQ(killed, (std::vector<int>{2002, 1101}));
    EXPECT_EQ(m_sent.count(118), 0);
    GameCore::setRuleHooks({});  // the next controller registers the hall rules again
}

// E2L 3 opens the camera's lock.
TEST_F(GameCoreFight, UnlockViewRequest) {
    fight(1001);
    request(3);
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{24});
}

} // namespace
