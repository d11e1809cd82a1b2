// The VIP screen: the left side by level, leafing through the privilege pages, the daily reward's
// take button and the recharge jump that removes the screen inside its own tap.
#include "tests/views/ViewsTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "views/HallVIPLayer.h"

#include <climits>

namespace {

using namespace viewtest;

// vipId counts from 1 while the screen's page and level count from 0, so vipId 2 stands on page 1
// and shows level 1. The default days, 2 of 5, fill the bar to 40 percent.
__L2E_SHOW_VIP vipRecord(int vipId, int daysDone = 2, int daysNeeded = 5) {
    __L2E_SHOW_VIP r;
    r.vipId = vipId;
    r.rechargeLeft = 60.5f;
    r.daysDone = daysDone;
    r.daysNeeded = daysNeeded;
    // Unused lines hold the word "null" as text, not an empty string; that word is what makes the
    // screen hide a line together with its icon.
    for (int n = 0; n < kVipTexts; ++n) r.descript[n] = n < 3 ? "Privilege " + std::to_string(n + 1) : "null";
    r.rewardIcon[0] = "ui/common/diamond.png";
    r.rewardCount[0] = 20;
    r.rewardIcon[1] = "ui/common/gold.png";
    r.rewardCount[1] = 5000;
    // State 1 leaves the take button enabled with its tip; the last test sets 2 for a reward
    // already taken.
    r.boundState = 1;
    return r;
}

// The first lines entries get text and the rest the word "null", so detail(4, 4) shows exactly
// four privileges and a count of 0 shows none.
__L2E_SHOW_VIP_DETAIL detail(int level, int lines) {
    __L2E_SHOW_VIP_DETAIL d;
    d.level = level;
    for (int n = 0; n < kVipTexts; ++n) d.descript[n] = n < lines ? "Level " + std::to_string(level) + " line" : "null";
    return d;
}

// Null gives false, so a hidden node and one that does not exist look alike to the tests.
bool shown(eng::Node* n) { return n != nullptr && n->isVisible(); }

class HallVIPLayerTest : public ViewsTest {
protected:
    HallVIPLayer* open(const __L2E_SHOW_VIP& record) {
        showHall(openHallSnapshot());
        clearSent();
        answer(record);
        settle();
        return layer();
    }
    HallVIPLayer* layer() {
        return findLayer<HallVIPLayer>();
    }
    // Looks from the layer's own root, which keeps equal paths in other layers out of the search,
    // and returns hidden nodes too, so that their state can be checked.
    eng::Node* any(const std::string& path) {
        HallVIPLayer* l = layer();
        return l != nullptr && l->root() != nullptr ? l->root()->getChildByPath(path) : nullptr;
    }
    std::string title(const std::string& path) {
        auto* b = dynamic_cast<eng::ui::Button*>(any(path));
        return b != nullptr ? b->getTitleText() : "<no button>";
    }
};

TEST_F(HallVIPLayerTest, TheLeftSideFollowsThePlayersLevel) {
    struct Case {
        int vipId;
        bool bar, leftArrow, rightArrow, jump, recharge;
        float percent;
    };
    // These cover the first page, one in the middle and the last: page 0 has no left arrow, page 3
    // no right one, and only the middle case has a bar.
    const Case cases[] = {
        {1, false, false, true, true, true, 0.f},   // page 0: no days to count yet
        {2, true, true, true, true, true, 40.f},    // 2 of 5 days
        {4, false, true, false, false, false, 0.f}, // the top level: nothing left to reach
    };
    for (const Case& c : cases) {
        HallVIPLayer* vip = open(vipRecord(c.vipId));
        ASSERT_NE(vip, nullptr) << "vip " << c.vipId;
        EXPECT_EQ(vip->page(), c.vipId - 1);
        EXPECT_EQ(textAt("bg_img/left_bg/icon/level_text"), std::to_string(c.vipId - 1)) << "vip " << c.vipId;
        EXPECT_EQ(shown(any("bg_img/left_bg/day_loadbar")), c.bar) << "vip " << c.vipId;
        EXPECT_EQ(shown(any("bg_img/left_button")), c.leftArrow) << "vip " << c.vipId;
        EXPECT_EQ(shown(any("bg_img/right_button")), c.rightArrow) << "vip " << c.vipId;
        EXPECT_EQ(shown(any("bg_img/left_bg/icon/jump_button")), c.jump) << "vip " << c.vipId;
        EXPECT_EQ(shown(any("bg_img/left_bg/recharge_count")), c.recharge) << "vip " << c.vipId;
        if (c.recharge) {
            EXPECT_EQ(textAt("bg_img/left_bg/recharge_count"), "60.5");
            // The next level equals vipId because the level shown is one lower: vipId 2 shows
            // level 1 and names 2 as the next.
            EXPECT_EQ(textAt("bg_img/left_bg/recharge_count/next_level_text"), std::to_string(c.vipId));
        }
        if (c.bar) {
            auto* bar = dynamic_cast<eng::ui::LoadingBar*>(any("bg_img/left_bg/day_loadbar"));
            ASSERT_NE(bar, nullptr);
            EXPECT_FLOAT_EQ(bar->getPercent(), c.percent);
            EXPECT_EQ(textAt("bg_img/left_bg/day_loadbar/day_count_text"), "2/5");
        }
        // Each case opens its own screen, so the old one must be gone before findLayer is asked
        // again.
        vip->removeFromParent();
        step();
    }
}

TEST_F(HallVIPLayerTest, NoDaysToWaitForIsAnEmptyBar) {
    // 0 of 0 days would be a division by zero, and in floating point the result is not a number.
    // The bar has to hold a plain 0 instead.
    open(vipRecord(3, 0, 0));
    auto* bar = dynamic_cast<eng::ui::LoadingBar*>(any("bg_img/left_bg/day_loadbar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 0.f);
    EXPECT_EQ(textAt("bg_img/left_bg/day_loadbar/day_count_text"), "0/0");
}

TEST_F(HallVIPLayerTest, RewardSlotsAndPrivilegeLinesShowOnlyWhatTheRecordHolds) {
    open(vipRecord(2));
    EXPECT_TRUE(shown(any("bg_img/bound_img_1")));
    // Node names count from 1 and the record's arrays from 0, so bound_img_2 shows rewardCount[1].
    EXPECT_EQ(textAt("bg_img/bound_img_2/count_text"), "5000");
    // The record fills two reward slots; slot 3 and those after it have no icon and must stay
    // hidden.
    for (int k = 3; k <= kVipRewardSlots; ++k) EXPECT_FALSE(shown(any("bg_img/bound_img_" + std::to_string(k)))) << k;
    EXPECT_EQ(textAt("bg_img/right_bg/descript_icon_3/descript_text"), "Privilege 3");
    for (int n = 4; n <= kVipTexts; ++n)
        EXPECT_FALSE(shown(any("bg_img/right_bg/descript_icon_" + std::to_string(n)))) << "a \"null\" line is hidden whole";
}

TEST_F(HallVIPLayerTest, ArrowsLeafBetweenPagesZeroAndThreeAndChangeOnlyTheRightPage) {
    HallVIPLayer* vip = open(vipRecord(1));
    ASSERT_NE(vip, nullptr);
    // The rules answer each page with its level's lines.
    onRequest(143, [this](const Sent& s) { answer(detail(s.word(1), s.word(1))); });
    std::vector<int> asked;
    for (int i = 0; i < 4; ++i) {
        // There are four rounds but only three pages to turn. A tap may fail only if the arrow is
        // hidden, which is what the fourth round finds.
        ASSERT_TRUE(tapPath("bg_img/right_button") || !shown(any("bg_img/right_button")));
        step();
    }
    for (const Sent& s : sent())
        if (s.id() == 143) asked.push_back(s.word(1));
    // The request names the level, one more than the page: leaving page 0 asks for level 2, and
    // page 3 is level 4.
    EXPECT_EQ(asked, (std::vector<int>{2, 3, 4})) << "the arrow hides itself on the last page";
    EXPECT_EQ(vip->page(), 3);
    EXPECT_FALSE(shown(any("bg_img/right_button")));
    EXPECT_TRUE(shown(any("bg_img/left_button")));
    EXPECT_TRUE(shown(any("bg_img/right_bg/descript_icon_4")));
    EXPECT_FALSE(shown(any("bg_img/right_bg/descript_icon_5")));
    // The left side keeps the player's own level.
    EXPECT_EQ(textAt("bg_img/left_bg/icon/level_text"), "0");
    // Turning to another level's page leaves the take button alone; it still offers the player's
    // own reward.
    EXPECT_EQ(title("bg_img/take_bound_button"), views::text("vip_take"));

    clearSent();
    for (int i = 0; i < 4; ++i) {
        // The tap's result is ignored because the fourth one finds the arrow hidden. The list of
        // requests below shows whether the first three worked.
        tapPath("bg_img/left_button");
        step();
    }
    asked.clear();
    for (const Sent& s : sent())
        if (s.id() == 143) asked.push_back(s.word(1));
    EXPECT_EQ(asked, (std::vector<int>{3, 2, 1})) << "level 1 hides the left arrow";
    EXPECT_EQ(vip->page(), 0);
    EXPECT_FALSE(shown(any("bg_img/left_button")));
    EXPECT_TRUE(shown(any("bg_img/right_button")));
}

TEST_F(HallVIPLayerTest, ARefusedTakeKeepsTheButtonAndATakenRewardDimsIt) {
    open(vipRecord(2));
    ASSERT_TRUE(tapPath("bg_img/take_bound_button"));
    ASSERT_NE(lastSent(144), nullptr);
    // Only the refusal sets a result. The record answered later keeps its default values, and
    // those count as success.
    __L2E_TAKE_VIP_BOUND refused;
    refused.result = 2;
    answer(refused);
    step();
    EXPECT_NE(node("tips"), nullptr) << "the refusal's toast";
    // After a refusal the reward is still open, so the button has to accept another tap and keep
    // its tip.
    EXPECT_TRUE(enabled(any("bg_img/take_bound_button")));
    EXPECT_TRUE(shown(any("bg_img/take_bound_button/tip")));

    __L2E_TAKE_VIP_BOUND taken;
    answer(taken);
    step();
    EXPECT_FALSE(enabled(any("bg_img/take_bound_button")));
    EXPECT_FALSE(shown(any("bg_img/take_bound_button/tip")));
    EXPECT_EQ(title("bg_img/take_bound_button"), views::text("take_complete"));
}

TEST_F(HallVIPLayerTest, TheRechargeJumpRemovesTheScreenInsideItsOwnTap) {
    open(vipRecord(2));
    // The sound is counted before the tap and compared afterwards, so closes from the test's setup
    // do not matter.
    const std::size_t closeSounds = countEffect("close.mp3");
    // Message 161 arrives while the tap's handler is still sending request 145, and it removes the
    // screen. The handler must therefore not touch the layer after sending.
    onRequest(145, [this](const Sent&) {
        L2EMessage hide{161};
        answer(hide);
    });
    ASSERT_TRUE(tapPath("bg_img/left_bg/icon/jump_button"));
    step();
    EXPECT_EQ(layer(), nullptr);
    EXPECT_EQ(countEffect("close.mp3"), closeSounds) << "no sound, no \"out\"";
}

TEST_F(HallVIPLayerTest, AnyLevelAnAnswerCarriesLeavesTheArrowsWithinTheirPages) {
    HallVIPLayer* vip = open(vipRecord(1));
    ASSERT_NE(vip, nullptr);
    // Counting one down from INT_MIN, or one up from INT_MAX, would overflow an int, so the level
    // has to be limited before the arrows calculate with it.
    answer(detail(INT_MIN, 0));  // the level as asked, whatever was asked
    EXPECT_FALSE(shown(any("bg_img/left_button")));
    ASSERT_TRUE(tapPath("bg_img/right_button"));
    // From below the first page the right arrow leads to level 1, just as the left arrow leads to
    // level 4 from above the last.
    EXPECT_EQ(lastSent(143)->word(1), 1);
    answer(detail(INT_MAX, 0));
    tapPath("bg_img/left_button");
    EXPECT_EQ(lastSent(143)->word(1), 4) << "the last page, level 4";
}

TEST_F(HallVIPLayerTest, TheTakeButtonOfATakenDayIsDimmedFromTheStart) {
    // Unlike the test with the take answer, the taken state comes with the opening record here, so
    // the button must be dimmed while the screen is built.
    auto record = vipRecord(2);
    record.boundState = 2;
    open(record);
    EXPECT_FALSE(enabled(any("bg_img/take_bound_button")));
    EXPECT_FALSE(shown(any("bg_img/take_bound_button/tip")));
    EXPECT_EQ(title("bg_img/take_bound_button"), views::text("take_complete"));
}

}  // namespace
