/*
 * Finds the nodes of the pet screen once in buildView, then redraws them from records: setupView
 * draws the whole screen, and the listeners redraw the parts their event covers. A click on a pet,
 * a fight button or the level-up button only sends a message; the view changes when the answering
 * record arrives. m_focus, set by moveMarker, ties the list to the detail panel and also decides
 * which fight button the guide points at. m_fight, rewritten by showFightSlots, tells clickFight
 * whether a pet joins or leaves.
 */
#include "views/HallPetLayer.h"

#include "services/GameUtils.h"
#include "engine/base/Log.h"
#include "engine/studio/StudioLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"

namespace {

constexpr int kPetLayer = 8;
constexpr int kMarkerTag = 1000;
constexpr int kStars = 5;
constexpr const char* kMaskFile = "csb/monster/unmonster.csb";
constexpr const char* kMarkerFile = "csb/reward/choose.csb";

// Pet ids count from 1 and arrays from 0, so this check comes before an id is used as pet - 1. An
// id of 0 fails it and so works as "no pet".
bool validPet(int pet) { return pet >= 1 && pet <= HallPetLayer::kPets; }

// Reads the flag of a pet from a list where pet 1 is at index 0. A list that is too short counts
// as not set: with three flags, pet 4 gives false.
template <class Flags>
bool flagOf(const Flags& flags, int pet) {
    // The order matters: the range check keeps negative ids out of the cast, and the size check
    // comes before the subscript.
    return validPet(pet) && static_cast<std::size_t>(pet) <= flags.size() && flags[pet - 1] != 0;
}

void setTitle(eng::Node* button, const std::string& title) {
    // The cast gives null for a null node and for one that is not a button, so both are passed
    // over.
    if (auto* b = dynamic_cast<eng::ui::Button*>(button)) b->setTitleText(title);
}

}  // namespace

// The fields the detail panel needs, copied from whichever record brought them, so that showDetail
// has a single form to draw.
struct HallPetLayer::Detail {
    int pet = 0;
    std::string image;
    std::string skillName;
    int fragmentCount = 0;
    int nextCost = 0;
    int level = 0;
    int nextHp = 0;
    int nextAttack = 0;
    int nextDefence = 0;
    bool maxLevel = false;
    bool tip = false;
};

template <class Record>
HallPetLayer::Detail HallPetLayer::detailOf(const Record& msg) {
    // Filled by position, so this order must match the fields of Detail. Two neighbours of the
    // same type, such as image and skillName, could be swapped without a compile error.
    Detail d{msg.pet,       msg.image,     msg.skillName,  msg.fragmentCount, msg.nextCost, msg.petLevel,
             msg.nextHp,    msg.nextAttack, msg.nextDefence, msg.maxLevel,     false};
    // Not every record type has to carry tips. For one without them this line is dropped at
    // compile time and tip stays false.
    if constexpr (requires { msg.tips; }) d.tip = flagOf(msg.tips, msg.pet);
    return d;
}

// Runs while the base class is still being constructed, so it is static and must not need any
// member.
LayerFrame HallPetLayer::frame() {
    LayerFrame f;
    f.file = "csb/monster/monster.csb";
    f.layerId = kPetLayer;
    return f;
}

bool HallPetLayer::buildView() {
    m_close = find("bg_img/close_button");
    bindClick(m_close, [this](eng::Ref*) {
        // The numbers given to guide().click match the cases of useGuide below; 3 falls to its
        // default, the close button. When click returns false the press does nothing.
        if (guide().click(3)) clickClose();
    });
    m_icon = find("bg_img/detail_bg/icon");
    m_mask = findIn(m_icon, "mask_node");
    if (m_mask != nullptr) {
        m_maskTimeline = eng::StudioLoader::createTimeline(kMaskFile);
        // The timeline runs on the mask node from here on; showDetail then picks which of its
        // animations to play.
        if (m_maskTimeline != nullptr) m_mask->runAction(m_maskTimeline);
    }
    m_uplevelText = find("bg_img/detail_bg/uplevel_text");
    m_skill = find("bg_img/detail_bg/skill_name");
    m_next = find("bg_img/detail_bg/max_flag_text");
    // The button and the bar sit under m_next, so hiding m_next at the top level hides them too.
    m_upgrade = findIn(m_next, "upgrade_button");
    m_bar = findIn(m_next, "bar");
    bindClick(m_upgrade, [this](eng::Ref*) {
        if (!guide().click(1)) return;
        views::playEffect("click.mp3");
        views::sendId(55);
    });
    // Slots are numbered from 1 in node names and messages but from 0 in m_slots. The lambda
    // copies s because the loop variable is gone by the time of a click.
    for (int s = 1; s <= kFightPetSlots; ++s) {
        m_slots[s - 1] = find("bg_img/fight_bg/#" + std::to_string(s) + "/remove_button");
        bindClick(m_slots[s - 1], [this, s](eng::Ref*) { clickRemove(s); });
    }
    m_list = find("bg_img/monster_list");
    for (int pet = 1; pet <= kPets; ++pet) {
        bindClick(cellPart(pet, "sel_button"), [this, pet](eng::Ref*) { clickSelect(pet); });
        bindClick(cellPart(pet, "fight_button"), [this, pet](eng::Ref*) { clickFight(pet); });
    }

    listen("SEL_PET_POS", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_SEL_PET_POS*>(r);
        // Checked before anything is drawn, so an unknown id leaves the marker, the focus and the
        // panel as they were.
        if (!validPet(msg.pet)) {
            eng::log("HallPetLayer: no cell for pet %d", msg.pet);
            return;
        }
        moveMarker(msg.pet);
        views::setShown(cellPart(msg.pet, "lock"), msg.petLevel <= 0);
        showDetail(detailOf(msg), false);
    });
    listen("UPDATE_PET_LEVEL", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_UPDATE_PET_LEVEL*>(r);
        if (msg.result != 0) {
            toastCode("pet_uplevel_err%d", msg.result);
            return;
        }
        if (!validPet(msg.pet)) {
            eng::log("HallPetLayer: no cell for pet %d", msg.pet);
            return;
        }
        showStars(cell(msg.pet), msg.petLevel);
        // Passing true leaves the tip dot alone and lets a pet that has just reached level 1 play
        // its mask animation.
        showDetail(detailOf(msg), true);
        showTotals(msg.totalHp, msg.totalAttack, msg.totalDefence);
        views::setShown(cellPart(m_focus, "lock"), msg.petLevel <= 0);
    });
    listen("UPDATE_FIGHT_PET", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_UPDATE_FIGHT_PET*>(r);
        if (msg.result != 0) {
            toastCode("pet_fight_err%d", msg.result);
            return;
        }
        // Every title is reset first because showFightSlots only writes "relax" on pets in a slot;
        // a pet that has left would otherwise keep that title.
        for (int pet = 1; pet <= kPets; ++pet) setTitle(cellPart(pet, "fight_button"), views::text("pet_go_fight"));
        showFightSlots(msg.fightPet, msg.icon);
    });
    listen("UPDATE_PET_TIP", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_UPDATE_PET_TIP*>(r);
        for (int pet = 1; pet <= kPets; ++pet) views::setShown(cellPart(pet, "sel_button/tip"), flagOf(msg.tips, pet));
        // The dot on the upgrade button belongs to the focused pet. Before there is a focus
        // m_focus is 0, for which flagOf returns false.
        views::setShown(findIn(m_upgrade, "tip"), flagOf(msg.tips, m_focus));
    });
    // The node is looked up when the guide asks, so button 2 follows the current focus.
    useGuide(3, [this](int button) -> eng::Node* {
        switch (button) {
            case 1: return m_upgrade;
            case 2: return cellPart(m_focus, "fight_button");
            default: return m_close;
        }
    });
    return true;
}

eng::Node* HallPetLayer::cell(int pet) const {
    if (!validPet(pet) || m_list == nullptr) return nullptr;
    // Built by appending: gcc 12 at -O3 takes `"#" + std::string&&` for an overlapping copy
    // (-Wrestrict) that cannot happen.
    std::string path = "#";
    // Two pets share a row: pets 1 and 2 give row 1, pets 9 and 10 give row 5. Pet 5 is found at
    // "#3/#5".
    path += std::to_string((pet + 1) / 2);
    path += "/#";
    path += std::to_string(pet);
    return findIn(m_list, path);
}

eng::Node* HallPetLayer::cellPart(int pet, const char* name) const {
    eng::Node* c = cell(pet);
    return c != nullptr ? findIn(c, name) : nullptr;
}

void HallPetLayer::setupView(const __L2E_SHOW_HALL_PET* msg) {
    if (msg != nullptr) {
        for (int place = 0; place < kPetPlaces; ++place) {
            const int pet = msg->petId[place];
            if (!validPet(pet)) continue;  // an empty place, or an id without a cell
            // Stored by pet id before the fight slots are drawn, since their pictures are taken
            // from here a few lines below.
            m_icons[pet - 1] = msg->icon[place];
            views::setShown(cellPart(pet, "sel_button/tip"), flagOf(msg->tips, pet));
            views::setImage(cellPart(pet, "icon"), GameUtils::format("ui/common/%s", msg->icon[place].c_str()));
            views::setText(cellPart(pet, "name_text"), msg->name[place]);
            views::setShown(cellPart(pet, "lock"), msg->level[place] <= 0);
            showStars(cell(pet), msg->level[place]);
            setTitle(cellPart(pet, "fight_button"), views::text("pet_go_fight"));
        }
        std::string icons[kFightPetSlots];
        for (int s = 0; s < kFightPetSlots; ++s) {
            if (validPet(msg->fightPet[s])) icons[s] = m_icons[msg->fightPet[s] - 1];
        }
        showFightSlots(msg->fightPet, icons);
        showTotals(msg->totalHp, msg->totalAttack, msg->totalDefence);
        if (validPet(msg->pet)) {
            moveMarker(msg->pet);
            // After moveMarker, so that the panel and m_focus speak of the same pet.
            showDetail(detailOf(*msg), false);
        } else {
            eng::log("HallPetLayer: no cell for pet %d", msg->pet);
        }
    }
    // Runs without a record as well; the screen then opens with its content untouched.
    playIn();
}

void HallPetLayer::showDetail(const Detail& d, bool levelUp) {
    views::setImage(m_icon, GameUtils::format("ui/monster/%s", d.image.c_str()));
    showStars(m_icon, d.level);
    views::setText(m_skill, d.skillName);
    views::setImage(m_uplevelText, d.maxLevel ? "ui/common/max.png" : "ui/common/otherzi-08.png");
    views::setShown(m_next, !d.maxLevel);
    if (!d.maxLevel) {
        views::setNumber(findIn(m_next, "hp_text"), d.nextHp);
        views::setNumber(findIn(m_next, "attack_text"), d.nextAttack);
        views::setNumber(findIn(m_next, "defence_text"), d.nextDefence);
        // A pet without a next cost has nothing to fill: an empty bar, not a division by zero.
        const long long percent = d.nextCost != 0 ? static_cast<long long>(d.fragmentCount) * 100 / d.nextCost : 0;
        // The percentage is a whole number: 30 of 40 gives 75, and 1 of 3 gives 33. The product is
        // taken in long long so that a large fragment count cannot overflow an int.
        if (auto* bar = dynamic_cast<eng::ui::LoadingBar*>(m_bar)) bar->setPercent(static_cast<float>(percent));
        views::setText(findIn(m_bar, "count"), GameUtils::format("%d/%d", d.fragmentCount, d.nextCost));
    }
    // Has to be tested before the final branch, which would take level 1 as well and hide the mask
    // at once.
    if (levelUp && d.level == 1) {
        // Just obtained: the mask stays for its fading run.
        setTitle(m_upgrade, views::text("pet_upstar"));
        views::setShown(m_mask, true);
        views::playOnce(m_maskTimeline, "play2");
    } else if (d.level < 1) {
        setTitle(m_upgrade, views::text("pet_unlock"));
        views::setShown(m_mask, true);
        views::playOnce(m_maskTimeline, "play1");
    } else {
        setTitle(m_upgrade, views::text("pet_upstar"));
        views::setShown(m_mask, false);
    }
    // A level-up record may hold no tips, and then d.tip is false without meaning "no tip". The
    // dot is left to UPDATE_PET_TIP in that case.
    if (!levelUp) views::setShown(findIn(m_upgrade, "tip"), d.tip);
}

void HallPetLayer::showStars(eng::Node* parent, int level) {
    if (parent == nullptr) return;
    // Level 3 shows stars 1 to 3 and hides 4 and 5; level 0 hides them all, and a level above 5
    // shows all five.
    for (int j = 1; j <= kStars; ++j) views::setShown(findIn(parent, "star" + std::to_string(j)), j <= level);
}

void HallPetLayer::showTotals(int hp, int attack, int defence) {
    views::setNumber(find("bg_img/value_bg/hp_text"), hp);
    views::setNumber(find("bg_img/value_bg/attack_text"), attack);
    views::setNumber(find("bg_img/value_bg/defence_text"), defence);
}

void HallPetLayer::showFightSlots(const std::int32_t pets[kFightPetSlots], const std::string icons[kFightPetSlots]) {
    for (int s = 0; s < kFightPetSlots; ++s) {
        // An id without a cell is treated as an empty slot, so m_fight holds nothing but 0 or a
        // valid pet.
        const int pet = validPet(pets[s]) ? pets[s] : 0;
        m_fight[s] = pet;
        views::setShown(m_slots[s], pet != 0);
        if (pet == 0) continue;
        // The remove button itself carries the pet's picture, so hiding it above is what empties
        // the slot on screen.
        views::setImage(m_slots[s], GameUtils::format("ui/common/%s", icons[s].c_str()));
        setTitle(cellPart(pet, "fight_button"), views::text("relax"));
    }
}

void HallPetLayer::moveMarker(int pet) {
    // Must come before m_focus changes, as the old marker is found through the old focus. On the
    // first call m_focus is 0 and there is no cell to clear.
    views::removeTagged(cellPart(m_focus, "icon"), kMarkerTag);
    m_focus = pet;
    eng::Node* icon = cellPart(pet, "icon");
    if (icon == nullptr) return;
    const views::StudioTree marker = views::loadTree(kMarkerFile);
    marker.node->setAnchorPoint({0.5f, 0.5f});
    const eng::Size size = icon->getContentSize();
    // The marker becomes a child of the icon, so half the icon's size is its centre: an 80 by 60
    // icon puts it at 40, 30.
    marker.node->setPosition(size.width / 2.f, size.height / 2.f);
    views::playLoop(marker.timeline, "play");
    icon->addChild(marker.node, 0, kMarkerTag);
}

void HallPetLayer::clickSelect(int pet) {
    // Selecting the focused pet again sends nothing. The focus itself moves in the SEL_PET_POS
    // listener, not here.
    if (guide().pending() || pet == m_focus) return;
    views::playEffect("click.mp3");
    views::sendValue(54, pet);
}

void HallPetLayer::clickFight(int pet) {
    // Under a guide only the focused pet's button is the guided one.
    if (guide().pending() && (pet != m_focus || !guide().click(2))) return;
    views::playEffect("click.mp3");
    for (int s = 0; s < kFightPetSlots; ++s) {
        // A pet already in a slot is taken out, by the same message clickRemove sends, with the
        // slot counted from 1. Otherwise the pet id goes out to put it in.
        if (m_fight[s] == pet) {
            views::sendValue(57, s + 1);
            return;
        }
    }
    views::sendValue(56, pet);
}

void HallPetLayer::clickRemove(int slot) {
    if (guide().pending()) return;
    views::playEffect("click.mp3");
    views::sendValue(57, slot);
}
