// The lucky draw's rules: free and paid single draws, the ten-fold draw, ticket purchases, the
// free draws' timers and countdowns.
#include "tests/rules/RulesTestSupport.h"

#include "control/TimeManager.h"
#include "data/Account.h"
#include "data/Lucky.h"
#include "data/Pet.h"

#include <climits>

namespace {

Lucky* lucky() { return Singleton<Lucky>::instance(); }
Account* account() { return Singleton<Account>::instance(); }

} // namespace

// Loads the models once per test. The tests then change tables and tickets in memory, and each one
// starts with both free draws still available.
class LuckyRulesTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        loadAllModels();
    }

    // Whatever row a draw picks, it gives this reward: the pick stays the model's own.
    static void everyRowGives(std::map<int, __LUCKY_CONFIG>& pool, int kind, int itemId, int count) {
        // The loaded table itself is changed, so this has to run after the models are loaded and
        // before the draw it is meant for.
        for (auto& [id, row] : pool) {
            row.bound_type = kind;
            row.bound_id = itemId;
            row.bound_count = count;
        }
    }
    static void setTickets(int normal, int special) {
        // There is no setter, so the difference is added: with 3 tickets held and 0 wanted, -3 is
        // added.
        lucky()->addNormalTicket(normal - lucky()->getNormalTicket());
        lucky()->addSpecialTicket(special - lucky()->getSpecialTicket());
    }

};

// A free draw must arm its pool's timer, clear that pool's state and leave the tickets alone,
// while the other pool stays as it was.
TEST_F(LuckyRulesTest, FreeDrawArmsItsTimerAndSpendsNoTicket) {
    ASSERT_EQ(lucky()->getNormalState(), 1);
    ASSERT_EQ(lucky()->getSpecialState(), 1);
    everyRowGives(lucky()->normalConfigMap, BOUND_GOLD, 0, 500);
    const int gold = account()->getData().gold;
    const int tickets = lucky()->getNormalTicket();

    request(123);
    // The order matters: the timer request and the lucky dot come first, then the reward's own
    // gold answer, then the draw record, and the hall dot closes the trail.
    EXPECT_EQ(m_sent.trail(), (std::vector<std::string>{"T2L-req:19", "L2E:118", "L2E:113", "L2E:138", "L2E:118"}));
    // Twelve hours in seconds.
    EXPECT_EQ(m_sent.timerRequests()[0].value, 43200);
    const auto tip = m_sent.tips();
    EXPECT_EQ(tip[0].tip, 6);
    EXPECT_EQ(tip[0].flag, 1) << "the special free draw is still there";
    EXPECT_EQ(tip[1].tip, 7);
    const auto draw = m_sent.last<__L2E_DRAW_ONE>(138);
    EXPECT_EQ(draw.result, 0);
    EXPECT_EQ(draw.normalCountdown, 43200);
    // The special pool has not been drawn from, so its countdown stays 0 and its state stays 1.
    EXPECT_EQ(draw.specialCountdown, 0);
    EXPECT_EQ(draw.normalState, 0);
    EXPECT_EQ(draw.specialState, 1);
    EXPECT_EQ(draw.normalTicket, tickets);
    EXPECT_EQ(draw.count, 500);
    EXPECT_EQ(draw.icon, "ui/common/drop-16.png");
    EXPECT_EQ(draw.name, StringData::shared()->stringFromKey("gold"));
    EXPECT_EQ(account()->getData().gold, gold + 500);
    EXPECT_EQ(lucky()->getNormalTicket(), tickets);

    // The special pool the same way, on its own timer and record.
    m_sent.clear();
    request(124);
    ASSERT_FALSE(m_sent.timerRequests().empty());
    EXPECT_EQ(m_sent.timerRequests()[0].id, 20);
    // Forty-eight hours in seconds, four times the normal pool's wait.
    EXPECT_EQ(m_sent.timerRequests()[0].value, 172800);
    const auto special = m_sent.last<__L2E_DRAW_ONE>(139);
    EXPECT_EQ(special.specialCountdown, 172800);
    EXPECT_EQ(special.specialState, 0);
    // The lucky dot covers both pools: it stayed on after the first draw because of the special
    // pool and goes out once both are used.
    EXPECT_EQ(m_sent.tips()[0].flag, 0) << "no free draw is left";
}

// With the free draw used, the same request costs a ticket. Without one it is refused, and nothing
// but the record goes out.
TEST_F(LuckyRulesTest, PaidDrawSpendsOneTicketOrIsRefusedAlone) {
    everyRowGives(lucky()->normalConfigMap, BOUND_GOLD, 0, 100);
    request(123);  // uses the free draw
    setTickets(0, 0);
    m_sent.clear();
    request(123);
    EXPECT_EQ(m_sent.trail(), std::vector<std::string>{"L2E:138"});
    const auto refused = m_sent.last<__L2E_DRAW_ONE>(138);
    // The refusal carries no reward fields, so the icon and the count keep their empty values.
    EXPECT_EQ(refused.result, 3);
    EXPECT_TRUE(refused.icon.empty());
    EXPECT_EQ(refused.count, 0);

    setTickets(2, 0);
    m_sent.clear();
    request(123);
    EXPECT_EQ(m_sent.trail(), (std::vector<std::string>{"L2E:113", "L2E:138", "L2E:118"}));
    const auto paid = m_sent.last<__L2E_DRAW_ONE>(138);
    EXPECT_EQ(paid.result, 0);
    EXPECT_EQ(paid.normalTicket, 1);
    // A paid draw arms no timer, and both countdowns are 0 in its record although the normal free
    // draw was used above.
    EXPECT_EQ(paid.normalCountdown, 0);
    EXPECT_EQ(paid.specialCountdown, 0);
    EXPECT_EQ(m_sent.tips()[0].tip, 7) << "a paid draw sends no lucky red dot";
}

// A draw fills in names and icons differently from grantBoundByType: tickets have no name here, a
// pet fragment shows the pet's own name, and experience yields neither text nor credit.
TEST_F(LuckyRulesTest, DrawsNameTheirRewardsTheirOwnWay) {
    const __PET_CONFIG pet = Singleton<Pet>::instance()->petConfigMap.at(1);
    struct Case {
        const char* why;
        int kind, itemId;
        std::string icon, name;
        bool fragment;
        std::vector<int> ids;  // L2E ids sent
    } const cases[] = {
        {"normal tickets: icon only, no side answer", BOUND_NORMAL_TICKET, 0, "ui/lucky/chouqu1.png", "", false,
         {138, 118}},
        {"special tickets", BOUND_SPECIAL_TICKET, 0, "ui/lucky/chouqu2.png", "", false, {138, 118}},
        {"a pet fragment carries the pet's name and its red dot comes first", BOUND_PET_FRAGMENT, 1,
         "ui/common/" + pet.icon, pet.name, true, {118, 138, 118}},
        {"experience is never granted by a draw", BOUND_EXP, 0, "", "", false, {138, 118}},
    };
    request(123);  // the free draw, out of the way
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        everyRowGives(lucky()->normalConfigMap, c.kind, c.itemId, 2);
        // The tickets are reset for each row because a draw costs one and the first row also wins
        // two, which would carry over into the next.
        setTickets(5, 0);
        const int exp = account()->getData().exp;
        m_sent.clear();
        request(123);
        // The order of the ids is checked too: for a pet fragment the first 118 comes before the
        // draw record, the second after it.
        EXPECT_EQ(m_sent.l2eIds(), c.ids);
        const auto draw = m_sent.last<__L2E_DRAW_ONE>(138);
        EXPECT_EQ(draw.icon, c.icon);
        EXPECT_EQ(draw.name, c.name);
        EXPECT_EQ(draw.fragment, c.fragment);
        EXPECT_EQ(draw.count, 2);
        EXPECT_EQ(account()->getData().exp, exp);
        if (c.kind == BOUND_NORMAL_TICKET) {
            // Starting from 5, the draw spends one and the record says 4. The win of 2 then brings
            // the model to 6, which is 4 + 2.
            EXPECT_EQ(lucky()->getNormalTicket(), draw.normalTicket + 2)
                << "the record's tickets were read before the win was granted";
        }
    }
}

TEST_F(LuckyRulesTest, TenfoldDrawNeedsTenTicketsAndGrantsTenRewards) {
    everyRowGives(lucky()->specialConfigMap, BOUND_GOLD, 0, 5);
    // One ticket short of the price. The refusal must leave the 9 tickets in place.
    setTickets(0, 9);
    m_sent.clear();
    request(125);
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{140});
    const auto refused = m_sent.last<__L2E_DRAW_TEN>(140);
    EXPECT_EQ(refused.result, 2);
    EXPECT_EQ(refused.specialTicket, 9);
    EXPECT_TRUE(refused.icon[0].empty());

    setTickets(0, 10);
    const int gold = account()->getData().gold;
    m_sent.clear();
    request(125);
    // Only an upper bound, one gold answer per reward. The record and the hall dot below are held
    // to exactly one each.
    EXPECT_LE(m_sent.count(113), 10);
    EXPECT_EQ(m_sent.count(140), 1);
    EXPECT_EQ(m_sent.count(118), 1);
    EXPECT_EQ(m_sent.l2eIds().back(), 118);
    EXPECT_TRUE(m_sent.timerRequests().empty()) << "the ten-fold draw never uses a free draw";
    const auto ten = m_sent.last<__L2E_DRAW_TEN>(140);
    EXPECT_EQ(ten.result, 0);
    EXPECT_EQ(ten.specialTicket, 0);
    // The special free draw is still available afterwards, since the ten tickets paid for
    // everything.
    EXPECT_EQ(ten.specialState, 1);
    int sum = 0;
    for (int i = 0; i < kDrawTen; ++i) {
        // The ten-fold draw varies the amount, so with a row count of 5 each reward lies between 1
        // and 5. That is why the gold is checked against the sum of the record and not against 50.
        EXPECT_GE(ten.count[i], 1);
        EXPECT_LE(ten.count[i], 5);
        EXPECT_EQ(ten.icon[i], "ui/common/drop-16.png");
        sum += ten.count[i];
    }
    EXPECT_EQ(account()->getData().gold, gold + sum);
}

// A ticket costs 100 diamonds, so 3 cost 300. The last row asks for 42949673, whose price of
// 4294967300 is 4 above 2^32: worked out in 32 bits it would come to 4, which 1000 diamonds could
// pay. A count of 0 or less is refused with the same result as too few diamonds.
TEST_F(LuckyRulesTest, SpecialTicketPurchase) {
    struct Case {
        const char* why;
        int diamonds, count;
        std::vector<int> ids;
        int result, ticketsGained;
    } const cases[] = {
        {"exact price", 300, 3, {114, 144}, 0, 3},
        {"one diamond short", 299, 3, {144}, 1, 0},
        {"no tickets asked", 1000, 0, {144}, 1, 0},
        {"a negative count pays nothing out", 1000, -1, {144}, 1, 0},
        {"a count whose price wraps in 32 bits", 1000, 42949673, {144}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        setDiamonds(c.diamonds);
        // Read anew for each row, because the tickets bought in the first one stay with the
        // player.
        const int tickets = lucky()->getSpecialTicket();
        m_sent.clear();
        request(127, c.count);
        EXPECT_EQ(m_sent.l2eIds(), c.ids);
        const auto answer = m_sent.last<__L2E_UPDATE_SPECIAL_TICKET>(144);
        EXPECT_EQ(answer.result, c.result);
        EXPECT_EQ(lucky()->getSpecialTicket(), tickets + c.ticketsGained);
        if (c.result == 0) {
            EXPECT_EQ(answer.specialTicket, tickets + c.ticketsGained);
            EXPECT_EQ(m_sent.last<__L2E_UPDATE_DIAMOND>(114).diamond, c.diamonds - 100 * c.count);
        } else {
            // A refusal must not take diamonds either.
            EXPECT_EQ(account()->getData().diamond, c.diamonds);
        }
    }
}

TEST_F(LuckyRulesTest, FreeDrawsComeBackOnTheirEvents) {
    // Both free draws are used first, so that both states start at 0 and each event has something
    // to restore.
    request(123);
    request(124);
    struct Case {
        int event, record;
    } const cases[] = {{17, 141}, {18, 142}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        m_sent.clear();
        timeEvent(c.event);
        EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{c.record, 118}));
        const auto update = m_sent.last<__L2E_UPDATE_FREE_DRAW>(c.record);
        EXPECT_EQ(update.normalCountdown, 0);
        EXPECT_EQ(update.specialCountdown, 0);
        EXPECT_EQ(update.normalState, 1);
        // The rows build on each other: event 17 brings back only the normal draw, and event 18
        // then finds it restored and adds the special one. Swapping the rows would break both
        // state checks.
        EXPECT_EQ(update.specialState, c.event == 18 ? 1 : 0);
        const auto tip = m_sent.last<__L2E_UPDATE_HALL_TIP>(118);
        EXPECT_EQ(tip.tip, 6);
        EXPECT_EQ(tip.flag, 1);
    }
}

TEST_F(LuckyRulesTest, CountdownsComeFromTheTimer) {
    // Timer requests reach the real timer; the L2E records are still recorded.
    Singleton<ClientLogic>::instance()->setOutgoingHook([this](const char* family, const void* msg) {
        m_sent.record(family, msg);
        // True keeps a record from going further, so L2E records end here while timer requests
        // pass on. Without that the timer would never learn of the free draw and would have no
        // countdown to report.
        return std::string(family) == "L2E";
    });
    // No free draw has been used yet, so neither pool has time left to wait.
    request(126);
    auto cd = m_sent.last<__L2E_UPDATE_LUCKY_CD>(143);
    EXPECT_EQ(cd.normalSeconds, 0);
    EXPECT_EQ(cd.specialSeconds, 0);

    request(123);
    // The clock is moved by hand so that the rest is exact: 200 seconds after the draw, 43000 of
    // the 43200 remain.
    eng::Clock::setVirtual(kNow + 200);
    m_sent.clear();
    request(126);
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{143});
    cd = m_sent.last<__L2E_UPDATE_LUCKY_CD>(143);
    EXPECT_EQ(cd.normalSeconds, 43200 - 200);
    EXPECT_EQ(cd.specialSeconds, 0);
}
