/*
 * Drives the shop model through its tables and its JSON save: recharges, the first-package reward,
 * the discount pick, the id lists and a damaged save. load() fills one shared Shop instance, so a
 * test chooses its tables and prepares any save before calling it. Results are checked twice, in
 * the struct from getCoreData() and in the text or bytes of shop_info.json. Where a test proves
 * persistence, restartProcess() followed by a second load() makes the values come from the file.
 */
#include "data/Shop.h"

#include "services/TimeUtil.h"
#include "ModelTestSupport.h"

#include <cstdlib>
#include <set>

// Fixture items (tests/fixtures/data/shop): 101 recharge 6.0, 102 recharge 0.5, 201 package
// (diamonds), 301 novice (recharge 1.0), 401 first package (recharge 6.0), 501 gold (diamonds),
// 601-603 discount packages. Package rows: 3 and 1 of package 301, 2 of package 201.
namespace {

class ShopTest : public ModelTest {
protected:
    // Tables are read first, then the save. A false readJson() means there is no save yet, so
    // defaults are created and parsed. A damaged save must not take that branch, because the
    // defaults are written to disk at once and would replace the damaged bytes.
    static Shop* load() {
        auto* s = Shop::instance();
        s->readShopConfig();
        s->readPackageConfig();
        if (!s->readJson()) {
            s->save2EmptyCoreStr();
            s->parseJson();
        }
        return s;
    }
};

TEST_F(ShopTest, FreshGameWritesZerosAtOnce) {
    useFixtureTables("data/shop");
    auto* s = load();
    // The exact text fixes the key order and shows that an untouched total is written as 0,
    // without a decimal point.
    EXPECT_EQ(readSave("shop_info.json"),
              R"({"first_recharge":0,"novice_recharge":0,"total_recharge":0,"discount_state":0,"discount_package":0})");
    const __SHOP_INFO info = s->getCoreData();
    EXPECT_EQ(info.first_recharge, 0);
    EXPECT_EQ(info.novice_recharge, 0);
    EXPECT_EQ(info.discount_state, 0);
    EXPECT_EQ(info.discount_package, 0);
    EXPECT_EQ(info.total_recharge, 0.f);
}

TEST_F(ShopTest, RechargeRecordsFlagsAndTotal) {
    struct Case {
        const char* why;
        int item;
        int first;
        int novice;
        float total;
    };
    // A recharge item adds its price to the total, and 401 and 301 each raise a flag of their own
    // as well. Item 501 costs diamonds and 999 has no row, so both leave flags and total at zero.
    const Case cases[] = {
        {"first package, a recharge item", 401, 1, 0, 6.f}, {"novice package", 301, 0, 1, 1.f},
        {"plain recharge item", 102, 0, 0, 0.5f},           {"diamond item: only the rewrite", 501, 0, 0, 0.f},
        {"unknown item: only the rewrite", 999, 0, 0, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        restartProcess();
        // Without this removal the total would carry over between cases: 301 after 401 would show
        // 7.0 instead of 1.0.
        std::filesystem::remove(savePath("shop_info.json"));
        useFixtureTables("data/shop");
        auto* s = load();
        s->recharge(c.item);
        const __SHOP_INFO info = s->getCoreData();
        EXPECT_EQ(info.first_recharge, c.first);
        EXPECT_EQ(info.novice_recharge, c.novice);
        EXPECT_FLOAT_EQ(info.total_recharge, c.total);
        // The second load shows that the total was stored, not just held in memory.
        restartProcess();
        s = load();
        EXPECT_FLOAT_EQ(s->getCoreData().total_recharge, c.total) << "saved";
    }
}

TEST_F(ShopTest, TotalIsWrittenAsADoubleAndAccumulates) {
    useFixtureTables("data/shop");
    auto* s = load();
    s->recharge(401);
    EXPECT_NE(readSave("shop_info.json").find("\"total_recharge\":6.0"), std::string::npos);
    s->recharge(102);
    s->recharge(102);
    // 6.0 + 0.5 + 0.5 = 7.0, so buying the same item twice counts twice.
    EXPECT_FLOAT_EQ(s->getCoreData().total_recharge, 7.f);
}

TEST_F(ShopTest, FirstPackageRewardIsTakenOnce) {
    useFixtureTables("data/shop");
    auto* s = load();
    // first_recharge moves from 0 (not bought) to 1 (reward waiting) to 2 (reward taken). Taking
    // acts at 1; at 0 and at 2 the value stays as it is.
    s->takeFirstRechargeBound();
    EXPECT_EQ(s->getCoreData().first_recharge, 0) << "not granted yet";
    s->recharge(401);
    s->takeFirstRechargeBound();
    EXPECT_EQ(s->getCoreData().first_recharge, 2);
    const std::string before = fileBytes("shop_info.json");
    s->takeFirstRechargeBound();
    EXPECT_EQ(fileBytes("shop_info.json"), before);
    s->recharge(401);  // granted again: back to 1
    EXPECT_EQ(s->getCoreData().first_recharge, 1);
}

TEST_F(ShopTest, DiscountPickReseedsFromTheClock) {
    useFixtureTables("data/shop");
    auto* s = load();
    const long now = static_cast<long>(TimeUtil::get_system_tick_s());
    // Replays the pick in advance: seed with the clock's seconds, draw once, and use the remainder
    // by 3 as an offset from 601, so a remainder of 2 gives 603. The next draw is kept to check
    // how far the model advances the generator.
    srand48(now);
    const long first = std::labs(lrand48());
    const long second = lrand48();
    const int expected = 601 + static_cast<int>(first % 3);

    srand48(12345);  // whatever the game drew before, the pick depends on the clock alone
    s->enableDiscount();
    EXPECT_EQ(s->getCoreData().discount_state, 1);
    EXPECT_EQ(s->getCoreData().discount_package, expected);
    // Getting the second value here proves that the pick seeded the shared generator and drew from
    // it exactly once.
    EXPECT_EQ(lrand48(), second) << "the game's generator continues from the new seed";
    s->selDiscountPackage();  // the same second: the same package
    EXPECT_EQ(s->getCoreData().discount_package, expected);
    EXPECT_NE(readSave("shop_info.json").find("\"discount_state\":1,\"discount_package\":" + std::to_string(expected)),
              std::string::npos);

    s->disableDiscount();
    EXPECT_EQ(s->getCoreData().discount_state, 0);
    // Disabling clears the state but keeps the id of the last pick.
    EXPECT_EQ(s->getCoreData().discount_package, expected);
}

TEST_F(ShopTest, WithoutDiscountItemsThePreviousPackageStays) {
    useFixtureTables("data/shop_nodiscount");
    // This table set offers nothing to pick, so the saved 602 must survive while the state still
    // turns to 1.
    writeSave(
        "shop_info.json",
        R"({"first_recharge":0,"novice_recharge":0,"total_recharge":0,"discount_state":0,"discount_package":602})");
    auto* s = load();
    s->enableDiscount();
    EXPECT_EQ(s->getCoreData().discount_state, 1);
    EXPECT_EQ(s->getCoreData().discount_package, 602);
    EXPECT_NE(readSave("shop_info.json").find("\"discount_package\":602"), std::string::npos);
}

TEST_F(ShopTest, RoundTrip) {
    useFixtureTables("data/shop");
    auto* s = load();
    s->recharge(301);
    s->recharge(401);
    s->enableDiscount();
    const __SHOP_INFO before = s->getCoreData();
    const std::string saved = readSave("shop_info.json");

    restartProcess();
    s = load();
    const __SHOP_INFO after = s->getCoreData();
    EXPECT_EQ(after.first_recharge, 1);
    EXPECT_EQ(after.novice_recharge, 1);
    EXPECT_EQ(after.discount_state, 1);
    // Compared with the earlier value, not a constant, because the pick depends on the clock.
    EXPECT_EQ(after.discount_package, before.discount_package);
    EXPECT_FLOAT_EQ(after.total_recharge, 7.f);
    s->recharge(501);  // changes nothing but rewrites
    // The rewrite serializes the reloaded state, so equal text shows that loading lost or
    // reformatted nothing.
    EXPECT_EQ(readSave("shop_info.json"), saved);
}

TEST_F(ShopTest, ListsAreInAscendingIdOrder) {
    useFixtureTables("data/shop");
    auto* s = load();
    // The leftover 42 shows that a query replaces the list instead of appending to it.
    std::vector<int> out{42};
    s->getShopByType(6, out);
    EXPECT_EQ(out, (std::vector<int>{601, 602, 603}));
    s->getPackageById(301, out);
    EXPECT_EQ(out, (std::vector<int>{1, 3}));
    s->getPackageById(401, out);
    // An id without package rows yields an empty list, not the 1 and 3 of the previous query.
    EXPECT_TRUE(out.empty());
    s->getShopByType(7, out);
    EXPECT_TRUE(out.empty());
    EXPECT_FLOAT_EQ(s->getShopMap().at(102).price, 0.5f);
}

TEST_F(ShopTest, DamagedSaveDoesNothing) {
    useFixtureTables("data/shop");
    writeRaw("shop_info.json", kGarbageNotBase64);
    auto* s = load();
    // Each mutator is tried on the unreadable save; none may change the state or write the file.
    s->recharge(401);
    s->takeFirstRechargeBound();
    s->enableDiscount();
    s->disableDiscount();
    EXPECT_EQ(s->getCoreData().first_recharge, 0);
    EXPECT_EQ(fileBytes("shop_info.json"), kGarbageNotBase64);
}

TEST_F(ShopTest, SampleShopHasEveryItemType) {
    // No fixture set is chosen here, so this checks the default tables instead.
    auto* s = load();
    std::vector<int> items;
    for (int type : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(type);
        s->getShopByType(type, items);
        EXPECT_FALSE(items.empty());
        for (int id : items) {
            const __SHOP_CONFIG row = s->getShopConfig(id);
            // A bound_type of 2 makes bound_id refer to a package; other rows have no contents to
            // look up.
            if (row.bound_type != 2) continue;
            std::vector<int> rows;
            s->getPackageById(row.bound_id, rows);
            EXPECT_FALSE(rows.empty()) << "package " << id << " has contents";
        }
    }
}

}  // namespace
