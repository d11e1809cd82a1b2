// The item sweep popup: what one run pays and what is missing, the rows of a sweep appearing
// one by one with the missing count falling on the dropping runs, the ten-runs switch, the
// stamina texts, countdown and purchase popup, and one sweep on the real rules.
#include "tests/views/ViewsTestSupport.h"

#include "data/VIT.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "views/HallHeroLayer.h"
#include "views/ItemSweepLayer.h"

#include <cmath>

namespace {

using namespace viewtest;

// These paths begin at the popup's own "sweep" node because the hero screen stays open beneath it.
constexpr const char* kStart = "sweep/bg_img/start_button";
constexpr const char* kMissing = "sweep/bg_img/count_text";
constexpr const char* kCheck = "sweep/bg_img/single_check";

// The slot, 3, returns as the second word of the sweep request. The item count, 2, is what one
// dropping run yields, so the missing count falls by 2 at a time.
__L2E_SHOW_ITEM_SWEEP sweepRecord(int missing) {
    __L2E_SHOW_ITEM_SWEEP r;
    r.slot = 3;
    r.sweepGold = 150;
    r.sweepExp = 20;
    r.sweepCount = 2;
    r.icon = "item1.png";
    r.missing = missing;
    r.vit = 40;
    r.vitCap = 60;
    return r;
}

// Runs are named from 1 and stored from 0, so run 7 sets drop[6]. The number of runs may exceed
// the flags, but a dropping run must lie within them.
__L2E_SWEEP_ITEM sweptRuns(int runs, std::initializer_list<int> droppingRuns) {
    __L2E_SWEEP_ITEM r;
    r.runs = runs;
    for (int run : droppingRuns) r.drop[run - 1] = true;
    return r;
}

// Parents count here as well: a visible node under a hidden one is not shown, and neither is a
// null node.
bool shown(eng::Node* n) { return n != nullptr && n->isVisibleInTree(); }

class ItemSweepLayerTest : public ViewsTest {
protected:
    // The sweep popup opens over the hero screen, so that comes first. Its own requests are
    // cleared, and what is sent afterwards belongs to the popup.
    void openHero() {
        showHall(openHallSnapshot());
        __L2E_SHOW_HALL_HERO hero;
        hero.pos = 1;
        answer(hero);
        settle();
        clearSent();
    }
    // Kept apart from openHero so that a test can read a count, such as that of the opening sound,
    // after the hero screen is up and before the popup opens.
    ItemSweepLayer* openPopup(const __L2E_SHOW_ITEM_SWEEP& record) {
        answer(record);
        settle();
        return findLayer<ItemSweepLayer>();
    }
    ItemSweepLayer* open(const __L2E_SHOW_ITEM_SWEEP& record) {
        openHero();
        return openPopup(record);
    }
    eng::ui::ListView* list() { return dynamic_cast<eng::ui::ListView*>(node("sweep/bg_img/sweep_list")); }
    // A missing list also gives 0, so a check for no rows does not prove that the popup is there.
    std::size_t rows() {
        eng::ui::ListView* l = list();
        return l != nullptr ? l->getItemCount() : 0;
    }
};

TEST_F(ItemSweepLayerTest, OpeningShowsOneRunsPayAndHidesTheMissingCountWhenNothingIsMissing) {
    openHero();
    const std::size_t opens = countEffect("open.mp3");
    ASSERT_NE(openPopup(sweepRecord(0)), nullptr);
    EXPECT_EQ(countEffect("open.mp3"), opens) << "no sound";
    EXPECT_EQ(textAt("sweep/bg_img/VIT_img/count_text"), "40/60");
    EXPECT_EQ(textAt("sweep/bg_img/gold_img/count_text"), "150");
    EXPECT_EQ(textAt("sweep/bg_img/exp_img/count_text"), "20");
    EXPECT_EQ(textAt("sweep/bg_img/item_img/count_text"), "2");
    // The missing count does not appear as "0": the number and the two nodes beside it are hidden
    // together.
    for (const char* hidden : {kMissing, "sweep/bg_img/Text_2_0", "sweep/bg_img/item_img_1"})
        EXPECT_FALSE(shown(node(hidden))) << hidden;
    // The end of "in" asks for the stamina countdown and reports no layer.
    EXPECT_NE(lastSent(147), nullptr);
    EXPECT_EQ(lastSent(106), nullptr);

    ASSERT_NE(open(sweepRecord(5)), nullptr);
    EXPECT_EQ(textAt(kMissing), "5");
}

TEST_F(ItemSweepLayerTest, RowsAppearAfterAFifthOfASecondThenOneASecondWhileTheStartWaits) {
    ItemSweepLayer* sweep = open(sweepRecord(5));
    ASSERT_NE(sweep, nullptr);
    EXPECT_TRUE(sweep->tenRuns());
    EXPECT_EQ(tapSends(kStart), std::vector<int>{53});
    // The first word is the number of runs, 10 while the ten-runs switch is on, and the second is
    // the slot from the opening record.
    EXPECT_EQ(lastSent(53)->word(1), 10);
    EXPECT_EQ(lastSent(53)->word(2), 3);

    // Seven runs come back for the ten requested; the popup has to follow the answer's number, not
    // its own request.
    answer(sweptRuns(7, {2, 5, 7}));
    auto* start = dynamic_cast<eng::ui::Button*>(node(kStart));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getTitleText(), views::text("sweep_again"));
    EXPECT_EQ(textAt("sweep/bg_img/sweep_count"), GameUtils::format(views::text("sweep_count").c_str(), 7));
    EXPECT_TRUE(sweep->isBusy());

    // Seconds since the answer -> rows shown and the missing count then.
    struct Moment {
        double at;
        std::size_t rows;
        const char* missing;
    };
    // Row n is due 0.2 + (n - 1) seconds after the answer, and the samples lie 0.05 before or
    // after such a time. Starting from 5, run 2 leaves 3, run 5 leaves 1, and run 7 would give -1
    // but stops at 0.
    const Moment moments[] = {{0.15, 0, "5"}, {0.25, 1, "5"}, {1.15, 1, "5"}, {1.25, 2, "3"}, {4.25, 5, "1"},
                              {5.25, 6, "1"}, {6.25, 7, "0"}, {9.0, 7, "0"}};
    // Frames run to the moment, the taps' own frames included.
    const eng::Director& director = eng::Director::getInstance();
    // The taps in the loop run frames too, so moments are measured from this one frame number;
    // waiting a fixed time per round would drift.
    const std::uint64_t answered = director.getFrameCount();
    for (const Moment& m : moments) {
        // Rounded, not cut off: a quotient slightly under a whole number would otherwise end one
        // frame early.
        const auto frame = answered + static_cast<std::uint64_t>(std::lround(m.at / director.getFrameTime()));
        while (director.getFrameCount() < frame) step();
        EXPECT_EQ(rows(), m.rows) << m.at << " s";
        EXPECT_EQ(textAt(kMissing), m.missing) << m.at << " s";
        // With the seventh row the start is free again, and a tap would send a new sweep, so the
        // later moments are not tapped.
        if (m.rows < 7) {
            EXPECT_TRUE(tapSends(kStart).empty()) << "busy at " << m.at << " s";
        }
    }
    EXPECT_FALSE(sweep->isBusy());
    // Row looks: its number, the pay, the item only on dropping runs.
    const char* file = "csb/hero/sweep_node.csb";
    // Item 1 is run 2, which drops something; item 0 is run 1, which does not.
    eng::Node* second = list()->getItem(1);
    EXPECT_EQ(dynamic_cast<eng::ui::Text*>(views::lookupNode(second, "Text_40", file))->getString(),
              GameUtils::format(views::text("count").c_str(), 2));
    EXPECT_TRUE(views::lookupNode(second, "item_img", file)->isVisible());
    EXPECT_FALSE(views::lookupNode(list()->getItem(0), "item_img", file)->isVisible());
    EXPECT_EQ(dynamic_cast<eng::ui::Text*>(views::lookupNode(second, "gold_img/count_text", file))->getString(), "150");

    // Free again; the switch makes it one run.
    const std::size_t clicks = countEffect("click.mp3");
    // The switch is local to the popup: it clicks and sends nothing, and its effect shows only in
    // the next request's number of runs.
    EXPECT_TRUE(tapSends(kCheck).empty());
    EXPECT_EQ(countEffect("click.mp3"), clicks + 1);
    EXPECT_EQ(tapSends(kStart), std::vector<int>{53});
    EXPECT_EQ(lastSent(53)->word(1), 1);
}

TEST_F(ItemSweepLayerTest, MoreRunsThanDropFlagsShowTenRowsAndARefusalKeepsThem) {
    ItemSweepLayer* sweep = open(sweepRecord(4));
    ASSERT_NE(sweep, nullptr);
    // From 4 missing, run 1 leaves 2 and run 10 leaves 0, so the flag of the last row is checked
    // as well.
    answer(sweptRuns(14, {1, 10}));
    // Fourteen rows would be complete after 0.2 + 13 seconds, so waiting 15 would reveal an
    // eleventh.
    stepSeconds(15.0);
    EXPECT_EQ(rows(), 10u);
    EXPECT_FALSE(sweep->isBusy());
    EXPECT_EQ(textAt(kMissing), "0");

    // The refusal also has 0 runs. The result must be looked at first, or the refusal would empty
    // the list as the successful sweep of no runs below does.
    answer(__L2E_SWEEP_ITEM{.id = 63, .result = 1, .runs = 0, .drop = {}});
    EXPECT_EQ(textAt("tips/Image_1/Text_1"), views::text("vit_not_enough"));
    EXPECT_EQ(rows(), 10u) << "the list keeps the last result";

    // A sweep of no runs lists nothing and leaves the start free.
    answer(sweptRuns(0, {}));
    // Without a last row to end the waiting, a sweep of no runs has to leave the busy state in
    // some other way, or the start would stay blocked.
    stepSeconds(1.0);
    EXPECT_EQ(rows(), 0u);
    EXPECT_FALSE(sweep->isBusy());
}

TEST_F(ItemSweepLayerTest, TheStaminaShowsItsCountdownAndBuysThroughItsPopup) {
    ASSERT_NE(open(sweepRecord(2)), nullptr);
    answer(__L2E_UPDATE_VIT{.id = 115, .vit = 35, .vitCap = 60});
    EXPECT_EQ(textAt("sweep/bg_img/VIT_img/count_text"), "35/60");

    answer(__L2E_UPDATE_VIT_CD{.id = 119, .running = 1, .seconds = 65});
    // 65 seconds are 1 * 60 + 5; this countdown is written without hours.
    EXPECT_EQ(textAt("sweep/bg_img/VIT_cd_text"), "01:05");
    EXPECT_TRUE(shown(node("sweep/bg_img/VIT_cd_tip_text")));
    // At zero the popup only changes the text. The countdown disappears when an answer with
    // running 0 arrives.
    stepSeconds(66.0);
    EXPECT_EQ(textAt("sweep/bg_img/VIT_cd_text"), views::text("ready_refresh"));
    answer(__L2E_UPDATE_VIT_CD{.id = 119, .running = 0, .seconds = 0});
    EXPECT_FALSE(shown(node("sweep/bg_img/VIT_cd_text")));

    EXPECT_EQ(tapSends("sweep/bg_img/VIT_img/add_button"), std::vector<int>{102});
    answer(__L2E_SHOW_BUY_VIT{.id = 121, .buyCount = 3, .price = 50});
    settle();
    ASSERT_TRUE(tapPath("VIT/bg_img/ok_button"));
    step();
    // Only the last id is compared, so requests sent while the purchase popup opened do not
    // disturb the check.
    EXPECT_EQ(sentIds().back(), 103);
}

TEST_F(ItemSweepLayerTest, CloseLeavesWithOutAndItsSound) {
    ASSERT_NE(open(sweepRecord(2)), nullptr);
    const std::size_t closes = countEffect("close.mp3");
    EXPECT_TRUE(tapSends("sweep/bg_img/close_button").empty());
    EXPECT_EQ(countEffect("close.mp3"), closes + 1);
    // The sound is already counted at the tap, but the layer leaves after its "out" has played, so
    // it is looked for only once that is over.
    settle();
    EXPECT_EQ(findLayer<ItemSweepLayer>(), nullptr);
    EXPECT_NE(findLayer<HallHeroLayer>(), nullptr);
}

TEST_F(ItemSweepLayerTest, OnTheRealRulesASweepListsItsRunsAndSpendsStamina) {
    // No answers are supplied by hand from here on; opening the screens, the number of runs and
    // their cost are decided by the rules.
    ASSERT_NE(showRealHall(), nullptr);
    views::sendId(31);
    settle();
    ASSERT_NE(findLayer<HallHeroLayer>(), nullptr);
    views::sendValue(52, 1);  // the item way's sweep button for item 1
    settle();
    ItemSweepLayer* sweep = findLayer<ItemSweepLayer>();
    ASSERT_NE(sweep, nullptr);
    VIT* vit = Singleton<VIT>::instance();
    const int before = vit->getTotalVIT();
    // One run costs 5 stamina. With less the rules could not grant a single run, and the checks
    // below would have nothing to measure.
    ASSERT_GE(before, 5);
    ASSERT_TRUE(tapPath(kStart));
    step();
    // The number of runs is worked out from the stamina spent instead of being assumed: 50 spent
    // means ten rows, 15 means three.
    const int spent = before - vit->getTotalVIT();
    ASSERT_GT(spent, 0);
    // Ten rows are complete after 0.2 + 9 seconds, so 11 are enough for the longest sweep.
    stepSeconds(11.0);
    EXPECT_EQ(rows(), static_cast<std::size_t>(spent / 5)) << "one row per run, five stamina a run";
    EXPECT_EQ(textAt("sweep/bg_img/VIT_img/count_text"),
              GameUtils::format("%d/%d", vit->getTotalVIT(), vit->getMaxBaseVIT()));
}

}  // namespace
