#include "rules/SystemLogic.h"

// Stamina: regeneration of one point per 120 seconds up to the cap, purchases for diamonds a
// few times a day, the daily renewal of that allowance, and the countdown the views show.

#include "data/Account.h"
#include "data/VIT.h"
#include "rules/RulesSupport.h"

using rules::send;
using rules::sendTime;

namespace {

constexpr int kRestoreSeconds = 120;  // one point of base per interval
constexpr int kBuyPrice = 50;         // diamonds per purchase

void sendVIT(VIT* vit) {
    __L2E_UPDATE_VIT msg{.id = 115, .vit = vit->getTotalVIT(), .vitCap = vit->getMaxBaseVIT()};
    send(&msg);
}

void sendVITCD(bool running, int seconds) {
    __L2E_UPDATE_VIT_CD msg{.id = 119, .running = static_cast<std::int8_t>(running ? 1 : 0),
                            .seconds = running ? seconds : 0};
    send(&msg);
}

} // namespace

void SystemLogic::showBuyVIT() {
    __L2E_SHOW_BUY_VIT msg{.id = 121, .buyCount = m_vit->getBuyCount(), .price = kBuyPrice};
    send(&msg);
}

void SystemLogic::showHallBuyVIT() {
    __L2E_SHOW_BUY_VIT msg{.id = 120, .buyCount = m_vit->getBuyCount(), .price = kBuyPrice};
    send(&msg);
}

void SystemLogic::buyVIT() {
    __L2E_BUY_VIT answer{.id = 122, .result = 3};
    if (m_account->getData().diamond < kBuyPrice) {
        send(&answer);
        return;
    }
    answer.result = m_vit->buyVIT();
    if (answer.result != 0) {
        send(&answer);
        return;
    }
    answer.buyCount = m_vit->getBuyCount();
    send(&answer);
    m_account->changeDiamond(-kBuyPrice);
    __L2E_UPDATE_DIAMOND diamond{.id = 114, .diamond = m_account->getData().diamond};
    send(&diamond);
    sendVIT(m_vit);
}

void SystemLogic::getVITCD() {
    if (m_vit->getBaseVIT() >= m_vit->getMaxBaseVIT()) {
        sendVITCD(false, 0);
        return;
    }
    sendTime(27);  // answered at once as T2L 26, updateVITCD
}

void SystemLogic::restoreVIT(__T2L_COMMON msg) {
    // An event that came due while the game was closed restores every interval that passed.
    const int points = msg.value <= 0 ? 1 : msg.value / kRestoreSeconds + 1;
    m_vit->restoreVIT(points);
    if (m_vit->getBaseVIT() < m_vit->getMaxBaseVIT()) sendTime(1, kRestoreSeconds);
    sendVIT(m_vit);
    getVITCD();
}

void SystemLogic::resetVITBuyCount() {
    m_vit->resetBuyCount();
    sendTime(8);  // the next midnight
    __L2E_UPDATE_VIT_BUY_COUNT msg{.id = 123, .buyCount = m_vit->getBuyCount()};
    send(&msg);
}

void SystemLogic::updateVITCD(__T2L_COMMON msg) {
    sendVITCD(m_vit->getBaseVIT() < m_vit->getMaxBaseVIT(), msg.value);
}
