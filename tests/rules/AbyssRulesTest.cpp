// The abyss in the hall rules: the screen, the start check that spends a fight, the start into
// the battle state, the reset for diamonds and the daily refresh.
#include "tests/rules/RulesTestSupport.h"

#include "battle/GameCore.h"
#include "data/Abyss.h"
#include "data/Account.h"
#include "data/Chapter.h"
#include "data/Pet.h"
#include "data/VIT.h"
#include "rules/ChapterLogic.h"

namespace {

ClientLogic* controller() { return Singleton<ClientLogic>::instance(); }
Abyss* abyss() { return Singleton<Abyss>::instance(); }



} // namespace

// Each test starts from a loaded hall. Most of them drive the rules by message id through
// request() and read the answers back from m_sent, which keeps growing until a test clears it.
class AbyssRulesTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        loadIntoHall();
    }
    // A check that passes spends a fight and makes the abyss current, so calling this changes
    // state. The results seen in these tests are 0 for passed, 2 for not open or no such abyss, 3
    // for no fight left and 4 for too little VIT.
    int check(int abyssId) {
        request(__E2L_UPDATE_ONE_VALUE{.id = 83, .value = abyssId});
        return m_sent.last<__L2E_CHECK_START_ABYSS>(96).result;
    }
};

TEST_F(AbyssRulesTest, FromTheAbyssScreenIntoAbyss1AndBackToIt) {
    recordForwards();
    request(L2EMessage{.id = 37});
    // The check, not the start request 84 that follows, takes the fight, so the saved count read
    // at the end is already one lower.
    request(__E2L_UPDATE_ONE_VALUE{.id = 83, .value = 1});
    request(L2EMessage{.id = 84});
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{47, 96, 5}));  // 5: the battle's loading scene
    EXPECT_EQ(m_sent.last<__L2E_CHECK_START_ABYSS>(96).result, 0);
    EXPECT_EQ(controller()->getCurrState(), GAME_STATE_BATTLE);
    const GameCore* core = Singleton<GameCore>::instance();
    // The abyss id is set while the tower and arena ids stay 0, so the battle knows which of the
    // modes it was opened for.
    EXPECT_EQ(core->getStageId(), 10001);
    EXPECT_EQ(core->getAbyssId(), 1);
    EXPECT_EQ(core->getTowerId(), 0);
    EXPECT_EQ(core->getAreanId(), 0);
    EXPECT_EQ(forwardCount("GameCore::changeGameState"), 1);

    m_sent.clear();
    request(L2EMessage{.id = 28});
    EXPECT_EQ(m_sent.last<__L2E_SHOW_HALL>(40).popLayerId, 13);

    // The spent fight is in the file.
    restartProcess();
    // The instance is fetched again after the restart, and readJson() fills it from the save.
    // Slots are the abyss id minus one: abyss 1 went from 3 fights to 2, abyss 2 still has 3.
    Abyss* reread = abyss();
    reread->readJson();
    EXPECT_EQ(reread->getAbyssData().fight_count[0], 2);
    EXPECT_EQ(reread->getAbyssData().fight_count[1], 3);
}

TEST_F(AbyssRulesTest, TheScreenDescribesEveryAbyssRowAndTheLastCheckedAbyss) {
    // Checking before opening the screen is what gives currAbyss the value 1 and leaves 2 fights
    // in slot 0.
    check(1);
    request(L2EMessage{.id = 37});
    const auto msg = m_sent.last<__L2E_SHOW_HALL_ABYSS>(47);
    EXPECT_EQ(msg.abyssId[0], 1);
    EXPECT_EQ(msg.abyssId[9], 10);
    EXPECT_EQ(msg.stageIcon[0], "abyss_icon.png");
    EXPECT_EQ(msg.animation[3], "boss2104");
    EXPECT_EQ(msg.petIcon[3], Singleton<Pet>::instance()->petConfigMap.at(4).icon);
    EXPECT_EQ(msg.fragmentCount[3], 2);
    // The gold and experience shown for an abyss come from its stage row, here 10001 for abyss 1,
    // so the expected values are read from there.
    const __STAGE_CONFIG stage = Singleton<Chapter>::instance()->stageConfigMap.at(10001);
    EXPECT_EQ(msg.gold[0], stage.bounds_gold);
    EXPECT_EQ(msg.exp[0], stage.bounds_exp);
    EXPECT_EQ(msg.openStageCount, 1);
    EXPECT_EQ(msg.fightCount[0], 2);
    EXPECT_EQ(msg.fightCount[1], 3);
    EXPECT_EQ(msg.vit, Singleton<VIT>::instance()->getTotalVIT());
    EXPECT_EQ(msg.currAbyss, 1);
}

TEST_F(AbyssRulesTest, AScreenWithFewerRowsLeavesTheRestEmpty) {
    // Rows 1 to 8 remain and fill slots 0 to 7. Slots 8 and 9 must then hold zeros and empty
    // strings.
    abyss()->abyssConfigMap.erase(10);
    abyss()->abyssConfigMap.erase(9);
    request(L2EMessage{.id = 37});
    const auto msg = m_sent.last<__L2E_SHOW_HALL_ABYSS>(47);
    EXPECT_EQ(msg.abyssId[7], 8);
    EXPECT_EQ(msg.abyssId[8], 0);
    EXPECT_EQ(msg.animation[9], "");
    EXPECT_EQ(msg.fightCount[9], 0);
}

TEST_F(AbyssRulesTest, RefusedChecksSpendNothingAndClearTheCurrentAbyss) {
    request(L2EMessage{.id = 37});  // the abyss stage rows, costing 6 VIT each
    struct Case {
        const char* what;
        int abyssId;
        int fightsSpent;  // of abyss 1, before the check
        int vit;
        int expected;
    };
    // The fourth row fails on two counts, a closed abyss and 5 VIT, and must report the VIT. The
    // last one sits on the boundary: 6 VIT against a cost of 6 passes.
    const Case cases[] = {
        {"not open yet", 3, 0, 100, 2},
        {"no fight left", 1, 3, 100, 3},
        {"VIT short", 1, 0, 5, 4},
        {"VIT short outranks not open", 3, 0, 5, 4},
        {"VIT equal to the cost", 1, 0, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        abyss()->refreshAbyss();
        for (int i = 0; i < c.fightsSpent; ++i) abyss()->start(1);
        setTotalVIT(c.vit);
        check(1);  // a passed check first, so that a refusal must clear it
        // The check above may have used a fight, so the counts are set up a second time. VIT is
        // not set again: the row with exactly 6 passes twice, which holds only if a check leaves
        // VIT alone.
        abyss()->refreshAbyss();
        for (int i = 0; i < c.fightsSpent; ++i) abyss()->start(1);
        const __ABYSS_INFO before = abyss()->getAbyssData();
        EXPECT_EQ(check(c.abyssId), c.expected);
        const __ABYSS_INFO after = abyss()->getAbyssData();
        const int spent = c.expected == 0 ? 1 : 0;
        // The slot compared belongs to the abyss asked for, so a refusal for abyss 3 looks at slot
        // 2, whatever was spent on abyss 1.
        EXPECT_EQ(after.fight_count[c.abyssId - 1], before.fight_count[c.abyssId - 1] - spent);
        EXPECT_EQ(Singleton<ChapterLogic>::instance()->getCurrAbyss(), c.expected == 0 ? c.abyssId : 0);
    }
}

TEST_F(AbyssRulesTest, AResetAfterTheFightsAreUsedGivesOneMoreFight) {
    // The maximum is raised before the refresh because the refresh is what fills the reset counts
    // up to it.
    abyss()->addMaxResetCount(1);
    abyss()->refreshAbyss();
    for (int i = 0; i < 3; ++i) abyss()->start(1);
    request(L2EMessage{.id = 37});
    EXPECT_EQ(check(1), 3);

    request(__E2L_UPDATE_ONE_VALUE{.id = 85, .value = 1});
    const auto offer = m_sent.last<__L2E_SHOW_RESET_ABYSS>(97);
    EXPECT_EQ(offer.price, 10);
    EXPECT_EQ(offer.resetCount, 1);
    EXPECT_EQ(offer.abyssId, 1);

    // One diamond short of the price of 10: the answer is 3, no diamond update follows, and the
    // reset is still available.
    setDiamonds(9);
    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 86, .value = 1});
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{98});
    EXPECT_EQ(m_sent.last<__L2E_RESET_ABYSS>(98).result, 3);
    EXPECT_EQ(abyss()->getAbyssData().reset_count[0], 1);

    // Exactly the price is enough and leaves 0 diamonds. The reset gives back a single fight, not
    // the daily three, so of the two checks further down the first passes and the second gets 3.
    setDiamonds(10);
    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 86, .value = 1});
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{98, 114}));
    const auto reset = m_sent.last<__L2E_RESET_ABYSS>(98);
    EXPECT_EQ(reset.result, 0);
    EXPECT_EQ(reset.abyssId, 1);
    EXPECT_EQ(reset.fightCount, 1);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_DIAMOND>(114).diamond, 0);

    EXPECT_EQ(check(1), 0);
    EXPECT_EQ(check(1), 3);

    // With 50 diamonds the price is covered, so the result 2 can only come from the used-up reset
    // count. Nothing is charged.
    setDiamonds(50);
    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 86, .value = 1});
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{98});
    EXPECT_EQ(m_sent.last<__L2E_RESET_ABYSS>(98).result, 2);
    EXPECT_EQ(Singleton<Account>::instance()->getData().diamond, 50);
}

TEST_F(AbyssRulesTest, IdsOutsideTheTenAbyssesAreRefusedWithoutReadingAnything) {
    request(L2EMessage{.id = 37});
    setDiamonds(100);
    // The serialized state is compared as a whole at the end, so a change to any saved count would
    // show, not just one in a chosen slot.
    const std::string saved = abyss()->getCoreStr();
    // With slots numbered id minus one, 0 and -1 would fall before the arrays and 11 would land
    // just past the tenth entry.
    for (int id : {0, 11, -1}) {
        SCOPED_TRACE(id);
        m_sent.clear();
        request(__E2L_UPDATE_ONE_VALUE{.id = 83, .value = id});
        request(__E2L_UPDATE_ONE_VALUE{.id = 85, .value = id});
        request(__E2L_UPDATE_ONE_VALUE{.id = 86, .value = id});
        // Three requests bring two answers: the reset offer, request 85, stays silent for an id
        // outside the range.
        EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{96, 98}));
        EXPECT_EQ(m_sent.last<__L2E_CHECK_START_ABYSS>(96).result, 2);
        EXPECT_EQ(m_sent.last<__L2E_RESET_ABYSS>(98).result, 2);
    }
    EXPECT_EQ(abyss()->getCoreStr(), saved);
    EXPECT_EQ(Singleton<Account>::instance()->getData().diamond, 100);
    // A lookup with operator[] on the map would insert an empty row for the unknown id and raise
    // the size above 10.
    EXPECT_EQ(abyss()->abyssConfigMap.size(), 10u) << "no row was made up";
}

TEST_F(AbyssRulesTest, TheMidnightRefreshRestoresEveryAbyssAndAsksForTheNextDay) {
    abyss()->addMaxResetCount(2);
    // Uses up abyss 1 and one of its resets, so that the refresh has something to restore in slot
    // 0 while the other nine are still full.
    for (int i = 0; i < 3; ++i) abyss()->start(1);
    abyss()->resetAbyss(1);
    timeEvent(12);
    const __ABYSS_INFO info = abyss()->getAbyssData();
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(info.fight_count[k], 3) << k;
        EXPECT_EQ(info.reset_count[k], 2) << k;
    }
    const auto requests = m_sent.timerRequests();
    // An ASSERT, because the next line indexes the list. Timer event 12 is answered by arming
    // timer 13.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].id, 13);
}
