/*
 * Deals pet offers from shuffled decks onto a three-slot board and moves taken ones into three
 * work slots. readConfig has to run first, because it fills the offer table that both decks are
 * shuffled from. Board and work slots exist twice, as a map for queries and as JSON text in a save
 * file; the refreshes, takeOffer and the work slot changes update both sides together. An offer
 * runs from takeOffer through overWork to takeReward, which empties its work slot for the next
 * one.
 */
#include "data/PetOffer.h"

#include "services/GameUtils.h"

#include <algorithm>
#include <map>

IdTable PetOffer::configIdTable;

namespace {

constexpr int kSlots = 3;
constexpr int kOptLevel = 5;  // offers above this tier are the opt (paid refresh) pool

// Slots count from 1 while the elements of both files count from 0, so slot 3 is element 2.
bool validSlot(int slot) { return slot >= 1 && slot <= kSlots; }

// Takes the id at the back of the deck; 0 (an empty slot) once the deck is dry.
int drawFrom(std::vector<int>& deck) {
    if (deck.empty()) return 0;
    const int id = deck.back();
    deck.pop_back();
    return id;
}

void writeWorkElement(eng::json::Document& doc, eng::json::JValue& e, const __PET_OFFER_INFO& info) {
    savejson::setInt(doc, e, "offer_id", info.offer_id);
    savejson::setInt(doc, e, "state", info.state);
    savejson::setInt(doc, e, "pet_id1", info.pet_id[0]);
    savejson::setInt(doc, e, "pet_id2", info.pet_id[1]);
    savejson::setInt(doc, e, "pet_id3", info.pet_id[2]);
}

// Slots 1 to 3 from the file's elements in order (with the pets of a work file); a slot whose
// element is missing or not an object is left out.
std::map<int, __PET_OFFER_INFO> readSlots(SaveFile::Document& doc, bool withPets) {
    std::map<int, __PET_OFFER_INFO> slots;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const auto* e = savejson::elementAt(doc, slot - 1);
        if (!e) continue;
        __PET_OFFER_INFO info;
        info.offer_id = savejson::getInt(*e, "offer_id");
        info.state = savejson::getInt(*e, "state");
        if (withPets) {
            for (int k = 0; k < 3; ++k) info.pet_id[k] = savejson::getInt(*e, GameUtils::format("pet_id%d", k + 1));
        }
        slots[slot] = info;
    }
    return slots;
}

}  // namespace

// The id table is static and outlives an instance, so construction empties it before the next
// read.
PetOffer::PetOffer() { configIdTable.clear(); }

void PetOffer::readConfig() {
    m_offerMap.clear();
    m_optList.clear();
    forEachConfigRow("data/system_pet_offer.json", configIdTable, [this](const ConfigRow& row) {
        __PET_OFFER_CONFIG c;
        c.id = row.getInt("id");
        c.type = row.getInt("type");
        c.pet_count = row.getInt("pet_count");
        c.cost_time = row.getInt("cost_time");
        c.price = row.getInt("price");
        c.bound_level = row.getInt("bound_level");
        for (int k = 0; k < 3; ++k) {
            c.bound_type[k] = row.getInt(GameUtils::format("bound%d_type", k + 1));
            c.bound_id[k] = row.getInt(GameUtils::format("bound%d_id", k + 1));
            c.bound_count[k] = row.getInt(GameUtils::format("bound%d_count", k + 1));
        }
        m_offerMap[c.id] = c;
        if (c.bound_level > kOptLevel) m_optList.push_back(c.id);
    });
    // The decks live in memory only, so they start anew with each read of the table.
    randOffers();
    randOptOffers();
}

// ---- board file ----

int PetOffer::readBoardJson() { return m_boardFile.load() ? parseBoardJson() : 0; }

int PetOffer::parseBoardJson() {
    SaveFile::Document doc;
    // The map is replaced only after the text has opened; on a failure the previous slots stay.
    if (!m_boardFile.open(doc)) return 0;
    m_boardMap = readSlots(doc, false);
    return 1;
}

void PetOffer::save2EmptyBoardStr() {
    m_boardFile.buildDefaults(
        [this](SaveFile::Document& doc) {
            for (int slot = 1; slot <= kSlots; ++slot) {
                auto& e = savejson::appendObject(doc);
                // These offers leave the ordinary deck and do not come up again before its next
                // shuffle. Before readConfig the deck is empty and the slots get offer 0.
                savejson::setInt(doc, e, "offer_id", drawFrom(m_deck));
                savejson::setInt(doc, e, "state", 0);
            }
        },
        true);
}

void PetOffer::save2BoardJson() { m_boardFile.write(); }
void PetOffer::deleteBoardJson() { m_boardFile.remove(); }

// ---- work file ----

int PetOffer::readWorkJson() { return m_workFile.load() ? parseWorkJson() : 0; }

int PetOffer::parseWorkJson() {
    SaveFile::Document doc;
    if (!m_workFile.open(doc)) return 0;
    m_workMap = readSlots(doc, true);
    return 1;
}

void PetOffer::save2EmptyWorkStr() {
    m_workFile.buildDefaults(
        [](SaveFile::Document& doc) {
            for (int slot = 1; slot <= kSlots; ++slot) {
                auto& e = savejson::appendObject(doc);
                // State 2 with offer 0 does not raise the tip, since checkTip also wants an offer
                // in the slot.
                writeWorkElement(doc, e, __PET_OFFER_INFO{.offer_id = 0, .pet_id = {}, .state = 2});
            }
        },
        true);
}

void PetOffer::save2WorkJson() { m_workFile.write(); }
void PetOffer::deleteWorkJson() { m_workFile.remove(); }

// ---- decks ----

void PetOffer::randOffers() { GameUtils::getRandArray(m_deck, static_cast<int>(m_offerMap.size())); }

// The shuffled numbers 1 to n are positions in m_optList here, not offer ids, hence the k - 1.
// With m_optList {7, 9, 12} and order {3, 1, 2} the deck becomes {12, 7, 9}, and 9 is dealt first
// because cards leave from the back.
void PetOffer::randOptOffers() {
    std::vector<int> order;
    GameUtils::getRandArray(order, static_cast<int>(m_optList.size()));
    m_optDeck.clear();
    for (int k : order) m_optDeck.push_back(m_optList[static_cast<std::size_t>(k - 1)]);
}

// The map is dealt in full even if doc is null or lacks an element; such a slot is just not
// written. A fresh info carries state 0, which opens the slot again after a taken offer.
void PetOffer::dealBoard(std::vector<int>& d, eng::json::Document* doc) {
    m_boardMap.clear();
    for (int slot = 1; slot <= kSlots; ++slot) {
        __PET_OFFER_INFO info;
        info.offer_id = drawFrom(d);
        m_boardMap[slot] = info;
        if (auto* e = doc ? savejson::elementAt(*doc, slot - 1) : nullptr) {
            savejson::setInt(*doc, *e, "offer_id", info.offer_id);
            savejson::setInt(*doc, *e, "state", info.state);
        }
    }
}

// The refill member must be the one that fills d, as the size of d decides whether it runs. With a
// pool of 20, a deck of 9 is reshuffled first, while a deck of 10 is dealt down to 7. A pool of
// two offers cannot reach three even when refilled, so the third slot gets offer 0.
void PetOffer::refreshFrom(std::vector<int>& d, std::size_t poolSize, void (PetOffer::*refill)()) {
    m_boardFile.change([&](SaveFile::Document& doc) {
        // Below half the pool, and always below the three a board needs.
        if (d.size() < poolSize / 2 || d.size() < static_cast<std::size_t>(kSlots)) (this->*refill)();
        dealBoard(d, &doc);
        return model::kDone;
    });
}

void PetOffer::refreshBoardOffers() { refreshFrom(m_deck, m_offerMap.size(), &PetOffer::randOffers); }

void PetOffer::refreshOptBoardOffers() { refreshFrom(m_optDeck, m_optList.size(), &PetOffer::randOptOffers); }

// ---- changes and queries ----

int PetOffer::takeOffer(int boardSlot, const int pets[3]) {
    if (!validSlot(boardSlot)) return 2;
    if (m_workMap.empty()) return model::kNoData;
    int workSlot = 0;
    // Only offer 0 marks a free slot; its state may be 2 from the defaults or 3 after a reward.
    // The map is ordered, so the lowest free slot wins.
    for (const auto& [slot, info] : m_workMap) {
        if (info.offer_id == 0) {
            workSlot = slot;
            break;
        }
    }
    if (workSlot == 0) return 3;

    // Both documents are opened and every element is looked up before the first write, so a return
    // with no data leaves maps and files unchanged.
    SaveFile::Document boardDoc;
    SaveFile::Document workDoc;
    if (!m_boardFile.open(boardDoc) || !m_workFile.open(workDoc)) return model::kNoData;
    auto* boardElem = savejson::elementAt(boardDoc, boardSlot - 1);
    auto* workElem = savejson::elementAt(workDoc, workSlot - 1);
    const auto board = m_boardMap.find(boardSlot);
    if (!boardElem || !workElem || board == m_boardMap.end()) return model::kNoData;

    board->second.state = 1;
    savejson::setInt(boardDoc, *boardElem, "state", 1);

    __PET_OFFER_INFO& work = m_workMap[workSlot];
    work.offer_id = board->second.offer_id;
    // The caller's array must hold three entries, with 0 for each unused place.
    for (int k = 0; k < 3; ++k) work.pet_id[k] = pets[k];
    work.state = 1;
    writeWorkElement(workDoc, *workElem, work);

    m_boardFile.commit(boardDoc);
    m_workFile.commit(workDoc);
    return model::kDone;
}

// Shared by overWork and takeReward: map entry and file element change together, and without
// either of them nothing is changed.
int PetOffer::changeWorkSlot(int workSlot, bool freeSlot) {
    if (!validSlot(workSlot)) return 2;
    if (m_workMap.empty()) return model::kNoData;
    return m_workFile.change([&](SaveFile::Document& doc) {
        auto* e = savejson::elementAt(doc, workSlot - 1);
        const auto it = m_workMap.find(workSlot);
        if (!e || it == m_workMap.end()) return model::kNoData;
        if (freeSlot) {
            // The pet ids stay stored; with offer 0 they no longer count as busy.
            it->second.offer_id = 0;
            it->second.state = 3;
            savejson::setInt(doc, *e, "offer_id", 0);
        } else {
            it->second.state = 2;
        }
        savejson::setInt(doc, *e, "state", it->second.state);
        return model::kDone;
    });
}

int PetOffer::overWork(int workSlot) { return changeWorkSlot(workSlot, false); }

int PetOffer::takeReward(int workSlot) { return changeWorkSlot(workSlot, true); }

int PetOffer::getWorkOfferCount() const {
    return static_cast<int>(
        std::count_if(m_workMap.begin(), m_workMap.end(), [](const auto& slot) { return slot.second.offer_id != 0; }));
}

// Finished work still keeps its pets busy, because the offer id is cleared only by takeReward.
void PetOffer::getWorkPetsId(std::vector<int>& out) const {
    out.clear();
    for (const auto& [slot, info] : m_workMap) {
        if (info.offer_id == 0) continue;
        for (int pet : info.pet_id) {
            if (pet != 0) out.push_back(pet);
        }
    }
}

// The tip is a stored result: call this again after the work slots change, or getTip keeps
// returning the old value.
void PetOffer::checkTip() {
    m_tip = std::any_of(m_workMap.begin(), m_workMap.end(),
                        [](const auto& slot) { return slot.second.offer_id > 0 && slot.second.state == 2; })
                ? 1
                : 0;
}
