// The timed discount's rules with the engine's clock and the real timer: opening, the close at
// the end of its half hour, the panel's records and the seconds left.
#include "tests/rules/RulesTestSupport.h"

#include "control/GameTime.h"
#include "control/TimeManager.h"
#include "services/TimeUtil.h"
#include "data/Shop.h"

namespace {

constexpr int kHour = 3600;
// 1,800,000,000 is 08:00 UTC on that day, so taking off 8 hours gives midnight. Adding 11 * kHour
// then gives the opening time directly.
constexpr double kDay = 1'800'000'000.0 - 8 * kHour;  // 2027-01-15 00:00 UTC, the fixture's day

Shop* shop() { return Singleton<Shop>::instance(); }

} // namespace

// Fixture that runs the discount against the real TimeManager on a virtual clock. The rules' timer
// requests are passed on, so moving the clock and running one loop can bring the closing event
// back to the rules.
class DiscountRulesTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        loadAllModels();
        // Timer requests reach the real timer; the L2E records are still recorded.
        Singleton<ClientLogic>::instance()->setOutgoingHook([this](const char* family, const void* msg) {
            // Both families are recorded, but the hook returns true only for L2E records. Timer
            // requests get false and so go on to the real timer.
            m_sent.record(family, msg);
            return std::string(family) == "L2E";
        });
        // Sent after the models are loaded and the hook is set, so that the timer is started
        // before a test moves the clock.
        TimeRequest start{.id = 0};
        Singleton<ClientLogic>::instance()->pass2Time(&start);
    }

    static void runTimerAt(double at) {
        // Moving the clock does nothing by itself; due events are delivered when the loop runs, so
        // the time has to be set first.
        eng::Clock::setVirtual(at);
        Singleton<TimeManager>::instance()->mainLoop(0.016f);
    }
    // Opens the discount with the opening event at 11:00.
    void openAtEleven() {
        // The clock is set before the event because the half hour is counted from the time at
        // which the discount opens.
        eng::Clock::setVirtual(kDay + 11 * kHour);
        timeEvent(23);
        ASSERT_EQ(shop()->getCoreData().discount_state, 1);
        // Drops the opening's own records so that a test sees only the answers to its requests.
        m_sent.clear();
    }
};

TEST_F(DiscountRulesTest, OpensAtElevenAndClosesHalfAnHourLater) {
    eng::Clock::setVirtual(kDay + 11 * kHour);
    timeEvent(23);
    auto state = m_sent.last<__L2E_UPDATE_DISCOUNT_STATE>(162);
    EXPECT_TRUE(state.open);
    EXPECT_EQ(state.seconds, 1800);
    EXPECT_EQ(shop()->getShopConfig(state.itemId).type, 6);

    m_sent.clear();
    // 1799 is one second before the end and must send nothing; at 1800 exactly the closing record
    // goes out once.
    runTimerAt(kDay + 11 * kHour + 1799);
    EXPECT_EQ(m_sent.count(162), 0) << "not before its time";
    runTimerAt(kDay + 11 * kHour + 1800);
    ASSERT_EQ(m_sent.count(162), 1);
    state = m_sent.last<__L2E_UPDATE_DISCOUNT_STATE>(162);
    EXPECT_FALSE(state.open);
    EXPECT_EQ(state.seconds, 0);
    // The closing record also clears the package, so the view does not keep an item that is no
    // longer on offer.
    EXPECT_EQ(state.itemId, 0);
    EXPECT_EQ(shop()->getCoreData().discount_state, 0);
    for (const char* line : {"closeDiscount--------------", "wait tomorrow 11", "end closeDiscount==========="}) {
        EXPECT_TRUE(logged(line)) << line;
    }

    // The next opening waits in the timer's save file for tomorrow at 11:00.
    restartProcess();
    GameTime* reread = Singleton<GameTime>::instance();
    reread->readFlagJson();
    const auto& events = reread->events();
    const auto opening = events.find(static_cast<T2LProtocol>(23));
    ASSERT_NE(opening, events.end());
    // 35 hours after midnight is 24 + 11, tomorrow at 11:00. The closing event 24 must be gone
    // from the file, or it would be delivered again after a restart.
    EXPECT_EQ(opening->second.time, static_cast<std::uint64_t>(kDay + 35 * kHour));
    EXPECT_EQ(events.count(static_cast<T2LProtocol>(24)), 0u);
}

TEST_F(DiscountRulesTest, StateRequestAnswersWithTheSecondsLeft) {
    openAtEleven();
    // 1200 of the 1800 seconds have passed, so 600 are left.
    eng::Clock::setVirtual(kDay + 11 * kHour + 1200);
    request(146);
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{162});
    const auto open = m_sent.last<__L2E_UPDATE_DISCOUNT_STATE>(162);
    EXPECT_TRUE(open.open);
    EXPECT_EQ(open.seconds, 600);
    EXPECT_GT(open.contentCount, 0);

    timeEvent(24);
    m_sent.clear();
    // The log is cleared along with the messages, so the line checked below must come from this
    // request and not from the closing itself.
    m_log.clear();
    request(146);
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{162});
    EXPECT_FALSE(m_sent.last<__L2E_UPDATE_DISCOUNT_STATE>(162).open);
    EXPECT_TRUE(logged("state = close"));
}

// Request 46 is asked once before the opening, with an empty package, and once after it.
TEST_F(DiscountRulesTest, PanelRecordCarriesThePackageButNoSeconds) {
    request(46);
    auto panel = m_sent.last<__L2E_SHOW_DISCOUNT>(56);
    EXPECT_FALSE(panel.open);
    EXPECT_EQ(panel.contentCount, 0);
    EXPECT_TRUE(logged("Discount state :0"));

    openAtEleven();
    request(46);
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{56});
    panel = m_sent.last<__L2E_SHOW_DISCOUNT>(56);
    EXPECT_TRUE(panel.open);
    // The panel reports 0 seconds even while the discount is open. The time left is found in
    // record 162, which request 146 asks for.
    EXPECT_EQ(panel.seconds, 0);
    // The package is read back from the model and not written out here, so the test holds
    // whichever item the opening chose.
    const int item = shop()->getCoreData().discount_package;
    const __SHOP_CONFIG row = shop()->getShopConfig(item);
    EXPECT_EQ(panel.itemId, item);
    EXPECT_EQ(panel.packageImg, row.package_img);
    EXPECT_EQ(panel.titleImg, row.title_img);
    EXPECT_FLOAT_EQ(panel.price, row.price);
    std::vector<int> rows;
    shop()->getPackageById(row.bound_id, rows);
    EXPECT_EQ(panel.contentCount, static_cast<int>(rows.size()));
    EXPECT_FALSE(panel.contentIcon[0].empty());
    EXPECT_TRUE(logged("Discount state = open"));
    EXPECT_TRUE(logged("end showDiscount==========="));
}
