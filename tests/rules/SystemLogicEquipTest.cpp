// The hero and equipment requests: snapshot, position choice, level-up, star upgrade, item
// purchase and the sweep, as the hero screen sends them through the controller.
#include "tests/rules/RulesTestSupport.h"

#include "services/GameUtils.h"
#include "data/Account.h"
#include "data/Campaign.h"
#include "data/Equip.h"
#include "data/VIT.h"

#include <climits>

namespace {

// Sends the hero screen's requests and compares the captured answers with the live models and the
// save files. Opening the screen (31) or choosing a position (47) sets the current position;
// level-up, star, item and sweep requests then work on that position, so tests send one of the two
// first. Helpers bring hero level, gold and item counts to exact values, and some tests change
// loaded config rows in memory to reach a case. The sweep runs as a table of cases on the same
// fixture, followed by two tests that pin its drop threshold and its message order.
class EquipRulesTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        loadAllModels();
        account = Singleton<Account>::instance();
        equip = Singleton<Equip>::instance();
        vit = Singleton<VIT>::instance();
        campaign = Singleton<Campaign>::instance();
    }

    // Gives just the experience that is missing: for level 2 this is row 1's threshold less what
    // the hero has. Level 1 cannot be asked for, as there is no lower row to read. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    void setHeroLevel(int level) {
        ASSERT_GT(level, 1);
        account->addExp(account->uplevelConfigMap.at(level - 1).exp_thres - account->getData().exp);
        ASSERT_EQ(account->getData().level, level);
    }
    void setGold(int gold) { account->changeGold(gold - account->getData().gold); }
    // addItem takes a difference and returns 1 on success. An item without a row counts as 0 held;
    // with 4 held, setOwned(item, 0) passes -4.
    void setOwned(int item, int count) {
        const int have = equip->itemDataMap.count(item) != 0 ? equip->itemDataMap.at(item).count : 0;
        ASSERT_EQ(equip->addItem(item, count - have), 1);
    }
    // The item of star item slot 1 of the weapon (position 1) and what a star needs of it.
    int weaponItem() const { return equip->equipConfigMap.at(equip->wearDataMap.at(1).equip_id).star_item[0]; }
    // Both helpers follow the piece worn at the moment of the call, so they give another item or
    // count once position 1 holds another piece.
    int weaponNeeds() const { return equip->equipConfigMap.at(equip->wearDataMap.at(1).equip_id).star_item_count[0]; }

    // The three files a hero request may write; a comparison of them means something only
    // when they exist.
    [[nodiscard]] std::vector<std::string> savedFiles() const {
        std::vector<std::string> texts{fileText("equip.json"), fileText("equip_item.json"),
                                       fileText("account.json")};
        // EXPECT is needed here, because ASSERT can be used only in a function that returns void.
        for (const auto& t : texts) EXPECT_FALSE(t.empty()) << "a save file is missing";
        return texts;
    }

    Account* account = nullptr;
    Equip* equip = nullptr;
    VIT* vit = nullptr;
    Campaign* campaign = nullptr;
};

} // namespace

TEST_F(EquipRulesTest, HeroScreenOpensOnPositionOneWithThePieceDetail) {
    request(31);
    ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{41});
    const auto hero = m_sent.last<__L2E_SHOW_HALL_HERO>(41);
    const __ACCOUNT_DATA a = account->getData();
    // Level-up and star requests carry no position of their own, so the one set here decides which
    // piece they change.
    EXPECT_EQ(Singleton<SystemLogic>::instance()->getCurrEquipPos(), 1);
    EXPECT_EQ(hero.pos, 1);
    EXPECT_EQ(hero.playerLevel, a.level);
    EXPECT_EQ(hero.expProgress, a.exp);
    // Row 1 fits because the sample hero starts at level 1.
    EXPECT_EQ(hero.expSpan, account->uplevelConfigMap.at(1).exp_thres);
    EXPECT_EQ(hero.force, account->getForce());
    EXPECT_EQ(hero.armature, account->jobConfigMap.at(a.curr_job).armature);
    EXPECT_EQ(hero.playerHp, a.hp);
    EXPECT_EQ(hero.gold, a.gold);
    for (int pos = 1; pos <= 6; ++pos) {
        const __WEAR_DATA& w = equip->wearDataMap.at(pos);
        EXPECT_EQ(hero.equipId[pos - 1], w.equip_id);
        EXPECT_EQ(hero.pieceIcon[pos - 1], equip->equipConfigMap.at(w.equip_id).icon);
        EXPECT_EQ(hero.pieceLevel[pos - 1], w.level);
    }
    const __WEAR_DATA& w = equip->wearDataMap.at(1);
    const __EQUIP_CONFIG& row = equip->equipConfigMap.at(w.equip_id);
    EXPECT_EQ(hero.level, w.level);
    EXPECT_EQ(hero.name, row.name);
    EXPECT_EQ(hero.hp, w.hp);
    // Next-level figures come from the row one above the piece's level, but the cost comes from
    // the row of its present level: a level 1 piece shows row 2's stats and row 1's price.
    EXPECT_EQ(hero.nextHp, equip->equipLevelConfigMap.at(w.level + 1).hp);
    EXPECT_EQ(hero.nextAttack, equip->equipLevelConfigMap.at(w.level + 1).attack);
    EXPECT_EQ(hero.cost, equip->equipLevelConfigMap.at(w.level).cost_gold);
    EXPECT_FALSE(hero.maxLevel);
    // An item id below 1 marks a star slot that needs nothing. It has no config row, so the answer
    // carries an empty icon and a count of 0.
    for (int slot = 1; slot <= 6; ++slot) {
        const int item = row.star_item[slot - 1];
        EXPECT_EQ(hero.itemIcon[slot - 1], item >= 1 ? equip->equipItemConfigMap.at(item).icon : "") << slot;
        EXPECT_EQ(hero.itemNeeded[slot - 1], item >= 1 ? row.star_item_count[slot - 1] : 0) << slot;
    }
    EXPECT_EQ(hero.anyTips.size(), 6u);
    EXPECT_EQ(hero.uplevelTips.size(), 6u);
    EXPECT_EQ(hero.starTips.size(), 6u);
}

TEST_F(EquipRulesTest, PositionChoiceAnswersItsDetailAndIgnoresPositionsOffTheScreen) {
    request(__E2L_SEL_EQUIP_POS{.id = 47, .pos = 2});
    ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{57});
    const auto sel = m_sent.last<__L2E_SEL_EQUIP_POS>(57);
    EXPECT_EQ(sel.pos, 2);
    EXPECT_EQ(sel.name, equip->equipConfigMap.at(equip->wearDataMap.at(2).equip_id).name);
    EXPECT_EQ(sel.uplevelTips.size(), 6u);

    // Valid positions are 1 to 6. Anything else gets no answer at all, and position 2 stays
    // current, so later requests keep working on the piece the player sees.
    for (int pos : {0, 7, -1}) {
        m_sent.clear();
        request(__E2L_SEL_EQUIP_POS{.id = 47, .pos = pos});
        EXPECT_TRUE(m_sent.l2eIds().empty()) << pos;
        EXPECT_EQ(Singleton<SystemLogic>::instance()->getCurrEquipPos(), 2) << pos;
    }
}

TEST_F(EquipRulesTest, LevelUpWithExactGoldPaysRaisesAndPropagatesInOrder) {
    // A piece cannot rise above the hero's level, so the hero has to be at level 2 before the
    // weapon can leave level 1.
    setHeroLevel(2);
    request(31);
    // A copy, because request 48 changes the live row and the checks below need the old values.
    const __WEAR_DATA piece = equip->wearDataMap.at(1);
    const int cost = equip->equipLevelConfigMap.at(piece.level).cost_gold;
    const __EQUIP_LEVEL_CONFIG gain = equip->equipLevelConfigMap.at(piece.level + 1);
    setGold(cost);
    // Read after the gold is set, so every difference from here on belongs to the level-up alone.
    const __ACCOUNT_DATA before = account->getData();
    const int forceBefore = account->getForce();
    m_sent.clear();

    request(48);

    // The gold update goes out before the level answer, and the force and tip updates follow it.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{113, 58, 117, 118, 64}));
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_GOLD>(113).gold, 0);
    const auto up = m_sent.last<__L2E_UPDATE_EQUIP_LEVEL>(58);
    EXPECT_EQ(up.result, 0);
    EXPECT_EQ(up.pos, 1);
    EXPECT_EQ(up.level, piece.level + 1);
    // The new row's stats are added to what the piece has; they do not replace it. The player's
    // own stats below grow by the same row.
    EXPECT_EQ(up.hp, piece.hp + gain.hp);
    EXPECT_EQ(up.attack, piece.attack + gain.attack);
    // The answer already looks one step further: after a rise from level 1 to 2 it shows the stats
    // of row 3 and the price of row 2.
    EXPECT_EQ(up.nextHp, equip->equipLevelConfigMap.at(piece.level + 2).hp);
    EXPECT_EQ(up.cost, equip->equipLevelConfigMap.at(piece.level + 1).cost_gold);
    EXPECT_EQ(up.playerHp, before.hp + gain.hp);
    EXPECT_EQ(up.playerAttack, before.attack + gain.attack);
    EXPECT_EQ(up.playerDefence, before.defence + gain.defence);
    EXPECT_EQ(up.force, account->getForce());
    const auto force = m_sent.last<__L2E_UPDATE_FORCE>(117);
    EXPECT_EQ(force.force, account->getForce());
    EXPECT_EQ(force.gained, account->getForce() - forceBefore);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_HALL_TIP>(118).tip, 1);

    // What the files hold after a restart: the new level, the gold spent and the stats gained.
    restartProcess();
    loadAllModels();
    // The instances are fetched anew after the reload, so these values come from the files and not
    // from the models changed above.
    EXPECT_EQ(Singleton<Equip>::instance()->wearDataMap.at(1).level, piece.level + 1);
    const __ACCOUNT_DATA saved = Singleton<Account>::instance()->getData();
    EXPECT_EQ(saved.gold, 0);
    EXPECT_EQ(saved.hp, before.hp + gain.hp);
    EXPECT_EQ(saved.attack, before.attack + gain.attack);
    EXPECT_EQ(saved.defence, before.defence + gain.defence);
}

// A level row is found by its id = the level, whatever the position; the sample table gives each
// position rows of the same stats, so a piece starts from and grows by what its own rows say.
TEST_F(EquipRulesTest, EveryPositionLevelsByTheStatsOfItsOwnRows) {
    // Each row is compared with the one found under its level as key. A row of position 2 at level
    // 3, say, is read through key 3, so both must hold the same stats and price. A table with
    // different stats for each position would fail here.
    for (const auto& [id, row] : equip->equipLevelConfigMap) {
        SCOPED_TRACE("row " + std::to_string(id));
        ASSERT_EQ(equip->equipLevelConfigMap.count(row.level), 1u);
        const __EQUIP_LEVEL_CONFIG& read = equip->equipLevelConfigMap.at(row.level);
        EXPECT_EQ(read.hp, row.hp);
        EXPECT_EQ(read.attack, row.attack);
        EXPECT_EQ(read.defence, row.defence);
        EXPECT_EQ(read.cost_gold, row.cost_gold);
    }
    // The helmet (position 2) levelled once gains its own level-2 row.
    setHeroLevel(3);
    setGold(1'000'000);
    request(47, 2);
    const __WEAR_DATA before = equip->wearDataMap.at(2);
    const __EQUIP_LEVEL_CONFIG* own = nullptr;
    // The expected row is picked by its position and level fields, not by key, so the check does
    // not repeat the lookup it is meant to confirm.
    for (const auto& [id, row] : equip->equipLevelConfigMap)
        if (row.pos == 2 && row.level == before.level + 1) own = &row;
    ASSERT_NE(own, nullptr);
    request(48);
    const __WEAR_DATA after = equip->wearDataMap.at(2);
    EXPECT_EQ(after.level, before.level + 1);
    EXPECT_EQ(after.hp - before.hp, own->hp);
    EXPECT_EQ(after.attack - before.attack, own->attack);
    EXPECT_EQ(after.defence - before.defence, own->defence);
}

TEST_F(EquipRulesTest, RefusedLevelUpsAnswerTheirCodeAloneAndWriteNothing) {
    struct Case {
        const char* why;
        int heroLevel;  // 1 = as loaded
        int gold;       // -1 = cost minus one
        bool atTop;
        int result;
    };
    // Each case breaks one condition only. The first has plenty of gold but a hero no higher than
    // the piece (2), the second a high enough hero with cost minus one in gold (3), and the third
    // both hero and gold but a piece at its cap (1).
    const Case cases[] = {
        {"the piece is at the hero's level", 1, 1'000'000, false, 2},
        {"one gold short", 2, -1, false, 3},
        {"the position's highest level", 2, 1'000'000, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        restartProcess();
        loadAllModels();
        account = Singleton<Account>::instance();
        equip = Singleton<Equip>::instance();
        // setHeroLevel does not accept level 1, so the case that wants the loaded hero skips it.
        if (c.heroLevel > 1) setHeroLevel(c.heroLevel);
        const int level = equip->wearDataMap.at(1).level;
        setGold(c.gold >= 0 ? c.gold : equip->equipLevelConfigMap.at(level).cost_gold - 1);
        // The cap is lowered in memory to the piece's own level, which spares climbing to the real
        // one. Index 0 belongs to position 1.
        if (c.atTop) equip->maxLevel[0] = level;
        request(31);
        // Taken after all preparation, which changes gold and experience itself; only the request
        // under test lies between the two readings.
        const auto files = savedFiles();
        m_sent.clear();

        request(48);

        ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{58});
        EXPECT_EQ(m_sent.last<__L2E_UPDATE_EQUIP_LEVEL>(58).result, c.result);
        EXPECT_EQ(savedFiles(), files);
    }
}

TEST_F(EquipRulesTest, ReachingTheHighestLevelShowsNoNextLevelThenRefuses) {
    setHeroLevel(3);
    setGold(1'000'000);
    // A cap one above the present level lets the first request reach it and makes the second one
    // fail.
    equip->maxLevel[0] = equip->wearDataMap.at(1).level + 1;
    request(31);
    m_sent.clear();

    request(48);
    const auto up = m_sent.last<__L2E_UPDATE_EQUIP_LEVEL>(58);
    EXPECT_EQ(up.result, 0);
    // The zeros below come from the cap, not from a missing row: the level table goes on past this
    // level.
    EXPECT_TRUE(up.maxLevel);
    EXPECT_EQ(up.nextHp, 0);
    EXPECT_EQ(up.nextAttack, 0);
    EXPECT_EQ(up.nextDefence, 0);
    EXPECT_EQ(up.cost, 0);

    m_sent.clear();
    request(48);
    ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{58});
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_EQUIP_LEVEL>(58).result, 1);
}

TEST_F(EquipRulesTest, FourthStarTurnsTheHelmetIntoTheNextPieceAndCountsTheBoundMission) {
    // The helmet line: piece 6, whose "next" is 7.
    request(__E2L_SEL_EQUIP_POS{.id = 47, .pos = 2});
    const __WEAR_DATA start = equip->wearDataMap.at(2);
    const __EQUIP_CONFIG row = equip->equipConfigMap.at(start.equip_id);
    ASSERT_EQ(row.next, 7);
    for (int i = 0; i < 6; ++i) {
        // Four upgrades each use up one full set, so an item needed 5 at a time would be stocked
        // at 20. Holding exactly that much makes the counts end at 0.
        if (row.star_item[i] >= 1) setOwned(row.star_item[i], 4 * row.star_item_count[i]);
    }
    const int missionCount = campaign->boundMissionMap.at(6).count;
    // The first three stars stay on the same piece; only the fourth replaces it.
    for (int star = 1; star <= 3; ++star) {
        request(49);
        ASSERT_EQ(equip->wearDataMap.at(2).star, star);
    }
    // Taken after three stars, while start was taken before the first. The piece is therefore
    // checked for four stars' worth of stats, and the player for one.
    const __ACCOUNT_DATA before = account->getData();
    const int forceBefore = account->getForce();
    m_sent.clear();

    request(49);

    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{59, 117, 118, 64, 118}));
    const __WEAR_DATA now = equip->wearDataMap.at(2);
    EXPECT_EQ(now.equip_id, 7);
    EXPECT_EQ(now.star, 0);
    // The new piece starts at star 0 but keeps the stats gathered on the old one.
    EXPECT_EQ(now.hp, start.hp + 4 * row.star_hp);
    EXPECT_EQ(now.attack, start.attack + 4 * row.star_attack);
    const auto star = m_sent.last<__L2E_UPDATE_EQUIP_STAR>(59);
    const __EQUIP_CONFIG& next = equip->equipConfigMap.at(7);
    EXPECT_EQ(star.result, 0);
    EXPECT_EQ(star.pos, 2);
    EXPECT_EQ(star.icon, next.icon);
    EXPECT_EQ(star.name, next.name);
    EXPECT_EQ(star.star, 0);
    EXPECT_EQ(star.hp, now.hp);
    // The items listed are already those of the new piece, which the player needs for its first
    // star.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(star.itemNeeded[i], next.star_item[i] >= 1 ? next.star_item_count[i] : 0) << i;
    }
    EXPECT_EQ(star.playerHp, before.hp + row.star_hp);
    EXPECT_EQ(star.playerDefence, before.defence + row.star_defence);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_FORCE>(117).gained, account->getForce() - forceBefore);
    std::vector<int> tipCodes;
    // Two tip messages are sent with different codes, and last() would show only the second. The
    // entries are therefore walked in order and each payload is cast back to its struct.
    for (const auto& e : m_sent.entries())
        if (e.id == 118) tipCodes.push_back(std::any_cast<__L2E_UPDATE_HALL_TIP>(e.copy).tip);
    EXPECT_EQ(tipCodes, (std::vector<int>{1, 7}));
    // The old row's items were consumed, four times.
    for (int i = 0; i < 6; ++i) {
        if (row.star_item[i] >= 1) {
            EXPECT_EQ(equip->itemDataMap.at(row.star_item[i]).count, 0) << i;
        }
    }
    // All four upgrades count, not only the one that changed the piece.
    EXPECT_EQ(campaign->boundMissionMap.at(6).count, missionCount + 4);
}

TEST_F(EquipRulesTest, StarUpgradeRefusals) {
    request(31);
    m_sent.clear();
    request(49);  // no items held
    ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{59});
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_EQUIP_STAR>(59).result, 2);

    // The last piece of a line at star 3: the highest grade.
    equip->wearDataMap.at(1).equip_id = 5;
    equip->wearDataMap.at(1).star = 3;
    m_sent.clear();
    request(49);
    ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{59});
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_EQUIP_STAR>(59).result, 1);
}

TEST_F(EquipRulesTest, PurchaseChargesTheTotalOrRefusesWithNothingChanged) {
    request(31);
    const int item = weaponItem();
    // A known price makes the totals in the table exact.
    equip->equipItemConfigMap.at(item).price = 20;
    struct Case {
        const char* why;
        int diamonds;
        int count;
        std::vector<int> answers;
        int result;
    };
    // Three items cost 60: 59 diamonds are refused with 1, and 60 are accepted and leave 0. Counts
    // of 0 and -5 get code 2; at this price -5 would come to -100. INT_MAX times 20 does not fit
    // an int, and wrapped to 32 bits it would be -20, which any balance covers, so the expected 1
    // shows that the full total is compared.
    const Case cases[] = {
        {"one diamond short of 3 x 20", 59, 3, {60}, 1},
        {"a count of 0", 1000, 0, {60}, 2},
        {"a negative count would pay the player", 1000, -5, {60}, 2},
        {"a count whose total passes the int range", 1000, INT_MAX, {60}, 1},
        {"exactly 3 x 20", 60, 3, {114, 60, 118, 64}, 0},
    };
    // The cases share one state without a restart, so the count owned, the files and the diamonds
    // are read or set anew for each.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        setDiamonds(c.diamonds);
        const int owned = equip->itemDataMap.at(item).count;
        const auto files = savedFiles();
        m_sent.clear();

        request(__E2L_BUY_EQUIP_ITEM{.id = 51, .count = c.count, .slot = 1});

        EXPECT_EQ(m_sent.l2eIds(), c.answers);
        const auto answer = m_sent.last<__L2E_UPDATE_ITEM_COUNT>(60);
        EXPECT_EQ(answer.result, c.result);
        if (c.result != 0) {
            EXPECT_EQ(savedFiles(), files);
            EXPECT_EQ(account->getData().diamond, c.diamonds);
            continue;
        }
        EXPECT_EQ(m_sent.last<__L2E_UPDATE_DIAMOND>(114).diamond, 0);
        EXPECT_EQ(answer.slot, 1);
        EXPECT_EQ(answer.owned, owned + 3);
        EXPECT_EQ(answer.needed, weaponNeeds());
        EXPECT_EQ(answer.diamond, 0);
    }
}

TEST_F(EquipRulesTest, ItemWayAndSweepPreviewDescribeTheSlotsItem) {
    request(31);
    const int item = weaponItem();
    const __EQUIP_ITEM_CONFIG row = equip->equipItemConfigMap.at(item);
    // With three more than needed, plain subtraction would give -3 missing. The purchase view
    // shows 1 instead and the sweep view shows 0.
    setOwned(item, weaponNeeds() + 3);
    setDiamonds(77);

    request(50, 1);
    const auto way = m_sent.last<__L2E_SHOW_ITEM_WAY>(61);
    EXPECT_EQ(way.slot, 1);
    EXPECT_EQ(way.count, 1);  // nothing missing: still one to buy
    EXPECT_EQ(way.price, row.price);
    EXPECT_EQ(way.diamond, 77);

    request(52, 1);
    const auto sweep = m_sent.last<__L2E_SHOW_ITEM_SWEEP>(62);
    EXPECT_EQ(sweep.sweepGold, row.sweep_gold);
    EXPECT_EQ(sweep.sweepExp, row.sweep_exp);
    EXPECT_EQ(sweep.sweepCount, row.sweep_count);
    EXPECT_EQ(sweep.icon, row.icon);
    EXPECT_EQ(sweep.missing, 0);
    EXPECT_EQ(sweep.vit, vit->getTotalVIT());
    EXPECT_EQ(sweep.vitCap, vit->getMaxBaseVIT());
}

TEST_F(EquipRulesTest, SlotsOutsideTheListOrEmptyAnswerNothing) {
    request(31);
    int emptySlot = 0;
    const __EQUIP_CONFIG& row = equip->equipConfigMap.at(equip->wearDataMap.at(1).equip_id);
    // Slots count from 1, so 0 can stand for "not found" and end the loop at the first unused
    // slot. The test needs the sample weapon to have one.
    for (int i = 0; i < 6 && emptySlot == 0; ++i)
        if (row.star_item[i] < 1) emptySlot = i + 1;
    ASSERT_NE(emptySlot, 0);
    // Plenty of diamonds, so the silence cannot be put down to a lack of money.
    setDiamonds(100000);
    const auto files = savedFiles();
    for (int slot : {0, 7, emptySlot}) {
        m_sent.clear();
        request(50, slot);
        request(__E2L_BUY_EQUIP_ITEM{.id = 51, .count = 1, .slot = slot});
        request(52, slot);
        request(__E2L_START_ITEM_SWEEP{.id = 53, .times = 1, .slot = slot});
        // entries() holds timer requests as well as answers, so this also shows that no sweep was
        // started.
        EXPECT_TRUE(m_sent.entries().empty()) << slot;
    }
    EXPECT_EQ(savedFiles(), files);
}

namespace {

// The table fills these fields by position, so a new field belongs at the end or every row must be
// adapted. For a refused case only result is checked; runs and drops are not read.
struct SweepCase {
    const char* why;
    int times;       // runs asked
    int vit;         // total stamina before
    int missing;     // items missing of the slot (0: as many owned as needed)
    int rate;        // "sweep_rate"
    int perDrop;     // "sweep_count"
    int result;
    int runs;        // runs done
    int drops;       // -1: not checked
};

// A run costs 5 stamina. With items missing, 12 stamina allow two of the ten runs asked; with
// nothing missing, the ten runs would need 50 and the whole request is refused. At rate 100 and 2
// per drop, 4 missing items are covered after two runs and the sweep stops there. With nothing
// missing there is no such early stop, so eleven runs asked become ten runs and ten drops.
const SweepCase kSweepCases[] = {
    {"stamina for two runs of ten while items are missing", 10, 12, 2, 0, 1, 0, 2, 0},
    {"nothing missing and too little stamina for all runs: refused", 10, 12, 0, 0, 1, 1, 0, 0},
    {"rate 100 covers 4 missing at 2 per drop after 2 runs", 10, 100, 4, 100, 2, 0, 2, 2},
    {"rate 0: every run made, nothing dropped", 10, 100, 2, 0, 1, 0, 10, 0},
    {"eleven runs asked: at most ten", 11, 100, 0, 100, 1, 0, 10, 10},
    {"stamina below one run", 1, 4, 2, 0, 1, 1, 0, 0},
    {"no run asked", 0, 100, 2, 0, 1, 1, 0, 0},
};

// Deriving from EquipRulesTest gives each case its SetUp and helpers, with the models loaded
// afresh.
class EquipSweepTest : public EquipRulesTest, public ::testing::WithParamInterface<SweepCase> {};

} // namespace

TEST_P(EquipSweepTest, RunsPaysAndAnswers) {
    const SweepCase& c = GetParam();
    SCOPED_TRACE(c.why);
    request(31);
    const int item = weaponItem();
    // A reference, not a copy: the writes below must reach the row that the sweep reads.
    __EQUIP_ITEM_CONFIG& row = equip->equipItemConfigMap.at(item);
    row.sweep_rate = c.rate;
    row.sweep_count = c.perDrop;
    // The need is fixed at 4 so that "missing" can be turned into a stock: 2 missing means 2
    // owned.
    equip->equipConfigMap.at(equip->wearDataMap.at(1).equip_id).star_item_count[0] = 4;
    setOwned(item, 4 - c.missing);
    setTotalVIT(c.vit);
    // Every run counts towards the sweep's daily mission; lift its target so none is lost.
    campaign->activeMissionConfigMap.at(2).count = 100;
    const int missionCount = campaign->activeMissionMap.at(2).count;
    const __ACCOUNT_DATA before = account->getData();
    const auto files = savedFiles();
    m_sent.clear();

    request(__E2L_START_ITEM_SWEEP{.id = 53, .times = c.times, .slot = 1});

    // This must stop the test, since back() on an empty vector is undefined.
    ASSERT_FALSE(m_sent.l2eIds().empty());
    EXPECT_EQ(m_sent.l2eIds().back(), 63);
    const auto sweep = m_sent.last<__L2E_SWEEP_ITEM>(63);
    EXPECT_EQ(sweep.result, c.result);
    if (c.result != 0) {
        // A refusal sends the result alone and takes no stamina.
        EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{63});
        EXPECT_EQ(savedFiles(), files);
        EXPECT_EQ(vit->getTotalVIT(), c.vit);
        return;
    }
    EXPECT_EQ(sweep.runs, c.runs);
    int flagged = 0;
    for (bool d : sweep.drop) flagged += d ? 1 : 0;
    if (c.drops >= 0) {
        EXPECT_EQ(flagged, c.drops);
    }
    // In the first case 12 - 5 * 2 leaves 2, less than a further run costs.
    EXPECT_EQ(vit->getTotalVIT(), c.vit - 5 * c.runs);
    const __ACCOUNT_DATA after = account->getData();
    EXPECT_EQ(after.gold, before.gold + c.runs * row.sweep_gold);
    EXPECT_EQ(after.exp, before.exp + c.runs * row.sweep_exp);
    EXPECT_EQ(campaign->activeMissionMap.at(2).count, missionCount + c.runs);
    // For the case with 4 missing this is 4 - 4 + 2 * 2 = 4, exactly the need.
    EXPECT_EQ(equip->itemDataMap.at(item).count, 4 - c.missing + flagged * c.perDrop);
    // The item updates go out only if something dropped. The updates below are sent once for the
    // whole sweep, however many runs it made.
    EXPECT_EQ(m_sent.count(60), flagged > 0 ? 1 : 0);
    EXPECT_EQ(m_sent.count(64), flagged > 0 ? 1 : 0);
    EXPECT_EQ(m_sent.count(115), 1);
    EXPECT_EQ(m_sent.count(113), 1);
    EXPECT_EQ(m_sent.count(116), 1);
    EXPECT_EQ(m_sent.count(117), 1);
    const auto timers = m_sent.timerRequests();
    // The regeneration timer is expected only when base stamina is below its cap after the sweep,
    // so the check compares two conditions and does not demand the timer in every case.
    const bool regen = std::any_of(timers.begin(), timers.end(),
                                   [](const TimeRequest& r) { return r.id == 1 && r.value == 120; });
    EXPECT_EQ(regen, vit->getBaseVIT() < vit->getMaxBaseVIT());
}

INSTANTIATE_TEST_SUITE_P(Sweeps, EquipSweepTest, ::testing::ValuesIn(kSweepCases));

TEST_F(EquipRulesTest, SweepThresholdIsTheRateOfTwentyTruncated) {
    request(31);
    const int item = weaponItem();
    equip->equipItemConfigMap.at(item).sweep_rate = 33;  // 6.6 of 20: threshold 6
    setOwned(item, weaponNeeds());                      // nothing missing: no early stop
    // A seed whose first ten draws hold a 7, which a rounded threshold would count.
    long seed = 1;
    std::vector<int> draws;
    for (;; ++seed) {
        ::srand48(seed);
        // The sweep's draws must be repeated exactly here: the same call with the same range,
        // straight after seeding.
        GameUtils::getRandArray(draws, 20);
        // Searching for a seed avoids relying on the sequence of one particular seed. A 7 among
        // the ten draws is needed, because without it thresholds 6 and 7 would give the same
        // drops.
        if (std::find(draws.begin(), draws.begin() + 10, 7) != draws.begin() + 10) break;
    }
    ::srand48(seed);
    // The generator has just been seeded again, so the sweep starts at the same point as the draws
    // above. A random number taken in between would shift the sequence and break the comparison.
    m_sent.clear();

    request(__E2L_START_ITEM_SWEEP{.id = 53, .times = 10, .slot = 1});

    const auto sweep = m_sent.last<__L2E_SWEEP_ITEM>(63);
    ASSERT_EQ(sweep.runs, 10);
    // A draw of 6 drops and a draw of 7 does not; run i uses draw i.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(sweep.drop[i], draws[i] <= 6) << i;
}

TEST_F(EquipRulesTest, SweepAsksForTheStaminaCountdownAfterTakingTheStamina) {
    request(31);
    const int item = weaponItem();
    // At rate 100 the single run is sure to drop, so the item messages 60 and 64 belong to the
    // expected order.
    equip->equipItemConfigMap.at(item).sweep_rate = 100;
    setOwned(item, 0);
    m_sent.clear();

    request(__E2L_START_ITEM_SWEEP{.id = 53, .times = 1, .slot = 1});

    // Base stamina below its cap after the run: the countdown is asked of the timer (request 27,
    // answered as T2L 26) and the regeneration is started, between the stamina and the gold.
    std::vector<std::string> order;
    // Each entry keeps its family, because l2eIds() would leave out the timer requests and with
    // them their place between the stamina and gold updates.
    for (const auto& e : m_sent.entries()) order.push_back(e.family + " " + std::to_string(e.id));
    EXPECT_EQ(order, (std::vector<std::string>{"L2E 118", "L2E 115", "T2L-req 27", "T2L-req 1", "L2E 113", "L2E 116",
                                               "L2E 117", "L2E 60", "L2E 118", "L2E 64", "L2E 63"}));
    // The two timer requests are due only under this condition, so it is confirmed for the run
    // just made.
    ASSERT_LT(vit->getBaseVIT(), vit->getMaxBaseVIT());
}
