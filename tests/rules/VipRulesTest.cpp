// VIP in the hall rules: the screen, the level pages, the daily reward, the login days and the
// allowances a level grants once.
#include "tests/rules/RulesTestSupport.h"

#include "control/GameTime.h"
#include "control/TimeManager.h"
#include "services/TimeUtil.h"
#include "data/Abyss.h"
#include "data/Pet.h"
#include "data/Tower.h"
#include "data/VIP.h"
#include "data/VIT.h"

#include <map>

namespace {

// Looked up on each call rather than kept, so no pointer is carried across a restartProcess().
VIP* vip() { return Singleton<VIP>::instance(); }
VIT* vit() { return Singleton<VIT>::instance(); }
SystemLogic* rules() { return Singleton<SystemLogic>::instance(); }

// The allowances the VIP levels raise.
struct Allowances {
    // The order matters: allowances() and the expected values in the tests fill these by position,
    // so {120, 4, 2, 2} means cap 120, 4 buys, 2 abyss resets and 2 tower resets.
    int vitCap, buys, abyssResets, towerResets;
    bool operator==(const Allowances&) const = default;
};
// Returns a copy of numbers held by three models, so a snapshot taken before a request can be
// compared with a second one taken after it.
Allowances allowances() {
    return {vit()->getMaxBaseVIT(), vit()->getmaxBuyCount(),
            Singleton<Abyss>::instance()->getAbyssData().max_reset_count,
            Singleton<Tower>::instance()->getTowerData().max_reset_count};
}
// Lets a failed EXPECT_EQ print the four numbers instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Allowances& a) {
    return out << "{" << a.vitCap << ", " << a.buys << ", " << a.abyssResets << ", " << a.towerResets << "}";
}

} // namespace

class VipRulesTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        loadIntoHall();
    }
    // A new process whose VIP save holds these values.
    void startAtLevel(int level, int loginDay, int boundState) {
        // The order is needed: the save is written after the restart and before the load, so the
        // hall comes up with these values and not those of the previous run.
        restartProcess();
        writeSave("vip_info.json", "{\"vip_id\":" + std::to_string(level) + ",\"login_day\":" +
                                       std::to_string(loginDay) + ",\"bound_state\":" + std::to_string(boundState) + "}");
        loadIntoHall();
    }
};

TEST_F(VipRulesTest, TheScreenShowsWhatTheLevelStillNeedsAndItsDailyReward) {
    // icons and counts are parallel lists, one entry per reward slot. Done days are not simply the
    // saved login day: level 4 is saved with login day 1 and still expects 0 done.
    struct Case {
        int level, loginDay;
        float rechargeLeft;
        int daysNeeded, daysDone;
        std::vector<std::string> icons;
        std::vector<int> counts;
    };
    const std::vector<std::string> dailyIcons = {"ui/common/drop-16.png", "ui/common/drop-17.png",
                                                 "ui/common/tilibiao.png"};
    const Case cases[] = {
        {1, 0, 6.0f, 1, 0, dailyIcons, {1000, 10, 15}},
        {2, 2, 30.0f, 3, 2, dailyIcons, {2000, 20, 20}},
        {3, 4, 98.0f, 5, 4, dailyIcons, {3000, 30, 25}},
        // The pet of a fragment reward is drawn only when taken: the screen shows a stand-in.
        {4, 1, 0.0f, 1, 0, {"ui/common/drop-16.png", "ui/common/drop-17.png", "ui/common/tilibiao.png",
                            "ui/common/shimo1.png"}, {4000, 40, 30, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        startAtLevel(c.level, c.loginDay, 1);
        request(45);
        // Fatal on a mismatch, because the next line reads the record of answer 55.
        ASSERT_EQ(m_sent.l2eIds(), (std::vector<int>{55}));
        const auto screen = m_sent.last<__L2E_SHOW_VIP>(55);
        EXPECT_EQ(screen.vipId, c.level);
        EXPECT_FLOAT_EQ(screen.rechargeLeft, c.rechargeLeft);
        EXPECT_EQ(screen.daysNeeded, c.daysNeeded);
        EXPECT_EQ(screen.daysDone, c.daysDone);
        EXPECT_EQ(screen.descript[0], vip()->getVIPMap().at(c.level).descript[0]);
        EXPECT_EQ(screen.boundState, 1);
        for (int slot = 0; slot < kVipRewardSlots; ++slot) {
            // A slot past the end of the case's lists must be blank with count 0; the flag also
            // keeps the test from indexing the vectors out of range.
            const bool used = slot < static_cast<int>(c.icons.size());
            EXPECT_EQ(screen.rewardIcon[slot], used ? c.icons[slot] : "") << slot;
            EXPECT_EQ(screen.rewardCount[slot], used ? c.counts[slot] : 0) << slot;
        }
    }
}

TEST_F(VipRulesTest, ALevelPageShowsItsTextsAndAnUnknownLevelEmptyOnes) {
    request(143, 3);
    auto page = m_sent.last<__L2E_SHOW_VIP_DETAIL>(160);
    EXPECT_EQ(page.level, 3);
    for (int i = 0; i < kVipTexts; ++i) EXPECT_EQ(page.descript[i], vip()->getVIPMap().at(3).descript[i]);
    // Level 42 has no row: the page still echoes the level asked for, with every text empty.
    request(143, 42);
    page = m_sent.last<__L2E_SHOW_VIP_DETAIL>(160);
    EXPECT_EQ(page.level, 42);
    for (const auto& text : page.descript) EXPECT_TRUE(text.empty());
}

// Runs on the level SetUp() leaves, without startAtLevel(); the expected 1000, 10 and 15 are the
// level 1 amounts of the screen test.
TEST_F(VipRulesTest, TheDailyRewardIsTakenOnceADayWithoutTheAllowances) {
    const Allowances before = allowances();
    request(144);
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{159, 118, 113, 114, 115, 124}));
    EXPECT_EQ(m_sent.last<__L2E_TAKE_VIP_BOUND>(159).result, 0);
    const auto tip = m_sent.last<__L2E_UPDATE_HALL_TIP>(118);
    EXPECT_EQ(tip.tip, 0);
    EXPECT_EQ(tip.flag, 0);
    const auto got = m_sent.last<__L2E_SHOW_GET>(124);
    EXPECT_EQ((std::vector<int>(got.count, got.count + 4)), (std::vector<int>{1000, 10, 15, 0}));
    EXPECT_EQ(allowances(), before) << "kinds 12 to 15 are granted by reaching the level, not daily";

    m_sent.clear();
    // The second take is refused with result 2, and answer 159 comes alone: no tip update, no
    // stamina answer and no reward popup follow it.
    request(144);
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{159}));
    EXPECT_EQ(m_sent.last<__L2E_TAKE_VIP_BOUND>(159).result, 2);
}

TEST_F(VipRulesTest, AFragmentRewardGoesToARandomPetAndShowsItsIcon) {
    startAtLevel(4, 1, 1);
    Pet* pet = Singleton<Pet>::instance();
    std::map<int, int> before;
    // The pet is drawn at random, so the test records every fragment count first and finds the
    // winner by the difference.
    for (const auto& [id, data] : pet->petDataMap) before[id] = data.fragment_count;
    request(144);
    int gainedPet = 0;
    for (const auto& [id, data] : pet->petDataMap) {
        if (data.fragment_count != before[id]) {
            // gainedPet stays 0 until a changed count is found, so a second changed pet fails
            // here, and no change at all fails the assertion after the loop.
            EXPECT_EQ(gainedPet, 0) << "one pet only";
            EXPECT_EQ(data.fragment_count, before[id] + 3);
            gainedPet = id;
        }
    }
    ASSERT_NE(gainedPet, 0);
    const auto got = m_sent.last<__L2E_SHOW_GET>(124);
    EXPECT_EQ(got.icon[3], "ui/common/" + pet->petConfigMap.at(gainedPet).icon);
    EXPECT_EQ(got.count[3], 3);
    EXPECT_TRUE(got.fragment[3]);

    // Without pet rows there is no pet to draw: nothing is granted for that entry.
    startAtLevel(4, 1, 1);
    // The restart above made the reward takeable again, since the first take had used it up. The
    // rows are cleared after loading and before the request, so the draw finds none.
    Singleton<Pet>::instance()->petConfigMap.clear();
    request(144);
    const auto none = m_sent.last<__L2E_SHOW_GET>(124);
    // The entry before the fragments is still granted, so a failed draw does not cancel the rest
    // of the reward.
    EXPECT_EQ(none.count[2], 30);
    EXPECT_EQ(none.count[3], 0);
    EXPECT_TRUE(none.icon[3].empty());
}

TEST_F(VipRulesTest, AllowancesAreRaisedLevelByLevelAndNeverLowered) {
    const Allowances start = allowances();
    ASSERT_EQ(start.vitCap, 100);
    // The starting level is not applied again: going from 1 to 3 applies levels 2 and 3, which
    // gives two stamina answers.
    rules()->uplevelVip(1, 3);
    EXPECT_EQ(allowances(), (Allowances{120, 4, 2, 2}));
    // Both levels' stamina caps, in order, each with its answer and countdown question.
    EXPECT_EQ(m_sent.trail(), (std::vector<std::string>{"T2L-req:1", "L2E:115", "T2L-req:27",
                                                 "T2L-req:1", "L2E:115", "T2L-req:27"}));
    EXPECT_EQ(m_sent.timerRequests()[0].value, 120);
    std::vector<int> caps;
    // Ids are matched together with the family, since another family may use the same number and
    // any_cast throws on a record of a different type.
    for (const auto& e : m_sent.entries())
        if (e.id == 115 && e.family == "L2E") caps.push_back(std::any_cast<__L2E_UPDATE_VIT>(e.copy).vitCap);
    // The cap must pass through 110 before 120; a single jump to level 3's value would fail here.
    EXPECT_EQ(caps, (std::vector<int>{110, 120}));

    // A level below what the player holds changes nothing, yet still answers with the stamina.
    m_sent.clear();
    rules()->uplevelVip(1, 2);
    EXPECT_EQ(allowances(), (Allowances{120, 4, 2, 2}));
    EXPECT_EQ(m_sent.trail(), (std::vector<std::string>{"L2E:115", "T2L-req:27"}));
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_VIT>(115).vitCap, 120);

    // Levels without a row are skipped, not read.
    m_sent.clear();
    // The range is large and starts past the table, so nothing may be sent for any level in it.
    rules()->uplevelVip(90, 1000000);
    EXPECT_TRUE(m_sent.entries().empty());
}

TEST_F(VipRulesTest, TheLastLoginDayOfLevelTwoRaisesItAndReenablesTheReward) {
    startAtLevel(2, 2, 0);
    // Level 2 needs 3 login days and the save has 2, so this day change completes it: the level
    // becomes 3 and the day count restarts at 1, not 0.
    timeEvent(20);
    const __VIP_INFO info = vip()->getCoreData();
    EXPECT_EQ(info.vip_id, 3);
    EXPECT_EQ(info.login_day, 1);
    EXPECT_EQ(info.bound_state, 1);
    EXPECT_EQ(allowances().vitCap, 120) << "level 3's allowances";
    EXPECT_EQ(m_sent.trail(), (std::vector<std::string>{"T2L-req:3", "T2L-req:1", "L2E:115", "T2L-req:27",
                                                 "L2E:118", "L2E:118"}));
    const auto entries = m_sent.entries();
    // Entries 4 and 5 are the two L2E:118 that end the trail above. Tip 0 with flag 1 is the
    // reverse of the flag 0 sent when the reward is taken.
    EXPECT_EQ(std::any_cast<__L2E_UPDATE_HALL_TIP>(entries[4].copy).tip, 0);
    EXPECT_EQ(std::any_cast<__L2E_UPDATE_HALL_TIP>(entries[4].copy).flag, 1);
    EXPECT_EQ(std::any_cast<__L2E_UPDATE_HALL_TIP>(entries[5].copy).tip, 7);

    // An ordinary day counts and arms the next one.
    m_sent.clear();
    timeEvent(20);
    // Level 3 needs 5 days, so day 2 raises nothing and the stamina messages are absent from the
    // trail.
    EXPECT_EQ(vip()->getCoreData().login_day, 2);
    EXPECT_EQ(m_sent.trail(), (std::vector<std::string>{"T2L-req:3", "L2E:118", "L2E:118"}));
}

// A game left running across midnights keeps counting login days: the handler arms the next one.
TEST_F(VipRulesTest, WithTheRealTimerTheNextDayChangeWaitsForTheFollowingMidnight) {
    startAtLevel(2, 1, 0);
    // Both families are recorded, but the hook returns true only for L2E. The test relies on timer
    // requests reaching GameTime, where the loop looks up event 20.
    Singleton<ClientLogic>::instance()->setOutgoingHook([this](const char* family, const void* msg) {
        m_sent.record(family, msg);
        return std::string(family) == "L2E";
    });
    TimeRequest start{.id = 0};
    Singleton<ClientLogic>::instance()->pass2Time(&start);
    // Taken before the clock is moved, because "tomorrow" would shift with it; all later expected
    // times are counted from this one value.
    const auto firstMidnight = static_cast<std::uint64_t>(TimeUtil::getTimeWithTomorrowHour(1, 0));

    for (int day = 1; day <= 2; ++day) {
        SCOPED_TRACE(day);
        // Day 1 sets the clock exactly to the first midnight and day 2 to 86400 seconds later. One
        // main loop pass must then fire the event and arm it for the next midnight.
        eng::Clock::setVirtual(static_cast<double>(firstMidnight + (day - 1) * 24 * 3600));
        Singleton<TimeManager>::instance()->mainLoop(0.016f);
        const __TIME_EVENT* next = Singleton<GameTime>::instance()->find(static_cast<T2LProtocol>(20));
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(next->valid);
        EXPECT_EQ(next->time, firstMidnight + day * 24 * 3600);
    }
    // The save started at login day 1 of the 3 that level 2 needs, so the two midnights bring it
    // to 3 and raise the level.
    EXPECT_EQ(vip()->getCoreData().vip_id, 3) << "two login days passed level 2";

    restartProcess();
    GameTime* reread = Singleton<GameTime>::instance();
    reread->readFlagJson();
    const auto due = reread->events().find(static_cast<T2LProtocol>(20));
    ASSERT_NE(due, reread->events().end());
    // Read back from the saved flags after a restart, the due time is still the midnight armed on
    // day 2, so the pending day change outlives the process.
    EXPECT_EQ(due->second.time, firstMidnight + 2 * 24 * 3600);
}
