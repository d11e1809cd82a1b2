// The shop: tabs by shop type, the items of each tab with their amounts and prices, the buy and
// detail requests by item, and a refusal toasted once.
#include "tests/views/ViewsTestSupport.h"

#include "engine/ui/ListView.h"
#include "views/HallShopLayer.h"
#include "views/PackageLayers.h"

namespace {

using namespace viewtest;

// The item ids come from the type, 100 * type + i + 1, so the third item of type 2 is 203 and a
// test can name a node without reading the record back. The count takes the full length of the
// amounts, even where that is more than a record can hold.
__L2E_SHOW_HALL_SHOP shopRecord(int type, std::vector<int> amounts, int id = 53) {
    __L2E_SHOW_HALL_SHOP r;
    r.id = id;
    r.type = type;
    r.count = static_cast<int>(amounts.size());
    // Filling stops at kShopTabItems although r.count may be larger; writing on to the count would
    // run past the record's arrays.
    for (int i = 0; i < std::min(r.count, kShopTabItems); ++i) {
        r.itemId[i] = 100 * type + i + 1;
        r.name[i] = "Item " + std::to_string(i + 1);
        r.icon[i] = "shop" + std::to_string(i + 1) + ".png";
        // Even positions cost 6 and odd ones 6.5, so the tests see both a whole price, shown as
        // "6", and a fractional one, shown as "6.5".
        r.price[i] = i % 2 == 0 ? 6.f : 6.5f;
        r.amount[i] = amounts[static_cast<std::size_t>(i)];
    }
    return r;
}

class HallShopLayerTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        showHall(openHallSnapshot());
        // Opening the hall may send requests of its own. Dropping them lets lastSent(...) be null
        // until the test itself causes a request.
        clearSent();
    }
    HallShopLayer* shop() {
        return findLayer<HallShopLayer>();
    }
    eng::ui::ListView* list() {
        HallShopLayer* s = shop();
        return s != nullptr ? s->root()->getChildByPath<eng::ui::ListView>("bg_img/item_list") : nullptr;
    }
    // A missing list, item or text comes back as a marker string, so a failed comparison says what
    // was absent instead of crashing on a null pointer.
    std::string itemText(int item, const std::string& path) {
        eng::ui::ListView* l = list();
        if (l == nullptr || item >= static_cast<int>(l->getItems().size())) return "<no item>";
        auto* t = l->getItems()[static_cast<std::size_t>(item)]->getChildByPath<eng::ui::Text>(path);
        return t != nullptr ? t->getString() : "<no text " + path + ">";
    }
};

TEST_F(HallShopLayerTest, TheGoldTypeOpensTheThirdTabAndOnlyOtherTabsAsk) {
    answer(shopRecord(5, {100000, 100001}));
    settle();
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(shop()->currentTab(), 3);
    EXPECT_FALSE(enabled(shop()->root()->getChildByPath("bg_img/button_bg/#3")));
    // The short form starts strictly above 100000: that amount is written out, while 100001 goes
    // through the "price_wan" text with 10, which is 100001 / 10000 in whole numbers.
    EXPECT_EQ(itemText(0, "count_text"), "100000");
    EXPECT_EQ(itemText(1, "count_text"), GameUtils::format(views::text("price_wan").c_str(), 10));
    EXPECT_EQ(itemText(1, "price_text"), "6.5");

    tapPath("bg_img/button_bg/#3");
    EXPECT_EQ(lastSent(139), nullptr) << "the current tab asks nothing";
    ASSERT_TRUE(tapPath("bg_img/button_bg/#1"));
    ASSERT_NE(lastSent(139), nullptr);
    EXPECT_EQ(lastSent(139)->word(1), 1);

    // The answer rebuilds the list in place.
    answer(shopRecord(1, {601}, 156));
    step();
    EXPECT_EQ(shop()->currentTab(), 1);
    ASSERT_EQ(list()->getItems().size(), 1u);
    // An amount of 601 appears as 300 in both texts: half in whole numbers, with the odd one
    // dropped.
    EXPECT_EQ(itemText(0, "count_text1"), "300");
    EXPECT_EQ(itemText(0, "count_text2"), "300");
    EXPECT_EQ(itemText(0, "price_bg/price_text"), "6");
    ASSERT_TRUE(tapPath("bg_img/button_bg/#2"));
    EXPECT_EQ(lastSent(139)->word(1), 2);
    ASSERT_TRUE(tapPath("bg_img/button_bg/#3"));
    EXPECT_EQ(lastSent(139)->word(1), 5) << "the gold tab is shop type 5";
}

TEST_F(HallShopLayerTest, ItemsAskByTheirIdAndTheListNeverReadsPastTheRecord) {
    answer(shopRecord(2, {1, 1, 1}));
    settle();
    // Items are found by a tag equal to their item id, and the same id is the request's first
    // word.
    ASSERT_TRUE(tapPath("bg_img/item_list/#202/ok_button"));
    EXPECT_EQ(lastSent(140)->word(1), 202);
    ASSERT_TRUE(tapPath("bg_img/item_list/#203/detail_button"));
    EXPECT_EQ(lastSent(141)->word(1), 203);

    // The arrays are filled to their end and only the count is raised to 12, so a list built from
    // the count alone would read beyond them.
    auto overfull = shopRecord(1, std::vector<int>(kShopTabItems, 60), 156);
    overfull.count = 12;
    answer(overfull);
    // No step comes between the answer and this check, so the list has to be rebuilt while the
    // answer is being handled.
    EXPECT_EQ(list()->getItems().size(), static_cast<std::size_t>(kShopTabItems));
    answer(shopRecord(1, {}, 156));
    EXPECT_TRUE(list()->getItems().empty());
}

TEST_F(HallShopLayerTest, ARefusalIsToastedOnceAndLeavesTheListAsItWas) {
    answer(shopRecord(1, {60, 300}));
    settle();
    // The node's address is kept, not its text: a rebuilt list could look the same but would have
    // a different first node.
    eng::Node* first = list()->getItems().front();
    __L2E_SHOW_PACKAGE_RESULT refused;
    refused.result = 2;
    answer(refused);
    step();
    EXPECT_EQ(toastCount(), 1);
    EXPECT_EQ(list()->getItems().front(), first);
    // Waits long enough for the first toast to go, so that the single toast counted at the end
    // belongs to the second refusal.
    settle(400);

    // With the package detail over the shop, the popup alone shows it.
    __L2E_SHOW_PACKAGE_DETAIL detail;
    detail.itemId = 201;
    detail.contentCount = 0;
    answer(detail);
    settle();
    // The refusal is answered while the popup's own request is being sent. Shop and popup are both
    // open then, and a toast from each would make the count 2.
    onRequest(140, [&](const Sent&) { answer(refused); });
    ASSERT_TRUE(tapPath("package_detail/bg_img/ok_button"));
    settle();
    EXPECT_EQ(toastCount(), 1);
}

}  // namespace
