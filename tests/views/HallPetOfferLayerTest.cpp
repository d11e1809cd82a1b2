// The pet work offer screen: the board and work slots from the opening record, the countdowns,
// the pet choice of an opened offer with its requests, the take, the finish popup and the
// refusals.
#include "tests/views/ViewsTestSupport.h"

#include "engine/ui/Button.h"
#include "views/HallPetOfferLayer.h"

namespace {

using namespace viewtest;

// Runs the pet work offers from board to finished work by answering records and checking what is
// shown and sent. offerRecord() fills a board of offers and three work slots in different states;
// openRecord() then opens one offer for choosing pets, and added() confirms one chosen pet. Pets
// take their places when the answer comes, so openWithPets() needs no taps. An offer goes through
// opening, choosing, taking and working, and ends by running out or by being bought off; the
// chosen places, the countdowns and the popup's slot are the state carried between these answers.
__L2E_SHOW_HALL_PET_OFFER offerRecord() {
    __L2E_SHOW_HALL_PET_OFFER r;
    // Type 0 leaves the first work slot empty. Below, state 2 is finished work waiting for its
    // reward and state 1 is work still running.
    r.workType[0] = 0;
    r.workType[1] = 2;
    r.workState[1] = 2;
    r.workType[2] = 1;
    r.workState[2] = 1;
    for (int c = 0; c < kOfferSlots; ++c) {
        r.boardType[c] = c + 1;
        // The cells cost 2, 4 and 6 hours.
        r.boardHours[c] = 2 * (c + 1);
        r.rewardIcon[c][0] = "drop-16.png";
        r.rewardCount[c][0] = 500;
        r.rewardType[c][0] = 1;
    }
    r.rewardIcon[0][1] = "pet3.png";
    r.rewardCount[0][1] = 4;
    // Type 2 is what puts the fragment flag on a reward; type 1 has none.
    r.rewardType[0][1] = 2;
    // State 1 marks the third board cell as already taken.
    r.boardState[2] = 1;
    return r;
}

__L2E_OPEN_BOARD_OFFER openRecord(int slot, int petCount, int type = 1) {
    __L2E_OPEN_BOARD_OFFER r;
    r.boardSlot = slot;
    r.offerId = 7;
    r.offerType = type;
    r.petCount = petCount;
    // Pet 4 is owned but away at work, which is a different mark from the lock.
    r.busy = {4};
    for (int p = 0; p < kOfferPetIcons; ++p) {
        r.petIcon[p] = "pet" + std::to_string(p + 1) + ".png";
        // Pets 1 to 6 are owned, so from pet 7 on the buttons carry a lock.
        r.owned[p] = p < 6;
    }
    return r;
}

__L2E_ADD_OFFER_PET added(int pet, std::vector<std::int32_t> candidates = {}) {
    __L2E_ADD_OFFER_PET r;
    r.petId = pet;
    r.petIcon = "pet" + std::to_string(pet) + ".png";
    // The candidates are the pets that get a marker after this answer; without them none is
    // expected.
    r.candidates = std::move(candidates);
    return r;
}

bool shown(eng::Node* n) { return n != nullptr && n->isVisible() && n->isVisibleInTree(); }

class HallPetOfferLayerTest : public ViewsTest {
protected:
    HallPetOfferLayer* open() {
        showHall(openHallSnapshot());
        clearSent();
        answer(offerRecord());
        settle();
        return layer();
    }
    HallPetOfferLayer* layer() { return findLayer<HallPetOfferLayer>(); }
    // Opened offer on board cell 2 with the pets already answered as added.
    HallPetOfferLayer* openWithPets(int petCount, std::initializer_list<int> pets) {
        HallPetOfferLayer* offers = open();
        answer(openRecord(2, petCount));
        for (int pet : pets) answer(added(pet));
        // Leaves the list empty, so a test sees just the requests of its own taps.
        clearSent();
        return offers;
    }
    std::string title(const std::string& path) {
        auto* b = dynamic_cast<eng::ui::Button*>(node(path));
        return b != nullptr ? b->getTitleText() : "<no button " + path + ">";
    }
    std::string toastText() { return textAt("tips/Image_1/Text_1"); }
    static std::string pet(int id) { return "pet_bg/#" + std::to_string(id); }
    bool marked(int id) {
        eng::Node* b = node(pet(id));
        // The marker is a child with tag 1000 on the pet's own button.
        return b != nullptr && b->getChildByTag(1000) != nullptr;
    }
};

TEST_F(HallPetOfferLayerTest, OpeningShowsTheBoardAndTheSlotsThenAsksForTheCountdowns) {
    ASSERT_NE(open(), nullptr);
    const std::vector<int> ids = sentIds();
    const auto countdowns = std::find(ids.begin(), ids.end(), 58);
    ASSERT_NE(countdowns, ids.end());
    // 58 must not be the last id, or the next line would read past the end.
    ASSERT_NE(countdowns + 1, ids.end());
    EXPECT_EQ(*(countdowns + 1), 106) << "the countdowns are asked for just before the opening report";
    EXPECT_EQ(lastSent(106)->word(1), 12);
    EXPECT_FALSE(shown(node("work_bg/#1/sel_button"))) << "an empty work slot";
    EXPECT_TRUE(shown(node("work_bg/#2/sel_button")));
    EXPECT_EQ(textAt("work_bg/#2/cd_text"), views::text("can_take_reward"));
    // The work is running, but its remaining time isn't known until the countdown answer arrives,
    // so no text is shown yet.
    EXPECT_FALSE(shown(node("work_bg/#3/cd_text")));
    EXPECT_EQ(textAt("board_img/#2/cost_time_text"), GameUtils::format(views::text("offer_hours").c_str(), 4));
    EXPECT_EQ(title("board_img/#1/sel_button"), views::text("open_offer"));
    EXPECT_FALSE(shown(node("board_img/#3/sel_button"))) << "a taken offer";
    EXPECT_TRUE(shown(node("board_img/#3/take_text")));
    EXPECT_EQ(textAt("board_img/#1/#1/count_text"), "500");
    EXPECT_FALSE(shown(node("board_img/#1/#1/frag_flag")));
    EXPECT_TRUE(shown(node("board_img/#1/#2/frag_flag")));
    EXPECT_FALSE(shown(node("board_img/#1/#3"))) << "no icon, no reward";
    EXPECT_FALSE(shown(node("bg_img/pet_bg")));
    EXPECT_FALSE(shown(node("board_img/refresh_cd_text")));
}

TEST_F(HallPetOfferLayerTest, CountdownsRunAndASlotWithoutTimerShowsNone) {
    ASSERT_NE(open(), nullptr);
    __L2E_UPDATE_OFFER_ALL_CD cd;
    cd.boardSeconds = 3;
    // -1 means no timer for this slot, so its text stays hidden even after time has run.
    cd.workSeconds[0] = -1;
    cd.workSeconds[1] = 0;
    cd.workSeconds[2] = 65;
    answer(cd);
    EXPECT_EQ(textAt("board_img/refresh_cd_text"), "00:00:03");
    EXPECT_EQ(textAt("work_bg/#3/cd_text"), "00:01:05");
    EXPECT_FALSE(shown(node("work_bg/#1/cd_text")));
    // The board's 3 seconds run out and turn into the ready text. The slot has 65 - 5.5 = 59.5
    // left, shown with the fraction dropped as 00:00:59.
    stepSeconds(5.5);
    EXPECT_EQ(textAt("board_img/refresh_cd_text"), views::text("ready_refresh"));
    EXPECT_EQ(textAt("work_bg/#3/cd_text"), "00:00:59");
    EXPECT_FALSE(shown(node("work_bg/#1/cd_text")));
}

TEST_F(HallPetOfferLayerTest, ChoosingPetsSendsThePlacesAndTheOpenedOffer) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(tapSends("board_img/#2/sel_button"), std::vector<int>{60});
    EXPECT_EQ(lastSent(60)->word(1), 2);
    answer(openRecord(2, 2));
    EXPECT_TRUE(shown(node("bg_img/pet_bg")));
    // The opened cell changes its button from opening to accepting, so the next tap on it takes
    // the offer.
    EXPECT_EQ(title("board_img/#2/sel_button"), views::text("accept_offer"));
    EXPECT_EQ(title("board_img/#1/sel_button"), views::text("open_offer"));
    EXPECT_TRUE(shown(node("work_pet_bg/#2")));
    EXPECT_FALSE(shown(node("work_pet_bg/#3"))) << "two pets, two places";
    EXPECT_TRUE(shown(node(pet(8) + "/lock")));
    EXPECT_TRUE(shown(node(pet(4) + "/busy_flag")));
    EXPECT_EQ(textAt("pet_bg/descript_text"), GameUtils::format(views::text("pet_offer_tip").c_str(), 2));

    EXPECT_EQ(tapSends(pet(1)), std::vector<int>{61});
    // The three places as they were before the tap, then the wanted pet, then the offer's id 7.
    EXPECT_EQ(sent()[0].words, (std::vector<std::int32_t>{61, 0, 0, 0, 1, 7}));
    // Pet 1 is in the list as well, to show that a chosen pet stays unmarked even when the answer
    // names it.
    answer(added(1, {2, 3, 1}));
    EXPECT_TRUE(shown(node("work_pet_bg/#1/remove_button")));
    EXPECT_TRUE(shown(node(pet(1) + "/ready")));
    EXPECT_TRUE(marked(2));
    EXPECT_TRUE(marked(3));
    EXPECT_FALSE(marked(1)) << "a chosen pet has no marker";

    EXPECT_EQ(tapSends(pet(3)), std::vector<int>{61});
    // Pet 1 now fills the first place; pet 3 is still just the wish.
    EXPECT_EQ(sent()[0].words, (std::vector<std::int32_t>{61, 1, 0, 0, 3, 7}));
    answer(added(3, {2}));
    EXPECT_FALSE(marked(3));
    // The offer asks for two pets, so the third is stopped here with a toast and no request.
    EXPECT_TRUE(tapSends(pet(5)).empty()) << "the places are full";
    EXPECT_EQ(toastText(), views::text("pet_count_enough"));

    // Dropping sends what stays, and takes every marker until the answer.
    EXPECT_EQ(tapSends(pet(1)), std::vector<int>{62});
    // The first place becomes 0 and pet 3 keeps the second: places don't move up. The request
    // holds what remains, without naming the dropped pet.
    EXPECT_EQ(sent()[0].words, (std::vector<std::int32_t>{62, 0, 3, 0, 7}));
    EXPECT_FALSE(shown(node("work_pet_bg/#1/remove_button")));
    EXPECT_FALSE(marked(2));
    __L2E_REMOVE_OFFER_PET removed;
    // Pet 3 is listed but still chosen, so only pet 2 gets its marker back.
    removed.candidates = {2, 3};
    answer(removed);
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(3));
    // The button on the place drops a pet in the same way as a tap on the pet itself.
    EXPECT_EQ(tapSends("work_pet_bg/#2/remove_button"), std::vector<int>{62});
    EXPECT_EQ(sent()[0].words, (std::vector<std::int32_t>{62, 0, 0, 0, 7}));

    // Both places are free again, so pet 6 goes into the first.
    answer(added(6));
    EXPECT_EQ(tapSends("board_img/#2/sel_button"), std::vector<int>{63});
    // Board cell 2, then the three places. It goes out with one pet although the offer asks for
    // two; the screen leaves that judgement to the answer.
    EXPECT_EQ(sent()[0].words, (std::vector<std::int32_t>{63, 2, 6, 0, 0}));
    EXPECT_EQ(tapSends("board_img/#1/sel_button"), std::vector<int>{60}) << "other cells still open";
}

TEST_F(HallPetOfferLayerTest, AnOfferAskingForMoreThanThreePetsFillsThreePlaces) {
    // Five pets are asked for, but there are three places, so the limit is the smaller number.
    HallPetOfferLayer* offers = openWithPets(5, {1, 2, 3});
    ASSERT_NE(offers, nullptr);
    EXPECT_TRUE(shown(node("work_pet_bg/#3/remove_button")));
    EXPECT_TRUE(tapSends(pet(5)).empty());
    EXPECT_EQ(toastText(), views::text("pet_count_enough"));
    answer(added(5));  // an answer past the places changes nothing
    EXPECT_EQ(offers->chosenPets(), (std::array<std::int32_t, 3>{1, 2, 3}));
    EXPECT_FALSE(shown(node(pet(5) + "/ready")));
    answer(added(12));
    EXPECT_EQ(offers->chosenPets(), (std::array<std::int32_t, 3>{1, 2, 3}));
}

TEST_F(HallPetOfferLayerTest, TakingAnOfferStartsItsWorkSlot) {
    HallPetOfferLayer* offers = openWithPets(1, {2});
    ASSERT_NE(offers, nullptr);
    answer(__L2E_TAKE_BOARD_OFFER{.id = 74, .result = 0, .boardSlot = 2, .workSlot = 1, .offerType = 3,
                                  .workSeconds = 7200});
    EXPECT_FALSE(shown(node("bg_img/pet_bg")));
    EXPECT_FALSE(shown(node("board_img/#2/sel_button")));
    EXPECT_TRUE(shown(node("board_img/#2/take_text")));
    // The places must be empty again, or the next offer would start with pets from this one.
    EXPECT_EQ(offers->chosenPets(), (std::array<std::int32_t, 3>{}));
    auto* slot = dynamic_cast<eng::ui::Button*>(node("work_bg/#1/sel_button"));
    ASSERT_NE(slot, nullptr);
    // The picture follows the offer type, here 3.
    EXPECT_EQ(slot->getNormalTexturePath(), "ui/reward/reward3.png");
    step();
    // One frame off 7200 seconds already shows 01:59:59, as fractions are dropped.
    EXPECT_EQ(textAt("work_bg/#1/cd_text"), "01:59:59");

    // A free deal while a choice is open closes it and shows the new board.
    answer(openRecord(1, 1));
    __L2E_UPDATE_BOARD_OFFER deal;
    deal.boardType[0] = 4;
    deal.boardHours[0] = 8;
    // 1200 seconds are 20 minutes. The answer also redraws cell 2, taken above, with its button
    // back.
    deal.refreshSeconds = 1200;
    answer(deal);
    EXPECT_FALSE(shown(node("bg_img/pet_bg")));
    EXPECT_EQ(textAt("board_img/#1/cost_time_text"), GameUtils::format(views::text("offer_hours").c_str(), 8));
    EXPECT_EQ(textAt("board_img/refresh_cd_text"), "00:20:00");
    EXPECT_TRUE(shown(node("board_img/#2/sel_button")));
}

TEST_F(HallPetOfferLayerTest, TheFinishPopupBuysOnceAndWorkOverClosesIt) {
    HallPetOfferLayer* offers = open();
    ASSERT_NE(offers, nullptr);
    // Tapping a slot whose work still runs asks for the price of finishing it; nothing is bought
    // yet.
    EXPECT_EQ(tapSends("work_bg/#3/sel_button"), std::vector<int>{64});
    EXPECT_EQ(lastSent(64)->word(1), 3);
    __L2E_SHOW_BUY_OFFER buy;
    buy.workSlot = 3;
    buy.offerType = 1;
    // One pet and one reward are filled, so the second picture of both kinds must be hidden.
    buy.petIcon[0] = "pet2.png";
    buy.rewardIcon[0] = "drop-16.png";
    buy.rewardCount[0] = 800;
    buy.rewardType[0] = 1;
    buy.price = 30;
    answer(buy);
    settle();
    ASSERT_NE(offers->buyPopup(), nullptr);
    EXPECT_EQ(offers->buyPopup()->getLayerColor().a, 0) << "the finish popup lies on a plain layer";
    EXPECT_EQ(textAt("ok_button/price_text"), "30");
    EXPECT_TRUE(shown(node("reward2/bg_img/pet1_img")));
    EXPECT_FALSE(shown(node("reward2/bg_img/pet2_img")));
    EXPECT_EQ(textAt("bound1_img/count_text"), "800");
    EXPECT_FALSE(shown(node("reward2/bg_img/bound2_img")));
    EXPECT_EQ(tapSends("reward2/bg_img/ok_button"), std::vector<int>{65});
    EXPECT_EQ(lastSent(65)->word(1), 3);

    // The work ends by itself while the popup still offers to buy it off, so the popup has to go.
    __L2E_WORK_OFFER_OVER over;
    over.workSlot = 3;
    answer(over);
    EXPECT_EQ(textAt("work_bg/#3/cd_text"), views::text("can_take_reward"));
    // Tapped before settling: the button is still there during the closing, but it must not send a
    // second 65.
    EXPECT_TRUE(tapSends("reward2/bg_img/ok_button").empty()) << "a closing popup buys nothing";
    settle();
    EXPECT_EQ(offers->buyPopup(), nullptr);
    // 0 means that no slot has a popup.
    EXPECT_EQ(offers->popupSlot(), 0);

    // The same record opens a new popup, which shows that the closed one left nothing behind to
    // stop it.
    answer(buy);
    settle();
    __L2E_BUY_OFFER bought;
    bought.workSlot = 3;
    bought.busy = {2, 0, 11};  // ids without a pet button are skipped
    answer(bought);
    settle();
    EXPECT_EQ(offers->buyPopup(), nullptr);
    // Bought work empties its slot, unlike work that ran out, which keeps its button for the
    // reward.
    EXPECT_FALSE(shown(node("work_bg/#3/sel_button")));
    EXPECT_FALSE(shown(node("work_bg/#3/cd_text")));
}

TEST_F(HallPetOfferLayerTest, RefusalsAreToasts) {
    ASSERT_NE(open(), nullptr);
    __L2E_OPEN_BOARD_OFFER open1, open2;
    open1.result = 1;
    open2.result = 2;
    __L2E_TAKE_BOARD_OFFER take1, take4;
    take1.result = 1;
    take4.result = 4;
    __L2E_BUY_OFFER buy1, buy2;
    buy1.result = 1;
    buy2.result = 2;
    __L2E_UPDATE_BOARD_OFFER deal;
    deal.result = 1;
    __L2E_TAKE_OFFER_REWARD reward;
    reward.result = 1;
    // Pairs an answer with the text key it must raise. The records have different types, so each
    // is wrapped in a function; the captures by reference hold because the records outlive the
    // loop. Note that take result 4 maps to key err2.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { answer(open1); }, "work_offer_full"},   {[&] { answer(open2); }, "board_offer_invalid"},
        {[&] { answer(take1); }, "take_offer_err1"},   {[&] { answer(take4); }, "take_offer_err2"},
        {[&] { answer(buy1); }, "buy_offer_err1"},     {[&] { answer(buy2); }, "diamond_not_enough"},
        {[&] { answer(deal); }, "diamond_not_enough"}, {[&] { answer(reward); }, "take_reward_err"},
    };
    for (const auto& [send, key] : cases) {
        // Waiting matters because toastText() reads by a fixed path and could otherwise find the
        // previous toast.
        settle(120);  // the earlier toast has gone
        send();
        EXPECT_EQ(toastText(), views::text(key)) << key;
    }
    // The pet is a valid one, so the result alone makes this a refusal. No offer is open either,
    // and the choice panel must stay hidden.
    __L2E_ADD_OFFER_PET refused = added(3);
    refused.result = 4;
    settle(120);
    answer(refused);
    EXPECT_EQ(toastText(), views::text("add_offer_pet_err4"));
    EXPECT_FALSE(shown(node("bg_img/pet_bg")));
}

}  // namespace
