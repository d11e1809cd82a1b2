// The campaign panel's daily gifts: the sign-in calendar and the six free-diamond gifts.
#include "tests/rules/RulesTestSupport.h"

#include "data/Account.h"
#include "data/Campaign.h"
#include "data/Lucky.h"

namespace {

Campaign* campaign() { return Singleton<Campaign>::instance(); }
int diamonds() { return Singleton<Account>::instance()->getData().diamond; }

} // namespace

// Fixture for the sign-in calendar (requests 121 and 122) and the free diamonds (request 136).
// Tests begin in the hall and move time on with hall frames or timer events.
class EverydayRulesTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        loadIntoHall();
    }

    // Runs the free-diamond countdown out as the hall frame does.
    static void playUntilTheGiftIsReady() {
        // Reads the time left and plays one frame that is a second longer, so the countdown ends
        // whatever step the ladder is on.
        const float left = campaign()->getCoreData().online_duration;
        Singleton<SystemLogic>::instance()->logic(left + 1.0f);
    }

    // The campaign record with one free-diamond step and state, the rest as a new game has it.
    void writeCampaign(int freeDiamondId, int freeDiamondState) const {
        writeSave("campaign.json",
                  R"({"everyday_id":1,"everyday_state":1,"total_active":0,"box_state1":0,"box_state2":0,)"
                  R"("box_state3":0,"box_state4":0,"free_diamond_id":)" + std::to_string(freeDiamondId) +
                      R"(,"free_diamond_state":)" + std::to_string(freeDiamondState) +
                      R"(,"online_duration":0,"kill_monster_count":0})");
    }
};

// A take pays the gold, shows the calendar already on day 2 with state 2 (taken), and asks the
// timer for the day change with id 18.
TEST_F(EverydayRulesTest, TakingTheSignInRewardGrantsItOnceAndArmsTheDayChange) {
    const int gold = Singleton<Account>::instance()->getData().gold;
    request(121);
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{113, 124, 137}));
    EXPECT_EQ(Singleton<Account>::instance()->getData().gold, gold + 2000);
    EXPECT_EQ(m_sent.last<__L2E_SHOW_GET>(124).count[0], 2000);
    const auto calendar = m_sent.last<__L2E_SHOW_EVERYDAY>(137);
    EXPECT_EQ(calendar.state, 2);
    EXPECT_EQ(calendar.day, 2);
    EXPECT_EQ(calendar.icon[0], "jinbi1.png");
    EXPECT_EQ(calendar.count[1], 20);
    ASSERT_EQ(m_sent.timerRequests().size(), 1u);
    EXPECT_EQ(m_sent.timerRequests()[0].id, 18);

    m_sent.clear();
    // State 2 blocks a second take without an answer. Event 16 below puts it back to 1, and the
    // view learns of it only when it asks with request 122.
    request(121);
    EXPECT_TRUE(m_sent.entries().empty()) << "a second take the same day sends nothing";
    EXPECT_EQ(Singleton<Account>::instance()->getData().gold, gold + 2000);

    // The day change opens the next cell without a word to the view.
    timeEvent(16);
    EXPECT_TRUE(m_sent.entries().empty());
    request(122);
    EXPECT_EQ(m_sent.last<__L2E_SHOW_EVERYDAY>(137).state, 1);
}

TEST_F(EverydayRulesTest, AWeekOfSignInWrapsToTheFirstDay) {
    Lucky* lucky = Singleton<Lucky>::instance();
    const int normal = lucky->getNormalTicket();
    const int special = lucky->getSpecialTicket();
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        m_sent.clear();
        request(121);
        const auto calendar = m_sent.last<__L2E_SHOW_EVERYDAY>(137);
        // The calendar moves on at the take: day 1 gives 1 % 7 + 1 = 2, and day 7 gives 7 % 7 + 1
        // = 1.
        EXPECT_EQ(calendar.day, day % 7 + 1);
        EXPECT_EQ(calendar.state, 2);
        // No day change after the seventh take, so the week ends on day 1 in state 2 and the extra
        // take below is refused.
        if (day < 7) timeEvent(16);
    }
    EXPECT_EQ(campaign()->getCoreData().everyday_id, 1);
    EXPECT_EQ(campaign()->getCoreData().everyday_state, 2) << "nothing more until the next midnight";
    // Days 6 and 7 give one ticket of each kind.
    EXPECT_EQ(lucky->getNormalTicket(), normal + 1);
    EXPECT_EQ(lucky->getSpecialTicket(), special + 1);
    m_sent.clear();
    request(121);
    EXPECT_TRUE(m_sent.entries().empty());
}

TEST_F(EverydayRulesTest, SixGiftsADayAfterTheirWaitsThenAllTaken) {
    // The ladder's amounts and the wait that follows each one: after the first gift of 3 diamonds
    // come 300 seconds. The last wait is 0 because no gift follows the sixth.
    const int expected[] = {3, 5, 10, 15, 20, 30};
    const float nextWait[] = {300, 600, 900, 1200, 1800, 0};
    int total = 0;
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE(step + 1);
        // Done before the messages are cleared, so that what the frame sends is not counted among
        // the answers to the take.
        playUntilTheGiftIsReady();
        m_sent.clear();
        const int before = diamonds();
        request(136);
        EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{114, 124, 118, 152}));
        EXPECT_EQ(diamonds(), before + expected[step]);
        EXPECT_EQ(m_sent.last<__L2E_UPDATE_DIAMOND>(114).diamond, before + expected[step]);
        const auto got = m_sent.last<__L2E_SHOW_GET>(124);
        EXPECT_EQ(got.icon[0], "ui/common/drop-17.png");
        EXPECT_EQ(got.count[0], expected[step]);
        EXPECT_EQ(got.count[1], 0);
        EXPECT_EQ(m_sent.last<__L2E_UPDATE_HALL_TIP>(118).tip, 7);
        const auto answer = m_sent.last<__L2E_UPDATE_FREE_DIAMOND>(152);
        EXPECT_EQ(answer.result, 0);
        // State 0 means the next countdown is running. Only the sixth take gives 2, the state in
        // which the day's gifts are all taken.
        EXPECT_EQ(answer.state, step < 5 ? 0 : 2);
        EXPECT_FLOAT_EQ(answer.onlineDuration, nextWait[step]);
        total += expected[step];
    }
    EXPECT_EQ(total, 83);
    // The first gift completed the free-diamond activity mission: its reward waits.
    EXPECT_TRUE(campaign()->getActiveTip());

    m_sent.clear();
    const int before = diamonds();
    request(136);
    // A refused take sends its answer alone, with no diamond, summary or hall tip record.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{152}));
    const auto refused = m_sent.last<__L2E_UPDATE_FREE_DIAMOND>(152);
    EXPECT_EQ(refused.result, 2);
    EXPECT_EQ(refused.state, 2);
    EXPECT_EQ(diamonds(), before);
}

TEST_F(EverydayRulesTest, ATakeWhileCountingDownChangesNothing) {
    // The first wait is 180 seconds, so 30 seconds of play leave the 150 checked below. Result 2
    // together with state 0 means refused while still counting, unlike result 2 with state 2 once
    // the ladder is finished.
    Singleton<SystemLogic>::instance()->logic(30.0f);
    m_sent.clear();
    const int before = diamonds();
    request(136);
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{152}));
    const auto answer = m_sent.last<__L2E_UPDATE_FREE_DIAMOND>(152);
    EXPECT_EQ(answer.result, 2);
    EXPECT_EQ(answer.state, 0);
    EXPECT_FLOAT_EQ(answer.onlineDuration, 150.0f);
    EXPECT_EQ(diamonds(), before);
    EXPECT_TRUE(m_sent.timerRequests().empty());
}

TEST_F(EverydayRulesTest, TheDailyResetStartsTheLadderAgainAndArmsTheNextReset) {
    // One gift is taken first so that the ladder stands on a later step. Without it the reset to
    // step 1 and 180 seconds could not be told from an untouched new game.
    playUntilTheGiftIsReady();
    request(136);
    m_sent.clear();
    timeEvent(22);
    ASSERT_EQ(m_sent.timerRequests().size(), 1u);
    // The reset asks the timer for the following one with request 23; without that request the
    // ladder would restart only once.
    EXPECT_EQ(m_sent.timerRequests()[0].id, 23);
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{152}));
    const auto answer = m_sent.last<__L2E_UPDATE_FREE_DIAMOND>(152);
    EXPECT_EQ(answer.result, 0);
    EXPECT_EQ(answer.state, 0);
    EXPECT_FLOAT_EQ(answer.onlineDuration, 180.0f);
    EXPECT_EQ(campaign()->getCoreData().free_diamond_id, 1);
}

// A damaged save with a step outside the ladder must not read past the amounts.
TEST_F(EverydayRulesTest, AStepOutsideTheLadderGivesNoDiamonds) {
    // Valid steps are 1 to 6. 0 and 7 lie just outside, and -3 covers a negative value.
    for (int step : {0, 7, -3}) {
        SCOPED_TRACE(step);
        restartProcess();
        // State 1 makes the gift ready, so the take reaches the amount lookup instead of being
        // refused as still counting. That is why the result below is 0 although the diamonds do
        // not change.
        writeCampaign(step, 1);
        loadIntoHall();
        const int before = diamonds();
        request(136);
        EXPECT_EQ(diamonds(), before);
        EXPECT_EQ(m_sent.last<__L2E_UPDATE_FREE_DIAMOND>(152).result, 0);
    }
}
