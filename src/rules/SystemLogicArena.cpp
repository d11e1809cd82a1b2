/*
 * Keeps the arena hub in step with the models: m_arena supplies tickets, place, score, division
 * and the ranked list, while the account, pet and sword models supply what is drawn beside them.
 * The restore timer is asked for after a fight start or a restore that leaves the tickets short,
 * and stopped when a purchase fills them. updateArenaRank writes the player's own entry before the
 * hub is shown. matchArenaOpponent leaves its choice in m_robot, which arenaMatchRobot then reads
 * to show both sides.
 */
#include "rules/SystemLogic.h"
#include "rules/RulesSupport.h"

// The arena hub: the list, the divisions, tickets and their restore timer, the daily reward, the
// opponent matched for the next fight and the player's own list entry.

#include "services/RandomName.h"
#include "data/Account.h"
#include "data/Arena.h"
#include "data/Arms.h"
#include "data/HolySword.h"
#include "data/Pet.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <vector>

using namespace rules;

namespace {

constexpr int kTicketPrice = 50;        // diamonds
constexpr int kTicketRestoreSec = 3600;

// Timer requests of the ticket restore.
constexpr int kRequestRestoreTicket = 14;
constexpr int kRequestStopRestore = 15;
constexpr int kRequestRestoreCountdown = 16;
constexpr int kRequestArenaReward = 17;

// The count is compared afresh on each call, so a full count asks for no timer. Callers must
// change the tickets first, as the restore and the fight start do.
void armTicketRestoreWhenShort(const Arena* arena) {
    const __ARENA_INFO info = arena->getCoreData();
    if (info.ticket_count < info.max_ticket_count) {
        sendTime(kRequestRestoreTicket, kTicketRestoreSec);
    }
}

void sendTickets(const Arena* arena) {
    const __ARENA_INFO info = arena->getCoreData();
    __L2E_UPDATE_ARENA_TICKET msg{.id = 109, .tickets = info.ticket_count, .maxTickets = info.max_ticket_count};
    send(&msg);
}

// The pet ids of |quality q| for q = 1..5 in the counts asked, each run from a drawn start.
std::vector<int> drawPetsByQuality(const Pet* pets, const int (&countPerQuality)[5]) {
    std::vector<int> chosen;
    for (int quality = 1; quality <= 5; ++quality) {
        const int count = countPerQuality[quality - 1];
        if (count <= 0) continue;
        std::vector<int> ids;
        pets->getPetsWithQuality(quality, ids);
        const int n = static_cast<int>(ids.size());
        if (n == 0) continue;  // no pet of that quality: its count is ignored, without a draw
        // One draw per quality, then consecutive ids with wrap-around. With n = 3, start = 2 and
        // count = 4 the indexes are 2, 0, 1, 2, so an index repeats only once the count exceeds n.
        const int start = drawBelow(n);
        for (int k = 0; k < count; ++k) chosen.push_back(ids[static_cast<std::size_t>((start + k) % n)]);
    }
    return chosen;
}

} // namespace

void SystemLogic::showHallArena() {
    // Comes first so that everything read from m_arena below, the list included, follows the
    // update of the player's own entry.
    updateArenaRank();
    const __ARENA_INFO info = m_arena->getCoreData();
    const auto division = rowOf(m_arena->divisionConfigMap, info.division);
    const __PET_INFO petInfo = m_pet->getInfo();
    const int fightPets[3] = {petInfo.fight_pet_1, petInfo.fight_pet_2, petInfo.fight_pet_3};

    __L2E_SHOW_HALL_ARENA msg;
    msg.place = info.place;
    msg.score = info.score;
    msg.force = m_account->getForce();
    msg.divisionIcon = division.icon;
    msg.divisionIcon2 = division.icon2;
    for (int k = 0; k < 3; ++k) {
        // A slot id below 1 means no pet there; its icon and level keep the record's initial
        // values.
        if (fightPets[k] < 1) continue;
        msg.petIcon[k] = rowOf(m_pet->petConfigMap, fightPets[k]).icon;
        msg.petLevel[k] = rowOf(m_pet->petDataMap, fightPets[k]).level;
    }
    msg.swordIcon = rowOf(m_holySword->swordConfigMap, m_holySword->getInfo().fight_sword).icon;
    msg.tickets = info.ticket_count;
    msg.maxTickets = info.max_ticket_count;
    // The hub opens with 0 here; the seconds travel on their own in message 111, sent by
    // updateArenaTicketCD.
    msg.ticketSeconds = 0;

    const auto& robots = m_arena->getRobots();
    const int rows = std::min<int>(kArenaHubRows, static_cast<int>(robots.size()));
    for (int i = 0; i < rows; ++i) {
        const __ROBOT_DATA& r = robots[static_cast<std::size_t>(i)];
        msg.rowPlace[i] = r.place;
        msg.rowLevel[i] = r.level;
        msg.rowJobIcon[i] = rowOf(m_account->jobConfigMap, r.job).head_icon;
        msg.rowName[i] = r.name;
        msg.rowScore[i] = r.score;
        msg.rowForce[i] = Account::calForce(r.hp, r.attack, r.defence, r.crit, r.decrit);
        for (int k = 0; k < 3; ++k) {
            if (r.pet_id[k] >= 1) msg.rowPetIcon[i][k] = rowOf(m_pet->petConfigMap, r.pet_id[k]).icon;
            msg.rowPetLevel[i][k] = r.pet_level[k];
        }
        msg.rowSwordIcon[i] = rowOf(m_holySword->swordConfigMap, r.holy_sword_id).icon;
    }
    msg.rewardState = info.reward_state;
    msg.rewardGold = division.reward_gold;
    msg.rewardFame = division.reward_fame;
    send(&msg);
}

void SystemLogic::showArenaDivision() {
    __L2E_SHOW_ARENA_DIVISION msg;
    // Divisions are numbered from 1 and the record's arrays from 0, hence d - 1 throughout.
    for (int d = 1; d <= kArenaDivisions; ++d) {
        const auto row = rowOf(m_arena->divisionConfigMap, d);
        msg.icon[d - 1] = row.icon;
        msg.icon2[d - 1] = row.icon2;
        msg.minScore[d - 1] = row.min_score;
        msg.maxScore[d - 1] = row.max_score;
        msg.rewardGold[d - 1] = row.reward_gold;
        msg.rewardFame[d - 1] = row.reward_fame;
    }
    send(&msg);
}

// Only asks for the countdown; the seconds go to the screen when updateArenaTicketCD is called
// with them.
void SystemLogic::getArenaCD() { sendTime(kRequestRestoreCountdown); }

void SystemLogic::updateArenaTicketCD(__T2L_COMMON msg) {
    __L2E_UPDATE_ARENA_TICKET_CD answer{.id = 111, .seconds = msg.value};
    send(&answer);
}

void SystemLogic::restoreArenaTicket(__T2L_COMMON msg) {
    // msg.value is the time by which the restore is overdue, in seconds. One ticket is due for the
    // event itself and one more for each full period missed: 7300 gives 7300 / 3600 + 1 = 3.
    // Values below 0 count as 0 and still give one ticket.
    const int late = std::max(0, msg.value);
    m_arena->addTicket(late / kTicketRestoreSec + 1);
    armTicketRestoreWhenShort(m_arena);
    sendTickets(m_arena);
}

void SystemLogic::startMatchOpp() {
    __L2E_ARENA_START_MATCH_OPP msg{.id = 107, .result = m_arena->startFight()};
    send(&msg);
    armTicketRestoreWhenShort(m_arena);
}

void SystemLogic::buyArenaTicket() {
    // Both refusals come before any change: 1 for too few diamonds, 2 for a full count. When both
    // apply the player gets 1.
    if (m_account->getData().diamond < kTicketPrice) {
        __L2E_BUY_ARENA_TICKET refused{.id = 110, .result = 1};
        send(&refused);
        return;
    }
    // A purchase at the maximum would take the diamonds and add nothing.
    const __ARENA_INFO before = m_arena->getCoreData();
    if (before.ticket_count >= before.max_ticket_count) {
        __L2E_BUY_ARENA_TICKET refused{.id = 110, .result = 2};
        send(&refused);
        return;
    }
    __L2E_BUY_ARENA_TICKET bought{.id = 110, .result = 0};
    send(&bought);
    m_arena->addTicket(1);
    const __ARENA_INFO after = m_arena->getCoreData();
    // Reaching the maximum ends the need for the timer; below it no timer request is sent, so
    // buying doesn't restart the wait.
    if (after.ticket_count >= after.max_ticket_count) {
        sendTime(kRequestStopRestore);
    }
    sendTickets(m_arena);
    m_account->changeDiamond(-kTicketPrice);
    __L2E_UPDATE_DIAMOND diamonds{.id = 114, .diamond = m_account->getData().diamond};
    send(&diamonds);
}

void SystemLogic::refreshArenaReward() {
    m_arena->reward();
    // Re-armed here: the timer adds the standing event only at its start, so a game left running
    // across two midnights would otherwise lose a day's reward.
    sendTime(kRequestArenaReward);
    // The division is looked up after reward() has run, so the amounts shown are those of the
    // division held at that point. This record only announces the reward; takeArenaReward credits
    // it.
    const auto row = rowOf(m_arena->divisionConfigMap, m_arena->getCoreData().division);
    __L2E_SHOW_ARENA_REWARD msg{.id = 112, .rewardGold = row.reward_gold, .rewardFame = row.reward_fame,
                                .icon = row.icon, .icon2 = row.icon2};
    send(&msg);
}

void SystemLogic::takeArenaReward() {
    const __ARENA_INFO info = m_arena->getCoreData();
    // Only a waiting reward pays: a repeated request would credit the day's reward again.
    if (info.reward_state != 1) {
        return;
    }
    const auto row = rowOf(m_arena->divisionConfigMap, info.division);
    m_arena->takeReward();
    m_account->changeGold(row.reward_gold);
    __L2E_UPDATE_GOLD gold{.id = 113, .gold = m_account->getData().gold};
    send(&gold);
    m_account->changeFame(row.reward_fame);
    // Weapons are raised with fame, so more fame can make a level affordable; the arms dots are
    // therefore worked out again for the new total.
    m_arms->checkTip(m_account->getData().fame);
    sendTip(4, m_arms->getTip());
}

// Passes the player's present job, name, level, sword, pets and stats to the arena model for their
// own entry. Levels of empty pet slots stay 0 from the initialiser.
void SystemLogic::updateArenaRank() {
    const __ACCOUNT_DATA account = m_account->getData();
    const __PET_INFO petInfo = m_pet->getInfo();
    const int petIds[3] = {petInfo.fight_pet_1, petInfo.fight_pet_2, petInfo.fight_pet_3};
    int petLevels[3] = {};
    for (int k = 0; k < 3; ++k) {
        if (petIds[k] > 0) petLevels[k] = rowOf(m_pet->petDataMap, petIds[k]).level;
    }
    m_arena->refreshSelfRobot(account.curr_job, account.name, account.level, m_holySword->getInfo().fight_sword,
                              petIds, petLevels, account.hp, account.attack, account.defence, account.crit,
                              account.de_crit);
}

void SystemLogic::matchArenaOpponent() {
    const __ARENA_INFO info = m_arena->getCoreData();
    bool matched = false;
    // A place of 20 or better first tries an opponent from the list; other players, and a try that
    // picks nobody, go on to a generated one for their division.
    if (info.place <= 20) {
        __ROBOT_DATA picked;
        picked.place = -1;  // the model leaves it as it is when its pick falls outside the list
        m_arena->matchRobotInTop30(picked);
        if (picked.place != -1) {
            m_robot = picked;
            matched = true;
        }
    }
    if (!matched) {
        const auto division = rowOf(m_arena->divisionConfigMap, info.division);
        int swordId = drawBelow(division.max_holy_sword);
        // Ids below 1 stand for no sword in arenaMatchRobot, so a draw of 0 is turned into sword
        // 1.
        if (swordId == 0) swordId = 1;
        const std::vector<int> pets = drawPetsByQuality(m_pet, division.pet_count);
        const std::string name = m_randomName->getRandomName();
        // The draw starts at 0 and job ids at 1, hence the + 1; this needs the job ids to run from
        // 1 to the size of the map without gaps.
        const int job = drawBelow(static_cast<int>(m_account->jobConfigMap.size())) + 1;
        m_arena->matchRobotByDivision(info.division, job, name, swordId, pets, m_robot);
    }
    m_arena->matchRobot(m_robot);
    eng::log("SystemLogic::matchArenaOpponent finish!");
}

void SystemLogic::arenaMatchRobot() {
    // Must come first: the opponent's half below is read from m_robot, which would otherwise still
    // hold the previous one.
    matchArenaOpponent();
    const __ACCOUNT_DATA account = m_account->getData();
    const __PET_INFO petInfo = m_pet->getInfo();
    const int fightPets[3] = {petInfo.fight_pet_1, petInfo.fight_pet_2, petInfo.fight_pet_3};
    const int fightSword = m_holySword->getInfo().fight_sword;

    __L2E_ARENA_SHOW_ROBOT msg;
    msg.ownJobImg = rowOf(m_account->jobConfigMap, account.curr_job).pvp_img;
    msg.ownName = account.name;
    msg.ownForce = m_account->getForce();
    for (int k = 0; k < 3; ++k) {
        if (fightPets[k] < 1) continue;
        const auto pet = rowOf(m_pet->petConfigMap, fightPets[k]);
        msg.ownPetImg[k] = pet.pvp_img;
        msg.ownPetName[k] = pet.name;
    }
    if (fightSword >= 1) {
        const auto sword = rowOf(m_holySword->swordConfigMap, fightSword);
        msg.ownSwordImg = sword.pvp_img;
        msg.ownSwordName = sword.name;
    }
    msg.oppJobImg = rowOf(m_account->jobConfigMap, m_robot.job).pvp_img;
    msg.oppName = m_robot.name;
    // Worked out from the opponent's stats with the same function as the hub's rows, so a force
    // seen in the list and one seen here can be compared.
    msg.oppForce = Account::calForce(m_robot.hp, m_robot.attack, m_robot.defence, m_robot.crit, m_robot.decrit);
    for (int k = 0; k < 3; ++k) {
        if (m_robot.pet_id[k] < 1) continue;
        const auto pet = rowOf(m_pet->petConfigMap, m_robot.pet_id[k]);
        msg.oppPetImg[k] = pet.pvp_img;
        msg.oppPetName[k] = pet.name;
    }
    if (m_robot.holy_sword_id >= 1) {
        const auto sword = rowOf(m_holySword->swordConfigMap, m_robot.holy_sword_id);
        msg.oppSwordImg = sword.pvp_img;
        msg.oppSwordName = sword.name;
    }
    send(&msg);
}
