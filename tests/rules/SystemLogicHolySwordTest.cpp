// The holy sword requests: the screen, the choice of a sword, the fight sword and the level-up
// that pays gold and stones and at its lock level unlocks the next sword.
#include "tests/rules/RulesTestSupport.h"

#include "data/Account.h"
#include "data/HolySword.h"

namespace {

// Each test starts from freshly loaded models, sends numbered requests and reads the messages
// gathered in m_sent. Most expected values come from the live model tables. Fixed in the tests are
// the five swords and that sword 1 leads to sword 2.
class HolySwordRulesTest : public RulesTest {
protected:
    // The base setup and the models come first, since the checks below already read loaded data. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override {
        RulesTest::SetUp();
        loadAllModels();
        account = Singleton<Account>::instance();
        swords = Singleton<HolySword>::instance();
        // A first run: sword 1 unlocked and fighting, the others locked.
        ASSERT_EQ(swords->getInfo().fight_sword, 1);
        ASSERT_EQ(swords->swordDataMap.at(2).lock, 1);
    }

    // Row of the level after the sword's current one, returned as a copy: taken before a level-up
    // it still describes the step just paid for, while a new call afterwards gives the step
    // beyond. At the highest level there is no such row to fetch.
    [[nodiscard]] __HOLY_SWORD_LEVEL_CONFIG nextRow(int sword) const {
        return swords->levelConfigMap.at(swords->getLevelId(sword, swords->swordDataMap.at(sword).level + 1));
    }
    // changeGold takes a difference, not a total: with 300 held and 120 wanted it gets -180.
    void setGold(int gold) { account->changeGold(gold - account->getData().gold); }
    void setStones(int stones) { swords->addStone(stones - swords->getInfo().stone_count); }

    Account* account = nullptr;
    HolySword* swords = nullptr;
};

} // namespace

TEST_F(HolySwordRulesTest, ScreenOpensOnTheFightSword) {
    request(34);
    ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{44});
    const auto screen = m_sent.last<__L2E_SHOW_HOLY_SWORD>(44);
    EXPECT_EQ(screen.selected, 1);
    EXPECT_EQ(screen.fightSword, 1);
    // Swords count from 1 and the screen arrays from 0, so sword 3 is read at index 2.
    for (int s = 1; s <= 5; ++s) {
        EXPECT_EQ(screen.name[s - 1], swords->swordConfigMap.at(s).name);
        EXPECT_EQ(screen.locked[s - 1], s != 1);
    }
    const __HOLY_SWORD_LEVEL_CONFIG next = nextRow(1);
    EXPECT_EQ(screen.image, swords->swordConfigMap.at(1).image);
    EXPECT_EQ(screen.level, 1);
    EXPECT_EQ(screen.lockLevel, swords->swordConfigMap.at(1).lock_level);
    EXPECT_EQ(screen.totalHp, swords->getInfo().hp);
    EXPECT_EQ(screen.gold, account->getData().gold);
    EXPECT_EQ(screen.nextHp, next.hp);
    EXPECT_EQ(screen.nextGold, next.cost_gold);
    EXPECT_EQ(screen.nextStone, next.cost_stone);
}

TEST_F(HolySwordRulesTest, LevelUpWithExactGoldLeavesNone) {
    request(34);
    const __HOLY_SWORD_LEVEL_CONFIG next = nextRow(1);
    setGold(next.cost_gold);
    setStones(next.cost_stone);
    const __ACCOUNT_DATA before = account->getData();
    // Drops the screen's answer, so the exact list below holds only what request 68 causes.
    m_sent.clear();

    // Sent without a sword id: the level-up goes to the sword selected by opening the screen, here
    // the fight sword 1.
    request(68);

    // The vector comparison checks the order of the messages too, not just their presence.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{113, 81, 118, 117, 118}));
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_GOLD>(113).gold, 0);
    const auto up = m_sent.last<__L2E_UPDATE_SWORD_LEVEL>(81);
    EXPECT_EQ(up.result, 0);
    EXPECT_EQ(up.level, 2);
    EXPECT_EQ(up.stoneCount, 0);
    EXPECT_EQ(up.totalHp, swords->getInfo().hp);
    // Evaluated after the level-up, so this is the row of level 3, whereas next still holds the
    // row of level 2.
    EXPECT_EQ(up.nextHp, nextRow(1).hp);
    // A row's hp is a gain added in full, not a total that replaces the hp of the level before.
    EXPECT_EQ(account->getData().hp, before.hp + next.hp);
    EXPECT_EQ(account->getData().gold, 0);
}

TEST_F(HolySwordRulesTest, RefusedLevelUpsTakeNoGold) {
    struct Case {
        const char* why;
        int goldShort;   // gold below the cost
        int stoneShort;  // stones below the cost
        // Each case is short by one unit of one resource and holds exactly enough of the other, so
        // 3 can only come from the stones and 5 only from the gold.
        int result;
    };
    const Case cases[] = {
        {"enough gold, too few stones", 0, 1, 3},
        {"too little gold", 1, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_sent.clear();
        request(34);
        const __HOLY_SWORD_LEVEL_CONFIG next = nextRow(1);
        setGold(next.cost_gold - c.goldShort);
        setStones(next.cost_stone - c.stoneShort);
        // Read after the setters have run, so a difference can only come from request 68.
        const std::string core = fileText("account.json");
        m_sent.clear();

        request(68);

        ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{81});
        EXPECT_EQ(m_sent.last<__L2E_UPDATE_SWORD_LEVEL>(81).result, c.result);
        EXPECT_EQ(fileText("account.json"), core);
        EXPECT_EQ(swords->swordDataMap.at(1).level, 1);
    }
}

TEST_F(HolySwordRulesTest, ReachingTheLockLevelUnlocksTheNextSwordInTheSameAnswer) {
    request(34);
    const int lockLevel = swords->swordConfigMap.at(1).lock_level;
    ASSERT_EQ(swords->swordConfigMap.at(1).next, 2);
    ASSERT_EQ(lockLevel, swords->maxLevelMap.at(1)) << "the sample sword 1 unlocks sword 2 at its top level";
    // The stock must pay for every step up to the lock level: the loop below ends only when the
    // level rises.
    setGold(10'000'000);
    setStones(10'000);
    while (swords->swordDataMap.at(1).level < lockLevel - 1) request(68);
    // The loop stops one level short. With a lock level of 10 the sword stands at 9 here, and the
    // next request makes the step that unlocks.
    const __HOLY_SWORD_INFO before = swords->getInfo();
    const __HOLY_SWORD_LEVEL_CONFIG gain = nextRow(1);
    // Unlocking also grants the hp of the new sword's first level, so this row belongs to the
    // expected sum.
    const __HOLY_SWORD_LEVEL_CONFIG unlocked = swords->levelConfigMap.at(swords->getLevelId(2, 1));
    const int hpBefore = account->getData().hp;
    m_sent.clear();

    request(68);

    const auto up = m_sent.last<__L2E_UPDATE_SWORD_LEVEL>(81);
    EXPECT_EQ(up.result, 0);
    EXPECT_FALSE(up.locked[1]) << "sword 2 unlocked in the same answer";
    EXPECT_TRUE(up.locked[2]);
    EXPECT_TRUE(up.maxLevel);
    EXPECT_EQ(up.nextHp, 0);
    EXPECT_EQ(up.nextGold, 0);
    // Both gains count at once: a total of 100 with a gain of 20 and an unlock worth 30 must give
    // 150.
    EXPECT_EQ(up.totalHp, before.hp + gain.hp + unlocked.hp);
    EXPECT_EQ(account->getData().hp, hpBefore + gain.hp + unlocked.hp);
    // The level gain and the unlock share a single 117 message.
    EXPECT_EQ(m_sent.count(117), 1);

    // At the highest level: refused without a gold check.
    setGold(0);
    m_sent.clear();
    request(68);
    ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{81});
    // With no gold left a gold check would have answered 5, so 2 shows that the level is tested
    // first.
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_SWORD_LEVEL>(81).result, 2);

    // The unlocked sword can now be chosen and made the fight sword.
    m_sent.clear();
    request(66, 2);
    const auto sel = m_sent.last<__L2E_UPDATE_SWORD>(79);
    EXPECT_EQ(sel.result, 0);
    EXPECT_EQ(sel.sword, 2);
    EXPECT_EQ(sel.level, 1);
    // Request 67 names no sword and takes the current selection, so request 66 has to come before
    // it.
    request(67);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_FIGHT_SWORD>(80).result, 0);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_FIGHT_SWORD>(80).sword, 2);
    EXPECT_EQ(swords->getInfo().fight_sword, 2);
}

TEST_F(HolySwordRulesTest, ChoosingASword) {
    request(34);
    struct Case {
        const char* why;
        int sword;
        // Expected message ids; an empty list means that the request gets no answer at all.
        std::vector<int> answers;
    };
    const Case cases[] = {
        {"the selected sword again", 1, {}},
        {"a locked sword", 2, {79}},
        {"a sword without a saved entry", 9, {79}},
        {"no sword", 0, {79}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_sent.clear();
        request(66, c.sword);
        EXPECT_EQ(m_sent.l2eIds(), c.answers);
        // Without an answer there is no message 79 to read a result from.
        if (!c.answers.empty()) {
            EXPECT_EQ(m_sent.last<__L2E_UPDATE_SWORD>(79).result, 1);
        }
        // Refused choices leave the selection on sword 1, which also keeps the cases independent
        // of each other.
        EXPECT_EQ(Singleton<SystemLogic>::instance()->getCurrSwordId(), 1);
        // Unknown ids are looked up without adding rows.
        EXPECT_EQ(swords->swordDataMap.size(), 5u);
        // A lookup that inserts missing keys would make this 6 after the request for sword 9.
        EXPECT_EQ(swords->swordConfigMap.size(), 5u);
    }

    // The sword that fights already: answered all the same.
    m_sent.clear();
    // Sword 1 is still selected after the refusals above, so this asks for the sword that fights
    // already.
    request(67);
    const auto fight = m_sent.last<__L2E_UPDATE_FIGHT_SWORD>(80);
    EXPECT_EQ(fight.result, 0);
    EXPECT_EQ(fight.sword, 1);
}
