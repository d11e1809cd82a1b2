#pragma once
// Pet work offers: a board of three offers drawn from shuffled decks, and three work slots that
// hold the offers the player's pets are working on. The hall rules check pets, run the timers,
// charge prices and grant rewards; this model keeps the slots and the decks.
//
// Files: "pet_board_offer.json" (board slots 1-3) and "pet_work_offer.json" (work slots 1-3),
// both JSON arrays of three objects, built and written at once when missing.
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One row of "data/system_pet_offer.json".
struct __PET_OFFER_CONFIG {
    int id = 0;               // offer id, 1..N
    int type = 0;             // offer kind (view image, bound missions; 4 = relation offer)
    int pet_count = 0;        // pets the offer needs
    int cost_time = 0;        // working time in hours
    int price = 0;            // diamonds to finish the work at once
    int bound_level = 0;      // tier; above 5 = opt (paid refresh) offer
    int bound_type[3] = {};   // 1 gold, 2 fragments of pet bound_id, 3 gems of gem bound_id
    int bound_id[3] = {};     // pet or gem id of each reward
    int bound_count[3] = {};  // amount of each reward
};

// One board or work slot.
struct __PET_OFFER_INFO {
    int offer_id = 0;    // 0 = empty
    int pet_id[3] = {};  // work slots only; 0 = none
    int state = 0;       // board: 0 open, 1 taken; work: 1 working, 2 finished, 3 reward taken
};

class PetOffer : public Singleton<PetOffer> {
public:
    PetOffer();
    virtual ~PetOffer() = default;
    PetOffer(const PetOffer&) = delete;
    PetOffer& operator=(const PetOffer&) = delete;

    [[nodiscard]] virtual std::string getBoardStr() const { return m_boardFile.text(); }
    [[nodiscard]] virtual std::string getWorkStr() const { return m_workFile.text(); }
    [[nodiscard]] virtual std::uint8_t getTip() const { return m_tip; }

    // Reads the offer table, collects the opt offers (bound_level above 5), shuffles both decks.
    void readConfig();

    // Board file. readBoardJson: 0 when the file is missing (then the board is dealt anew).
    int readBoardJson();
    int parseBoardJson();
    void save2EmptyBoardStr();  // deals three offers from the deck and writes at once
    void save2BoardJson();
    void deleteBoardJson();

    // Work file.
    int readWorkJson();
    int parseWorkJson();
    void save2EmptyWorkStr();  // three empty slots, written at once
    void save2WorkJson();
    void deleteWorkJson();

    // Decks: the offer ids 1..N, and the opt offers, in a new random order.
    void randOffers();
    void randOptOffers();

    // Deals three new open offers onto the board (refilling a short deck first); rewrites the
    // board file. Nothing happens without a usable board text.
    void refreshBoardOffers();
    void refreshOptBoardOffers();

    // Moves board slot boardSlot's offer with the given pets into the first free work slot.
    // 0 done, 2 board slot not 1..3, 1 no work slots or no data, 3 no free work slot.
    // The caller has checked the pets (pet_count, busy pets).
    int takeOffer(int boardSlot, const int pets[3]);
    // Work slot becomes finished (state 2). 0 done, 2 slot not 1..3, 1 no work slots or no data.
    int overWork(int workSlot);
    // Frees the work slot (offer 0, state 3); the reward is granted by the caller. Codes as overWork.
    int takeReward(int workSlot);

    [[nodiscard]] int getWorkOfferCount() const;
    // Non-zero pet ids of every occupied work slot, slot by slot (the busy pets).
    void getWorkPetsId(std::vector<int>& out) const;
    // Tip = a work slot holds an offer whose reward waits.
    void checkTip();

    // Read directly by the hall rules.
    [[nodiscard]] const std::map<int, __PET_OFFER_CONFIG>& getOfferMap() const { return m_offerMap; }
    [[nodiscard]] const std::map<int, __PET_OFFER_INFO>& getWorkMap() const { return m_workMap; }
    [[nodiscard]] const std::map<int, __PET_OFFER_INFO>& getBoardMap() const { return m_boardMap; }
    [[nodiscard]] const std::vector<int>& getDeck() const { return m_deck; }
    [[nodiscard]] const std::vector<int>& getOptDeck() const { return m_optDeck; }
    [[nodiscard]] const std::vector<int>& getOptList() const { return m_optList; }

    static IdTable configIdTable;

private:
    // Deals three offers from d onto the board map and into the board document; a deck that
    // runs dry deals offer 0 (an empty slot) rather than reading past its end.
    void dealBoard(std::vector<int>& d, eng::json::Document* doc);
    void refreshFrom(std::vector<int>& d, std::size_t poolSize, void (PetOffer::*refill)());
    int changeWorkSlot(int workSlot, bool freeSlot);

    std::map<int, __PET_OFFER_CONFIG> m_offerMap;
    std::map<int, __PET_OFFER_INFO> m_workMap;   // work slot 1..3
    std::map<int, __PET_OFFER_INFO> m_boardMap;  // board slot 1..3
    std::vector<int> m_deck;                     // offer ids still to deal, taken from the back
    std::vector<int> m_optDeck;                  // opt offer ids still to deal, taken from the back
    std::vector<int> m_optList;                  // opt offer ids in table order
    SaveFile m_boardFile{"pet_board_offer.json", SaveKind::Array};
    SaveFile m_workFile{"pet_work_offer.json", SaveKind::Array};
    std::uint8_t m_tip = 0;
};
