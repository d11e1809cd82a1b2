/*
 * Takes the PetOffer model through dealing, taking, finishing and rewarding offers, checking the
 * maps in memory and the two JSON files it writes. Tables are chosen first, then readConfig
 * shuffles the decks, and only then are the board and work files read or created, because a new
 * board is dealt from the deck. takeOffer puts a board offer into a work slot, overWork marks it
 * finished and takeReward empties the slot. Codes are 0 for done, 1 for slots that are not loaded,
 * 2 for a slot number out of range and 3 for no free work slot.
 */
#include "data/PetOffer.h"

#include "services/GameUtils.h"
#include "ModelTestSupport.h"

#include <algorithm>
#include <set>

namespace {

class PetOfferTest : public ModelTest {
protected:
    // The load step of the hall rules.
    static PetOffer* load() {
        auto* p = PetOffer::instance();
        p->readConfig();
        loadFiles(p);
        return p;
    }
    // Kept apart from load() so that a test can look at the full deck between readConfig and the
    // deal. When a reader returns false, the starting text is created and then parsed, so the map
    // is filled from JSON text on a first start too.
    static void loadFiles(PetOffer* p) {
        if (!p->readBoardJson()) {
            p->save2EmptyBoardStr();
            p->parseBoardJson();
        }
        if (!p->readWorkJson()) {
            p->save2EmptyWorkStr();
            p->parseWorkJson();
        }
        p->checkTip();
    }

    // An empty slot gives 0, which is what the tiny-pool test counts.
    static std::vector<int> boardIds(const PetOffer* p) {
        std::vector<int> ids;
        for (const auto& [slot, info] : p->getBoardMap()) ids.push_back(info.offer_id);
        return ids;
    }
};

constexpr int kNoPets[3] = {0, 0, 0};

TEST_F(PetOfferTest, FreshGameDealsTheBackOfTheDeckAndWritesBothFiles) {
    useFixtureTables("data/petoffer10");
    auto* p = PetOffer::instance();
    p->readConfig();
    const std::vector<int> deck = p->getDeck();
    ASSERT_EQ(deck.size(), 10u);
    EXPECT_EQ(std::set<int>(deck.begin(), deck.end()), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(p->getOptList(), (std::vector<int>{8, 9, 10}));

    loadFiles(p);
    // Each deal takes the last entry, so slot 1 gets deck[9], slot 2 deck[8] and slot 3 deck[7],
    // which leaves 10 - 3 = 7.
    EXPECT_EQ(boardIds(p), (std::vector<int>{deck[9], deck[8], deck[7]}));
    EXPECT_EQ(p->getDeck().size(), 7u);
    EXPECT_EQ(readSave("pet_board_offer.json"),
              "[{\"offer_id\":" + std::to_string(deck[9]) + ",\"state\":0},{\"offer_id\":" + std::to_string(deck[8]) +
                  ",\"state\":0},{\"offer_id\":" + std::to_string(deck[7]) + ",\"state\":0}]");
    // An unused work slot starts with state 2, the same number overWork leaves on a finished
    // offer. The difference is offer_id 0, and with it the count and the tip stay 0.
    const std::string emptySlot = R"({"offer_id":0,"state":2,"pet_id1":0,"pet_id2":0,"pet_id3":0})";
    EXPECT_EQ(readSave("pet_work_offer.json"), "[" + emptySlot + "," + emptySlot + "," + emptySlot + "]");
    EXPECT_EQ(p->getWorkOfferCount(), 0);
    EXPECT_EQ(p->getTip(), 0);
}

TEST_F(PetOfferTest, ReadConfigShufflesTheDeckThenTheOptDeck) {
    useFixtureTables("data/petoffer10");
    srand48(7);
    std::vector<int> deck;
    std::vector<int> optOrder;
    // Both shuffles draw from the one generator seeded above, so the expected arrays have to be
    // drawn in the order readConfig uses: the 10 deck entries first, then the order of the 3 opt
    // offers.
    GameUtils::getRandArray(deck, 10);
    GameUtils::getRandArray(optOrder, 3);
    std::vector<int> optDeck;
    for (int k : optOrder) optDeck.push_back(7 + k);  // opt list {8, 9, 10}, entry k picks element k - 1

    srand48(7);
    auto* p = PetOffer::instance();
    p->readConfig();
    EXPECT_EQ(p->getDeck(), deck);
    EXPECT_EQ(p->getOptDeck(), optDeck);
}

TEST_F(PetOfferTest, DeckRefillsBelowHalfThePool) {
    useFixtureTables("data/petoffer10");
    auto* p = load();
    p->refreshBoardOffers();  // 7 left: not below 5, no refill
    EXPECT_EQ(p->getDeck().size(), 4u);
    p->refreshBoardOffers();  // 4 left: refilled to 10 before dealing
    EXPECT_EQ(p->getDeck().size(), 7u);
    for (int id : boardIds(p)) EXPECT_TRUE(id >= 1 && id <= 10) << id;
    EXPECT_EQ(readSave("pet_board_offer.json").find("\"offer_id\":0"), std::string::npos);
}

TEST_F(PetOfferTest, ShortDecksAndTinyPoolsNeverDealPastTheEnd) {
    struct Case {
        const char* why;
        const char* tables;
        bool opt;
        std::size_t emptySlotsAfterRefresh;
    };
    const Case cases[] = {
        // 5 offers: half is 2, so 2 left after the first board; the deck must refill at < 3.
        {"pool of five", "data/petoffer5", false, 0},
        // 2 offers: the third board slot stays empty instead of reading an empty deck.
        {"pool of two", "data/petoffer2", false, 1},
        // 1 opt offer: two opt board slots stay empty.
        {"opt pool of one", "data/petoffer2", true, 2},
        // No opt offer at all.
        {"no opt pool", "data/petoffer5", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case needs a first start with its own tables. restartProcess would not do, since it
        // keeps the save files and with them the board of the previous case.
        TearDown();
        SetUp();
        useFixtureTables(c.tables);
        auto* p = load();
        // One refresh could still live on what the load left. With five offers each round finds 5
        // - 3 = 2 in the deck and has to refill.
        for (int round = 0; round < 3; ++round) {
            c.opt ? p->refreshOptBoardOffers() : p->refreshBoardOffers();
            const auto ids = boardIds(p);
            EXPECT_EQ(static_cast<std::size_t>(std::count(ids.begin(), ids.end(), 0)), c.emptySlotsAfterRefresh);
            for (int id : ids) {
                // An id read from beyond a deck would hardly be a key of the offer table, so a
                // nonzero id is looked up there.
                EXPECT_TRUE(id == 0 || p->getOfferMap().contains(id)) << id;
            }
        }
    }
}

TEST_F(PetOfferTest, OptRefreshDealsOnlyOptOffers) {
    useFixtureTables("data/petoffer10");
    auto* p = load();
    for (int round = 0; round < 4; ++round) {
        p->refreshOptBoardOffers();
        for (int id : boardIds(p)) EXPECT_TRUE(id >= 8 && id <= 10) << id;
        EXPECT_EQ(p->getBoardMap().at(1).state, 0);
    }
}

TEST_F(PetOfferTest, TakeOfferFillsTheFirstFreeWorkSlot) {
    useFixtureTables("data/petoffer10");
    auto* p = load();
    const int offer2 = p->getBoardMap().at(2).offer_id;
    const int pets[3] = {5, 7, 0};

    EXPECT_EQ(p->takeOffer(4, pets), 2);
    EXPECT_EQ(p->takeOffer(0, pets), 2);
    EXPECT_EQ(p->takeOffer(2, pets), 0);

    // The offer taken from board slot 2 lands in work slot 1: work slots fill from the front,
    // whatever the board slot. State 1 means running here and taken on the board.
    const __PET_OFFER_INFO work = p->getWorkMap().at(1);
    EXPECT_EQ(work.offer_id, offer2);
    EXPECT_EQ(work.pet_id[0], 5);
    EXPECT_EQ(work.pet_id[1], 7);
    EXPECT_EQ(work.state, 1);
    EXPECT_EQ(p->getBoardMap().at(2).state, 1);
    std::vector<int> busy;
    p->getWorkPetsId(busy);
    EXPECT_EQ(busy, (std::vector<int>{5, 7}));
    EXPECT_EQ(p->getWorkOfferCount(), 1);
    EXPECT_NE(readSave("pet_work_offer.json")
                  .find("{\"offer_id\":" + std::to_string(offer2) +
                        ",\"state\":1,\"pet_id1\":5,\"pet_id2\":7,\"pet_id3\":0}"),
              std::string::npos);
    EXPECT_NE(readSave("pet_board_offer.json").find("\"state\":1"), std::string::npos);

    EXPECT_EQ(p->takeOffer(1, kNoPets), 0);
    EXPECT_EQ(p->takeOffer(3, kNoPets), 0);
    // Board offers 2, 1 and 3 now occupy the three work slots. The raw bytes show that the refused
    // call below writes nothing.
    const std::string before = fileBytes("pet_work_offer.json");
    EXPECT_EQ(p->takeOffer(1, kNoPets), 3);
    EXPECT_EQ(fileBytes("pet_work_offer.json"), before);
}

TEST_F(PetOfferTest, TakeOfferLeavesPetAndBoardChecksToTheCaller) {
    useFixtureTables("data/petoffer10");
    auto* p = load();
    const int pets[3] = {5, 0, 0};
    ASSERT_EQ(p->takeOffer(1, pets), 0);
    // The same (taken) board offer and the same busy pet again: the hall rules refuse these,
    // the model does not look.
    EXPECT_EQ(p->takeOffer(1, pets), 0);
    // Taking an offer leaves it on the board with its id, so the same offer can sit in work slots
    // 1 and 2, and pet 5 is then listed twice.
    EXPECT_EQ(p->getWorkMap().at(2).offer_id, p->getWorkMap().at(1).offer_id);
    std::vector<int> busy;
    p->getWorkPetsId(busy);
    EXPECT_EQ(busy, (std::vector<int>{5, 5}));
    // A freed slot in the middle is the first free one again.
    ASSERT_EQ(p->takeReward(1), 0);
    ASSERT_EQ(p->takeOffer(3, kNoPets), 0);
    EXPECT_EQ(p->getWorkMap().at(1).offer_id, p->getBoardMap().at(3).offer_id);
    EXPECT_EQ(p->getWorkOfferCount(), 2);
}

TEST_F(PetOfferTest, OverWorkSetsTheTipAndTakeRewardFreesSlotAndPets) {
    useFixtureTables("data/petoffer10");
    auto* p = load();
    const int pets[3] = {3, 0, 4};
    ASSERT_EQ(p->takeOffer(1, pets), 0);

    EXPECT_EQ(p->overWork(0), 2);
    EXPECT_EQ(p->overWork(4), 2);
    EXPECT_EQ(p->overWork(1), 0);
    EXPECT_EQ(p->getWorkMap().at(1).state, 2);
    // State 2 with a nonzero offer_id is a finished offer waiting for its reward, and this raises
    // the tip. The empty slots of a fresh game have state 2 as well and do not.
    p->checkTip();
    EXPECT_EQ(p->getTip(), 1);

    EXPECT_EQ(p->takeReward(1), 0);
    EXPECT_EQ(p->getWorkMap().at(1).offer_id, 0);
    // A slot emptied by a reward has state 3, one never used has state 2. Both have offer_id 0 and
    // both can take a new offer.
    EXPECT_EQ(p->getWorkMap().at(1).state, 3);
    EXPECT_EQ(p->getWorkMap().at(1).pet_id[0], 3);  // kept, but no longer busy
    // The 99 has to be gone afterwards: getWorkPetsId replaces what the vector held.
    std::vector<int> busy{99};
    p->getWorkPetsId(busy);
    EXPECT_TRUE(busy.empty());
    p->checkTip();
    EXPECT_EQ(p->getTip(), 0);
    EXPECT_NE(readSave("pet_work_offer.json").find(R"({"offer_id":0,"state":3,"pet_id1":3)"), std::string::npos);
    EXPECT_EQ(p->takeReward(5), 2);
}

TEST_F(PetOfferTest, RestartKeepsBoardAndWorkSlots) {
    useFixtureTables("data/petoffer10");
    auto* p = load();
    const int pets[3] = {2, 0, 0};
    ASSERT_EQ(p->takeOffer(3, pets), 0);
    ASSERT_EQ(p->overWork(1), 0);
    const auto board = boardIds(p);
    const std::string boardText = readSave("pet_board_offer.json");
    const std::string workText = readSave("pet_work_offer.json");

    // After this the model has to get its slots from the files, so p is fetched anew and the
    // fixture tables are selected again.
    restartProcess();
    useFixtureTables("data/petoffer10");
    p = load();
    EXPECT_EQ(boardIds(p), board);
    EXPECT_EQ(p->getBoardMap().at(3).state, 1);
    EXPECT_EQ(p->getWorkMap().at(1).state, 2);
    EXPECT_EQ(p->getWorkMap().at(1).pet_id[0], 2);
    EXPECT_EQ(p->getTip(), 1);
    EXPECT_EQ(p->getDeck().size(), 10u);  // decks are not saved: a new shuffle each start
    EXPECT_EQ(readSave("pet_board_offer.json"), boardText);
    EXPECT_EQ(readSave("pet_work_offer.json"), workText);
}

TEST_F(PetOfferTest, DamagedFilesAreNeverReplacedAndRefuse) {
    useFixtureTables("data/petoffer10");
    writeRaw("pet_board_offer.json", kGarbageBase64);
    writeRaw("pet_work_offer.json", kGarbageNotBase64);
    auto* p = load();
    EXPECT_TRUE(p->getBoardMap().empty());
    EXPECT_TRUE(p->getWorkMap().empty());
    p->refreshBoardOffers();
    p->refreshOptBoardOffers();
    // Slot 1 is a valid number with no loaded slot behind it, so the answer is 1 and not 2.
    EXPECT_EQ(p->takeOffer(1, kNoPets), 1);
    EXPECT_EQ(p->overWork(1), 1);
    EXPECT_EQ(p->takeReward(1), 1);
    EXPECT_EQ(fileBytes("pet_board_offer.json"), kGarbageBase64);
    EXPECT_EQ(fileBytes("pet_work_offer.json"), kGarbageNotBase64);
}

TEST_F(PetOfferTest, SaveOfTheWrongKindOrTooShortIsHandled) {
    useFixtureTables("data/petoffer10");
    writeSave("pet_board_offer.json", R"({"offer_id":1})");             // an object, not an array
    writeSave("pet_work_offer.json", R"([{"offer_id":0,"state":2}])");  // only one slot saved
    auto* p = load();
    EXPECT_TRUE(p->getBoardMap().empty());
    ASSERT_EQ(p->getWorkMap().size(), 1u);
    EXPECT_EQ(p->takeOffer(1, kNoPets), 1);  // the board cannot be used
    EXPECT_EQ(p->overWork(2), 1);            // slot 2 has no element to change
    EXPECT_EQ(p->overWork(1), 0);
}

TEST_F(PetOfferTest, SampleTableHasAPaidSubset) {
    auto* p = load();
    EXPECT_GE(p->getOfferMap().size(), 10u);
    EXPECT_GE(p->getOptList().size(), 3u);
    int id = 1;
    for (const auto& [key, row] : p->getOfferMap()) {
        // The deck is a shuffle of the numbers 1..N, used directly as offer ids, so a gap in the
        // keys would deal an offer that has no row.
        EXPECT_EQ(key, id++) << "offers are numbered 1..N";
        EXPECT_GE(row.pet_count, 1);
        EXPECT_GE(row.cost_time, 1);
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(row.bound_type[k] >= 0 && row.bound_type[k] <= 3);
    }
}

}  // namespace
