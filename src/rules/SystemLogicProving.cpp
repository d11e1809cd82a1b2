/*
 * Plays duels between the player's pets and a stage's guard, with the proving model holding
 * tickets, resets, hit points and whose hit points the last blow concerned. Confirming a stage and
 * a fighter sets up the duel; provFight plays one blow, and each provEndFight then either plays
 * the next or announces the loss or the win. The model changes first and the answers are filled
 * from its state afterwards. m_provStagePaid lets a beaten guard pay once, until a stage
 * confirmation or reset that succeeds clears it.
 */
#include "rules/SystemLogic.h"
#include "rules/RulesSupport.h"

// The proving ground: stages guarded by an enemy pet, the player's pets sent in one at a time
// and the duel played blow by blow, one request per blow; tickets, resets and the daily refresh.

#include "data/Account.h"
#include "data/Campaign.h"
#include "data/HolySword.h"
#include "data/Pet.h"
#include "data/Proving.h"

#include <cstdint>

using namespace rules;

namespace {

constexpr long long kTicketPrice = 10;  // diamonds
constexpr int kRequestProvReset = 7;

// The guard's part shared by L2E 46, 88 and 93: the current stage's row and hit points.
template <class Record>
void fillGuard(Record& msg, const Proving* proving) {
    // The guard's current hit points come from the saved progress and the maximum from the stage's
    // row, so a guard already hurt shows as such.
    const __PROVING_INFO info = proving->getProvData();
    const __PROVING_CONFIG row = rowOf(proving->getStageMap(), info.proving_stage);
    msg.stage = info.proving_stage;
    msg.guardHp = info.pet_hp;
    msg.guardMaxHp = row.hp;
    msg.guardIcon = row.pet_icon;
    msg.guardLevel = row.level;
    msg.dropGold = row.drop_gold;
    msg.dropStone = row.drop_stone;
}

// The fighters' flags shared by L2E 46 and 93, in ascending pet id, at most ten.
template <class Record>
void fillFighterFlags(Record& msg, const Proving* proving) {
    // showHallProv fills the fighters' ids and icons by walking the same map with the same limit,
    // so index i means the same pet in both. Changing the order or the limit in one place only
    // would put flags on the wrong pets.
    int i = 0;
    for (const auto& [petId, fighter] : proving->getFighterMap()) {
        if (i >= kProvFighters) break;
        msg.locked[i] = fighter.pet_level <= 0 ? 1 : 0;
        msg.alive[i] = fighter.pet_hp > 0 ? 1 : 0;
        ++i;
    }
}

} // namespace

void SystemLogic::showHallProv() {
    // Hands each pet's current level and proving values to the proving model before anything is
    // read from it, so level-ups made since the last visit show in the answer.
    for (const auto& [petId, saved] : m_pet->petDataMap) {
        const int quality = rowOf(m_pet->petConfigMap, petId).quality;
        const __PET_LEVEL_CONFIG level = rowOf(m_pet->levelConfigMap, m_pet->getLevelId(quality, saved.level));
        m_proving->pushPet(petId, saved.level, level.prov_hp, level.prov_crit_rate, level.prov_crit_percent);
    }
    const __PROVING_INFO info = m_proving->getProvData();
    __L2E_SHOW_HALL_PROV msg;
    msg.tickets = info.sweep_ticket_count;
    msg.resets = info.reset_count;
    int i = 0;
    for (const auto& [petId, fighter] : m_proving->getFighterMap()) {
        if (i >= kProvFighters) break;
        msg.fighterPetId[i] = petId;
        msg.fighterIcon[i] = rowOf(m_pet->petConfigMap, petId).icon;
        ++i;
    }
    fillFighterFlags(msg, m_proving);
    fillGuard(msg, m_proving);
    for (const auto& [stageId, row] : m_proving->getStageMap()) msg.stageIcons.push_back(row.stage_icon);
    send(&msg);
}

void SystemLogic::confirmProvStage() {
    __L2E_CONFIRM_PROV_STAGE msg{.id = 88, .result = m_proving->confirmStage()};
    if (msg.result == 0) {
        // Filled only on success; a refusal carries the result alone and leaves m_provStagePaid as
        // it was.
        fillGuard(msg, m_proving);
        m_provStagePaid = false;  // a new guard, or the same one still standing
    }
    send(&msg);
}

void SystemLogic::provEndWin() { confirmProvStage(); }

void SystemLogic::confirmProvFighter() {
    __L2E_CONFIRM_PROV_FIGHTER msg{.id = 89, .result = m_proving->confirmFighter()};
    if (msg.result != 0) {
        send(&msg);
        return;
    }
    const int petId = m_proving->getFighterId();
    // With no valid fighter id nothing is sent, not even the result.
    if (petId < 0) {
        return;
    }
    const __PROVING_FIGHTER_DATA fighter = rowOf(m_proving->getFighterMap(), petId);
    msg.petId = petId;
    msg.icon = rowOf(m_pet->petConfigMap, petId).icon;
    msg.hp = fighter.pet_hp;
    msg.maxHp = fighter.max_hp;
    msg.level = fighter.pet_level;
    msg.tickets = m_proving->getProvData().sweep_ticket_count;
    send(&msg);
}

void SystemLogic::provEndLose() { confirmProvFighter(); }

void SystemLogic::provFight() {
    m_proving->fight();
    // Read after the blow, because attack_direct decides whose hit points are reported: 0 the
    // fighter's, any other value the guard's.
    const __PROVING_INFO info = m_proving->getProvData();
    __L2E_PROV_FIGHT msg{.id = 90, .side = info.attack_direct};
    if (info.attack_direct == 0) {
        const __PROVING_FIGHTER_DATA fighter = rowOf(m_proving->getFighterMap(), m_proving->getFighterId());
        msg.hp = fighter.pet_hp;
        msg.maxHp = fighter.max_hp;
    } else {
        msg.hp = info.pet_hp;
        msg.maxHp = info.pet_max_hp;
    }
    send(&msg);
}

void SystemLogic::provEndFight() {
    const __PROVING_INFO info = m_proving->getProvData();
    if (info.attack_direct == 0) {
        const int petId = m_proving->getFighterId();
        // The side hit last is the one that may have fallen. A fighter with 1 hit point left goes
        // on to the next blow; at 0 the loss is announced with its id.
        if (rowOf(m_proving->getFighterMap(), petId).pet_hp > 0) {
            provFight();
        } else {
            __L2E_PROV_LOSE msg{.id = 92, .petId = petId};
            send(&msg);
        }
        return;
    }
    if (info.pet_hp > 0) {
        provFight();
        return;
    }
    // A beaten guard pays once; the stage moves on only with the next E2L 79.
    if (m_provStagePaid) {
        return;
    }
    // Set before the payout, so a repeated request for the same beaten guard stops at the check
    // above.
    m_provStagePaid = true;
    const __PROVING_CONFIG row = rowOf(m_proving->getStageMap(), info.proving_stage);
    __L2E_PROV_WIN win{.id = 91, .dropGold = row.drop_gold, .dropStone = row.drop_stone};
    send(&win);
    m_account->changeGold(row.drop_gold);
    __L2E_UPDATE_GOLD gold{.id = 113, .gold = m_account->getData().gold};
    send(&gold);
    m_holySword->addStone(row.drop_stone);
    m_campaign->activeMission(5, info.proving_stage);
    // Runs after both the gold and the stones are credited, as the holy sword tip is given the
    // gold balance.
    m_holySword->checkTip(m_account->getData().gold);
    sendTip(3, m_holySword->getTip());
    m_campaign->checkTip();
    sendTip(7, m_campaign->getTip());
}

void SystemLogic::provReset() {
    // On a refused reset only the result is sent; the resets, flags and guard fields keep their
    // defaults.
    __L2E_PROV_RESET msg{.id = 93, .result = m_proving->resetProv()};
    if (msg.result == 0) {
        m_provStagePaid = false;
        msg.resets = m_proving->getProvData().reset_count;
        fillFighterFlags(msg, m_proving);
        fillGuard(msg, m_proving);
    }
    send(&msg);
}

void SystemLogic::provBuyTicket(__E2L_UPDATE_ONE_VALUE msg) {
    // 64-bit price: a huge count must read as diamonds short, never wrap into a gift.
    const long long price = static_cast<long long>(msg.value) * kTicketPrice;
    // For 429496730 tickets the price is 4294967300, which would wrap to 4 in 32 bits. A count of
    // 0 or less is refused with the same result as too few diamonds.
    if (msg.value < 1 || m_account->getData().diamond < price) {
        __L2E_PROV_ADD_TICKET refused{.id = 94, .result = 1};
        send(&refused);
        return;
    }
    m_account->changeDiamond(static_cast<int>(-price));
    __L2E_UPDATE_DIAMOND diamonds{.id = 114, .diamond = m_account->getData().diamond};
    send(&diamonds);
    m_proving->addTicket(msg.value);
    __L2E_PROV_ADD_TICKET bought{.id = 94, .result = 0, .tickets = m_proving->getProvData().sweep_ticket_count};
    send(&bought);
}

void SystemLogic::provRefreshReset() {
    // Comes before the answer is built, so the reset count sent is the one after the refresh.
    m_proving->refreshProv();
    sendTime(kRequestProvReset);
    __L2E_PROV_REFRESH_RESET msg{.id = 95, .resets = m_proving->getProvData().reset_count};
    send(&msg);
}
