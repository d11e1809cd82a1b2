// The arms requests: the screen, the choice of an arms, the level-up with fame, and the gems:
// assembly, fill and removal.
#include "tests/rules/RulesTestSupport.h"

#include "data/Account.h"
#include "data/Arms.h"

#include <map>

namespace {

// Sends the arms requests and compares the captured answers in m_sent with the live Account and
// Arms singletons and with the text of the save files. SetUp loads the models and sends request
// 35, after which arms 1 is the current arms that the level-up and gem requests work on. The
// helpers bring fame, gem stock and arms level to an exact start; a test then sends its request
// and checks both the answer and the state behind it. Expected icons, costs and stats are read
// from the loaded config maps, so they follow the sample table.
class ArmsRulesTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        loadAllModels();
        account = Singleton<Account>::instance();
        arms = Singleton<Arms>::instance();
        request(35);
        m_sent.clear();
    }

    // changeFame takes a difference, so the target is turned into one: from 30 fame, setFame(500)
    // passes 470, and a lower target passes a negative number.
    void setFame(int fame) { account->changeFame(fame - account->getData().fame); }
    // The gem of a level of arms 1's kind.
    [[nodiscard]] int gem(int level) const {
        // filterGems fills a map from gem level to gem id for one kind. The at() below throws for
        // a level without a gem, so a wrong level stops the test instead of yielding id 0.
        std::map<int, int> byLevel;
        arms->filterGems(arms->armsConfigMap.at(1).type, byLevel);
        return byLevel.at(level);
    }
    void setGems(int gemId, int count) { arms->addGem(gemId, count - stock(gemId)); }
    // A gem without a row counts as 0. The find matters: operator[] would add a row to the map
    // under test.
    [[nodiscard]] int stock(int gemId) const {
        const auto it = arms->gemDataMap.find(gemId);
        return it == arms->gemDataMap.end() ? 0 : it->second;
    }
    // The price of a level-up stands in the row of the present level, not of the level reached.
    // The result therefore changes with each level-up, and a test that needs the old price must
    // read it beforehand.
    [[nodiscard]] int costNow(int armsId) const {
        return arms->levelConfigMap.at(arms->getLevelId(armsId, arms->armsDataMap.at(armsId).level)).cost_fame;
    }
    // Climbs by real level-up requests, so sockets and stats change along the normal path. The
    // level must not exceed the arms' cap: a refused request leaves the level alone and the loop
    // would not end. Fame left over stays on the account, so callers that need an exact amount set
    // it afterwards.
    void raiseTo(int level) {
        setFame(10'000'000);
        while (arms->armsDataMap.at(1).level < level) request(70);
        m_sent.clear();
    }
    [[nodiscard]] std::vector<std::string> savedFiles() const {
        return {fileText("arms_info.json"), fileText("gem_info.json"), fileText("account.json")};
    }

    Account* account = nullptr;
    Arms* arms = nullptr;
};

} // namespace

TEST_F(ArmsRulesTest, ScreenShowsTheSelectedArmsAndItsGems) {
    request(35);
    const auto screen = m_sent.last<__L2E_SHOW_HALL_ARMS>(45);
    const __ARMS_CONFIG& row = arms->armsConfigMap.at(1);
    EXPECT_EQ(screen.armsId, 1);
    EXPECT_EQ(screen.names[0], row.name);
    EXPECT_EQ(screen.icon, row.icon);
    EXPECT_EQ(screen.kind, row.type);
    EXPECT_EQ(screen.level, 1);
    EXPECT_EQ(screen.totals[0], arms->getTotalHp());
    EXPECT_EQ(screen.cost, costNow(1));
    // At level 1 the gain shown comes from the row of level 2, while the cost above comes from the
    // row of level 1.
    EXPECT_EQ(screen.nextGain, arms->levelConfigMap.at(arms->getLevelId(1, 2)).hp);
    // A flag of 0 means open and 1 means locked: at level 1 only the first of these two sockets
    // can be filled.
    EXPECT_EQ(screen.lockFlag[0], 0);
    EXPECT_EQ(screen.lockFlag[1], 1);
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(screen.unlockLevel[s], row.unlock_level[s]) << s;
    }
    for (int level = 1; level <= 6; ++level) {
        EXPECT_EQ(screen.gemIcon[level - 1], arms->gemConfigMap.at(gem(level)).icon) << level;
        EXPECT_EQ(screen.gemCount[level - 1], stock(gem(level))) << level;
    }
    EXPECT_EQ(screen.anyTips, arms->arms_tip);
    EXPECT_EQ(screen.levelTips.size(), arms->armsConfigMap.size());
}

TEST_F(ArmsRulesTest, ChoosingAnArms) {
    request(69, 3);
    const auto sel = m_sent.last<__L2E_UPDATE_ARMS>(82);
    EXPECT_EQ(sel.result, 0);
    EXPECT_EQ(sel.armsId, 3);
    EXPECT_EQ(sel.kind, arms->armsConfigMap.at(3).type);
    EXPECT_EQ(Singleton<SystemLogic>::instance()->getCurrArmsId(), 3);

    m_sent.clear();
    // No config row has id 99, so the answer is result 1 alone and the earlier choice, arms 3,
    // stays current.
    request(69, 99);
    ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{82});
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_ARMS>(82).result, 1);
    EXPECT_EQ(Singleton<SystemLogic>::instance()->getCurrArmsId(), 3);
    EXPECT_EQ(arms->armsConfigMap.count(99), 0u) << "the lookup adds no row";
}

TEST_F(ArmsRulesTest, LevelUpWithExactFameOpensTheSocketItReaches) {
    const int opensAt = arms->armsConfigMap.at(1).unlock_level[1];
    // Stopping one level short makes the next request the one that crosses the unlock level of
    // socket 2.
    raiseTo(opensAt - 1);
    setFame(costNow(1));
    m_sent.clear();

    request(70);

    // The comparison covers order as well as content: the level answer 83 precedes the force
    // update 117, and 118 is sent both before and after 87.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{83, 117, 118, 87, 118}));
    const auto up = m_sent.last<__L2E_UPDATE_ARMS_LEVEL>(83);
    EXPECT_EQ(up.result, 0);
    EXPECT_EQ(up.level, opensAt);
    EXPECT_EQ(up.fame, 0);
    EXPECT_EQ(up.lockFlag[1], 0) << "socket 2 opens in the same answer";
    EXPECT_EQ(up.socketIcon[1], "");
    EXPECT_EQ(up.lockFlag[2], 1);
    // costNow is evaluated after the rise, so this is the price of the following level, not the
    // one just paid.
    EXPECT_EQ(up.cost, costNow(1));
    EXPECT_EQ(account->getData().fame, 0);
}

TEST_F(ArmsRulesTest, AtTheCapTheCapRowsCostDecidesTheRefusal) {
    raiseTo(arms->maxLevelMap.at(1));
    request(35);
    const auto screen = m_sent.last<__L2E_SHOW_HALL_ARMS>(45);
    EXPECT_TRUE(screen.maxLevel);
    EXPECT_EQ(screen.cost, 0);
    EXPECT_EQ(screen.nextGain, 0);

    // The cap row's own cost, which the sample table leaves at 0, made worth testing.
    const int capRow = arms->getLevelId(1, arms->armsDataMap.at(1).level);
    arms->levelConfigMap.at(capRow).cost_fame = 500;
    const int capCost = costNow(1);
    // Fame 500 covers the row's cost and gets 2, the cap; fame 499 gets 3, the shortage. Too
    // little fame is thus reported ahead of the cap, and neither refusal takes any.
    for (const auto& [fame, result] : {std::pair{capCost, 2}, std::pair{capCost - 1, 3}}) {
        setFame(fame);
        m_sent.clear();
        request(70);
        ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{83});
        EXPECT_EQ(m_sent.last<__L2E_UPDATE_ARMS_LEVEL>(83).result, result);
        EXPECT_EQ(account->getData().fame, fame);
    }
}

TEST_F(ArmsRulesTest, Assembly) {
    struct Case {
        const char* why;
        int level;
        int held;
        std::vector<int> answers;
        int result;
        int newLevel;
    };
    // Code 5 means the level cannot be assembled and leaves newLevel at 0; code 4 means fewer than
    // three gems and still names the level aimed at, here 2.
    const Case cases[] = {
        {"level 6 has no next level", 6, 5, {84}, 5, 0},
        {"level 0", 0, 5, {84}, 5, 0},
        {"two gems", 1, 2, {84}, 4, 2},
        {"exactly three", 1, 3, {84, 118, 87}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // There is no level 0 gem and gem(0) would throw, so that case stocks level 1 gems; the
        // refusal then cannot come from an empty stock.
        const int asked = c.level >= 1 ? gem(c.level) : gem(1);
        setGems(asked, c.held);
        // The range test runs first, so that gem(7) is not looked up for level 6.
        const int nextBefore = c.level >= 1 && c.level < 6 ? stock(gem(c.level + 1)) : 0;
        const auto files = savedFiles();
        m_sent.clear();

        request(71, c.level);

        EXPECT_EQ(m_sent.l2eIds(), c.answers);
        const auto answer = m_sent.last<__L2E_UPDATE_GEM_COUNT>(84);
        EXPECT_EQ(answer.result, c.result);
        EXPECT_EQ(answer.newLevel, c.newLevel);
        if (c.result != 0) {
            EXPECT_EQ(savedFiles(), files);
            continue;
        }
        // Three level 1 gems become one of level 2: the stock goes from 3 to 0 and the next
        // level's rises by one.
        EXPECT_EQ(stock(asked), 0);
        EXPECT_EQ(stock(gem(c.level + 1)), nextBefore + 1);
        // Indexes 0 and 1 fit the one successful case, level 1 to 2; a success at another level
        // would need other indexes.
        EXPECT_EQ(answer.gemCount[0], 0);
        EXPECT_EQ(answer.gemCount[1], nextBefore + 1);
    }
}

TEST_F(ArmsRulesTest, FillTakesTheFirstOpenEmptySocketAndNeverALockedOne) {
    raiseTo(arms->armsConfigMap.at(1).unlock_level[2]);  // sockets 1 to 3 open, 4 to 6 locked
    ASSERT_EQ(arms->armsDataMap.at(1).lock_pos[3], 1);
    setGems(gem(1), 10);
    request(72, 1);
    request(72, 1);
    // Sockets 1 and 2 are filled and socket 1 is emptied again, which leaves a gap in front of a
    // filled socket, with socket 3 still open.
    request(73, 1);
    m_sent.clear();

    request(72, 1);
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{85, 117, 118, 87, 118}));
    EXPECT_EQ(arms->armsDataMap.at(1).gem_id[0], gem(1)) << "socket 1, emptied before, comes first";
    request(72, 1);
    EXPECT_EQ(arms->armsDataMap.at(1).gem_id[2], gem(1));

    const auto files = savedFiles();
    m_sent.clear();
    // Seven of the ten gems are left (four fills, one removal), so result 3 comes from the lack of
    // an open empty socket, not from the stock.
    request(72, 1);
    const auto full = m_sent.last<__L2E_UPDATE_ARMS_GEM>(85);
    EXPECT_EQ(full.result, 3);
    EXPECT_EQ(arms->armsDataMap.at(1).gem_id[3], 0) << "a locked socket stays empty";
    EXPECT_EQ(full.socketIcon[2], arms->gemConfigMap.at(gem(1)).icon);
    // The force update is sent on a refusal too, with a gain of 0.
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_FORCE>(117).gained, 0);
    EXPECT_EQ(savedFiles(), files);
}

TEST_F(ArmsRulesTest, FillThenRemoveRestoresEverything) {
    setGems(gem(2), 1);
    const int hp = account->getData().hp;
    const int total = arms->getTotalHp();
    const int value = arms->gemConfigMap.at(gem(2)).value;

    request(72, 2);
    const auto filled = m_sent.last<__L2E_UPDATE_ARMS_GEM>(85);
    EXPECT_EQ(filled.result, 0);
    EXPECT_EQ(filled.totals[0], total + value);
    EXPECT_EQ(filled.statValue, arms->armsDataMap.at(1).hp);
    EXPECT_EQ(filled.gemCount[1], 0);
    EXPECT_EQ(account->getData().hp, hp + value);

    m_sent.clear();
    request(73, 1);
    // A removal sends the same messages as a fill, except for the closing 118.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{85, 117, 118, 87}));
    const auto removed = m_sent.last<__L2E_UPDATE_ARMS_GEM>(85);
    EXPECT_EQ(removed.result, 0);
    EXPECT_EQ(removed.totals[0], total);
    EXPECT_EQ(removed.gemCount[1], 1);
    EXPECT_EQ(removed.socketIcon[0], "");
    EXPECT_EQ(stock(gem(2)), 1);
    EXPECT_EQ(arms->getTotalHp(), total);
    EXPECT_EQ(account->getData().hp, hp);
}

TEST_F(ArmsRulesTest, RefusedFillsAndRemovalsChangeNoFile) {
    setGems(gem(3), 0);
    const auto files = savedFiles();
    // Four ways to get code 2: a fill without a gem of that level, a removal from an empty socket,
    // and removals from sockets 0 and 7, outside the range 1 to 6.
    for (const auto& [id, value] : {std::pair{72, 3}, std::pair{73, 1}, std::pair{73, 0}, std::pair{73, 7}}) {
        m_sent.clear();
        request(id, value);
        const auto answer = m_sent.last<__L2E_UPDATE_ARMS_GEM>(85);
        EXPECT_EQ(answer.result, 2) << id << " " << value;
        EXPECT_EQ(m_sent.last<__L2E_UPDATE_FORCE>(117).gained, 0);
        EXPECT_EQ(savedFiles(), files) << id << " " << value;
    }
}

TEST_F(ArmsRulesTest, GemBoardDescribesTheGemOfTheLevel) {
    setGems(gem(4), 7);
    // The request carries a gem level, not a gem id; the kind comes from the current arms, here
    // arms 1.
    request(74, 4);
    const auto board = m_sent.last<__L2E_SHOW_FILL_GEM>(86);
    const __GEM_CONFIG& row = arms->gemConfigMap.at(gem(4));
    EXPECT_EQ(board.icon, row.icon);
    EXPECT_EQ(board.count, 7);
    EXPECT_EQ(board.kind, arms->armsConfigMap.at(1).type);
    EXPECT_EQ(board.value, row.value);
}
