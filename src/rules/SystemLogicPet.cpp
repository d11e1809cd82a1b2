/*
 * Answers the requests of the pets screen by reading and changing the shared pet model and sending
 * back filled records. Opening the screen puts m_currPetId on the first listed pet, a selection
 * moves it, and a level-up acts on whatever it holds, so one of the first two has to come before a
 * level-up. A successful level-up also passes the stat difference to the account, then updates
 * mission progress, force and tips. The entry points return without an answer while m_pet is null.
 */
#include "rules/SystemLogic.h"

// The pets screen: the ten places, the choice of a pet, the level-up with fragments and the three
// fight slots.

#include "data/Account.h"
#include "data/Campaign.h"
#include "data/Pet.h"
#include "engine/base/Log.h"
#include "rules/RulesSupport.h"
#include "rules/StatChange.h"

#include <cstdint>
#include <vector>

namespace {

using rules::rowOf;
using rules::send;

// Returns a copy, so totals taken before a level-up stay as they were while the model moves on.
rules::StatTotals totalsOf(const Pet& pet) {
    const __PET_INFO info = pet.getInfo();
    return {.hp = info.hp, .attack = info.attack, .defence = info.defence};
}

// The selected pet as L2E 42, 65 and 66 show it; next-level fields only below the highest level.
template <class Record>
void fillPetDetail(Record& msg, const Pet& pet, int petId) {
    const __PET_CONFIG row = rowOf(pet.petConfigMap, petId);
    const __PET_DATA data = rowOf(pet.petDataMap, petId);
    msg.pet = petId;
    msg.image = row.image;
    msg.skillName = row.skill_name;
    msg.fragmentCount = data.fragment_count;
    msg.petLevel = data.level;
    msg.maxLevel = pet.isMaxLevel(petId);
    // At the highest level the next-level fields keep the values the record was created with, so a
    // reader has to look at maxLevel first.
    if (!msg.maxLevel) {
        const __PET_LEVEL_CONFIG next = rowOf(pet.levelConfigMap, pet.getNextLevelId(petId));
        msg.nextCost = next.cost_fragment;
        msg.nextHp = next.hp;
        msg.nextAttack = next.attack;
        msg.nextDefence = next.defence;
    }
    // Compiled only for records that have a totalHp member, which lets one template serve answers
    // with and without totals. Such a record must also have totalAttack and totalDefence.
    if constexpr (requires { msg.totalHp; }) {
        const __PET_INFO info = pet.getInfo();
        msg.totalHp = info.hp;
        msg.totalAttack = info.attack;
        msg.totalDefence = info.defence;
    }
}

std::vector<std::int32_t> tipValues(const Pet& pet) {
    return std::vector<std::int32_t>(pet.canLevelUp.begin(), pet.canLevelUp.end());
}

// A non-zero result goes out alone, with the slot fields left at their defaults; only result 0
// carries the three slots.
void sendFightPets(const Pet& pet, int result) {
    __L2E_UPDATE_FIGHT_PET msg;
    msg.result = result;
    if (result == 0) {
        const __PET_INFO info = pet.getInfo();
        const int slots[kFightPetSlots] = {info.fight_pet_1, info.fight_pet_2, info.fight_pet_3};
        for (int i = 0; i < kFightPetSlots; ++i) {
            msg.fightPet[i] = slots[i];
            msg.icon[i] = slots[i] != 0 ? rowOf(pet.petConfigMap, slots[i]).icon : std::string{};
        }
    }
    send(&msg);
}

} // namespace

void SystemLogic::showHallPet() {
    if (m_pet == nullptr) {
        eng::log("SystemLogic::showHallPet before the models were loaded");
        return;
    }
    __L2E_SHOW_HALL_PET msg;
    int place = 0;
    for (const auto& [petId, data] : m_pet->petDataMap) {
        // Pets past the last place are left out of the answer; with fewer pets the remaining
        // places keep their defaults.
        if (place >= kPetPlaces) break;
        const __PET_CONFIG row = rowOf(m_pet->petConfigMap, petId);
        msg.petId[place] = petId;
        msg.level[place] = data.level;
        msg.icon[place] = row.icon;
        msg.name[place] = row.name;
        ++place;
    }
    const __PET_INFO info = m_pet->getInfo();
    msg.fightPet[0] = info.fight_pet_1;
    msg.fightPet[1] = info.fight_pet_2;
    msg.fightPet[2] = info.fight_pet_3;
    // Every opening starts on the pet of place 1.
    m_currPetId = msg.petId[0];
    fillPetDetail(msg, *m_pet, m_currPetId);
    msg.tips = tipValues(*m_pet);
    send(&msg);
}

void SystemLogic::selPetPos(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_pet == nullptr) {
        return;
    }
    m_currPetId = msg.value;
    __L2E_SEL_PET_POS answer;
    fillPetDetail(answer, *m_pet, m_currPetId);
    answer.tips = tipValues(*m_pet);
    send(&answer);
}

void SystemLogic::uplevelCurrPet() {
    if (m_pet == nullptr) {
        return;
    }
    // Has to be read before uplevel changes the model, or the difference passed to applyStatChange
    // would be zero.
    const rules::StatTotals before = totalsOf(*m_pet);
    const int result = m_pet->uplevel(m_currPetId);
    __L2E_UPDATE_PET_LEVEL answer;
    answer.result = result;
    if (result != 0) {
        send(&answer);
        return;
    }
    fillPetDetail(answer, *m_pet, m_currPetId);
    const int forceBefore = rules::applyStatChange(*m_account, before, totalsOf(*m_pet), false);
    send(&answer);
    // The level is looked up again after uplevel, so the mission sees the level just reached. The
    // campaign tip is checked further down, once this progress is in.
    m_campaign->activeBoundMission(2, 0, rowOf(m_pet->petDataMap, m_currPetId).level);
    rules::sendForce(*m_account, forceBefore);
    m_pet->checkTip();
    rules::sendTip(2, m_pet->getTip());
    __L2E_UPDATE_PET_TIP tips;
    tips.tips = m_pet->canLevelUp;
    send(&tips);
    m_campaign->checkTip();
    rules::sendTip(7, m_campaign->getTip());
}

void SystemLogic::addFightPet(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_pet == nullptr) {
        return;
    }
    sendFightPets(*m_pet, m_pet->addFightPet(msg.value));
}

void SystemLogic::removeFightPet(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_pet == nullptr) {
        return;
    }
    // The slots are answered whatever the model did: they show what stands.
    m_pet->removeFightPet(msg.value);
    sendFightPets(*m_pet, 0);
}
