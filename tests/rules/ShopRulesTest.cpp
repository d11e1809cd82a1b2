// The shop's rules: tabs, package previews, purchases of recharge and diamond items with the VIP
// rise and the first-purchase bonus they bring, the novice offer and the bonus itself.
#include "tests/rules/RulesTestSupport.h"

#include "services/GameUtils.h"
#include "data/Account.h"
#include "data/Equip.h"
#include "data/Lucky.h"
#include "data/Pet.h"
#include "data/Shop.h"
#include "data/VIP.h"

#include <fstream>

namespace {

Shop* shop() { return Singleton<Shop>::instance(); }
Account* account() { return Singleton<Account>::instance(); }

struct Item {
    int id, type, priceType;
    float price;
    int boundType, boundId, boundCount;
};
struct Row {
    int id, packageId, boundType, boundId, boundCount;
};

// Builds system_shop.json from the rows. The name and the three image fields come from the id, so
// item 202 is "item 202" with "icon202.png", and the tests expect such strings without spelling
// them out in each row. The opening bracket makes the text one character long, so a length above 1
// means a row is already there and a comma is due; no rows give "[]".
std::string itemTable(const std::vector<Item>& items) {
    std::string out = "[";
    for (const Item& i : items) {
        if (out.size() > 1) out += ",";
        out += GameUtils::format(
            R"({"id": %d, "type": %d, "name": "item %d", "icon": "icon%d.png", "package_img": "pack%d.png",)"
            R"( "title_img": "title%d.png", "price_type": %d, "price": %g, "bound_type": %d, "bound_id": %d,)"
            R"( "bound_count": %d})",
            i.id, i.type, i.id, i.id, i.id, i.id, i.priceType, static_cast<double>(i.price), i.boundType, i.boundId,
            i.boundCount);
    }
    return out + "]";
}

// Builds system_shop_package.json, one object per content row. A package is the set of rows that
// share a package_id, and an item with bound type 2 points to it through its bound_id, as item 230
// does with package 230.
std::string packageTable(const std::vector<Row>& rows) {
    std::string out = "[";
    for (const Row& r : rows) {
        if (out.size() > 1) out += ",";
        out += GameUtils::format(R"({"id": %d, "package_id": %d, "bound_type": %d, "bound_id": %d, "bound_count": %d})",
                                 r.id, r.packageId, r.boundType, r.boundId, r.boundCount);
    }
    return out + "]";
}

// The text of shop_info.json as the shop reads it at load. The two discount fields default to 0,
// so a test that is not about the discount starts with none open.
std::string shopSave(int firstRecharge, int novice, float total, int discountState = 0, int discountPackage = 0) {
    return GameUtils::format(
        R"({"first_recharge":%d,"novice_recharge":%d,"total_recharge":%g,"discount_state":%d,"discount_package":%d})",
        firstRecharge, novice, static_cast<double>(total), discountState, discountPackage);
}

// Items every table of these tests keeps: the novice offer and the first-purchase bonus.
constexpr int kUpgradeItem = 2;  // an upgrade item of the sample tables

// Priced 1 in real money (price type 1) and bound to package 301, so buying it yields the 100
// diamonds of the first row of kBaseRows.
const Item kNovice{301, 3, 1, 1.0f, 2, 301, 1};
// Price type 2 with price 0, so recording the first purchase adds nothing to total_recharge. Tests
// that need a different bonus item write the tables themselves instead of calling useShop().
const Item kFirst{401, 4, 2, 0.0f, 2, 401, 1};
// The amounts are relied on by the tests: package 301 gives 100 diamonds, package 401 gives 200
// diamonds and then one special ticket. The order matters too, since the ticket is expected in the
// second slot of the gains record.
const std::vector<Row> kBaseRows = {
    {1, 301, BOUND_DIAMOND, 0, 100},
    {2, 401, BOUND_DIAMOND, 0, 200},
    {3, 401, BOUND_SPECIAL_TICKET, 0, 1},
};

} // namespace

// Fixture that gives each test a private copy of the sample tables and lets it replace the two
// shop tables. The order is tables, reader cache, save, models: the models take their state from
// the files when they load, so anything written later would not be seen.
class ShopRulesTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // The root of the copied tables. The tests write below its data folder, so the sample
        // files themselves stay unchanged.
        m_res = copySampleTables();
    }

    // The shop tables of one test (the novice and first-purchase items added), then every model.
    void useShop(std::vector<Item> items, std::vector<Row> rows, const std::string& save = {}) {
        // The vectors are taken by value, so the additions stay local. A test must not pass items
        // 301 or 401 itself, or the table would hold the id twice.
        items.push_back(kNovice);
        items.push_back(kFirst);
        rows.insert(rows.end(), kBaseRows.begin(), kBaseRows.end());
        // The stream is a temporary that is destroyed at the end of the statement, which flushes
        // and closes the file before the loading below reads it.
        std::ofstream(m_res + "/data/system_shop.json", std::ios::binary) << itemTable(items);
        std::ofstream(m_res + "/data/system_shop_package.json", std::ios::binary) << packageTable(rows);
        // Tables read earlier in the same process may still be cached; without this the models
        // could load the old rows.
        GameReader::purgeCacheForTests();
        // The save has to be on disk before the models load. An empty string writes none, and the
        // shop then starts without a purchase recorded.
        if (!save.empty()) writeSave("shop_info.json", save);
        loadAllModels();
    }

    // The codes of the tips in the order they were sent, so a test compares both which tips
    // appeared and their sequence.
    [[nodiscard]] std::vector<int> tipCodes() const {
        std::vector<int> out;
        for (const auto& tip : m_sent.tips()) out.push_back(tip.tip);
        return out;
    }

    std::string m_res;
};

TEST_F(ShopRulesTest, TabsListAtMostTenItemsInIdOrder) {
    std::vector<Item> items;
    // Ids run downwards from 112 to 101 and amounts upwards from 0 to 110, so the table order is
    // the reverse of the id order. Expecting 101 in the first slot shows that the tab sorts, and
    // twelve rows against a count of ten show that it cuts.
    for (int i = 0; i < 12; ++i) items.push_back({112 - i, 1, 1, 6.0f + static_cast<float>(i), 1, 0, 10 * i});
    items.push_back({201, 2, 2, 50.0f, 2, 0, 1});
    items.push_back({202, 2, 2, 80.5f, 3, 0, 5000});
    useShop(items, {});
    // Request 43 is answered by record 53, requests 105 and 139 by record 156, all with the same
    // layout. Type 9 has no items: the answer still goes out, with a count of 0 and blank slots.
    struct Case {
        int request, type, record, count, firstId;
    } const cases[] = {
        {43, 2, 53, 2, 201},
        {105, 2, 156, 2, 201},
        {139, 1, 156, 10, 101},
        {43, 9, 53, 0, 0},
    };
    for (const Case& c : cases) {
        // Joins request and type into one number for the failure message, for example 43 and 2
        // into 4302.
        SCOPED_TRACE(c.request * 100 + c.type);
        m_sent.clear();
        request(c.request, c.type);
        EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{c.record});
        const auto tab = m_sent.last<__L2E_SHOW_HALL_SHOP>(c.record);
        EXPECT_EQ(tab.type, c.type);
        EXPECT_EQ(tab.count, c.count);
        EXPECT_EQ(tab.itemId[0], c.firstId);
        // Slots past the count must be blank, since the view receives the whole fixed-size array
        // and not only the filled part.
        for (int i = c.count; i < kShopTabItems; ++i) {
            EXPECT_EQ(tab.itemId[i], 0);
            EXPECT_TRUE(tab.name[i].empty());
        }
    }
    // The loop ended on the empty tab, so the diamond tab is requested again to compare the fields
    // of its second item, 202.
    m_sent.clear();
    request(43, 2);
    const auto tab = m_sent.last<__L2E_SHOW_HALL_SHOP>(53);
    EXPECT_EQ(tab.name[1], "item 202");
    EXPECT_EQ(tab.icon[1], "icon202.png");
    EXPECT_FLOAT_EQ(tab.price[1], 80.5f);
    EXPECT_EQ(tab.amount[1], 5000);
}

TEST_F(ShopRulesTest, RechargeRecordsTheFirstPurchaseAndRaisesTheVipLevelOnce) {
    // Prices 6, 30 and 2 sit around the VIP thresholds of 6 and 30: the second item alone crosses
    // both, and the third adds too little to reach another.
    useShop({{101, 1, 1, 6.0f, 1, 0, 60}, {102, 1, 1, 30.0f, 1, 0, 300}, {103, 1, 1, 2.0f, 1, 0, 20}}, {});
    // The expectations below count up from level 1, so a different starting level stops the test
    // here.
    ASSERT_EQ(Singleton<VIP>::instance()->getCoreData().vip_id, 1);
    const int diamonds = account()->getData().diamond;

    // Two VIP thresholds (6 and 30) passed at once.
    request(140, 102);
    const auto info = shop()->getCoreData();
    EXPECT_EQ(info.first_recharge, 1);
    // The purchase also records the first-purchase item, whose price type is 2, so the total is
    // the 30 of item 102 alone.
    EXPECT_FLOAT_EQ(info.total_recharge, 30.0f) << "the first-purchase item is not a recharge item";
    // Starting from 1, a total of 30 passes the thresholds 6 and 30 in one purchase and gives
    // level 3, not 2.
    EXPECT_EQ(Singleton<VIP>::instance()->getCoreData().vip_id, 3);
    EXPECT_EQ(tipCodes(), (std::vector<int>{0, 7}));
    // Both levels' allowances in order (stamina caps of levels 2 and 3), before the VIP red dot.
    std::vector<int> caps;
    // The family is checked along with the id because the numbers are reused between families: 115
    // is also a request id. The any_cast would throw on a record of another type.
    for (const auto& e : m_sent.entries())
        if (e.family == "L2E" && e.id == 115) caps.push_back(std::any_cast<__L2E_UPDATE_VIT>(e.copy).vitCap);
    EXPECT_EQ(caps, (std::vector<int>{110, 120}));
    EXPECT_EQ(Singleton<VIT>::instance()->getMaxBaseVIT(), 120);
    const auto ids = m_sent.l2eIds();
    // The reverse search finds the last 115, and base() points one past it, hence the minus 1 to
    // get its index. With ids 115, 115, 118 the search gives base index 2, so 1, which is below
    // the 2 of the first 118.
    const auto lastCap = std::find(ids.rbegin(), ids.rend(), 115).base() - ids.begin() - 1;
    const auto firstTip = std::find(ids.begin(), ids.end(), 118) - ids.begin();
    EXPECT_LT(lastCap, firstTip);
    // Guards the iterator arithmetic below, since end() - 3 is undefined on a shorter list.
    ASSERT_GE(ids.size(), 4u);
    // The purchase closes with the diamond balance, the record of what was gained and the result,
    // after the VIP records.
    EXPECT_EQ(std::vector<int>(ids.end() - 3, ids.end()), (std::vector<int>{114, 124, 158}));
    const auto got = m_sent.last<__L2E_SHOW_GET>(124);
    EXPECT_EQ(got.icon[0], "ui/common/drop-17.png");
    EXPECT_EQ(got.name[0], StringData::shared()->stringFromKey("diamond"));
    EXPECT_EQ(got.count[0], 300);
    // An empty second slot shows that the first-purchase package is not handed out here. The
    // purchase only sets first_recharge to 1, and the bonus is taken later with request 130.
    EXPECT_EQ(got.count[1], 0);
    const auto result = m_sent.last<__L2E_SHOW_PACKAGE_RESULT>(158);
    EXPECT_EQ(result.result, 0);
    EXPECT_EQ(result.noviceBought, 0);
    EXPECT_EQ(account()->getData().diamond, diamonds + 300) << "a recharge item is not paid in diamonds";

    // Below the next threshold: no rise, no VIP answers.
    m_sent.clear();
    request(140, 103);
    // 30 from the first purchase plus 2 from this one.
    EXPECT_FLOAT_EQ(shop()->getCoreData().total_recharge, 32.0f);
    EXPECT_TRUE(tipCodes().empty());
}

// The deciding value is the saved total plus the price. 3 + 3 earns the bonus although neither
// part reaches 6, 3 + 2 does not, and 5.5 + 0.4 = 5.9 stays below because nothing is rounded up.
TEST_F(ShopRulesTest, FirstPurchaseIsEarnedAtATotalOfSix) {
    struct Case {
        float total, price;
        int first;
    } const cases[] = {{0.f, 6.f, 1}, {3.f, 2.f, 0}, {3.f, 3.f, 1}, {5.5f, 0.4f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total + c.price);
        // The models keep their state between cases, so each case starts from a new process and
        // its own save.
        restartProcess();
        // The item takes its price from the case and the save supplies the total already
        // recharged, with no first purchase recorded yet.
        useShop({{101, 1, 1, c.price, 1, 0, 10}}, {}, shopSave(0, 0, c.total));
        request(140, 101);
        EXPECT_EQ(shop()->getCoreData().first_recharge, c.first);
        EXPECT_FLOAT_EQ(shop()->getCoreData().total_recharge, c.total + c.price);
    }
}

TEST_F(ShopRulesTest, DiamondItemsCostTheirPriceCutToWholeDiamonds) {
    // Price 12.9 in diamonds, cut to 12. The item grants 1000 gold directly through bound type 3,
    // without a package.
    useShop({{501, 5, 2, 12.9f, 3, 0, 1000}}, {});
    struct Case {
        int diamonds;
        std::vector<int> ids;
        int result, diamondsAfter, goldGained;
    } const cases[] = {
        {11, {158}, 2, 11, 0},
        {12, {114, 113, 124, 158}, 0, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diamonds);
        setDiamonds(c.diamonds);
        // Gold is read anew for every case because the cases share one process and each successful
        // purchase adds to it.
        const int gold = account()->getData().gold;
        // Cleared after the balance is set, so that the list holds only what the purchase itself
        // sends.
        m_sent.clear();
        request(140, 501);
        EXPECT_EQ(m_sent.l2eIds(), c.ids);
        EXPECT_EQ(m_sent.last<__L2E_SHOW_PACKAGE_RESULT>(158).result, c.result);
        EXPECT_EQ(account()->getData().diamond, c.diamondsAfter);
        EXPECT_EQ(account()->getData().gold, gold + c.goldGained);
    }
    // The records of the last case are still there: the balance was sent after the 12 diamonds
    // were paid.
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_DIAMOND>(114).diamond, 0);
    EXPECT_FLOAT_EQ(shop()->getCoreData().total_recharge, 0.f) << "diamond items add nothing to the total";
}

TEST_F(ShopRulesTest, APackageGrantsAndShowsAtMostTwentyRows) {
    std::vector<Row> rows;
    // Twenty-five rows of one gold each, so the gold gained equals the number of rows granted. The
    // item costs 0, which keeps the balance out of the result.
    for (int i = 0; i < 25; ++i) rows.push_back({100 + i, 210, BOUND_GOLD, 0, 1});
    useShop({{210, 2, 2, 0.0f, 2, 210, 1}}, rows);
    const int gold = account()->getData().gold;
    request(140, 210);
    EXPECT_EQ(account()->getData().gold, gold + 20);
    // Gold is announced once per granted row, not once for the whole package.
    EXPECT_EQ(m_sent.count(113), 20);
    const auto got = m_sent.last<__L2E_SHOW_GET>(124);
    // Index 19 is the twentieth slot, so the gains record is filled up to the limit.
    EXPECT_EQ(got.count[19], 1);

    m_sent.clear();
    // The preview of the same package goes through another request and must stop at the same
    // twenty rows; otherwise it would show contents that the purchase does not grant.
    request(141, 210);
    const auto detail = m_sent.last<__L2E_SHOW_PACKAGE_DETAIL>(157);
    EXPECT_EQ(detail.contentCount, 20);
    EXPECT_EQ(detail.contentIcon[19], "ui/common/drop-16.png");
}

TEST_F(ShopRulesTest, AnUpgradeItemInABoughtPackageRefreshesTheEquipmentScreen) {
    // Two units of the upgrade item first, then 5 gold. The order of the rows shows up in the
    // order of the records below.
    useShop({{220, 2, 2, 0.0f, 2, 220, 1}}, {{50, 220, BOUND_EQUIP_ITEM, kUpgradeItem, 2}, {51, 220, BOUND_GOLD, 0, 5}});
    // The item comes from the sample equipment table. If that table lost it, the test stops here
    // rather than failing on the record list.
    ASSERT_EQ(Singleton<Equip>::instance()->equipItemConfigMap.count(kUpgradeItem), 1u);
    // Selects position 2 before the purchase, so the refresh can be told apart from one that falls
    // back to another position.
    request(__E2L_SEL_EQUIP_POS{.id = 47, .pos = 2});
    m_sent.clear();
    request(140, 220);
    // The diamond balance (114) is sent even at price 0. The upgrade item's records, two tips and
    // the position refresh among them, come before the gold record 113 because the rows are
    // granted in table order.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{114, 118, 57, 118, 64, 113, 124, 158}));
    // The refresh keeps the position that was selected earlier.
    EXPECT_EQ(m_sent.last<__L2E_SEL_EQUIP_POS>(57).pos, 2);
    EXPECT_EQ(tipCodes(), (std::vector<int>{1, 1}));
}

TEST_F(ShopRulesTest, NovicePackageSellsOnceAndUnknownItemsNotAtAll) {
    // The table then holds only the novice and first-purchase items.
    useShop({}, {});
    const int diamonds = account()->getData().diamond;
    request(140, 301);
    EXPECT_EQ(m_sent.last<__L2E_SHOW_PACKAGE_RESULT>(158).noviceBought, 1);
    EXPECT_EQ(account()->getData().diamond, diamonds + 100);
    m_sent.clear();
    // Once sold, the offer still answers with its id and price, but the contents and the image are
    // left out and noviceBought tells the view why.
    request(44);
    const auto novice = m_sent.last<__L2E_SHOW_PACKAGE_DETAIL>(54);
    EXPECT_EQ(novice.itemId, 301);
    EXPECT_EQ(novice.noviceBought, 1);
    EXPECT_FLOAT_EQ(novice.price, 1.0f);
    EXPECT_EQ(novice.contentCount, 0);
    EXPECT_TRUE(novice.packageImg.empty());

    // A second purchase of 301 and an id missing from the table end alike: result 3 as the only
    // record, no change in the save and no diamonds.
    for (const int item : {301, 999}) {
        SCOPED_TRACE(item);
        // The whole text of the save is compared, so a refused purchase may not change any field
        // of it.
        const std::string before = readSave("shop_info.json");
        m_sent.clear();
        request(140, item);
        EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{158});
        EXPECT_EQ(m_sent.last<__L2E_SHOW_PACKAGE_RESULT>(158).result, 3);
        EXPECT_EQ(readSave("shop_info.json"), before);
        // Still the 100 diamonds of the first purchase, counted from before it.
        EXPECT_EQ(account()->getData().diamond, diamonds + 100);
    }
}

TEST_F(ShopRulesTest, PackageDetailListsItsContents) {
    // Item 101 grants diamonds directly, item 230 a package of three rows. The last row has kind
    // 99, which the preview has no icon for.
    useShop({{101, 1, 1, 6.0f, 1, 0, 60}, {230, 2, 2, 9.5f, 2, 230, 1}},
            {{60, 230, BOUND_PET_FRAGMENT, 1, 10}, {61, 230, BOUND_NORMAL_TICKET, 0, 2}, {62, 230, 99, 0, 7}});
    const Pet* pets = Singleton<Pet>::instance();
    request(141, 230);
    auto detail = m_sent.last<__L2E_SHOW_PACKAGE_DETAIL>(157);
    EXPECT_EQ(detail.itemId, 230);
    EXPECT_EQ(detail.packageImg, "pack230.png");
    EXPECT_EQ(detail.titleImg, "title230.png");
    EXPECT_FLOAT_EQ(detail.price, 9.5f);
    ASSERT_EQ(detail.contentCount, 3);
    // A fragment's icon comes from the configuration of the pet named by the row's bound_id, here
    // pet 1.
    EXPECT_EQ(detail.contentIcon[0], "ui/common/" + pets->petConfigMap.at(1).icon);
    EXPECT_EQ(detail.contentIcon[1], "ui/lucky/chouqu1.png");
    EXPECT_TRUE(detail.contentIcon[2].empty()) << "an unknown kind keeps its place and amount";
    EXPECT_EQ(detail.contentAmount[2], 7);

    request(141, 101);
    detail = m_sent.last<__L2E_SHOW_PACKAGE_DETAIL>(157);
    // An item that is not a package is shown as a list of one, built from its own bound type and
    // amount: 60 diamonds.
    ASSERT_EQ(detail.contentCount, 1);
    EXPECT_EQ(detail.contentIcon[0], "ui/common/drop-17.png");
    EXPECT_EQ(detail.contentAmount[0], 60);
}

TEST_F(ShopRulesTest, DiscountPackageBoughtForRealMoneyClosesTheDiscount) {
    // The sum takes kNow as 08:00: minus 8 hours is midnight, plus 35 hours (24 + 11) is 11:00 on
    // the following day, so 27 hours after kNow.
    const long long tomorrow11 = static_cast<long long>(kNow) - 8 * 3600 + 35 * 3600;
    struct Case {
        int priceType;
        bool closes;
    } const cases[] = {{1, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priceType);
        restartProcess();
        // The save has the discount open with 601 as its package. Only the price type differs
        // between the two cases.
        useShop({{601, 6, c.priceType, 6.0f, 2, 601, 1}}, {{70, 601, BOUND_GOLD, 0, 10}}, shopSave(0, 0, 0.f, 1, 601));
        // Ten diamonds cover the price of 6, so the diamond case is a successful purchase that
        // leaves the discount open and not a refused one.
        setDiamonds(10);
        m_sent.clear();
        request(140, 601);
        const auto ids = m_sent.l2eIds();
        const auto at158 = std::find(ids.begin(), ids.end(), 158);
        // The ranges below start at this iterator, so the test stops if the result was not sent.
        ASSERT_NE(at158, ids.end());
        if (c.closes) {
            // The closing is announced after the purchase result, and nothing follows it.
            EXPECT_EQ(std::vector<int>(at158, ids.end()), (std::vector<int>{158, 162}));
            EXPECT_FALSE(m_sent.last<__L2E_UPDATE_DISCOUNT_STATE>(162).open);
            // The VIP rise of the purchase asks the timer too (stamina regeneration and countdown).
            const auto requests = m_sent.timerRequests();
            // Looks up the timer request of the discount, id 24, among the others. Its value is
            // the time of the next opening, and the count below makes sure it was asked for once.
            const auto open = std::find_if(requests.begin(), requests.end(), [](const TimeRequest& r) { return r.id == 24; });
            ASSERT_NE(open, requests.end());
            EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const TimeRequest& r) { return r.id == 24; }), 1);
            EXPECT_EQ(open->value, tomorrow11);
        } else {
            // Nothing comes after the result when the package is paid in diamonds.
            EXPECT_EQ(at158 + 1, ids.end());
            EXPECT_TRUE(m_sent.timerRequests().empty());
        }
        EXPECT_EQ(shop()->getCoreData().discount_state, c.closes ? 0 : 1);
    }
}

TEST_F(ShopRulesTest, TakingTheFirstPurchaseBonusByItsState) {
    // The states are 0 for not earned, 1 for earned and 2 for taken. Request 130 acts only on the
    // first two, and only state 1 changes.
    struct Case {
        const char* why;
        int state;
        Item first;
        std::vector<int> ids;
        int stateAfter;
    } const cases[] = {
        {"not earned: to the recharge tab", 0, kFirst, {147, 53}, 0},
        {"earned, a package", 1, kFirst, {114, 124, 146}, 2},
        {"earned, diamonds", 1, {401, 4, 2, 0.0f, 1, 0, 500}, {114, 124}, 2},
        {"taken", 2, kFirst, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        restartProcess();
        // Built by hand because useShop() would add kFirst beside c.first, giving two rows with id
        // 401.
        std::vector<Item> items = {{101, 1, 1, 6.0f, 1, 0, 60}, kNovice, c.first};
        std::ofstream(m_res + "/data/system_shop.json", std::ios::binary) << itemTable(items);
        std::ofstream(m_res + "/data/system_shop_package.json", std::ios::binary) << packageTable(kBaseRows);
        GameReader::purgeCacheForTests();
        writeSave("shop_info.json", shopSave(c.state, 0, 0.f));
        loadAllModels();
        const int tickets = Singleton<Lucky>::instance()->getSpecialTicket();
        request(130);
        // The full list is compared without clearing it first, so loading must leave no L2E
        // records behind.
        EXPECT_EQ(m_sent.l2eIds(), c.ids);
        EXPECT_EQ(shop()->getCoreData().first_recharge, c.stateAfter);
        if (c.state == 0) {
            EXPECT_EQ(m_sent.last<__L2E_SHOW_HALL_SHOP>(53).type, 1);
        }
        // Only the package case expects three records. Its second gains slot is the special
        // ticket, after the 200 diamonds. Record 146 belongs to this case alone; with plain
        // diamonds the state still moves to 2, but without that record.
        if (c.ids.size() == 3) {
            EXPECT_EQ(m_sent.last<__L2E_UPDATE_FIRST_RECHARGE>(146).firstRecharge, 2);
            EXPECT_EQ(Singleton<Lucky>::instance()->getSpecialTicket(), tickets + 1);
            EXPECT_EQ(m_sent.last<__L2E_SHOW_GET>(124).count[1], 1);
        }
    }
}

TEST_F(ShopRulesTest, VipScreenJumpsToTheRechargeTab) {
    useShop({{101, 1, 1, 6.0f, 1, 0, 60}}, {});
    request(145);
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{161, 53}));
    EXPECT_EQ(m_sent.last<__L2E_SHOW_HALL_SHOP>(53).type, 1);
    m_sent.clear();
    // Asking for the first-purchase state answers with record 146, here 0 because nothing was
    // bought.
    request(129);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_FIRST_RECHARGE>(146).firstRecharge, 0);
}

TEST_F(ShopRulesTest, ARechargeFirstPurchaseItemIsRecordedBeforeTheItemBought) {
    // The bonus item itself a recharge item: its price is counted first, then the item's.
    std::ofstream(m_res + "/data/system_shop.json", std::ios::binary)
        << itemTable({{101, 1, 1, 6.0f, 1, 0, 60}, kNovice, {401, 4, 1, 3.0f, 2, 401, 1}});
    // The tables are written directly because useShop() would add the bonus item with price type
    // 2. No save is written, so the total starts at 0.
    std::ofstream(m_res + "/data/system_shop_package.json", std::ios::binary) << packageTable(kBaseRows);
    GameReader::purgeCacheForTests();
    loadAllModels();
    request(140, 101);
    EXPECT_EQ(shop()->getCoreData().first_recharge, 1);
    // 3 for the bonus item plus 6 for item 101.
    EXPECT_FLOAT_EQ(shop()->getCoreData().total_recharge, 9.0f);
    // A total of 9 passes the threshold of 6 but not the one of 30, so the level rises by one.
    EXPECT_EQ(Singleton<VIP>::instance()->getCoreData().vip_id, 2) << "the level follows the new total";
    EXPECT_EQ(m_sent.last<__L2E_SHOW_GET>(124).count[0], 60) << "only the item bought is granted";
}
