/*
 * Shows a board of offers and the work slots of accepted ones, and lets the player choose pets for
 * an offer. A first click on a board cell asks to open it; openBoard then sets the offer id and
 * the number of places, addPet and dropPet fill and free those places, and a second click on the
 * cell sends the chosen pets. takeBoard ends the choice and starts the work slot's countdown.
 * m_places, m_chosen and m_chosenCount describe one choice and must change together. update counts
 * m_workSeconds down and writes the time to the slots and to the popup.
 */
#include "views/HallPetOfferLayer.h"

#include "control/E2LProtocol.h"
#include "services/GameUtils.h"
#include "services/TimeUtil.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"

#include <algorithm>

namespace {

constexpr int kOfferLayer = 12;
constexpr int kMarkerTag = 1000;
constexpr int kRelationOffer = 4;
constexpr int kFragmentReward = 2;
constexpr int kPlaces = 3;
constexpr const char* kPopupFile = "csb/reward/reward2.csb";

// Pets and slots count from 1, while the arrays start at 0. These checks stand before such an
// index, and 0 always fails them.
bool validPet(int pet) { return pet >= 1 && pet <= HallPetOfferLayer::kPets; }
bool validSlot(int slot) { return slot >= 1 && slot <= kOfferSlots; }

// Fractions are cut off and negative times are held at zero: 59.9 is shown as 59 seconds, and
// -0.02 as 0.
std::string hms(float seconds) { return TimeUtil::timeFormatToHMS(std::max<std::int64_t>(0, static_cast<std::int64_t>(seconds))); }

std::string typeImage(int type) { return GameUtils::format("ui/reward/reward%d.png", type); }

void setTitle(eng::Node* button, const std::string& title) {
    if (auto* b = dynamic_cast<eng::ui::Button*>(button)) b->setTitleText(title);
}

// A reward picture with its count and fragment mark; an empty icon hides it.
void showReward(eng::Node* image, const std::string& icon, int count, int kind, const char* file) {
    views::setShown(image, !icon.empty());
    if (image == nullptr || icon.empty()) return;
    views::setImage(image, GameUtils::format("ui/common/%s", icon.c_str()));
    // The children are looked up with the scene file their image belongs to, since this helper
    // serves both the main screen and the popup.
    views::setNumber(views::lookupNode(image, "count_text", file), count);
    views::setShown(views::lookupNode(image, "frag_flag", file), kind == kFragmentReward);
}

}  // namespace

// Called from the constructor's initializer list, before the object is complete, hence static.
LayerFrame HallPetOfferLayer::frame() {
    LayerFrame f;
    f.file = "csb/reward/reward.csb";
    f.layerId = kOfferLayer;
    f.requestBeforeOpen = 58;
    return f;
}

bool HallPetOfferLayer::buildView() {
    bindClick(find("bg_img/close_button"), [this](eng::Ref*) { clickClose(); });
    m_board = find("bg_img/board_img");
    m_work = find("bg_img/work_bg");
    m_pets = find("bg_img/pet_bg");
    m_placesBg = find("bg_img/work_pet_bg");
    m_boardCd.bind(findIn(m_board, "refresh_cd_text"), "ready_refresh", true);
    bindClick(findIn(m_board, "refresh_button"), [](eng::Ref*) {
        views::playEffect("click.mp3");
        views::sendId(59);
    });
    for (int s = 1; s <= kOfferSlots; ++s) {
        bindClick(findIn(boardCell(s), "sel_button"), [this, s](eng::Ref*) { clickBoard(s); });
        // Sends the slot number whatever state the slot is in. A board click goes through
        // clickBoard instead, because its meaning depends on which cell is opened.
        bindClick(findIn(workSlot(s), "sel_button"), [s](eng::Ref*) {
            views::playEffect("click.mp3");
            views::sendValue(64, s);
        });
    }
    for (int pet = 1; pet <= kPets; ++pet) bindClick(petButton(pet), [this, pet](eng::Ref*) { clickPet(pet); });
    for (int p = 1; p <= kPlaces; ++p) {
        bindClick(findIn(placeButton(p), "remove_button"), [this, p](eng::Ref*) {
            // The place is read at click time, since its pet changes after the binding. An empty
            // place holds 0, which dropPet could not use as an index.
            if (m_places[p - 1] != 0) dropPet(m_places[p - 1]);
        });
    }

    listen("UPDATE_HALL_OFFER_ALL_CD", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_UPDATE_OFFER_ALL_CD*>(r);
        setBoardCountdown(msg.boardSeconds);
        for (int s = 0; s < kOfferSlots; ++s) {
            // Stored even when it is zero, which makes update skip the slot. The label is then
            // left alone, so a "can_take_reward" text set by setupView survives.
            m_workSeconds[s] = static_cast<float>(msg.workSeconds[s]);
            if (msg.workSeconds[s] <= 0) continue;
            eng::Node* cd = findIn(workSlot(s + 1), "cd_text");
            views::setText(cd, hms(m_workSeconds[s]));
            views::setShown(cd, true);
        }
    });
    listen("UPDATE_PET_BOARD_OFFER", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_UPDATE_BOARD_OFFER*>(r);
        // A refused refresh returns here, keeping the old board and any choice in progress.
        if (msg.result != 0) {
            toast("diamond_not_enough");
            return;
        }
        // A new board replaces the offer that was opened, so its pet choice is dropped before the
        // cells are redrawn.
        hideChoice();
        setBoardCountdown(msg.refreshSeconds);
        showBoard(msg);
    });
    listen("OPEN_PET_BOARD_OFFER", [this](const void* r) { openBoard(*static_cast<const __L2E_OPEN_BOARD_OFFER*>(r)); });
    listen("ADD_OFFER_PET", [this](const void* r) { addPet(*static_cast<const __L2E_ADD_OFFER_PET*>(r)); });
    listen("REMOVE_OFFER_PET", [this](const void* r) {
        // dropPet has already removed the old markers when it sent the request, so the new
        // candidates only need adding.
        showMarkers(static_cast<const __L2E_REMOVE_OFFER_PET*>(r)->candidates);
    });
    listen("TAKE_BOARD_OFFER", [this](const void* r) { takeBoard(*static_cast<const __L2E_TAKE_BOARD_OFFER*>(r)); });
    listen("WORK_OFFER_OVER", [this](const void* r) {
        const int slot = static_cast<const __L2E_WORK_OFFER_OVER*>(r)->workSlot;
        closePopup();
        if (!validSlot(slot)) return;
        // Zero takes the slot out of update's countdown; otherwise the next frame would write a
        // time over the text set below.
        m_workSeconds[slot - 1] = 0.f;
        eng::Node* cd = findIn(workSlot(slot), "cd_text");
        views::setText(cd, views::text("can_take_reward"));
        views::setShown(cd, true);
    });
    listen("TAKE_OFFER_REWARD", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_TAKE_OFFER_REWARD*>(r);
        if (msg.result != 0) {
            toast("take_reward_err");
            return;
        }
        // The slot is emptied first, then the busy flags are redrawn from the list that comes with
        // the answer.
        clearWorkSlot(msg.workSlot);
        showBusy(msg.busy);
    });
    listen("SHOW_BUY_OFFER", [this](const void* r) { openPopup(*static_cast<const __L2E_SHOW_BUY_OFFER*>(r)); });
    listen("BUY_OFFER", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_BUY_OFFER*>(r);
        if (msg.result != 0) {
            toast(msg.result == 2 ? "diamond_not_enough" : "buy_offer_err1");
            return;
        }
        closePopup();
        clearWorkSlot(msg.workSlot);
        showBusy(msg.busy);
    });
    // Requests the update call for each frame, which moves the countdowns.
    scheduleUpdate();
    return true;
}

// This and the three lookups below take numbers counted from 1 and return nullptr for one out of
// range. A non-null result therefore proves that number - 1 is a valid index, and several callers
// rely on that.
eng::Node* HallPetOfferLayer::boardCell(int slot) const {
    return validSlot(slot) && m_board != nullptr ? findIn(m_board, "#" + std::to_string(slot)) : nullptr;
}

eng::Node* HallPetOfferLayer::workSlot(int slot) const {
    return validSlot(slot) && m_work != nullptr ? findIn(m_work, "#" + std::to_string(slot)) : nullptr;
}

eng::Node* HallPetOfferLayer::petButton(int pet) const {
    return validPet(pet) && m_pets != nullptr ? findIn(m_pets, "#" + std::to_string(pet)) : nullptr;
}

eng::Node* HallPetOfferLayer::placeButton(int place) const {
    return place >= 1 && place <= kPlaces && m_placesBg != nullptr ? findIn(m_placesBg, "#" + std::to_string(place))
                                                                    : nullptr;
}

void HallPetOfferLayer::setupView(const __L2E_SHOW_HALL_PET_OFFER* msg) {
    // The time labels start hidden because this record brings no seconds; UPDATE_HALL_OFFER_ALL_CD
    // shows them again once there is a time to count.
    views::setShown(findIn(m_board, "refresh_cd_text"), false);
    for (int s = 1; s <= kOfferSlots; ++s) views::setShown(findIn(workSlot(s), "cd_text"), false);
    hideChoice();
    if (msg != nullptr) {
        for (int s = 0; s < kOfferSlots; ++s) {
            eng::Node* button = findIn(workSlot(s + 1), "sel_button");
            // Type 0 marks an empty slot, which has no button to press.
            views::setShown(button, msg->workType[s] != 0);
            if (msg->workType[s] == 0) continue;
            views::setImage(button, typeImage(msg->workType[s]));
            // State 2 is work that is done and waiting to be collected, so the slot gets a fixed
            // text in place of a time.
            if (msg->workState[s] == 2) {
                eng::Node* cd = findIn(workSlot(s + 1), "cd_text");
                views::setText(cd, views::text("can_take_reward"));
                views::setShown(cd, true);
            }
        }
        showBoard(*msg);
    }
    playIn();
}

// A template because two unrelated records, the opening one and the refresh answer, carry the
// board under the same field names.
template <class Record>
void HallPetOfferLayer::showBoard(const Record& msg) {
    // The loop turns every button back to "open_offer", so no cell may still count as opened; a
    // click on it would send the accept request under the wrong title.
    m_openedCell = 0;
    for (int c = 0; c < kOfferSlots; ++c) {
        eng::Node* cell = boardCell(c + 1);
        if (cell == nullptr) continue;
        // State 0 is an offer still to be had. Any other state swaps the hours and the button for
        // the "taken" text.
        const bool open = msg.boardState[c] == 0;
        views::setImage(findIn(cell, "type_img"), typeImage(msg.boardType[c]));
        eng::Node* hours = findIn(cell, "cost_time_text");
        // The text from the table is itself the format string, so it needs exactly one
        // placeholder, for the hours.
        views::setText(hours, GameUtils::format(views::text("offer_hours").c_str(), msg.boardHours[c]));
        views::setShown(hours, open);
        eng::Node* button = findIn(cell, "sel_button");
        views::setShown(button, open);
        views::setImage(button, "ui/common/changanniu1.png");
        setTitle(button, views::text("open_offer"));
        views::setShown(findIn(cell, "take_text"), !open);
        for (int r = 0; r < kOfferRewards; ++r) {
            showReward(findIn(cell, "#" + std::to_string(r + 1)), msg.rewardIcon[c][r], msg.rewardCount[c][r],
                       msg.rewardType[c][r], frameSetup().file);
        }
    }
}

void HallPetOfferLayer::setBoardCountdown(int seconds) {
    if (seconds < 0) return;  // no free deal pending
    views::setShown(findIn(m_board, "refresh_cd_text"), true);
    m_boardCd.set(static_cast<float>(seconds));
}

// Empties the whole choice at once, both the state and its marks on the pet buttons. With
// m_required at 0 clickPet refuses further pets until openBoard sets a new number.
void HallPetOfferLayer::clearChoice() {
    removeMarkers();
    for (int pet = 1; pet <= kPets; ++pet) views::setShown(findIn(petButton(pet), "ready"), false);
    m_chosen.fill(false);
    m_places.fill(0);
    m_chosenCount = 0;
    m_required = 0;
    m_offerId = 0;
}

void HallPetOfferLayer::hideChoice() {
    views::setShown(m_pets, false);
    views::setShown(m_placesBg, false);
    clearChoice();
}

void HallPetOfferLayer::showBusy(const std::vector<std::int32_t>& busy) {
    // The list names only the pets that are busy, so the old flags have to go first.
    for (int pet = 1; pet <= kPets; ++pet) views::setShown(findIn(petButton(pet), "busy_flag"), false);
    for (const std::int32_t pet : busy) views::setShown(findIn(petButton(pet), "busy_flag"), true);
}

void HallPetOfferLayer::removeMarkers() {
    for (int pet = 1; pet <= kPets; ++pet) views::removeTagged(petButton(pet), kMarkerTag);
}

void HallPetOfferLayer::showMarkers(const std::vector<std::int32_t>& candidates) {
    for (const std::int32_t pet : candidates) {
        eng::Node* button = petButton(pet);
        // The null test comes first because it also proves the id is in range for m_chosen.
        // Testing for the tag keeps a pet that already has a marker from getting a second one.
        if (button == nullptr || m_chosen[pet - 1] || button->getChildByTag(kMarkerTag) != nullptr) continue;
        const views::StudioTree marker = views::loadTree("csb/reward/choose.csb");
        marker.node->setAnchorPoint({0.5f, 0.5f});
        const eng::Size size = button->getContentSize();
        // Half the button's size is its centre in its own coordinates, which a child node uses.
        marker.node->setPosition(size.width / 2.f, size.height / 2.f);
        views::playLoop(marker.timeline, "play");
        button->addChild(marker.node, 0, kMarkerTag);
    }
}

void HallPetOfferLayer::openBoard(const __L2E_OPEN_BOARD_OFFER& msg) {
    // A refusal changes nothing: a cell opened earlier stays open with its chosen pets.
    if (msg.result != 0) {
        toast(msg.result == 2 ? "board_offer_invalid" : "work_offer_full");
        return;
    }
    if (!validSlot(msg.boardSlot)) {
        eng::log("HallPetOfferLayer: no board cell %d", msg.boardSlot);
        return;
    }
    // Redraws all cells, not just the new one, so that a cell opened before goes back to
    // "open_offer".
    for (int c = 1; c <= kOfferSlots; ++c) {
        eng::Node* button = findIn(boardCell(c), "sel_button");
        const bool opened = c == msg.boardSlot;
        views::setImage(button, opened ? "ui/common/changanniu2.png" : "ui/common/changanniu1.png");
        setTitle(button, views::text(opened ? "accept_offer" : "open_offer"));
    }
    m_openedCell = msg.boardSlot;
    views::setShown(m_pets, true);
    views::setShown(m_placesBg, true);
    // Must run before the offer id and the required count are set, as it zeroes both.
    clearChoice();
    m_offerId = msg.offerId;
    // The panel has three places; an offer asking for more fills those.
    m_required = std::clamp(msg.petCount, 0, kPlaces);
    // petIcon and owned are read at pet - 1, so the record has to hold an entry for each of the
    // kPets pets.
    for (int pet = 1; pet <= kPets; ++pet) {
        eng::Node* button = petButton(pet);
        views::setImage(button, GameUtils::format("ui/common/%s", msg.petIcon[pet - 1].c_str()));
        views::setShown(findIn(button, "busy_flag"), false);
        views::setShown(findIn(button, "lock"), !msg.owned[pet - 1]);
    }
    showBusy(msg.busy);
    for (int p = 1; p <= kPlaces; ++p) {
        // An offer for two pets shows places 1 and 2 and hides place 3.
        views::setShown(placeButton(p), p <= m_required);
        // clearChoice empties m_places but does not touch these buttons, so pictures from an
        // earlier choice are hidden here.
        views::setShown(findIn(placeButton(p), "remove_button"), false);
    }
    const char* tip = msg.offerType == kRelationOffer ? "pet_relation_offer_tip" : "pet_offer_tip";
    views::setText(findIn(m_pets, "descript_text"), GameUtils::format(views::text(tip).c_str(), msg.petCount));
}

void HallPetOfferLayer::addPet(const __L2E_ADD_OFFER_PET& msg) {
    if (msg.result != 0) {
        toastCode("add_offer_pet_err%d", msg.result);
        return;
    }
    // Looks for the first free place among those the offer uses. With places 3, 0, 5 and three
    // required, the pet goes to index 1; reaching the end of the range means that they are full.
    const auto empty = std::find(m_places.begin(), m_places.begin() + m_required, 0);
    // The id is checked before it is used as an index. A pet already chosen is turned away too, so
    // it cannot take two places.
    if (!validPet(msg.petId) || m_chosen[msg.petId - 1] || empty == m_places.begin() + m_required) {
        eng::log("HallPetOfferLayer: pet %d has no place", msg.petId);
        return;
    }
    *empty = msg.petId;
    ++m_chosenCount;
    // The distance from begin counts from 0 and place nodes count from 1, hence the + 1.
    eng::Node* remove = findIn(placeButton(static_cast<int>(empty - m_places.begin()) + 1), "remove_button");
    views::setImage(remove, GameUtils::format("ui/common/%s", msg.petIcon.c_str()));
    views::setShown(remove, true);
    // Set before showMarkers below, which skips chosen pets and so leaves this one unmarked.
    m_chosen[msg.petId - 1] = true;
    views::setShown(findIn(petButton(msg.petId), "ready"), true);
    // The answer brings a fresh list of candidates; pets missing from it must lose their markers.
    removeMarkers();
    showMarkers(msg.candidates);
}

// Expects a valid pet id, as it is used as an index at once. Unlike adding, which waits for an
// answer, removal takes effect here before the request is sent.
void HallPetOfferLayer::dropPet(int pet) {
    m_chosen[pet - 1] = false;
    views::setShown(findIn(petButton(pet), "ready"), false);
    for (int p = 0; p < kPlaces; ++p) {
        if (m_places[p] != pet) continue;
        views::setShown(findIn(placeButton(p + 1), "remove_button"), false);
        // The other pets keep their places: removing 7 from 3, 7, 5 leaves 3, 0, 5, and addPet
        // later refills the gap.
        m_places[p] = 0;
        --m_chosenCount;
    }
    removeMarkers();
    __E2L_REMOVE_OFFER_PET request;
    // Copied after the removal, so the request holds the remaining pets, with 0 for each empty
    // place. request.pets needs room for all three.
    std::copy(m_places.begin(), m_places.end(), request.pets);
    request.offerId = m_offerId;
    views::send(request);
}

void HallPetOfferLayer::clickPet(int pet) {
    views::playEffect("click.mp3");
    // A second click on a chosen pet takes it back, even when the places are full, which is why
    // this comes before the count check.
    if (m_chosen[pet - 1]) {
        dropPet(pet);
        return;
    }
    if (m_chosenCount >= m_required) {
        toast("pet_count_enough");
        return;
    }
    // Sends the pets already placed along with the new one. The new pet gets its place in addPet,
    // once the answer accepts it.
    __E2L_ADD_OFFER_PET request;
    std::copy(m_places.begin(), m_places.end(), request.pets);
    request.petId = pet;
    request.offerId = m_offerId;
    views::send(request);
}

void HallPetOfferLayer::clickBoard(int slot) {
    views::playEffect("click.mp3");
    // m_openedCell changes on the answer in openBoard, so repeated clicks before that send the
    // open request again and not the accept request.
    if (slot != m_openedCell) {
        views::sendValue(60, slot);
        return;
    }
    __E2L_TAKE_BOARD_OFFER request;
    request.boardSlot = slot;
    std::copy(m_places.begin(), m_places.end(), request.pets);
    views::send(request);
}

void HallPetOfferLayer::takeBoard(const __L2E_TAKE_BOARD_OFFER& msg) {
    // On a refusal the cell stays open and the chosen pets stay in place, so the player can change
    // them and try again.
    if (msg.result != 0) {
        toast(msg.result == 4 ? "take_offer_err2" : "take_offer_err1");
        return;
    }
    hideChoice();
    if (eng::Node* cell = boardCell(msg.boardSlot)) {
        views::setShown(findIn(cell, "sel_button"), false);
        views::setShown(findIn(cell, "cost_time_text"), false);
        views::setShown(findIn(cell, "take_text"), true);
    }
    // Reset before the work slot is checked, so it also happens when that number is out of range.
    m_openedCell = 0;
    eng::Node* work = workSlot(msg.workSlot);
    if (work == nullptr) {
        eng::log("HallPetOfferLayer: no work slot %d", msg.workSlot);
        return;
    }
    // Starts the countdown in update, which also makes the label visible; here it only needs its
    // first text.
    m_workSeconds[msg.workSlot - 1] = static_cast<float>(msg.workSeconds);
    eng::Node* button = findIn(work, "sel_button");
    views::setImage(button, typeImage(msg.offerType));
    views::setShown(button, true);
    views::setText(findIn(work, "cd_text"), hms(static_cast<float>(msg.workSeconds)));
}

void HallPetOfferLayer::clearWorkSlot(int slot) {
    eng::Node* work = workSlot(slot);
    if (work == nullptr) return;
    views::setShown(findIn(work, "sel_button"), false);
    views::setShown(findIn(work, "cd_text"), false);
    // With the time at zero update no longer touches the slot, so the label hidden above stays
    // hidden.
    m_workSeconds[slot - 1] = 0.f;
}

void HallPetOfferLayer::openPopup(const __L2E_SHOW_BUY_OFFER& msg) {
    if (!validSlot(msg.workSlot)) {
        eng::log("HallPetOfferLayer: no work slot %d", msg.workSlot);
        return;
    }
    if (m_popup != nullptr) m_popup->removeFromParent();  // one popup at a time
    m_popup = views::DimPopup::open(this, kPopupFile, "in", views::DimPopup::Backdrop::Plain);
    if (m_popup == nullptr) return;
    // update compares this with the slot it is counting down, so that the popup shows the time of
    // its own offer.
    m_popupSlot = msg.workSlot;
    m_popupCd = m_popup->find("cd_text");
    views::setText(m_popupCd, hms(m_workSeconds[m_popupSlot - 1]));
    views::setNumber(m_popup->find("ok_button/price_text"), msg.price);
    for (int k = 1; k <= 3; ++k) {
        eng::Node* pet = m_popup->find("pet" + std::to_string(k) + "_img");
        const std::string& icon = msg.petIcon[k - 1];
        // An offer may have fewer than three pets; a place without an icon is hidden.
        views::setShown(pet, !icon.empty());
        if (!icon.empty()) views::setImage(pet, GameUtils::format("ui/common/%s", icon.c_str()));
        showReward(m_popup->find("bound" + std::to_string(k) + "_img"), msg.rewardIcon[k - 1], msg.rewardCount[k - 1],
                   msg.rewardType[k - 1], kPopupFile);
    }
    views::setImage(m_popup->find("type_img"), typeImage(msg.offerType));
    m_popup->bindButton("ok_button", [this] {
        views::playEffect("click.mp3");
        // The slot is read from the member when the button is pressed, not copied when the popup
        // is built.
        views::sendValue(65, m_popupSlot);
    });
    m_popup->bindButton("close_button", [this] { closePopup(); });
}

void HallPetOfferLayer::closePopup() {
    // Several events can ask for the close. Nothing happens without a popup or while one is
    // already closing, so the close is not started twice.
    if (m_popup == nullptr || m_popup->isClosing()) return;
    m_popup->close(true, [this] {
        // The pointers are cleared in the callback, so m_popup stays set until close reports back,
        // and isClosing can answer in between.
        m_popup = nullptr;
        m_popupCd = nullptr;
        m_popupSlot = 0;
    });
}

void HallPetOfferLayer::update(float dt) {
    HallLayer::update(dt);
    m_boardCd.tick(dt);
    for (int s = 0; s < kOfferSlots; ++s) {
        // Slots at zero or below are left alone, which keeps a hidden label or a "can_take_reward"
        // text as it is.
        if (m_workSeconds[s] <= 0.f) continue;
        // The last step may pass zero: 0.01 left minus a frame of 0.016 gives -0.006, which hms
        // shows as 0. From the next frame on the slot is skipped, and WORK_OFFER_OVER brings the
        // final text.
        m_workSeconds[s] -= dt;
        eng::Node* cd = findIn(workSlot(s + 1), "cd_text");
        views::setText(cd, hms(m_workSeconds[s]));
        views::setShown(cd, true);
        // m_popup is tested first because m_popupCd has a meaning only while a popup exists.
        if (m_popup != nullptr && m_popupSlot == s + 1) views::setText(m_popupCd, hms(m_workSeconds[s]));
    }
}
