#include "rules/SystemLogic.h"
#include "rules/RulesSupport.h"

// The campaign panel's two daily gifts: the sign-in calendar (one reward a day) and the six
// free-diamond gifts earned by time in the hall or a battle.

#include "services/GameUtils.h"
#include "services/StringData.h"
#include "data/Account.h"
#include "data/Campaign.h"

#include <array>

using namespace rules;

namespace {

// Diamonds of gift steps 1 to 6; the waits before them belong to the campaign model.
constexpr std::array<int, 6> kFreeDiamonds = {3, 5, 10, 15, 20, 30};

// A saved step outside 1 to 6 gives nothing rather than a value read past the table.
int freeDiamondAmount(int step) {
    return step >= 1 && step <= static_cast<int>(kFreeDiamonds.size()) ? kFreeDiamonds[step - 1] : 0;
}

} // namespace

void SystemLogic::showEveryday() {
    if (m_campaign == nullptr) {
        return;
    }
    __L2E_SHOW_EVERYDAY msg;
    msg.id = 137;
    fillEverydayRecord(msg, m_campaign, m_arms, m_equip, m_pet);
    send(&msg);
}

void SystemLogic::takeEverydayBound() {
    if (m_campaign == nullptr) {
        return;
    }
    const auto core = m_campaign->getCoreData();
    if (core.everyday_state == 2) {
        return;  // today's reward was taken; the panel already shows it
    }
    const __EVERYDAY_CONFIG row = rowOf(m_campaign->everydayConfigMap, core.everyday_id);
    __L2E_SHOW_GET got;
    grantBoundByType(row.bound_type, row.bound_id, row.bound_count, got, 0);
    send(&got);
    m_campaign->takeEverydayBound();
    showEveryday();
    sendTime(18);
}

void SystemLogic::refreshEveryday() {
    if (m_campaign != nullptr) {
        m_campaign->enableEveryday();
    }
}

void SystemLogic::takeFreeDiamond() {
    if (m_campaign == nullptr) {
        return;
    }
    // The amount of the step being taken: the model moves on to the next step.
    const int amount = freeDiamondAmount(m_campaign->getCoreData().free_diamond_id);
    const int result = m_campaign->takeFreeDiamond();
    if (result == 0) {
        m_account->changeDiamond(amount);
        __L2E_UPDATE_DIAMOND diamond{.id = 114, .diamond = m_account->getData().diamond};
        send(&diamond);
        m_campaign->activeMission(8, 1);
        __L2E_SHOW_GET got;
        got.icon[0] = GameUtils::format("ui/common/%s", "drop-17.png");
        got.name[0] = StringData::shared()->stringFromKey("diamond");
        got.count[0] = amount;
        send(&got);
        m_campaign->checkTip();
        sendTip(7, m_campaign->getTip());
    }
    const auto core = m_campaign->getCoreData();
    __L2E_UPDATE_FREE_DIAMOND msg{.id = 152, .result = result, .state = core.free_diamond_state,
                                  .onlineDuration = core.online_duration};
    send(&msg);
}

void SystemLogic::resetFreeDiamond() {
    if (m_campaign == nullptr) {
        return;
    }
    m_campaign->resetFreeDiamond();
    sendTime(23);
    const auto core = m_campaign->getCoreData();
    __L2E_UPDATE_FREE_DIAMOND msg{.id = 152, .result = 0, .state = core.free_diamond_state,
                                  .onlineDuration = core.online_duration};
    send(&msg);
}
