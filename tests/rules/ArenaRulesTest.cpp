// The arena hub's rules: tickets and their restore timer, the purchase, the daily reward, the
// hub and division records, and the opponent matched for the next fight.
#include "tests/rules/RulesTestSupport.h"

#include "services/GameUtils.h"
#include "data/Account.h"
#include "data/Arena.h"
#include "data/Pet.h"

namespace {

// Builds the text of arena_info.json for one test. The parameters stand in a different order from
// the JSON: division is the last parameter but the second value in the record. The score is fixed
// at 100, and the defaults give a maximum of 6 tickets, reward state 1 and division 1, so most
// tests pass only the place and the tickets.
std::string arenaSave(int place, int tickets, int maxTickets = 6, int rewardState = 1, int division = 1) {
    return GameUtils::format(
        R"({"score":100,"division":%d,"place":%d,"ticket_count":%d,"max_ticket_count":%d,"reward_state":%d})",
        division, place, tickets, maxTickets, rewardState);
}

// Compares two opponents field by field. A field added to __ROBOT_DATA has to be added here too,
// or the seed and shown-opponent tests will pass while that field differs.
bool sameRobot(const __ROBOT_DATA& a, const __ROBOT_DATA& b) {
    return a.place == b.place && a.name == b.name && a.job == b.job && a.level == b.level && a.score == b.score &&
           a.holy_sword_id == b.holy_sword_id && a.pet_id[0] == b.pet_id[0] && a.pet_id[1] == b.pet_id[1] &&
           a.pet_id[2] == b.pet_id[2] && a.hp == b.hp && a.attack == b.attack && a.defence == b.defence &&
           a.crit == b.crit && a.decrit == b.decrit;
}

} // namespace

// Fixture for tests that begin from a chosen arena save. A test loads the models on that record,
// sends a request or a timer event, and then checks both the model and the messages recorded in
// m_sent.
class ArenaRulesTest : public RulesTest {
protected:
    // Loads every model on a save holding this arena record.
    void loadWithArena(const std::string& arenaJson) {
        // The record must be on disk before the models load, because loading is what brings it
        // into Arena.
        writeSave("arena_info.json", arenaJson);
        loadAllModels();
    }
    Arena* arena() { return Singleton<Arena>::instance(); }
    Account* account() { return Singleton<Account>::instance(); }
};

// Timer event 13 carries the lateness in seconds. The gain is one ticket plus one per full hour
// late, cut off at the maximum, and a new wait is requested only while tickets are still missing.
TEST_F(ArenaRulesTest, TicketRestoreAddsOneAndOneMoreForEveryFullHourLate) {
    struct Case {
        int tickets, late, expectTickets;
        bool expectRearm;
    };
    // The first row gains 7300 / 3600 + 1 = 3, so 2 becomes 5. The last would gain 100000 / 3600 +
    // 1 = 28 and stops at 6. The two rows starting from 5 gain the single ticket that fills the
    // store.
    const Case cases[] = {
        {2, 7300, 5, true},   // found overdue at start-up: 7300 / 3600 + 1 = 3
        {5, 0, 6, false},     // due while running, reaches the maximum: nothing more to wait for
        {5, -20, 6, false},   // a negative lateness counts as 0
        {0, 100000, 6, false} // capped at the maximum
    };
    // The checks below count requests exactly, so a case must not see tickets or messages left by
    // the case before it; hence the restart and a fresh save for each row.
    for (const Case& c : cases) {
        restartProcess();
        loadWithArena(arenaSave(2000, c.tickets));
        timeEvent(13, c.late);
        EXPECT_EQ(arena()->getCoreData().ticket_count, c.expectTickets) << c.tickets << " late " << c.late;
        const auto requests = m_sent.timerRequests();
        // Below the maximum exactly one request goes to the timer, id 14 with a full hour of 3600
        // seconds. The time left over from the lateness, 100 seconds in the first row, is not
        // taken off.
        if (c.expectRearm) {
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].id, 14);
            EXPECT_EQ(requests[0].value, 3600);
        } else {
            EXPECT_TRUE(requests.empty()) << c.tickets << " late " << c.late;
        }
        // The view gets its ticket record in every case, whether or not a new wait was requested.
        const auto shown = m_sent.last<__L2E_UPDATE_ARENA_TICKET>(109);
        EXPECT_EQ(shown.tickets, c.expectTickets);
        EXPECT_EQ(shown.maxTickets, 6);
    }
}

// Covers both results of request 96: 0 with a ticket to spend, 2 with none. Timer request 14 goes
// out in both.
TEST_F(ArenaRulesTest, StartingAMatchSpendsATicketAndAlwaysRearmsBelowTheMaximum) {
    loadWithArena(arenaSave(2000, 6));
    request(__E2L_UPDATE_ONE_VALUE{.id = 96, .value = 0});
    EXPECT_EQ(m_sent.last<__L2E_ARENA_START_MATCH_OPP>(107).result, 0);
    EXPECT_EQ(arena()->getCoreData().ticket_count, 5);
    ASSERT_EQ(m_sent.timerRequests().size(), 1u);
    EXPECT_EQ(m_sent.timerRequests()[0].id, 14);

    // The second half needs a save with no tickets, so it starts over; without the restart the
    // timer request of the first match would spoil the count of one.
    restartProcess();
    loadWithArena(arenaSave(2000, 0));
    request(__E2L_UPDATE_ONE_VALUE{.id = 96, .value = 0});
    EXPECT_EQ(m_sent.last<__L2E_ARENA_START_MATCH_OPP>(107).result, 2);
    ASSERT_EQ(m_sent.timerRequests().size(), 1u) << "the restore is asked for whatever the result";
    EXPECT_EQ(m_sent.timerRequests()[0].id, 14);
}

// Request 100 has three results: 0 for bought, 1 for too few diamonds, 2 for tickets already at
// the maximum. A refusal sends record 110 alone.
TEST_F(ArenaRulesTest, BuyingATicket) {
    loadWithArena(arenaSave(2000, 5));
    setDiamonds(60);
    // The id list below is compared whole and in order, so messages from loading and from setting
    // the diamonds are dropped first.
    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 100, .value = 0});
    // The answer 110 comes first, then the new ticket count, then the new diamond total. The extra
    // parentheses keep the commas of the list from splitting the macro's arguments.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{110, 109, 114}));
    EXPECT_EQ(m_sent.last<__L2E_BUY_ARENA_TICKET>(110).result, 0);
    ASSERT_EQ(m_sent.timerRequests().size(), 1u);
    EXPECT_EQ(m_sent.timerRequests()[0].id, 15) << "the maximum is reached: the pending restore stops";
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_ARENA_TICKET>(109).tickets, 6);
    // 60 - 50 = 10, so a ticket costs 50 diamonds. The 49 used further down is one short of that
    // price.
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_DIAMOND>(114).diamond, 10);

    // At the maximum a purchase is refused and charges nothing.
    setDiamonds(60);
    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 100, .value = 0});
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{110});
    EXPECT_EQ(m_sent.last<__L2E_BUY_ARENA_TICKET>(110).result, 2);
    EXPECT_EQ(account()->getData().diamond, 60);

    // Three of six tickets leave room to buy, so the refusal below can only come from the
    // diamonds.
    restartProcess();
    loadWithArena(arenaSave(2000, 3));
    setDiamonds(49);
    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 100, .value = 0});
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{110});
    EXPECT_EQ(m_sent.last<__L2E_BUY_ARENA_TICKET>(110).result, 1);
    EXPECT_EQ(arena()->getCoreData().ticket_count, 3);
}

// Starts with the reward already taken, state 0, in division 2. Event 15 sets the state back to 1,
// request 101 pays the reward and returns it to 0.
TEST_F(ArenaRulesTest, DailyRewardIsReArmedAndPaysOnce) {
    loadWithArena(arenaSave(2000, 6, 6, 0, 2));
    timeEvent(15);
    EXPECT_EQ(arena()->getCoreData().reward_state, 1);
    ASSERT_EQ(m_sent.timerRequests().size(), 1u);
    EXPECT_EQ(m_sent.timerRequests()[0].id, 17);
    // at() throws if division 2 has no row, where operator[] would insert an empty one and let the
    // comparisons below match zeros.
    const auto row = arena()->divisionConfigMap.at(2);
    const auto shown = m_sent.last<__L2E_SHOW_ARENA_REWARD>(112);
    EXPECT_EQ(shown.rewardGold, row.reward_gold);
    EXPECT_EQ(shown.rewardFame, row.reward_fame);
    EXPECT_EQ(shown.icon, row.icon);

    // A copy and not a reference: the payment changes the account, and the old totals are needed
    // for both the first and the second take.
    const __ACCOUNT_DATA before = account()->getData();
    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 101, .value = 0});
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{113, 118}));
    EXPECT_EQ(account()->getData().gold, before.gold + row.reward_gold);
    EXPECT_EQ(account()->getData().fame, before.fame + row.reward_fame);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_HALL_TIP>(118).tip, 4);
    EXPECT_EQ(arena()->getCoreData().reward_state, 0);

    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 101, .value = 0});
    // The second take gets no answer at all, not even a refusal record, and the gold stays at the
    // total after one payment.
    EXPECT_TRUE(m_sent.l2eIds().empty()) << "a taken reward is not paid again";
    EXPECT_EQ(account()->getData().gold, before.gold + row.reward_gold);
}

// The player is at place 25, outside the twenty listed rows, which shows that the hub's own place
// field does not depend on the list.
TEST_F(ArenaRulesTest, HubListsTheFirstTwentyPlacesAndTheDivisionsAllThirty) {
    loadWithArena(arenaSave(25, 4));
    request(__E2L_UPDATE_ONE_VALUE{.id = 39, .value = 0});
    const auto hub = m_sent.last<__L2E_SHOW_HALL_ARENA>(49);
    EXPECT_EQ(hub.place, 25);
    EXPECT_EQ(hub.tickets, 4);
    EXPECT_EQ(hub.maxTickets, 6);
    EXPECT_EQ(hub.ticketSeconds, 0);
    EXPECT_EQ(hub.force, account()->getForce());
    const auto& robots = arena()->getRobots();
    // Stops the test before the loop indexes the list, which would otherwise read past the end of
    // a shorter one.
    ASSERT_GE(robots.size(), 20u);
    for (int i = 0; i < kArenaHubRows; ++i) {
        // Rows count from 0 and places from 1, so row 0 must show place 1 and the name of
        // robots[0].
        EXPECT_EQ(hub.rowPlace[i], i + 1);
        EXPECT_EQ(hub.rowName[i], robots[static_cast<std::size_t>(i)].name);
        const auto& r = robots[static_cast<std::size_t>(i)];
        EXPECT_EQ(hub.rowForce[i], Account::calForce(r.hp, r.attack, r.defence, r.crit, r.decrit));
    }

    request(__E2L_UPDATE_ONE_VALUE{.id = 95, .value = 0});
    const auto divisions = m_sent.last<__L2E_SHOW_ARENA_DIVISION>(106);
    // Divisions are keyed from 1 in the config map while the message arrays start at 0, hence d -
    // 1.
    for (int d = 1; d <= kArenaDivisions; ++d) {
        EXPECT_EQ(divisions.icon[d - 1], arena()->divisionConfigMap.at(d).icon);
        EXPECT_EQ(divisions.rewardGold[d - 1], arena()->divisionConfigMap.at(d).reward_gold);
    }
}

TEST_F(ArenaRulesTest, HubRowsPastAShortListAreEmpty) {
    loadWithArena(arenaSave(2000, 6));
    // Cut after loading, so places 1 to 3 remain. Index 2 is then the last filled row and index 3
    // the first empty one, with place 0 and no name.
    arena()->robotList.resize(3);
    request(__E2L_UPDATE_ONE_VALUE{.id = 39, .value = 0});
    const auto hub = m_sent.last<__L2E_SHOW_HALL_ARENA>(49);
    EXPECT_EQ(hub.rowPlace[2], 3);
    EXPECT_EQ(hub.rowPlace[3], 0);
    EXPECT_EQ(hub.rowName[3], "");
}

// From place 20 the opponent is taken from places 15 to 30, leaving out 20 itself. Forty fixed
// seeds vary the draw while keeping a failure repeatable by its seed.
TEST_F(ArenaRulesTest, AnOpponentInsideTheListNeverThePlayersOwnEntry) {
    loadWithArena(arenaSave(20, 6));
    SystemLogic* rules = Singleton<SystemLogic>::instance();
    for (int seed = 1; seed <= 40; ++seed) {
        ::srand48(seed);
        rules->matchArenaOpponent();
        const __ROBOT_DATA opp = rules->getRobot();
        EXPECT_NE(opp.place, 20) << "seed " << seed;
        EXPECT_GE(opp.place, 15) << "seed " << seed;
        EXPECT_LE(opp.place, 30) << "seed " << seed;
        // The match is held in two places, SystemLogic for showing and Arena for the battle. Both
        // must hold the same opponent, or the player would fight someone other than the one shown.
        EXPECT_TRUE(sameRobot(arena()->getOppRobot(), opp)) << "the battle loads the shown opponent";
    }
}

TEST_F(ArenaRulesTest, OutsideTheTopTwentyAnOpponentIsBuiltForTheDivision) {
    // Place 21 is the first one outside the top twenty, so this and the place 20 test pin both
    // sides of the limit.
    loadWithArena(arenaSave(21, 6, 6, 1, 3));
    SystemLogic* rules = Singleton<SystemLogic>::instance();
    ::srand48(7);
    rules->matchArenaOpponent();
    const __ROBOT_DATA first = rules->getRobot();
    // A built opponent does not come from the list and carries the fixed place 2000, level 1 and
    // score 0. Place 2000 lies outside the 15 to 30 range, so later tests use it to tell the two
    // kinds apart.
    EXPECT_EQ(first.place, 2000);
    EXPECT_EQ(first.level, 1);
    EXPECT_EQ(first.score, 0);
    EXPECT_GE(first.holy_sword_id, 1);
    EXPECT_FALSE(first.name.empty());

    ::srand48(7);
    rules->matchArenaOpponent();
    // Seeding with 7 again must give the same opponent in every compared field, which holds only
    // while the match draws its random values from the generator that srand48 seeds.
    EXPECT_TRUE(sameRobot(rules->getRobot(), first)) << "a seeded run reproduces its match";
}

// Empties the sets a built opponent is drawn from: sword range, pets by quality and jobs. A
// remainder by the size of an empty set would be a division by zero, so the match has to fall back
// to fixed values.
TEST_F(ArenaRulesTest, EmptyRangesBuildAnOpponentWithoutADivisionByZero) {
    loadWithArena(arenaSave(2000, 6));
    arena()->divisionConfigMap[1].max_holy_sword = 0;
    for (int& count : arena()->divisionConfigMap[1].pet_count) count = 2;
    Pet* pet = Singleton<Pet>::instance();
    // Only pets of quality 1 stay in the map. With every pet_count at 2, the two pets checked
    // below must still exist in the map and be of that quality.
    std::erase_if(pet->petConfigMap, [](const auto& entry) { return entry.second.quality != 1; });
    account()->jobConfigMap.clear();
    SystemLogic* rules = Singleton<SystemLogic>::instance();
    rules->matchArenaOpponent();
    const __ROBOT_DATA opp = rules->getRobot();
    EXPECT_EQ(opp.holy_sword_id, 1);
    EXPECT_EQ(opp.job, 1);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(pet->petConfigMap.at(opp.pet_id[k]).quality, 1);
    // This line in the log shows that the match ran through to its end.
    EXPECT_TRUE(logged("SystemLogic::matchArenaOpponent finish!"));
}

TEST_F(ArenaRulesTest, AShortListBuildsADivisionOpponentInsteadOfKeepingTheLastMatch) {
    loadWithArena(arenaSave(20, 6));
    SystemLogic* rules = Singleton<SystemLogic>::instance();
    // The first match runs on the full list and leaves a listed opponent in place. With only five
    // entries left, the range from 15 up has nobody in it, and the second match must replace that
    // opponent with a built one at place 2000.
    rules->matchArenaOpponent();
    arena()->robotList.resize(5);
    rules->matchArenaOpponent();
    EXPECT_EQ(rules->getRobot().place, 2000);
}

// Request 98 makes the match and shows it. The names and forces in record 108 are checked against
// Arena's opponent and the account, the two sides of the coming fight.
TEST_F(ArenaRulesTest, TheShownOpponentIsTheOneTheFightLoads) {
    loadWithArena(arenaSave(2000, 6));
    request(__E2L_UPDATE_ONE_VALUE{.id = 98, .value = 0});
    const auto shown = m_sent.last<__L2E_ARENA_SHOW_ROBOT>(108);
    const __ROBOT_DATA opp = arena()->getOppRobot();
    EXPECT_EQ(shown.oppName, opp.name);
    EXPECT_EQ(shown.oppForce, Account::calForce(opp.hp, opp.attack, opp.defence, opp.crit, opp.decrit));
    EXPECT_EQ(shown.ownName, account()->getData().name);
    EXPECT_EQ(shown.ownForce, account()->getForce());
    const Pet* pet = Singleton<Pet>::instance();
    const __PET_INFO info = pet->getInfo();
    const int fighting[3] = {info.fight_pet_1, info.fight_pet_2, info.fight_pet_3};
    for (int k = 0; k < 3; ++k) {
        // A fighting pet id of 0 means an empty slot. It must be tested before the lookup, since
        // at() throws for an id without a row.
        const std::string img = fighting[k] == 0 ? "" : pet->petConfigMap.at(fighting[k]).pvp_img;
        EXPECT_EQ(shown.ownPetImg[k], img) << "fight slot " << k + 1;
    }
}

TEST_F(ArenaRulesTest, RankRefreshLeavesTheListAloneOutsideTheTopThirty) {
    // 31 is the first place past the limit of 30, and 5 is well inside it. The refresh must leave
    // the file as it was for the first and change it for the second.
    for (const int place : {31, 5}) {
        restartProcess();
        loadWithArena(arenaSave(place, 6));
        // Writes the list out first so that there is text to compare. The test judges the refresh
        // by the saved file, not by the list in memory.
        arena()->save2RobotJson();
        ASSERT_TRUE(saveExists("arena_robot_info.json"));
        const std::string before = files().getStringFromFile(savePath("arena_robot_info.json"));
        Singleton<SystemLogic>::instance()->updateArenaRank();
        const bool changed = files().getStringFromFile(savePath("arena_robot_info.json")) != before;
        EXPECT_EQ(changed, place <= 30) << "place " << place;
    }
}
