// The pet work offers' rules: deals, opening an offer, choosing pets (the relation rule), taking
// an offer into a work slot, the work timers, collecting and buying.
#include "tests/rules/RulesTestSupport.h"

#include "services/GameUtils.h"
#include "data/Account.h"
#include "data/Arms.h"
#include "data/Pet.h"
#include "data/PetOffer.h"

#include <map>

namespace {

// One row of a board or work save. Offer 0 means an empty slot. On the board, state 0 is open and
// 1 is taken; on a work slot that holds an offer, 1 is running and 2 is finished.
struct Slot {
    int offer = 0;
    int state = 0;
    int pets[3] = {};
};

// The position in the array decides the slot, so three rows are written, empty ones included. A
// slot {5, 1, {1, 2}} becomes offer_id 5, state 1, pet_id1 1, pet_id2 2 and pet_id3 0.
std::string slotsSave(const Slot (&slots)[3]) {
    std::string json = "[";
    for (int i = 0; i < 3; ++i) {
        const Slot& s = slots[i];
        json += GameUtils::format(R"(%s{"offer_id":%d,"state":%d,"pet_id1":%d,"pet_id2":%d,"pet_id3":%d})",
                                  i == 0 ? "" : ",", s.offer, s.state, s.pets[0], s.pets[1], s.pets[2]);
    }
    return json + "]";
}

// Pets 1..10 at the given levels (0 when not named).
std::string petsSave(const std::map<int, int>& levels) {
    // Level 0 stands for a pet the player does not own, so a test names just the pets it wants to
    // be owned.
    std::string json = "[";
    for (int id = 1; id <= 10; ++id) {
        const auto it = levels.find(id);
        json += GameUtils::format(R"(%s{"pet_id":%d,"level":%d,"fragment_count":0})", id == 1 ? "" : ",", id,
                                  it == levels.end() ? 0 : it->second);
    }
    return json + "]";
}

} // namespace

// Each test describes its board, its work slots and its pets as save files and then drives the
// rules through requests and time events.
class PetOfferRulesTest : public RulesTest {
protected:
    // The saves must be written before the models load, because they take their state from these
    // files.
    void load(const Slot (&board)[3], const Slot (&work)[3], const std::map<int, int>& petLevels) {
        writeSave("pet_board_offer.json", slotsSave(board));
        writeSave("pet_work_offer.json", slotsSave(work));
        writeSave("pets.json", petsSave(petLevels));
        loadAllModels();
    }
    // Offers 1 (one pet, one hour), 5 (two pets, four hours) and 13 (a relation offer, two pets).
    void loadDefault(const Slot (&work)[3] = {{0, 2}, {0, 2}, {0, 2}}) {
        // Pets 4, 7, 8 and 10 are left out and so are not owned. The tests below use pet 4 for
        // that case.
        load({{1, 0}, {5, 0}, {13, 0}}, work, {{1, 1}, {2, 1}, {3, 2}, {5, 1}, {6, 1}, {9, 1}});
    }
    PetOffer* offers() { return Singleton<PetOffer>::instance(); }
    Account* account() { return Singleton<Account>::instance(); }
};

// A deal from the timer event costs nothing and must ask the timer for the next refresh, 1200
// seconds or twenty minutes later.
TEST_F(PetOfferRulesTest, FreeDealRearmsTheRefreshAndShowsTheNewBoard) {
    loadDefault();
    timeEvent(1, 0);
    const auto requests = m_sent.timerRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].id, 2);
    EXPECT_EQ(requests[0].value, 1200);
    const auto board = m_sent.last<__L2E_UPDATE_BOARD_OFFER>(70);
    EXPECT_EQ(board.result, 0);
    EXPECT_EQ(board.refreshSeconds, 1200);
    // Slots are numbered from 1 in the model but from 0 in the record, hence the slot - 1 below.
    for (int slot = 1; slot <= 3; ++slot) {
        const int offerId = offers()->getBoardMap().at(slot).offer_id;
        EXPECT_EQ(board.boardType[slot - 1], offers()->getOfferMap().at(offerId).type);
        EXPECT_EQ(board.boardState[slot - 1], 0);
    }
}

TEST_F(PetOfferRulesTest, PaidDealNeedsTwentyDiamondsAndDealsFromThePaidPool) {
    loadDefault();
    // One diamond below the price. The refusal sends only the board record and must not restart
    // the refresh timer.
    setDiamonds(19);
    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 59, .value = 0});
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{70});
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_BOARD_OFFER>(70).result, 1);
    EXPECT_TRUE(m_sent.timerRequests().empty());

    setDiamonds(20);
    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 59, .value = 0});
    // The payment is reported before the new board, and 20 - 20 leaves 0.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{114, 70}));
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_DIAMOND>(114).diamond, 0);
    ASSERT_EQ(m_sent.timerRequests().size(), 1u);
    EXPECT_EQ(m_sent.timerRequests()[0].id, 2);
    // The new offers are random, so the test checks what the paid pool guarantees for each of
    // them: a level above 5.
    for (const auto& [slot, info] : offers()->getBoardMap()) {
        EXPECT_GT(offers()->getOfferMap().at(info.offer_id).bound_level, 5) << "board slot " << slot;
    }
}

TEST_F(PetOfferRulesTest, OpeningAnOfferRefusesFullWorkSlotsTakenOrEmptyOffersAndBadSlots) {
    // A finished slot still counts as in use.
    loadDefault({{2, 1, {1}}, {3, 1, {2}}, {4, 2, {5}}});
    // Board slot 1 is open, so result 1 can only come from the work slots, all three of which hold
    // an offer.
    request(__E2L_UPDATE_ONE_VALUE{.id = 60, .value = 1});
    EXPECT_EQ(m_sent.last<__L2E_OPEN_BOARD_OFFER>(71).result, 1);

    // The second half needs another board and free work slots, so the process is restarted before
    // different saves are loaded.
    restartProcess();
    load({{1, 1}, {0, 0}, {13, 0}}, {{0, 2}, {0, 2}, {0, 2}}, {{1, 1}});
    // Slot 1 is taken, slot 2 is empty, and 0, 4 and -1 lie outside the board. All five give the
    // same result.
    for (const int slot : {1, 2, 0, 4, -1}) {
        m_sent.clear();
        request(__E2L_UPDATE_ONE_VALUE{.id = 60, .value = slot});
        EXPECT_EQ(m_sent.last<__L2E_OPEN_BOARD_OFFER>(71).result, 2) << "board slot " << slot;
    }

    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 60, .value = 3});
    const auto open = m_sent.last<__L2E_OPEN_BOARD_OFFER>(71);
    EXPECT_EQ(open.result, 0);
    EXPECT_EQ(open.offerId, 13);
    EXPECT_EQ(open.offerType, 4);
    EXPECT_EQ(open.petCount, 2);
    // Owned marks and icons are indexed by pet id - 1. This save gives a level to pet 1 alone, so
    // the second mark is false.
    EXPECT_TRUE(open.owned[0]);
    EXPECT_FALSE(open.owned[1]);
    EXPECT_EQ(open.petIcon[0], Singleton<Pet>::instance()->petConfigMap.at(1).icon);
}

// For a relation offer, a pet must share a relation with those already chosen, and the answer
// lists the pets that can still join. Pet 3 has relations 3 and 5, pet 6 has 2 and 5, so together
// they leave 5.
TEST_F(PetOfferRulesTest, ChoosingPetsFollowsTheRelationRule) {
    loadDefault({{2, 1, {9}}, {0, 2}, {0, 2}});
    const Pet* pet = Singleton<Pet>::instance();
    // Asks the model for the members of a relation and converts them to the record's number type,
    // so the lists can be compared directly.
    const auto withRelation = [&](int relation) {
        std::vector<int> ids;
        pet->getPetsWithSameRelation(relation, ids);
        return std::vector<std::int32_t>(ids.begin(), ids.end());
    };
    struct Case {
        const char* why;
        std::int32_t chosen[3];
        int petId, offerId, result;
        std::vector<std::int32_t> candidates;
    };
    // The lists are compared in order: relation 3 first, then relation 5, with a pet found in both
    // listed twice.
    std::vector<std::int32_t> both = withRelation(3);
    const auto five = withRelation(5);
    both.insert(both.end(), five.begin(), five.end());
    const Case cases[] = {
        {"not owned", {0, 0, 0}, 4, 13, 4, {}},
        {"busy in a work slot", {0, 0, 0}, 9, 13, 1, {}},
        {"not a relation offer", {0, 0, 0}, 3, 1, 0, {}},
        {"first pet: both relations", {0, 0, 0}, 3, 13, 0, both},
        {"shares relation 5 with the chosen pet", {3, 0, 0}, 6, 13, 0, five},
        {"shares no relation", {3, 0, 0}, 1, 13, 3, {}},
    };
    for (const Case& c : cases) {
        m_sent.clear();
        __E2L_ADD_OFFER_PET msg{.id = 61, .pets = {c.chosen[0], c.chosen[1], c.chosen[2]}, .petId = c.petId,
                                .offerId = c.offerId};
        request(msg);
        const auto answer = m_sent.last<__L2E_ADD_OFFER_PET>(72);
        EXPECT_EQ(answer.result, c.result) << c.why;
        // Refused choices, and offers without a relation rule, must come back with an empty list.
        EXPECT_EQ(answer.candidates, c.candidates) << c.why;
        EXPECT_EQ(answer.petId, c.petId) << c.why;
    }

    // A pet without any relation: 2.
    Singleton<Pet>::instance()->petConfigMap[1].relation = {0, 0};
    // Pet 1's relations are cleared after the loop, because the last row above offers that pet
    // beside pet 3 with its relations still in place.
    m_sent.clear();
    request(__E2L_ADD_OFFER_PET{.id = 61, .pets = {0, 0, 0}, .petId = 1, .offerId = 13});
    EXPECT_EQ(m_sent.last<__L2E_ADD_OFFER_PET>(72).result, 2);

    // Dropping a pet lists the candidates of what the rest still share; other offers send nothing.
    m_sent.clear();
    // Pet 6 alone remains, so both of its relations are open again, 2 listed before 5.
    request(__E2L_REMOVE_OFFER_PET{.id = 62, .pets = {6, 0, 0}, .offerId = 13});
    std::vector<std::int32_t> sixShares = withRelation(2);
    const auto sixFive = withRelation(5);
    sixShares.insert(sixShares.end(), sixFive.begin(), sixFive.end());
    EXPECT_EQ(m_sent.last<__L2E_REMOVE_OFFER_PET>(73).candidates, sixShares);
    m_sent.clear();
    request(__E2L_REMOVE_OFFER_PET{.id = 62, .pets = {6, 0, 0}, .offerId = 1});
    EXPECT_TRUE(m_sent.l2eIds().empty());
}

TEST_F(PetOfferRulesTest, TakingAnOfferChecksThePetsAndFillsTheLowestFreeWorkSlot) {
    // Work slot 2 is empty but has state 3. It must still be picked, so a free slot is known by
    // its offer being 0 and not by its state.
    loadDefault({{2, 1, {9}}, {0, 3}, {0, 2}});
    struct Case {
        const char* why;
        int boardSlot;
        std::int32_t pets[3];
    };
    // The offer on board slot 2 needs two pets. Each row breaks one condition and is otherwise
    // acceptable, so all of them must give result 4.
    const Case refused[] = {
        {"too few pets", 2, {1, 0, 0}},
        {"a busy pet", 2, {1, 9, 0}},
        {"a pet not owned", 2, {1, 4, 0}},
        {"the same pet twice", 2, {1, 1, 0}},
    };
    // The save's text is kept to prove that a refused request leaves the board file as it was.
    const std::string boardBefore = files().getStringFromFile(savePath("pet_board_offer.json"));
    for (const Case& c : refused) {
        m_sent.clear();
        request(__E2L_TAKE_BOARD_OFFER{.id = 63, .boardSlot = c.boardSlot, .pets = {c.pets[0], c.pets[1], c.pets[2]}});
        EXPECT_EQ(m_sent.last<__L2E_TAKE_BOARD_OFFER>(74).result, 4) << c.why;
        EXPECT_TRUE(m_sent.timerRequests().empty()) << c.why;
    }
    EXPECT_EQ(files().getStringFromFile(savePath("pet_board_offer.json")), boardBefore);

    m_sent.clear();
    request(__E2L_TAKE_BOARD_OFFER{.id = 63, .boardSlot = 2, .pets = {1, 2, 0}});
    const auto taken = m_sent.last<__L2E_TAKE_BOARD_OFFER>(74);
    EXPECT_EQ(taken.result, 0);
    EXPECT_EQ(taken.boardSlot, 2);
    // Slot 1 is busy and slots 2 and 3 are free, so the lower one is used.
    EXPECT_EQ(taken.workSlot, 2);
    EXPECT_EQ(taken.workSeconds, 4 * 3600);
    ASSERT_EQ(m_sent.timerRequests().size(), 1u);
    // The timer request carries the duration, 14400 seconds, in value and the work slot in value2.
    // Without the slot the end of the work could not be matched to its offer.
    EXPECT_EQ(m_sent.timerRequests()[0].id, 5);
    EXPECT_EQ(m_sent.timerRequests()[0].value, 4 * 3600);
    EXPECT_EQ(m_sent.timerRequests()[0].value2, 2);
    EXPECT_EQ(offers()->getWorkMap().at(2).offer_id, 5);

    // The same board offer cannot be taken a second time.
    m_sent.clear();
    // Pets 3 and 5 are owned and idle and work slot 3 is free, so the refusal can only come from
    // the board offer already being taken.
    request(__E2L_TAKE_BOARD_OFFER{.id = 63, .boardSlot = 2, .pets = {3, 5, 0}});
    EXPECT_EQ(m_sent.last<__L2E_TAKE_BOARD_OFFER>(74).result, 2);
    EXPECT_EQ(offers()->getWorkMap().at(3).offer_id, 0);
}

TEST_F(PetOfferRulesTest, WorkEndsThenTheRewardIsCollectedOnce) {
    loadDefault({{5, 1, {1, 2}}, {0, 2}, {0, 2}});
    // What this request does depends on the slot: a running offer shows its price, a finished one
    // pays its reward, an empty slot sends nothing.
    request(__E2L_UPDATE_ONE_VALUE{.id = 64, .value = 1});
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{77}) << "a running offer only shows its purchase";
    EXPECT_EQ(m_sent.last<__L2E_SHOW_BUY_OFFER>(77).price, 30);

    m_sent.clear();
    // The event that ends the work in slot 1. It only marks the offer finished and lights the dot;
    // the reward waits for the player to collect it.
    timeEvent(2, 0);
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{75, 118}));
    EXPECT_EQ(m_sent.last<__L2E_WORK_OFFER_OVER>(75).workSlot, 1);
    const auto tip = m_sent.last<__L2E_UPDATE_HALL_TIP>(118);
    EXPECT_EQ(tip.tip, 5);
    EXPECT_EQ(tip.flag, 1);

    const int goldBefore = account()->getData().gold;
    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 64, .value = 1});
    // Offer 5: gold 1, gems 3, pet fragments 2: each with its side answer, then the list.
    const auto ids = m_sent.l2eIds();
    ASSERT_GE(ids.size(), 5u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 124), 1);
    const auto got = m_sent.last<__L2E_SHOW_GET>(124);
    const auto& row = offers()->getOfferMap().at(5);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(got.count[r], row.bound_count[r]);
        // Offer rows use their own kind numbers: a pet fragment is 2 here but 9 for
        // grantBoundByType.
        EXPECT_EQ(got.fragment[r], row.bound_type[r] == 2);
    }
    EXPECT_EQ(account()->getData().gold, goldBefore + row.bound_count[0]);
    const auto taken = m_sent.last<__L2E_TAKE_OFFER_REWARD>(76);
    EXPECT_EQ(taken.workSlot, 1);
    // Collecting frees pets 1 and 2, and no other slot has work, so no pet is busy.
    EXPECT_TRUE(taken.busy.empty());
    // Only the end of the list is fixed: the reward record, then two dots. The size check above
    // keeps end() - 3 within the list.
    const std::vector<int> tail(ids.end() - 3, ids.end());
    EXPECT_EQ(tail, (std::vector<int>{76, 118, 118}));

    // The slot is empty now: nothing to collect, nothing counted.
    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 64, .value = 1});
    EXPECT_TRUE(m_sent.l2eIds().empty());
    EXPECT_EQ(account()->getData().gold, goldBefore + row.bound_count[0]);
}

TEST_F(PetOfferRulesTest, ARewardOfAnotherKindShowsOnlyItsCount) {
    loadDefault({{1, 2, {1}}, {0, 2}, {0, 2}});
    // The map is handed out as const, so the cast is needed to give offer 1 a second reward that
    // the loaded table does not have. It has to follow the load, which fills the table.
    auto& row = const_cast<std::map<int, __PET_OFFER_CONFIG>&>(offers()->getOfferMap())[1];
    // Kind 9 is a pet fragment for grantBoundByType but has no meaning in an offer row, so the
    // count is shown without an icon or a name.
    row.bound_type[1] = 9;
    row.bound_count[1] = 4;
    request(__E2L_UPDATE_ONE_VALUE{.id = 64, .value = 1});
    const auto got = m_sent.last<__L2E_SHOW_GET>(124);
    EXPECT_EQ(got.count[1], 4);
    EXPECT_EQ(got.icon[1], "");
    EXPECT_EQ(got.name[1], "");
}

TEST_F(PetOfferRulesTest, BuyingARunningOffer) {
    loadDefault({{5, 1, {1, 2}}, {0, 2}, {0, 2}});
    // The price is 30. One diamond less gives result 2, which is kept apart from result 1 for a
    // slot with nothing to buy.
    setDiamonds(29);
    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 65, .value = 1});
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{78});
    EXPECT_EQ(m_sent.last<__L2E_BUY_OFFER>(78).result, 2);

    // Slot 2 is empty, while 0 and 4 lie just outside the range of 1 to 3.
    for (const int slot : {2, 0, 4}) {
        m_sent.clear();
        request(__E2L_UPDATE_ONE_VALUE{.id = 65, .value = slot});
        EXPECT_EQ(m_sent.last<__L2E_BUY_OFFER>(78).result, 1) << "work slot " << slot;
    }
    // The collect request has the same bounds but answers an invalid slot with silence instead of
    // a result.
    for (const int slot : {0, 4}) {
        m_sent.clear();
        request(__E2L_UPDATE_ONE_VALUE{.id = 64, .value = slot});
        EXPECT_TRUE(m_sent.l2eIds().empty()) << "work slot " << slot;
    }

    setDiamonds(30);
    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 65, .value = 1});
    const auto ids = m_sent.l2eIds();
    ASSERT_FALSE(ids.empty());
    // The payment is reported before anything else, so the player's diamonds are up to date when
    // the rewards follow.
    EXPECT_EQ(ids.front(), 114);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_DIAMOND>(114).diamond, 0);
    ASSERT_EQ(m_sent.timerRequests().size(), 1u);
    EXPECT_EQ(m_sent.timerRequests()[0].id, 6);
    EXPECT_EQ(m_sent.timerRequests()[0].value, 1);
    EXPECT_EQ(m_sent.last<__L2E_BUY_OFFER>(78).result, 0);
    // A bought offer is completed at once and its slot emptied, so there is nothing left to
    // collect later.
    EXPECT_EQ(offers()->getWorkMap().at(1).offer_id, 0);
}

// The purchase popup stayed open while the work ended: buying now would take diamonds for a
// reward that is free to collect, so it is refused as for an empty slot and nothing is written.
TEST_F(PetOfferRulesTest, AFinishedOfferIsNotBought) {
    loadDefault({{5, 2, {1, 2}}, {0, 2}, {0, 2}});
    // More than the price of 30, so the refusal below cannot be due to a lack of diamonds.
    setDiamonds(100);
    // Both files are compared as text, so even a write that changes a single value in them would
    // show.
    const std::string workBefore = fileText("pet_work_offer.json");
    const std::string accountBefore = fileText("account.json");
    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 65, .value = 1});
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{78});
    EXPECT_EQ(m_sent.last<__L2E_BUY_OFFER>(78).result, 1);
    EXPECT_TRUE(m_sent.timerRequests().empty());
    EXPECT_EQ(account()->getData().diamond, 100);
    EXPECT_EQ(offers()->getWorkMap().at(1).offer_id, 5);
    EXPECT_EQ(fileText("pet_work_offer.json"), workBefore);
    EXPECT_EQ(fileText("account.json"), accountBefore);
    // Collected the ordinary way, it pays its reward.
    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 64, .value = 1});
    EXPECT_EQ(m_sent.last<__L2E_TAKE_OFFER_REWARD>(76).workSlot, 1);
    EXPECT_EQ(account()->getData().diamond, 100);
}

TEST_F(PetOfferRulesTest, CountdownsPassThroughUnchanged) {
    loadDefault();
    // The message is handed to the logic directly, without a running timer. A -1 must arrive as -1
    // and not be turned into 0, and work slot 2 lands at index 1 of the record.
    __T2L_UPDATE_OFFER_ALL_CD msg{.id = 6, .boardSec = 100, .work1Sec = -1, .work2Sec = 7, .work3Sec = -1};
    Singleton<ClientLogic>::instance()->ProcessTimeResponse(&msg);
    const auto cd = m_sent.last<__L2E_UPDATE_OFFER_ALL_CD>(69);
    EXPECT_EQ(cd.boardSeconds, 100);
    EXPECT_EQ(cd.workSeconds[0], -1);
    EXPECT_EQ(cd.workSeconds[1], 7);
}
