// Stamina in the hall rules: regeneration steps, the countdown, purchases and the daily renewal
// of the purchase allowance.
#include "tests/rules/RulesTestSupport.h"

#include "control/GameTime.h"
#include "control/TimeManager.h"
#include "services/TimeUtil.h"
#include "data/Account.h"
#include "data/VIT.h"

namespace {

// Looks the singleton up on each call, so no test holds a pointer from before a restart.
VIT* vit() { return Singleton<VIT>::instance(); }


} // namespace

// Puts each test in the hall with full stamina, 100 of 100, so the amounts used below give the
// base directly.
class VITRulesTest : public RulesTest {
protected:
    void SetUp() override {
        // The base class must prepare the test first; loading relies on it.
        RulesTest::SetUp();
        loadIntoHall();
    }
};

TEST_F(VITRulesTest, ALateRegenerationStepRestoresEveryIntervalAndSchedulesTheNext) {
    vit()->useVIT(60);  // base 40
    // The event comes 250 seconds late. One point is due for the step itself and two more for the
    // full intervals of 120 seconds within the delay, so 40 becomes 43.
    timeEvent(0, 250);
    EXPECT_EQ(vit()->getBaseVIT(), 43);
    // The next step is scheduled before the view is told, and then request 27 asks for the
    // countdown, which is about the step just scheduled.
    EXPECT_EQ(m_sent.trail(), (std::vector<std::string>{"T2L-req:1", "L2E:115", "T2L-req:27"}));
    // A full interval again: the 10 seconds left over from the delay are not taken off.
    EXPECT_EQ(m_sent.timerRequests()[0].value, 120);
    const auto update = m_sent.last<__L2E_UPDATE_VIT>(115);
    EXPECT_EQ(update.vit, 43);
    EXPECT_EQ(update.vitCap, 100);

    // The timer's answer to request 27.
    timeEvent(26, 75);
    const auto cd = m_sent.last<__L2E_UPDATE_VIT_CD>(119);
    EXPECT_EQ(cd.running, 1);
    EXPECT_EQ(cd.seconds, 75);
}

TEST_F(VITRulesTest, RegenerationStopsAtTheCapAndStaminaAboveItDoesNotStopIt) {
    struct Case {
        int base, plus, late, expectedBase;
        bool rescheduled;
    };
    // In the first case 600 seconds late means 1 + 5 points, and 99 + 6 is cut to the cap of 100.
    // A negative delay counts as none and still gives its one point.
    const Case cases[] = {
        {99, 0, 600, 100, false},
        {100, 0, 0, 100, false},   // already full
        {98, 30, 0, 99, true},      // plus does not count against the cap
        {98, 0, -5, 99, true},      // early: one point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        vit()->restoreVIT(100);
        // Empties base and plus together, so that nothing from the previous case remains before
        // this one's values are set.
        vit()->useVIT(vit()->getTotalVIT());
        vit()->restoreVIT(c.base);
        vit()->addPlusVIT(c.plus);
        m_sent.clear();
        timeEvent(0, c.late);
        EXPECT_EQ(vit()->getBaseVIT(), c.expectedBase);
        const auto requests = m_sent.timerRequests();
        // Searches for request 1 alone, since a step that goes on also sends request 27 for the
        // countdown.
        const bool scheduled = std::any_of(requests.begin(), requests.end(), [](const TimeRequest& r) { return r.id == 1; });
        EXPECT_EQ(scheduled, c.rescheduled);
        if (!c.rescheduled) {
            // At the cap there is no countdown to ask for, so the stopped state is sent straight
            // away.
            EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{115, 119}));
            const auto cd = m_sent.last<__L2E_UPDATE_VIT_CD>(119);
            EXPECT_EQ(cd.running, 0);
            EXPECT_EQ(cd.seconds, 0);
        }
    }
}

TEST_F(VITRulesTest, TheCountdownAsksTheTimerOnlyWhileRegenerating) {
    // Stamina is full, so the answer is given without the timer; once a point is used the same
    // request is passed on to it.
    request(L2EMessage{.id = 147});
    EXPECT_EQ(m_sent.trail(), std::vector<std::string>{"L2E:119"});
    vit()->useVIT(1);
    m_sent.clear();
    request(L2EMessage{.id = 147});
    EXPECT_EQ(m_sent.trail(), std::vector<std::string>{"T2L-req:27"});
    // An answer that arrives once base is full again reads as stopped.
    vit()->restoreVIT(1);
    timeEvent(26, 30);
    // The base is checked again when the answer arrives, and the 30 seconds it carries are
    // dropped.
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_VIT_CD>(119).running, 0);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_VIT_CD>(119).seconds, 0);
}

TEST_F(VITRulesTest, PurchasesTakeFiftyDiamondsTwiceADay) {
    request(L2EMessage{.id = 102});
    // Requests 102 and 104 share one message layout but are answered under different ids, 121 and
    // 120.
    EXPECT_EQ(m_sent.last<__L2E_SHOW_BUY_VIT>(121).buyCount, 2);
    EXPECT_EQ(m_sent.last<__L2E_SHOW_BUY_VIT>(121).price, 50);
    request(L2EMessage{.id = 104});
    EXPECT_EQ(m_sent.last<__L2E_SHOW_BUY_VIT>(120).buyCount, 2);

    setDiamonds(49);
    m_sent.clear();
    request(L2EMessage{.id = 103});
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{122});
    // Result 3 is a lack of diamonds; the day's count stays at 2. Result 2 further down means that
    // the count is used up.
    EXPECT_EQ(m_sent.last<__L2E_BUY_VIT>(122).result, 3);
    EXPECT_EQ(vit()->getBuyCount(), 2);

    setDiamonds(50);
    const int total = vit()->getTotalVIT();
    m_sent.clear();
    request(L2EMessage{.id = 103});
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{122, 114, 115}));
    const auto bought = m_sent.last<__L2E_BUY_VIT>(122);
    EXPECT_EQ(bought.result, 0);
    EXPECT_EQ(bought.buyCount, 1);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_DIAMOND>(114).diamond, 0);
    // Stamina was full before, so the purchase may go above the cap of 100.
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_VIT>(115).vit, total + 50);

    // Pays for the second purchase and leaves 50, enough for a third, so the refusal comes from
    // the daily count.
    setDiamonds(100);
    request(L2EMessage{.id = 103});
    m_sent.clear();
    request(L2EMessage{.id = 103});
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{122});
    EXPECT_EQ(m_sent.last<__L2E_BUY_VIT>(122).result, 2);
    EXPECT_EQ(Singleton<Account>::instance()->getData().diamond, 50) << "a refused purchase takes nothing";

    m_sent.clear();
    timeEvent(8);
    // The renewal asks for the next one before telling the view, and the count is back at 2.
    EXPECT_EQ(m_sent.trail(), (std::vector<std::string>{"T2L-req:8", "L2E:123"}));
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_VIT_BUY_COUNT>(123).buyCount, 2);
    EXPECT_EQ(vit()->getBuyCount(), 2);
}

TEST_F(VITRulesTest, TheMidnightRenewalWithTheRealTimerSetsUpTheFollowingMidnight) {
    // Let timer requests reach the timer; the L2E records are still recorded.
    Singleton<ClientLogic>::instance()->setOutgoingHook([this](const char* family, const void* msg) {
        m_sent.record(family, msg);
        // Returning true keeps a message from going further. View messages end here, while timer
        // requests pass through to the real timer.
        return std::string(family) == "L2E";
    });
    TimeRequest start{.id = 0};
    Singleton<ClientLogic>::instance()->pass2Time(&start);
    // Taken before the clock moves, since the next midnight is counted from the current time.
    const std::uint64_t firstMidnight = static_cast<std::uint64_t>(TimeUtil::getTimeWithTomorrowHour(1, 0));

    // Jumps exactly to the due time, so one turn of the main loop must already deliver the event.
    eng::Clock::setVirtual(static_cast<double>(firstMidnight));
    Singleton<TimeManager>::instance()->mainLoop(0.016f);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_VIT_BUY_COUNT>(123).buyCount, 2);

    // After the restart the events can come from the saved file alone, which shows that the new
    // due time was written.
    restartProcess();
    GameTime* reread = Singleton<GameTime>::instance();
    reread->readFlagJson();
    const auto& events = reread->events();
    const auto due = events.find(static_cast<T2LProtocol>(8));
    ASSERT_NE(due, events.end());
    // Exactly one day later. If the old midnight were kept, the event would already be due again.
    EXPECT_EQ(due->second.time, firstMidnight + 24 * 3600);
}
