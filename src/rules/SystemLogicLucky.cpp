#include "rules/SystemLogic.h"
#include "rules/RulesSupport.h"

// The lucky draw: the two pools' single draws (free or for a ticket), the ten-fold special draw,
// special tickets bought with diamonds, and the free draws coming back on their timers.

#include "data/Account.h"
#include "data/Campaign.h"
#include "data/Lucky.h"
#include "data/Pet.h"
#include "engine/base/Log.h"

#include <cstdint>
#include <map>

using namespace rules;

namespace {

constexpr int kNormalFreeSec = 43200;
constexpr int kSpecialFreeSec = 172800;
constexpr std::int64_t kTicketPrice = 100;  // diamonds per special ticket
constexpr int kLuckyTip = 6;
constexpr int kCampaignTip = 7;
constexpr int kActiveDraw = 1;  // daily activity type of a draw

// Timer requests of the free draws.
constexpr int kRequestFreeNormal = 19;
constexpr int kRequestFreeSpecial = 20;
constexpr int kRequestLuckyCD = 21;

template <class Record>
void fillDrawState(Record& msg, const Lucky& lucky) {
    msg.normalTicket = lucky.getNormalTicket();
    msg.specialTicket = lucky.getSpecialTicket();
    msg.normalState = lucky.getNormalState();
    msg.specialState = lucky.getSpecialState();
}

// The reward rule into one draw entry, with the draws' own naming: a pet fragment carries the
// pet's name, a ticket its icon alone; experience is never granted here.
void grantDrawReward(SystemLogic& logic, const Pet& pets, const __LUCKY_CONFIG& row, int count, std::string& icon,
                     std::string& name, bool& fragment) {
    __L2E_SHOW_GET got;
    logic.grantBoundByType(row.bound_type, row.bound_id, count, got, 0);
    icon = got.icon[0];
    name = got.name[0];
    fragment = got.fragment[0];
    if (row.bound_type == BOUND_PET_FRAGMENT) {
        name = rowOf(pets.petConfigMap, row.bound_id).name;
    } else if (row.bound_type == BOUND_NORMAL_TICKET || row.bound_type == BOUND_SPECIAL_TICKET) {
        name.clear();
    }
}

void countDrawActivity(Campaign& campaign) {
    campaign.activeMission(kActiveDraw, 0);
    campaign.checkTip();
    sendTip(kCampaignTip, campaign.getTip());
}

// One single draw of a pool: the free one when available, else one for a ticket.
void drawOne(SystemLogic& logic, Lucky& lucky, const Pet& pets, Campaign& campaign, bool special) {
    __L2E_DRAW_ONE msg;
    msg.id = special ? 139 : 138;
    const bool free = (special ? lucky.getSpecialState() : lucky.getNormalState()) == 1;
    int won = 0;
    if (free) {
        won = special ? lucky.drawSpecialForFree() : lucky.drawNormalForFree();
        if (won == 0 || won == -1) {
            msg.result = won == 0 ? 2 : 1;
            send(&msg);
            return;
        }
        if (special) {
            sendTime(kRequestFreeSpecial, kSpecialFreeSec);
            msg.specialCountdown = kSpecialFreeSec;
        } else {
            sendTime(kRequestFreeNormal, kNormalFreeSec);
            msg.normalCountdown = kNormalFreeSec;
        }
        lucky.checkTip();
        sendTip(kLuckyTip, lucky.getTip());
    } else {
        won = special ? lucky.drawSpecial() : lucky.drawNormal();
        if (won == 0 || won == -1) {
            msg.result = won == 0 ? 3 : 1;
            send(&msg);
            return;
        }
    }
    fillDrawState(msg, lucky);
    const __LUCKY_CONFIG row = rowOf(special ? lucky.specialConfigMap : lucky.normalConfigMap, won);
    msg.count = row.bound_count;
    grantDrawReward(logic, pets, row, row.bound_count, msg.icon, msg.name, msg.fragment);
    send(&msg);
    countDrawActivity(campaign);
}

void restoreFreeDraw(Lucky& lucky, bool special) {
    if (special) {
        lucky.enableSpecialDraw();
    } else {
        lucky.enableNormalDraw();
    }
    __L2E_UPDATE_FREE_DRAW msg;
    msg.id = special ? 142 : 141;
    msg.normalState = lucky.getNormalState();
    msg.specialState = lucky.getSpecialState();
    send(&msg);
    lucky.checkTip();
    sendTip(kLuckyTip, lucky.getTip());
}

} // namespace

void SystemLogic::showLucky() {
    if (m_lucky == nullptr) {
        return;
    }
    __L2E_SHOW_HALL_LUCKY msg;
    fillDrawState(msg, *m_lucky);
    send(&msg);
}

void SystemLogic::drawNormal() {
    if (m_lucky != nullptr) drawOne(*this, *m_lucky, *m_pet, *m_campaign, false);
}

void SystemLogic::drawSpecial() {
    if (m_lucky != nullptr) drawOne(*this, *m_lucky, *m_pet, *m_campaign, true);
}

void SystemLogic::drawSpecialTen() {
    if (m_lucky == nullptr) {
        return;
    }
    __L2E_DRAW_TEN msg;
    int ids[kDrawTen] = {};
    int counts[kDrawTen] = {};
    msg.result = m_lucky->drawSpecialTen(ids, counts);
    if (msg.result != 0) {
        msg.specialTicket = m_lucky->getSpecialTicket();
        send(&msg);
        return;
    }
    for (int i = 0; i < kDrawTen; ++i) {
        msg.count[i] = counts[i];
        grantDrawReward(*this, *m_pet, rowOf(m_lucky->specialConfigMap, ids[i]), counts[i], msg.icon[i],
                        msg.name[i], msg.fragment[i]);
    }
    fillDrawState(msg, *m_lucky);
    send(&msg);
    countDrawActivity(*m_campaign);
}

void SystemLogic::getLuckyCD() { sendTime(kRequestLuckyCD); }

void SystemLogic::updateLuckyCD(__T2L_UPDATE_LUCKY_CD msg) {
    __L2E_UPDATE_LUCKY_CD answer{.id = 143, .normalSeconds = msg.normalSec, .specialSeconds = msg.specialSec};
    send(&answer);
}

void SystemLogic::buyLuckySpecialTicket(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_lucky == nullptr) {
        return;
    }
    __L2E_UPDATE_SPECIAL_TICKET answer;
    // A count below 1 would pay the player and take tickets away; the price is 64-bit so that a
    // huge count cannot wrap into an affordable one.
    const std::int64_t price = static_cast<std::int64_t>(msg.value) * kTicketPrice;
    if (msg.value < 1 || m_account->getData().diamond < price) {
        answer.result = 1;
        send(&answer);
        return;
    }
    m_account->changeDiamond(-static_cast<int>(price));
    __L2E_UPDATE_DIAMOND diamonds{.id = 114, .diamond = m_account->getData().diamond};
    send(&diamonds);
    m_lucky->addSpecialTicket(msg.value);
    answer.specialTicket = m_lucky->getSpecialTicket();
    send(&answer);
}

void SystemLogic::restoreDrawNormal() {
    if (m_lucky != nullptr) restoreFreeDraw(*m_lucky, false);
}

void SystemLogic::restoreDrawSpecial() {
    if (m_lucky != nullptr) restoreFreeDraw(*m_lucky, true);
}
