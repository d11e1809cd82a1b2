// The lucky draw: each pool's free-draw look, the countdowns, the result popups that close on a
// touch only after their "play", the fragment marks, and the ticket purchase popup opened by the
// plus button or by a draw short of tickets.
#include "tests/views/ViewsTestSupport.h"

#include "engine/ui/Button.h"
#include "views/HallLuckyLayer.h"

namespace {

using namespace viewtest;

// Tests the lucky draw by answering records and watching the two pools, the popups and the ticket
// purchase. luckyRecord() sets the state of each pool, where 1 means a free draw is ready and 0
// that it is not; it always gives 7 special tickets and no normal ones. Popups hang as direct
// children of the layer, so popups() and lastPopup() find them by type, while at() looks below the
// layer's root. Results and purchases are both opened by answers, and the purchase also by its
// plus button.
__L2E_SHOW_HALL_LUCKY luckyRecord(int normalState, int specialState) {
    __L2E_SHOW_HALL_LUCKY r;
    r.normalTicket = 0;
    r.specialTicket = 7;
    r.normalState = normalState;
    r.specialState = specialState;
    return r;
}

// Reads the node's own flag, without asking about its parents; a missing node counts as hidden.
bool shown(eng::Node* n) { return n != nullptr && n->isVisible(); }

class HallLuckyLayerTest : public ViewsTest {
protected:
    HallLuckyLayer* open(const __L2E_SHOW_HALL_LUCKY& r) {
        showHall(openHallSnapshot());
        clearSent();
        answer(r);
        settle();
        return lucky();
    }
    HallLuckyLayer* lucky() {
        return findLayer<HallLuckyLayer>();
    }
    // Gives null when the layer isn't open, which shown() and title() both accept.
    eng::Node* at(const std::string& path) {
        HallLuckyLayer* l = lucky();
        return l != nullptr ? l->root()->getChildByPath(path) : nullptr;
    }
    std::string title(const std::string& path) {
        auto* b = dynamic_cast<eng::ui::Button*>(at(path));
        return b != nullptr ? b->getTitleText() : "<no button>";
    }
    std::size_t popups() {
        std::size_t n = 0;
        // Without the layer the count is 0, the same as with no popup open.
        if (HallLuckyLayer* l = lucky())
            for (eng::Node* c : l->getChildren()) n += dynamic_cast<views::DimPopup*>(c) != nullptr ? 1 : 0;
        return n;
    }
    views::DimPopup* lastPopup() {
        views::DimPopup* last = nullptr;
        if (HallLuckyLayer* l = lucky())
            for (eng::Node* c : l->getChildren())
                if (auto* p = dynamic_cast<views::DimPopup*>(c)) last = p;
        return last;
    }
};

TEST_F(HallLuckyLayerTest, EachPoolShowsItsOwnFreeDraw) {
    ASSERT_NE(open(luckyRecord(1, 0)), nullptr);
    EXPECT_EQ(title("bg_img/normal_draw_button"), views::text("free_draw_one"));
    // The countdown and the tip mark exclude each other: state 1 hides the first and shows the
    // second, state 0 the reverse.
    EXPECT_FALSE(shown(at("bg_img/normal_CD")));
    EXPECT_TRUE(shown(at("bg_img/normal_draw_button/tip")));
    EXPECT_EQ(title("bg_img/special_draw_button"), views::text("draw_one"));
    EXPECT_TRUE(shown(at("bg_img/special_CD")));
    EXPECT_FALSE(shown(at("bg_img/special_draw_button/tip")));
    // The 7 tickets are set against the cost of the draw: 1 for a single one, 10 for ten.
    EXPECT_EQ(textAt("bg_img/special_ticket_bg/ticket_count"), "7/1");
    EXPECT_EQ(textAt("bg_img/special_ten_bg/count_text"), "7/10");
    EXPECT_NE(lastSent(126), nullptr) << "the end of \"in\" asks for the countdowns";
    // This screen's opening ends with 126 in place of the usual 106.
    EXPECT_EQ(lastSent(106), nullptr);
}

TEST_F(HallLuckyLayerTest, AFreeDrawCountsDownAndItsResultClosesOnlyAfterItsPlay) {
    open(luckyRecord(1, 0));
    __L2E_UPDATE_LUCKY_CD none;
    answer(none);
    __L2E_DRAW_ONE drawn;
    drawn.icon = "ui/common/gold.png";
    drawn.name = "Gold";
    drawn.count = 500;
    // 43200 seconds are 12 * 3600, shown as 12:00:00.
    drawn.normalCountdown = 43200;
    answer(drawn);
    EXPECT_EQ(textAt("bg_img/normal_CD"), "12:00:00");
    EXPECT_EQ(title("bg_img/normal_draw_button"), views::text("draw_one"));
    ASSERT_EQ(popups(), 1u);
    EXPECT_EQ(lastPopup()->find<eng::ui::Text>("icon/count")->getString(), "500");
    EXPECT_EQ(lastPopup()->getLayerColor().a, 0) << "a result lies on a plain layer, not a dim one";

    // Nothing has settled since the answer, so the popup is still playing.
    tapAt({480.f, 320.f});  // during "play"
    step();
    EXPECT_EQ(popups(), 1u) << "a touch before the end of \"play\" does nothing";
    // This second does two jobs: it ends the popup's play and takes the countdown from 12:00:00 to
    // 11:59:59.
    stepSeconds(1.0);
    EXPECT_EQ(textAt("bg_img/normal_CD"), "11:59:59");
    tapAt({480.f, 320.f});
    // The second touch meets a popup that is already closing and must do no harm.
    tapAt({480.f, 320.f});
    settle();
    EXPECT_EQ(popups(), 0u);

    // A free draw coming back while the stored countdown still runs: the look changes, the
    // countdown keeps running and shows again on the next frame.
    __L2E_UPDATE_FREE_DRAW back;
    back.normalState = 1;
    answer(back);
    EXPECT_EQ(title("bg_img/normal_draw_button"), views::text("free_draw_one"));
    EXPECT_FALSE(shown(at("bg_img/normal_CD")));
    step();
    EXPECT_TRUE(shown(at("bg_img/normal_CD")));

    __L2E_UPDATE_LUCKY_CD almost;
    almost.normalSeconds = 1;
    answer(almost);
    // 1.2 seconds run past the remaining 1, so the text switches to the ready message instead of
    // going below zero.
    stepSeconds(1.2);
    EXPECT_EQ(textAt("bg_img/normal_CD"), views::text("ready_refresh"));
}

TEST_F(HallLuckyLayerTest, RefusalsToastOrOfferTheMissingTickets) {
    open(luckyRecord(0, 0));
    __L2E_DRAW_ONE noTicket;
    // The id is left at its default, which stands for the normal pool.
    noTicket.result = 3;
    answer(noTicket);
    EXPECT_EQ(toastCount(), 1) << "a normal draw without tickets toasts";
    EXPECT_EQ(lucky()->purchasePopup(), nullptr);

    // Same record and same result: the id alone marks it as the special pool's answer and turns
    // the toast into an offer.
    noTicket.id = 139;
    answer(noTicket);
    ASSERT_NE(lucky()->purchasePopup(), nullptr) << "a special draw without tickets offers one";
    EXPECT_EQ(lucky()->purchaseCount(), 1);

    __L2E_DRAW_TEN short7;
    short7.result = 2;
    short7.specialTicket = 7;
    answer(short7);
    // Ten tickets needed less 7 held leaves 3 to buy, at 100 each 300. A purchase popup is already
    // up when this arrives, and it ends up showing the new count.
    EXPECT_EQ(lucky()->purchaseCount(), 3);
    EXPECT_EQ(lucky()->purchasePopup()->find<eng::ui::Text>("buy_bg/count_text")->getString(), "3");
    EXPECT_EQ(lucky()->purchasePopup()->find<eng::ui::Text>("buy_bg/price_text")->getString(), "300");
}

TEST_F(HallLuckyLayerTest, ThePurchaseCountStaysAtLeastOneAndTheBuyLeavesThePopupOpen) {
    open(luckyRecord(0, 0));
    ASSERT_TRUE(tapPath("bg_img/special_ticket_bg/add_ticket_button"));
    settle();
    ASSERT_NE(lucky()->purchasePopup(), nullptr);
    EXPECT_EQ(lucky()->purchasePopup()->getLayerColor().a, 0) << "the purchase lies on a plain layer";
    // The count starts at 1, and reducing it must not go below.
    ASSERT_TRUE(tapPath("luckybuy/bg_img/buy_bg/reduce_button"));
    EXPECT_EQ(lucky()->purchaseCount(), 1);
    // Two taps bring 1 to 3, which the price 300 and the request's argument both confirm.
    tapPath("luckybuy/bg_img/buy_bg/plus_button");
    tapPath("luckybuy/bg_img/buy_bg/plus_button");
    EXPECT_EQ(lucky()->purchasePopup()->find<eng::ui::Text>("buy_bg/price_text")->getString(), "300");
    ASSERT_TRUE(tapPath("luckybuy/bg_img/buy_button"));
    ASSERT_NE(lastSent(127), nullptr);
    EXPECT_EQ(lastSent(127)->word(1), 3);
    __L2E_UPDATE_SPECIAL_TICKET bought;
    bought.specialTicket = 10;
    answer(bought);
    EXPECT_EQ(textAt("bg_img/special_ten_bg/count_text"), "10/10");
    EXPECT_NE(lucky()->purchasePopup(), nullptr);
    ASSERT_TRUE(tapPath("luckybuy/bg_img/close_button"));
    settle();
    EXPECT_EQ(lucky()->purchasePopup(), nullptr);
    // 0 means no purchase is open, since an open one has at least 1.
    EXPECT_EQ(lucky()->purchaseCount(), 0);
}

TEST_F(HallLuckyLayerTest, FragmentMarksOnlyOnMarkedResults) {
    open(luckyRecord(0, 0));
    __L2E_DRAW_TEN ten;
    ten.specialTicket = 0;
    for (int i = 0; i < kDrawTen; ++i) {
        ten.icon[i] = "ui/common/item.png";
        ten.name[i] = "Prize";
        ten.count[i] = i + 1;
        // Indexes 2 and 7 are prizes 3 and 8.
        ten.fragment[i] = i == 2 || i == 7;
    }
    answer(ten);
    views::DimPopup* popup = lastPopup();
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < kDrawTen; ++i) {
        // Prizes are tagged from 1, the arrays counted from 0.
        eng::Node* prize = popup->panel()->getChildByTag(i + 1);
        ASSERT_NE(prize, nullptr);
        // The prize's own children are "name" and "count"; a third is the mark.
        EXPECT_EQ(prize->getChildrenCount(), ten.fragment[i] ? 3u : 2u) << "prize " << i + 1;
        // The count is checked again because back() is the mark only when there is a third child.
        if (ten.fragment[i] && prize->getChildrenCount() == 3u) {
            const eng::Size mark = prize->getChildren().back()->getContentSize();
            EXPECT_GT(mark.width * mark.height, 0.f) << "the mark of prize " << i + 1 << " shows without its picture";
        }
    }
}

}  // namespace
