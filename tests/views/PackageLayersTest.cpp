// The package detail popup, the novice offer and the timed discount panel: contents in the
// record's order and never past its capacity, one purchase per detail popup, a refusal shown once
// whatever lies under the popup, the novice's bought look, and the discount's countdown.
#include "tests/views/ViewsTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "views/HallDiscountLayer.h"
#include "views/PackageLayers.h"

namespace {

using namespace viewtest;

template <class Record>
void fillContents(Record& r, int count, int capacity) {
    r.contentCount = count;
    // contentCount keeps the full count, but writing stops at the capacity, so the arrays are not
    // overrun. A count of 3 gives the amounts 10, 20 and 30.
    for (int i = 0; i < std::min(count, capacity); ++i) {
        r.contentIcon[i] = "ui/common/item" + std::to_string(i + 1) + ".png";
        r.contentAmount[i] = 10 * (i + 1);
    }
}

// The id picks the screen: 157 opens the detail popup, 54 the novice offer. The itemId of 12 comes
// back as word 1 of the purchase request.
__L2E_SHOW_PACKAGE_DETAIL packageRecord(int contents, int id = 157) {
    __L2E_SHOW_PACKAGE_DETAIL r;
    r.id = id;
    r.itemId = 12;
    r.packageImg = "package3.png";
    r.titleImg = "title3.png";
    r.price = 12.9f;
    fillContents(r, contents, kPackageContents);
    return r;
}

// A template because the opening record and the later state update share these fields. A closed
// discount gets no contents.
template <class Record>
Record discountRecord(bool open, int seconds, float price = 30.f) {
    Record r;
    r.open = open;
    r.seconds = seconds;
    r.itemId = 40;
    r.titleImg = "discount1.png";
    r.price = price;
    if (open) fillContents(r, 3, kDiscountContents);
    return r;
}

// A node that is missing counts as not shown, the same as a hidden one.
bool shown(eng::Node* n) { return n != nullptr && n->isVisible(); }

class PackageLayersTest : public ViewsTest {
protected:
    // The base set-up must run first: it installs the request recorder and the scene wiring that
    // showHall relies on.
    void SetUp() override {
        ViewsTest::SetUp();
        showHall(openHallSnapshot());
        clearSent();
    }
    // Searches below the root of one layer type, so a node with the same path in another open
    // layer is not picked up. Gives nullptr when the layer is not open.
    template <class Layer>
    eng::Node* in(const std::string& path) {
        Layer* l = findLayer<Layer>();
        return l != nullptr && l->root() != nullptr ? l->root()->getChildByPath(path) : nullptr;
    }
    // One pair of icon path and amount text per list item, in list order. A missing child reads
    // "?", and a missing layer or list gives no rows.
    template <class Layer>
    std::vector<std::pair<std::string, std::string>> rows() {
        std::vector<std::pair<std::string, std::string>> out;
        auto* list = dynamic_cast<eng::ui::ListView*>(in<Layer>("bg_img/item_list"));
        if (list == nullptr) return out;
        for (eng::Node* row : list->getItems()) {
            auto* icon = dynamic_cast<eng::ui::ImageView*>(row->getChildByName("icon"));
            auto* count = dynamic_cast<eng::ui::Text*>(row->getChildByName("count_text"));
            out.emplace_back(icon != nullptr ? icon->getTexturePath() : "?", count != nullptr ? count->getString() : "?");
        }
        return out;
    }
    std::string title(eng::Node* n) {
        auto* b = dynamic_cast<eng::ui::Button*>(n);
        return b != nullptr ? b->getTitleText() : "<no button>";
    }
};

TEST_F(PackageLayersTest, TheDetailListsTheContentsInOrderAndNeverPastTheRecord) {
    answer(packageRecord(5));
    settle();
    const auto five = rows<PackageDetailLayer>();
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five[0], (std::pair<std::string, std::string>{"ui/common/item1.png", "10"}));
    EXPECT_EQ(five[4], (std::pair<std::string, std::string>{"ui/common/item5.png", "50"}));
    EXPECT_EQ(textAt("bg_img/price_bg/price_text"), "12.9");
    // findLayer returns the first match, so the first popup has to be gone before the second one
    // opens.
    findLayer<PackageDetailLayer>()->removeFromParent();
    step();

    auto overfull = packageRecord(kPackageContents);
    // The record is filled to its capacity first; only the count then claims more, so a list that
    // trusted it would read past the arrays.
    overfull.contentCount = 25;  // more than the record holds
    answer(overfull);
    settle();
    EXPECT_EQ(rows<PackageDetailLayer>().size(), static_cast<std::size_t>(kPackageContents));
}

TEST_F(PackageLayersTest, TheDetailBuysOnceAndClosesAsItBuys) {
    answer(packageRecord(1));
    settle();
    ASSERT_TRUE(tapPath("bg_img/ok_button"));
    step();
    // The result of this tap is left unchecked, since only the number of requests matters: a
    // second tap must not buy again.
    tapPath("bg_img/ok_button");  // during "out"
    settle();
    const std::vector<int> ids = sentIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 140), 1);
    EXPECT_EQ(lastSent(140)->word(1), 12);
    EXPECT_EQ(findLayer<PackageDetailLayer>(), nullptr);
    EXPECT_FALSE(PackageDetailLayer::showsPurchaseResult());
}

TEST_F(PackageLayersTest, ARefusalFromTheDetailIsToastedOnceWhateverLiesUnderIt) {
    // Answers inside the purchase request itself, so the refusal arrives while the popup is still
    // handling the tap.
    const auto refuse = [this](const Sent&) {
        __L2E_SHOW_PACKAGE_RESULT r;
        r.result = 2;
        answer(r);
    };
    onRequest(140, refuse);
    // Over the hall alone (the hero's item way opens it so): the popup goes, its toast stays.
    answer(packageRecord(1));
    settle();
    ASSERT_TRUE(tapPath("bg_img/ok_button"));
    settle();
    EXPECT_EQ(findLayer<PackageDetailLayer>(), nullptr);
    EXPECT_EQ(toastCount(), 1);
    // toastCount includes fading toasts, so this one must be gone before the second half counts.
    settle(400);  // the toast fades

    // Over the novice offer, which would toast the same refusal.
    answer(packageRecord(1, 54));
    settle();
    answer(packageRecord(1));
    settle();
    const int before = toastCount();
    // The path starts at package_detail because the novice offer underneath has a bg_img/ok_button
    // of its own.
    ASSERT_TRUE(tapPath("package_detail/bg_img/ok_button"));
    settle();
    EXPECT_EQ(toastCount() - before, 1);
    ASSERT_NE(findLayer<HallNoviceLayer>(), nullptr);
    // The refused purchase belonged to the detail, and the offer below can still be bought.
    EXPECT_TRUE(enabled(in<HallNoviceLayer>("bg_img/ok_button")));
}

TEST_F(PackageLayersTest, TheNoviceOfferTurnsIntoTheBoughtLook) {
    auto bought = packageRecord(1, 54);
    // An offer already bought when it opens must show the bought look at once, without any
    // purchase answer.
    bought.noviceBought = 1;
    answer(bought);
    settle();
    EXPECT_EQ(title(in<HallNoviceLayer>("bg_img/ok_button")), views::text("novice_complete"));
    EXPECT_FALSE(enabled(in<HallNoviceLayer>("bg_img/ok_button")));
    EXPECT_FALSE(shown(in<HallNoviceLayer>("bg_img/price_text")));
    findLayer<HallNoviceLayer>()->removeFromParent();
    step();

    answer(packageRecord(1, 54));
    settle();
    EXPECT_EQ(textAt("bg_img/price_text"), "12.9");
    onRequest(140, [this](const Sent&) {
        __L2E_SHOW_PACKAGE_RESULT r;
        r.result = 2;
        answer(r);
    });
    ASSERT_TRUE(tapPath("bg_img/ok_button"));
    step();
    EXPECT_EQ(toastCount(), 1);
    EXPECT_TRUE(enabled(in<HallNoviceLayer>("bg_img/ok_button"))) << "a refusal keeps the offer";
    onRequest(140, [this](const Sent&) {
        __L2E_SHOW_PACKAGE_RESULT r;
        r.noviceBought = 1;
        answer(r);
    });
    ASSERT_TRUE(tapPath("bg_img/ok_button"));
    step();
    ASSERT_NE(findLayer<HallNoviceLayer>(), nullptr) << "the offer stays open";
    EXPECT_FALSE(enabled(in<HallNoviceLayer>("bg_img/ok_button")));
    EXPECT_FALSE(shown(in<HallNoviceLayer>("bg_img/price_img")));
}

TEST_F(PackageLayersTest, TheDiscountCountsDownFromTheRulesAnswerAndClosesByItself) {
    answer(discountRecord<__L2E_SHOW_DISCOUNT>(true, 0));
    // Just one frame, so the texts are read before the opening section ends and the request for
    // the seconds goes out.
    step();
    EXPECT_EQ(textAt("bg_img/cd_bg/cd_text"), "Ends in 00:00") << "L2E 56 carries no seconds";
    EXPECT_EQ(textAt("bg_img/title_img/price_text"), "30");
    // The second price is twice the record's price: 2 x 30 = 60.
    EXPECT_EQ(textAt("bg_img/title_img/double_price_text"), "60");
    EXPECT_EQ(rows<HallDiscountLayer>().size(), 3u);
    settle();
    ASSERT_NE(lastSent(146), nullptr) << "the end of \"in\" asks for the seconds";
    EXPECT_EQ(lastSent(106), nullptr);

    answer(discountRecord<__L2E_UPDATE_DISCOUNT_STATE>(true, 600));
    EXPECT_EQ(textAt("bg_img/cd_bg/cd_text"), "Ends in 10:00");
    stepSeconds(1.5);
    // 600 - 1.5 leaves 598.5 seconds; the part second is dropped, and 598 is 9 minutes 58.
    EXPECT_EQ(textAt("bg_img/cd_bg/cd_text"), "Ends in 09:58");
    ASSERT_TRUE(tapPath("bg_img/title_img/ok_button"));
    // 40 is the itemId that discountRecord sets.
    EXPECT_EQ(lastSent(140)->word(1), 40);

    // Run out before the rules' own closing arrives.
    answer(discountRecord<__L2E_UPDATE_DISCOUNT_STATE>(true, 2));
    // 2.2 seconds run past the 2 just set with no further record sent, so the panel has to switch
    // to its closed look by its own clock.
    stepSeconds(2.2);
    EXPECT_EQ(textAt("bg_img/cd_bg/cd_text"), views::text("discount_close"));
    EXPECT_FALSE(shown(in<HallDiscountLayer>("bg_img/title_img")));
    EXPECT_TRUE(rows<HallDiscountLayer>().empty());
}

TEST_F(PackageLayersTest, AClosedDiscountShowsItsClosedLookAndStaysSo) {
    // Both discount tests open with 0 seconds; only the open flag differs, and it decides between
    // "Ends in 00:00" and the closed text.
    answer(discountRecord<__L2E_SHOW_DISCOUNT>(false, 0));
    settle();
    EXPECT_EQ(textAt("bg_img/cd_bg/cd_text"), views::text("discount_close"));
    EXPECT_FALSE(shown(in<HallDiscountLayer>("bg_img/title_img")));
    answer(discountRecord<__L2E_UPDATE_DISCOUNT_STATE>(false, 0));
    // Neither a second closed answer nor 60 more frames of running may bring the countdown text or
    // the rows back.
    step(60);
    EXPECT_EQ(textAt("bg_img/cd_bg/cd_text"), views::text("discount_close"));
    EXPECT_TRUE(rows<HallDiscountLayer>().empty());
}

}  // namespace
