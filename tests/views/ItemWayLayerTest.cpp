// The item way popup over the hero screen: the buy count and price in their colours, the buy,
// sweep and close buttons, the purchase answers, the guide on its close button, and one walk on
// the real rules.
#include "tests/views/ViewsTestSupport.h"

#include "data/Account.h"
#include "data/Equip.h"
#include "views/HallHeroLayer.h"
#include "views/ItemSweepLayer.h"
#include "views/ItemWayLayer.h"

namespace {

using namespace viewtest;

constexpr const char* kCount = "way/bg_img/buy_bg/count_text";
constexpr const char* kPrice = "way/bg_img/buy_bg/price_text";
constexpr const char* kBuy = "way/bg_img/buy_bg/buy_button";
constexpr const char* kReduce = "way/bg_img/buy_bg/reduce_button";
constexpr const char* kPlus = "way/bg_img/buy_bg/plus_button";
constexpr const char* kSweep = "way/bg_img/sweep_bg/sweep_button";
constexpr const char* kClose = "way/bg_img/close_button";

// Only entry 0 of the item arrays is filled; the other entries keep the record's defaults.
__L2E_SHOW_HALL_HERO heroWithOneItem() {
    __L2E_SHOW_HALL_HERO r;
    r.armature = "hero_knight";
    r.pos = 1;
    r.itemIcon[0] = "item1.png";
    r.itemNeeded[0] = 3;
    return r;
}

// 3 missing at 10 diamonds each, 25 owned, for slot 2.
constexpr __L2E_SHOW_ITEM_WAY kThreeMissing{.id = 61, .slot = 2, .count = 3, .price = 10, .diamond = 25};

class ItemWayLayerTest : public ViewsTest {
protected:
    // The hero screen, then the popup for slot 2 with 3 missing at 10 diamonds with 25 owned.
    void openHero() {
        showHall(openHallSnapshot());
        answer(heroWithOneItem());
        settle();
        // Drops the requests sent while the hall and hero screen opened, so what a test finds
        // afterwards comes from the popup.
        clearSent();
    }
    // Returns nullptr when no popup came up, so callers assert on it first. The scene owns the
    // layer: the pointer must not be used once the popup has left.
    ItemWayLayer* openPopup(__L2E_SHOW_ITEM_WAY way) {
        answer(way);
        settle();
        return findLayer<ItemWayLayer>();
    }
    ItemWayLayer* open(__L2E_SHOW_ITEM_WAY way = kThreeMissing) {
        openHero();
        return openPopup(way);
    }
    // The fallback colour is neither red nor green, so a missing text node fails a colour check
    // instead of passing it.
    eng::Color4B colourAt(const char* path) {
        auto* t = dynamic_cast<eng::ui::Text*>(node(path));
        return t != nullptr ? t->getTextColor() : eng::Color4B{1, 2, 3, 4};
    }
};

TEST_F(ItemWayLayerTest, OpensSilentlyWithTheMissingCountAndItsTotalPrice) {
    openHero();
    // Sounds from the earlier screens may already be in the log, so the test compares with this
    // count and not with zero.
    const std::size_t opens = countEffect("open.mp3");
    // A marker the popup must leave alone. The field is static; the fixture puts it back to 0
    // around each test.
    HallScene::autoPopLayerId = 9;
    ItemWayLayer* way = openPopup(kThreeMissing);
    ASSERT_NE(way, nullptr);
    EXPECT_EQ(textAt(kCount), "3");
    EXPECT_EQ(textAt(kPrice), "30");
    EXPECT_EQ(colourAt(kPrice), eng::Color4B::RED) << "30 diamonds asked, 25 owned";
    EXPECT_EQ(countEffect("open.mp3"), opens) << "no sound";
    ASSERT_NE(lastSent(106), nullptr);
    // 7 is the layer id that guideStep uses to aim a guide at this popup.
    EXPECT_EQ(lastSent(106)->word(1), 7);
    EXPECT_EQ(HallScene::autoPopLayerId, 9) << "the popup leaves the reopening to the others";
}

TEST_F(ItemWayLayerTest, TheCountStaysAtLeast1HasNoTopAndRecoloursBothTexts) {
    ItemWayLayer* way = open({.id = 61, .slot = 2, .count = 2, .price = 10, .diamond = 25});
    ASSERT_NE(way, nullptr);
    struct Case {
        const char* tap;
        const char* count;
        const char* price;
        eng::Color4B countColour, priceColour;
    };
    // The count is red below the 2 missing and green from 2 on; the price is green up to the 25
    // owned, so 20 is green and 30 red. The second reduce tap finds the count at 1 and changes
    // nothing.
    const Case cases[] = {
        {kReduce, "1", "10", eng::Color4B::RED, eng::Color4B::GREEN},
        {kReduce, "1", "10", eng::Color4B::RED, eng::Color4B::GREEN},
        {kPlus, "2", "20", eng::Color4B::GREEN, eng::Color4B::GREEN},
        {kPlus, "3", "30", eng::Color4B::GREEN, eng::Color4B::RED},
        {kPlus, "4", "40", eng::Color4B::GREEN, eng::Color4B::RED},
    };
    for (const Case& c : cases) {
        // Plus and reduce work inside the popup: no request goes out until the buy button is
        // tapped.
        EXPECT_TRUE(tapSends(c.tap).empty()) << c.tap;
        EXPECT_EQ(textAt(kCount), c.count);
        EXPECT_EQ(textAt(kPrice), c.price);
        EXPECT_EQ(colourAt(kCount), c.countColour) << c.count;
        EXPECT_EQ(colourAt(kPrice), c.priceColour) << c.count;
    }
    // The table ends at 4, so 200 more taps must give 204; a cap anywhere below that would show.
    for (int k = 0; k < 200; ++k) ASSERT_TRUE(tapPath(kPlus));
    step();
    EXPECT_EQ(way->buyCount(), 204);
}

TEST_F(ItemWayLayerTest, BuyingKeepsThePopupAndItsAnswersRecolourOrRedirect) {
    ItemWayLayer* way = open();
    ASSERT_NE(way, nullptr);
    // The price is 30 with 25 owned, yet the tap still sends: a refusal comes back as an answer.
    // Word 1 is the count, word 2 the slot.
    EXPECT_EQ(tapSends(kBuy), std::vector<int>{51});
    EXPECT_EQ(lastSent(51)->word(1), 3);
    EXPECT_EQ(lastSent(51)->word(2), 2);
    EXPECT_EQ(findLayer<ItemWayLayer>(), way) << "the popup stays";

    // Empties the log so that the 141 found below can only have been set off by the refusal.
    clearSent();
    answer(__L2E_UPDATE_ITEM_COUNT{.id = 60, .result = 1});
    ASSERT_NE(lastSent(141), nullptr) << "diamonds short: the diamond package is asked for";
    EXPECT_EQ(lastSent(141)->word(1), 8);
    EXPECT_EQ(node("tips"), nullptr);

    answer(__L2E_UPDATE_ITEM_COUNT{.id = 60, .result = 2});
    EXPECT_EQ(textAt("tips/Image_1/Text_1"), views::text("buy_item_err"));
    // Lets this toast fade first, because textAt reads the first visible "tips" node and could
    // still find the old text.
    settle(200);
    answer(__L2E_UPDATE_ITEM_COUNT{.id = 60, .result = 7});
    EXPECT_EQ(textAt("tips/Image_1/Text_1"), "") << "an unknown refusal is an empty toast";
    settle(200);

    // The three arrive: nothing is missing any more, the count turns green, the price follows
    // the diamonds left; the numbers stay.
    answer(__L2E_UPDATE_ITEM_COUNT{.id = 60, .result = 0, .slot = 2, .owned = 3, .needed = 3, .diamond = 40});
    // 3 owned of 3 needed leaves 0 missing, and the unchanged price of 30 now fits into 40
    // diamonds, so both texts are green.
    EXPECT_EQ(way->stillNeeded(), 0);
    EXPECT_EQ(colourAt(kCount), eng::Color4B::GREEN);
    EXPECT_EQ(colourAt(kPrice), eng::Color4B::GREEN);
    EXPECT_EQ(textAt(kCount), "3");
    EXPECT_EQ(findLayer<ItemWayLayer>(), way);
}

TEST_F(ItemWayLayerTest, TheSweepButtonAsksForTheSweepAndLeavesAtOnce) {
    onRequest(52, [this](const Sent& s) {
        __L2E_SHOW_ITEM_SWEEP sweep;
        sweep.slot = s.word(1);
        sweep.icon = "item1.png";
        sweep.missing = 3;
        answer(sweep);
    });
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(tapSends(kSweep), std::vector<int>{52});
    EXPECT_EQ(lastSent(52)->word(1), 2);
    // tapSends runs a single frame after the tap, too few for a closing section to play.
    EXPECT_EQ(findLayer<ItemWayLayer>(), nullptr) << "gone in the same frame, no out";
    settle();
    EXPECT_NE(findLayer<ItemSweepLayer>(), nullptr) << "the sweep popup it asked for stays open";
}

TEST_F(ItemWayLayerTest, CloseLeavesAtOnceSilentlyAndAGuideOnItBlocksTheOthers) {
    ItemWayLayer* way = open();
    ASSERT_NE(way, nullptr);
    // Button 2 of layer 7 is no target here, so the guide must not take hold; button 1 in the next
    // step is the close button.
    answer(guideStep(7, 2));
    EXPECT_EQ(way->getPlotButtonId(), 0) << "the close button is the only target";
    answer(guideStep(7, 1, 33));
    EXPECT_NE(node(std::string(kClose) + "/#1000"), nullptr);
    // tapSends also expects each tap to find its node, so the buttons are there but send nothing.
    // Plus and reduce send nothing even without a guide, which is why the count is checked as
    // well.
    for (const char* other : {kBuy, kSweep, kPlus, kReduce}) EXPECT_TRUE(tapSends(other).empty()) << other;
    EXPECT_EQ(textAt(kCount), "3") << "plus and reduce wait for the guide too";
    EXPECT_NE(findLayer<ItemWayLayer>(), nullptr);

    const std::size_t closes = countEffect("close.mp3");
    // The order matters: 114 with the guide's mission id 33 goes out before 112, which names layer
    // 7.
    EXPECT_EQ(tapSends(kClose), (std::vector<int>{114, 112}));
    EXPECT_EQ(lastSent(114)->word(1), 33);
    EXPECT_EQ(lastSent(112)->word(1), 7);
    EXPECT_EQ(lastSent(112)->word(2), 1);
    EXPECT_EQ(findLayer<ItemWayLayer>(), nullptr);
    EXPECT_EQ(countEffect("close.mp3"), closes);
    EXPECT_NE(findLayer<HallHeroLayer>(), nullptr);
}

TEST_F(ItemWayLayerTest, OnTheRealRulesAPurchaseFillsTheHeroScreensCount) {
    ASSERT_NE(showRealHall(), nullptr);
    // With the real rules running, request 31 goes on to the controller, and its answer opens the
    // hero screen.
    views::sendId(31);
    settle();
    ASSERT_NE(findLayer<HallHeroLayer>(), nullptr);
    // Done before the popup opens, so that the purchase is not refused for want of diamonds.
    Singleton<Account>::instance()->changeDiamond(1000);
    ASSERT_TRUE(tapPath("hero/bg_img/right_bg/upgrade_bg/#1"));
    settle();
    ItemWayLayer* way = findLayer<ItemWayLayer>();
    ASSERT_NE(way, nullptr) << "item 1 of the weapon opens the item way";
    Equip* equip = Singleton<Equip>::instance();
    const auto& row = equip->equipConfigMap.at(equip->wearDataMap.at(1).equip_id);
    const int item = row.star_item[0];
    // An item not owned yet may have no entry in the map, where at() would throw; it counts as 0.
    const int owned = equip->itemDataMap.count(item) != 0 ? equip->itemDataMap.at(item).count : 0;
    // Must be read before the purchase, which brings it down to 0. The popup opens with this
    // number as its buy count.
    const int missing = way->stillNeeded();
    ASSERT_TRUE(tapPath(kBuy));
    step();
    ASSERT_NE(equip->itemDataMap.count(item), 0u);
    EXPECT_EQ(equip->itemDataMap.at(item).count, owned + missing);
    EXPECT_EQ(way->stillNeeded(), 0);
    // Read from the hero screen still lying under the popup: with 1 owned, 2 missing and 3 needed
    // it would show "3/3".
    EXPECT_EQ(textAt("hero/bg_img/right_bg/upgrade_bg/#1/count_text"),
              GameUtils::format("%d/%d", owned + missing, row.star_item_count[0]));
    ASSERT_TRUE(tapPath(kClose));
    step();
    EXPECT_EQ(findLayer<ItemWayLayer>(), nullptr);
}

}  // namespace
