/*
 * Runs pet work offers from the board to the payout, keeping the state in the pet offer model and
 * the countdowns behind sendTime. An offer goes from a board slot through the choice of pets into
 * a work slot, where it runs until its timer ends or it is bought off; both ways finish in the
 * same reward and bookkeeping helpers. Handlers copy rows out of the model's maps, decide a result
 * code, change the model and then send answers built from its new state. Slots are numbered from 1
 * in the model but from 0 in the message arrays. The models have to be loaded before the handlers
 * that use them run.
 */
#include "rules/SystemLogic.h"
#include "rules/RulesSupport.h"

// Pet work offers: the board of three offers and its deals, choosing pets (with the relation
// rule of type-4 offers), the three work slots on their timers, and the rewards.

#include "services/GameUtils.h"
#include "services/StringData.h"
#include "data/Account.h"
#include "data/Arms.h"
#include "data/Campaign.h"
#include "data/Pet.h"
#include "data/PetOffer.h"

#include <algorithm>
#include <vector>

using namespace rules;

namespace {

constexpr int kOptRefreshPrice = 20;  // diamonds
// Both refreshes restart the board timer with this value, 1200 seconds or 20 minutes, and report
// the same number to the screen.
constexpr int kBoardRefreshSec = 1200;
constexpr int kRelationOfferType = 4;

// Timer requests of the offers.
constexpr int kRequestBoardRefresh = 2;
constexpr int kRequestAllCountdowns = 4;
constexpr int kRequestStartWork = 5;
constexpr int kRequestStopWork = 6;

// Reward kinds of the offer table (not the kinds of the other tables).
constexpr int kOfferGold = 1;
constexpr int kOfferPetFragment = 2;
constexpr int kOfferGem = 3;

// Slots start at 1, so 0 is refused; 0 also serves as the "no slot found" value in takeBoardOffer.
bool validSlot(int slot) { return slot >= 1 && slot <= kOfferSlots; }

// The bare image file of an offer reward; "" for a kind outside the table.
std::string offerRewardIcon(int type, int itemId, const Pet* pet, const Arms* arms) {
    // The pet and arms models are touched only for the kind that needs them. The name has no
    // folder here, while grantOfferRewards puts "ui/common/" in front of it for the items-got
    // list.
    switch (type) {
    case kOfferGold: return "drop-16.png";
    case kOfferPetFragment: return rowOf(pet->petConfigMap, itemId).icon;
    case kOfferGem: return rowOf(arms->gemConfigMap, itemId).icon;
    default: return {};
    }
}

// The board part shared by L2E 43 and 70.
template <class Record>
void fillBoard(Record& msg, const PetOffer* offers, const Pet* pet, const Arms* arms) {
    // Slot numbers become array indexes by subtracting one: slot 1 fills index 0, slot 2 fills
    // index 1. Every slot is written, including those whose offer is taken; boardState tells them
    // apart.
    for (int slot = 1; slot <= kOfferSlots; ++slot) {
        const int i = slot - 1;
        const __PET_OFFER_INFO board = rowOf(offers->getBoardMap(), slot);
        const __PET_OFFER_CONFIG row = rowOf(offers->getOfferMap(), board.offer_id);
        msg.boardType[i] = row.type;
        for (int r = 0; r < kOfferRewards; ++r) {
            msg.rewardIcon[i][r] = offerRewardIcon(row.bound_type[r], row.bound_id[r], pet, arms);
            msg.rewardCount[i][r] = row.bound_count[r];
            msg.rewardType[i][r] = row.bound_type[r];
        }
        msg.boardHours[i] = row.cost_time;
        msg.boardState[i] = board.state;
    }
}

std::vector<std::int32_t> busyPets(const PetOffer* offers) {
    std::vector<int> busy;
    offers->getWorkPetsId(busy);
    return {busy.begin(), busy.end()};
}

// Relations every non-zero chosen pet has, ascending; none when no pet is chosen.
std::vector<int> commonRelations(const Pet* pet, const std::int32_t (&chosen)[3]) {
    // Intersects the pets' relation lists one after another. With chosen {5, 0, 7}, where pet 5
    // has relations {3, 1} and pet 7 has {4, 3}, the zero is skipped, common starts as {1, 3} and
    // ends as {3}.
    std::vector<int> common;
    bool first = true;
    for (const int petId : chosen) {
        if (petId == 0) continue;
        std::vector<int> relations;
        pet->getRelations(petId, relations);
        // set_intersection needs both inputs in ascending order, and the final unique relies on it
        // too, since it drops only neighbouring repeats.
        std::sort(relations.begin(), relations.end());
        // The first pet seeds the list. Intersecting it with the still empty common would leave
        // nothing for any choice of pets. A flag is used because an empty common can also be a
        // real result of earlier pets.
        if (first) {
            common = relations;
            first = false;
            continue;
        }
        std::vector<int> kept;
        std::set_intersection(common.begin(), common.end(), relations.begin(), relations.end(),
                              std::back_inserter(kept));
        common = std::move(kept);
    }
    // A relation listed twice by a pet can survive the steps above, so {1, 1, 3} is cut to {1, 3}
    // here.
    common.erase(std::unique(common.begin(), common.end()), common.end());
    return common;
}

// Adds to the end of out and keeps what is already there, so calls for several relations build up
// one list.
void appendCandidates(const Pet* pet, int relation, std::vector<std::int32_t>& out) {
    std::vector<int> ids;
    pet->getPetsWithSameRelation(relation, ids);
    out.insert(out.end(), ids.begin(), ids.end());
}

// Credits the offer's three rewards into a fresh items-got list, each with its side answer, and
// sends the list.
void grantOfferRewards(const __PET_OFFER_CONFIG& row, Account* account, Pet* pet, Arms* arms) {
    __L2E_SHOW_GET got;
    const auto text = [](const char* key) { return StringData::shared()->stringFromKey(key); };
    const auto common = [](const std::string& file) { return GameUtils::format("ui/common/%s", file.c_str()); };
    for (int r = 0; r < kOfferRewards; ++r) {
        const int type = row.bound_type[r];
        const int itemId = row.bound_id[r];
        const int count = row.bound_count[r];
        // Count and fragment flag are set for every kind before the switch, so an entry with an
        // unknown kind still shows its count.
        got.count[r] = count;
        got.fragment[r] = type == kOfferPetFragment;
        switch (type) {
        case kOfferGold: {
            got.icon[r] = common("drop-16.png");
            got.name[r] = text("gold");
            // Credited before the balance is read back, so the gold message carries the new total.
            account->changeGold(count);
            __L2E_UPDATE_GOLD gold{.id = 113, .gold = account->getData().gold};
            send(&gold);
            break;
        }
        case kOfferPetFragment:
            got.icon[r] = common(rowOf(pet->petConfigMap, itemId).icon);
            got.name[r] = text("pet_fragment");
            pet->addFragment(itemId, count);
            // The tip is worked out again after the fragments are added, since it is sent on
            // straight away and should reflect them.
            pet->checkTip();
            sendTip(2, pet->getTip());
            break;
        case kOfferGem:
            got.icon[r] = common(rowOf(arms->gemConfigMap, itemId).icon);
            got.name[r] = text("gem");
            arms->addGem(itemId, count);
            arms->checkTip(account->getData().fame);
            sendTip(4, arms->getTip());
            break;
        default:
            break;  // shown with its count only; nothing is granted
        }
    }
    send(&got);
}

// The bookkeeping after a collected or bought offer.
void countOfferDone(int offerType, PetOffer* offers, Campaign* campaign) {
    // Mission progress comes first, so the campaign tip checked at the end already includes it.
    // The bound mission is told the offer's type, which is why callers pass it from a row copied
    // before the slot was emptied.
    campaign->activeMission(7, 1);
    campaign->activeBoundMission(6, offerType, 0);
    offers->checkTip();
    // The offers' tip value is reduced to zero or non-zero before sending, unlike the campaign tip
    // below, which goes out as it is.
    sendTip(5, offers->getTip() != 0);
    campaign->checkTip();
    sendTip(7, campaign->getTip());
}

} // namespace

void SystemLogic::showHallPetOffer() {
    __L2E_SHOW_HALL_PET_OFFER msg;
    for (int slot = 1; slot <= kOfferSlots; ++slot) {
        const __PET_OFFER_INFO work = rowOf(m_petOffer->getWorkMap(), slot);
        msg.workType[slot - 1] = rowOf(m_petOffer->getOfferMap(), work.offer_id).type;
        msg.workState[slot - 1] = work.state;
    }
    fillBoard(msg, m_petOffer, m_pet, m_arms);
    send(&msg);
}

// Only asks for the countdowns. They reach the screen when updateAllOfferCD is called with the
// seconds, which it passes on unchanged.
void SystemLogic::getAllOfferCD() { sendTime(kRequestAllCountdowns); }

void SystemLogic::updateAllOfferCD(__T2L_UPDATE_OFFER_ALL_CD msg) {
    __L2E_UPDATE_OFFER_ALL_CD answer{.id = 69, .boardSeconds = msg.boardSec,
                                     .workSeconds = {msg.work1Sec, msg.work2Sec, msg.work3Sec}};
    send(&answer);
}

void SystemLogic::refreshBoardOffer() {
    // The board is replaced before fillBoard reads it, so the answer shows the new offers.
    m_petOffer->refreshBoardOffers();
    sendTime(kRequestBoardRefresh, kBoardRefreshSec);
    __L2E_UPDATE_BOARD_OFFER msg;  // result 0; a braced init of this record crashes clang 14
    fillBoard(msg, m_petOffer, m_pet, m_arms);
    msg.refreshSeconds = kBoardRefreshSec;
    send(&msg);
}

void SystemLogic::refreshOptBoardOffer() {
    // Exactly 20 diamonds are enough; with 19 the answer is result 1 and neither the board nor its
    // timer changes.
    if (m_account->getData().diamond < kOptRefreshPrice) {
        __L2E_UPDATE_BOARD_OFFER refused;
        refused.result = 1;
        send(&refused);
        return;
    }
    m_account->changeDiamond(-kOptRefreshPrice);
    __L2E_UPDATE_DIAMOND diamonds{.id = 114, .diamond = m_account->getData().diamond};
    send(&diamonds);
    m_petOffer->refreshOptBoardOffers();
    // A paid refresh also starts the board countdown over, so the full 1200 seconds run again from
    // here.
    sendTime(kRequestBoardRefresh, kBoardRefreshSec);
    __L2E_UPDATE_BOARD_OFFER msg;  // result 0; a braced init of this record crashes clang 14
    fillBoard(msg, m_petOffer, m_pet, m_arms);
    msg.refreshSeconds = kBoardRefreshSec;
    send(&msg);
}

void SystemLogic::openBoardOffer(__E2L_UPDATE_ONE_VALUE msg) {
    const int slot = msg.value;
    __L2E_OPEN_BOARD_OFFER answer{.id = 71};
    const __PET_OFFER_INFO board = rowOf(m_petOffer->getBoardMap(), slot);
    // The first check that fails decides the result, and a refusal leaves the remaining fields at
    // their defaults. Full work slots are reported before the state of the board slot, so a taken
    // offer also answers 1 while no work slot is free.
    if (!validSlot(slot)) {
        answer.result = 2;  // no such board slot: nothing of it is read
    } else if (m_petOffer->getWorkOfferCount() >= kOfferSlots) {
        answer.result = 1;
    } else if (board.state != 0 || board.offer_id == 0) {
        answer.result = 2;  // taken, or an empty slot left by a short pool
    } else {
        const __PET_OFFER_CONFIG row = rowOf(m_petOffer->getOfferMap(), board.offer_id);
        answer.boardSlot = slot;
        answer.offerId = board.offer_id;
        answer.busy = busyPets(m_petOffer);
        answer.offerType = row.type;
        answer.petCount = row.pet_count;
        int i = 0;
        // Walks the configured pets rather than the player's own, so pets not owned are listed
        // too, with owned false. The list stops at kOfferPetIcons entries.
        for (const auto& [petId, pet] : m_pet->petConfigMap) {
            if (i >= kOfferPetIcons) break;
            answer.petIcon[i] = pet.icon;
            answer.owned[i] = rowOf(m_pet->petDataMap, petId).level > 0;
            ++i;
        }
    }
    send(&answer);
}

void SystemLogic::addOfferPet(__E2L_ADD_OFFER_PET msg) {
    __L2E_ADD_OFFER_PET answer{.id = 72, .result = 0, .petId = msg.petId,
                               .petIcon = rowOf(m_pet->petConfigMap, msg.petId).icon};
    const std::vector<std::int32_t> busy = busyPets(m_petOffer);
    // Results are 4 for a pet not owned, 1 for one already at work, 2 for one without relations
    // and 3 for one sharing no relation with the pets chosen so far. Offers of other types than 4
    // skip the relation rule and answer 0 with no candidates.
    if (rowOf(m_pet->petDataMap, msg.petId).level == 0) {
        answer.result = 4;
    } else if (std::find(busy.begin(), busy.end(), msg.petId) != busy.end()) {
        answer.result = 1;
    } else if (rowOf(m_petOffer->getOfferMap(), msg.offerId).type == kRelationOfferType) {
        std::vector<int> own;
        m_pet->getRelations(msg.petId, own);
        const std::vector<int> common = commonRelations(m_pet, msg.pets);
        if (own.empty()) {
            answer.result = 2;
        } else if (common.empty()) {
            // Nothing to match against, as with the first pet of an offer, so the pets of each of
            // the new pet's relations are suggested.
            for (const int relation : own) appendCandidates(m_pet, relation, answer.candidates);
        } else {
            // common is ascending, so the lowest shared relation wins: with common {2, 5} and own
            // {5, 2} the candidates are the pets of relation 2.
            const auto shared = std::find_if(common.begin(), common.end(), [&](int relation) {
                return std::find(own.begin(), own.end(), relation) != own.end();
            });
            if (shared == common.end()) {
                answer.result = 3;
            } else {
                appendCandidates(m_pet, *shared, answer.candidates);
            }
        }
    }
    send(&answer);
}

void SystemLogic::removeOfferPet(__E2L_REMOVE_OFFER_PET msg) {
    // Other offer types have no candidate list to renew, so they get no answer at all.
    if (rowOf(m_petOffer->getOfferMap(), msg.offerId).type != kRelationOfferType) {
        return;
    }
    __L2E_REMOVE_OFFER_PET answer{.id = 73};
    // Candidates are gathered for every relation the pets in the message share. When they are all
    // zero the loop does not run and an empty list goes out.
    for (const int relation : commonRelations(m_pet, msg.pets)) appendCandidates(m_pet, relation, answer.candidates);
    send(&answer);
}

void SystemLogic::takeBoardOffer(__E2L_TAKE_BOARD_OFFER msg) {
    __L2E_TAKE_BOARD_OFFER answer{.id = 74};
    const __PET_OFFER_INFO board = rowOf(m_petOffer->getBoardMap(), msg.boardSlot);
    const __PET_OFFER_CONFIG row = rowOf(m_petOffer->getOfferMap(), board.offer_id);

    // The model trusts its caller with the pets: each owned, free and chosen once.
    const std::vector<std::int32_t> busy = busyPets(m_petOffer);
    int chosen = 0;
    bool petsFit = true;
    for (int k = 0; k < 3; ++k) {
        const int petId = msg.pets[k];
        if (petId == 0) continue;
        ++chosen;
        const bool owned = rowOf(m_pet->petDataMap, petId).level > 0;
        const bool free = std::find(busy.begin(), busy.end(), petId) == busy.end();
        // Counts the id over the whole choice: {4, 4, 0} gives 2 for pet 4 and fails. Empty places
        // were skipped above, so repeated zeros do no harm.
        const bool once = std::count(std::begin(msg.pets), std::end(msg.pets), petId) == 1;
        petsFit = petsFit && owned && free && once;
    }

    // The model fills the lowest empty work slot.
    int workSlot = 0;
    // Has to be looked up before takeOffer, which fills that slot; afterwards the search would
    // find the next empty one, and the timer and the answer would name the wrong slot.
    for (const auto& [slot, work] : m_petOffer->getWorkMap()) {
        if (work.offer_id == 0) {
            workSlot = slot;
            break;
        }
    }

    if (validSlot(msg.boardSlot) && (board.state != 0 || board.offer_id == 0)) {
        answer.result = 2;  // taken already (a second take would run the same offer twice) or empty
    } else if (chosen < row.pet_count || !petsFit) {
        answer.result = 4;
    } else {
        answer.result = m_petOffer->takeOffer(msg.boardSlot, msg.pets);
    }
    if (answer.result != 0) {
        send(&answer);
        return;
    }
    // cost_time is in hours, so an offer of 2 hours starts a timer of 7200 seconds. The timer
    // starts only after the model has accepted the offer.
    const int seconds = row.cost_time * 3600;
    sendTime(kRequestStartWork, seconds, workSlot);
    answer.boardSlot = msg.boardSlot;
    answer.workSlot = workSlot;
    answer.offerType = row.type;
    answer.workSeconds = seconds;
    send(&answer);
}

void SystemLogic::workOfferOver(int slot) {
    // Only marks the work as finished and renews the tip; the rewards wait for takeOfferReward.
    m_petOffer->overWork(slot);
    __L2E_WORK_OFFER_OVER msg{.id = 75, .workSlot = slot};
    send(&msg);
    m_petOffer->checkTip();
    sendTip(5, m_petOffer->getTip() != 0);
}

void SystemLogic::takeOfferReward(__E2L_UPDATE_ONE_VALUE msg) {
    const int slot = msg.value;
    if (!validSlot(slot)) {
        return;
    }
    const __PET_OFFER_INFO work = rowOf(m_petOffer->getWorkMap(), slot);
    const __PET_OFFER_CONFIG row = rowOf(m_petOffer->getOfferMap(), work.offer_id);
    // State 1 is work still running. Nothing is granted then; the answer offers to buy the work
    // off, showing its pets, rewards and price.
    if (work.state == 1) {
        __L2E_SHOW_BUY_OFFER offer{.id = 77, .workSlot = slot, .offerType = row.type};
        for (int k = 0; k < 3; ++k) {
            if (work.pet_id[k] != 0) offer.petIcon[k] = rowOf(m_pet->petConfigMap, work.pet_id[k]).icon;
        }
        for (int r = 0; r < kOfferRewards; ++r) {
            offer.rewardType[r] = row.bound_type[r];
            offer.rewardCount[r] = row.bound_count[r];
            offer.rewardIcon[r] = offerRewardIcon(row.bound_type[r], row.bound_id[r], m_pet, m_arms);
        }
        offer.price = row.price;
        send(&offer);
        return;
    }
    // An empty slot has nothing to collect, and must not count as a finished offer.
    if (work.offer_id == 0) {
        return;
    }
    // work and row are copies, so the rewards and the type used below do not depend on what
    // takeReward does to the slot.
    grantOfferRewards(row, m_account, m_pet, m_arms);
    m_petOffer->takeReward(slot);
    // The busy list is read after takeReward, so it describes the slots as they stand once this
    // one is collected.
    __L2E_TAKE_OFFER_REWARD answer{.id = 76, .result = 0, .workSlot = slot, .busy = busyPets(m_petOffer)};
    send(&answer);
    countOfferDone(row.type, m_petOffer, m_campaign);
}

void SystemLogic::buyOffer(__E2L_UPDATE_ONE_VALUE msg) {
    const int slot = msg.value;
    const __PET_OFFER_INFO work = rowOf(m_petOffer->getWorkMap(), slot);
    // Only running work can be bought off: a finished offer's reward is free to collect, and the
    // purchase popup may still be open when its timer runs out.
    if (!validSlot(slot) || work.offer_id < 1 || work.state != 1) {
        __L2E_BUY_OFFER refused{.id = 78, .result = 1};
        send(&refused);
        return;
    }
    const __PET_OFFER_CONFIG row = rowOf(m_petOffer->getOfferMap(), work.offer_id);
    // The price comes from the offer's row, not from the request. A balance equal to the price is
    // enough.
    if (m_account->getData().diamond < row.price) {
        __L2E_BUY_OFFER refused{.id = 78, .result = 2};
        send(&refused);
        return;
    }
    m_account->changeDiamond(-row.price);
    __L2E_UPDATE_DIAMOND diamonds{.id = 114, .diamond = m_account->getData().diamond};
    send(&diamonds);
    // Ends the slot's timer, since the work is settled here and no longer by the countdown. The
    // slot is the second argument in this request, whereas the start request passes seconds second
    // and the slot third.
    sendTime(kRequestStopWork, slot);
    grantOfferRewards(row, m_account, m_pet, m_arms);
    m_petOffer->takeReward(slot);
    __L2E_BUY_OFFER answer{.id = 78, .result = 0, .workSlot = slot, .busy = busyPets(m_petOffer)};
    send(&answer);
    countOfferDone(row.type, m_petOffer, m_campaign);
}
