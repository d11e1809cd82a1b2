#include "rules/SystemLogic.h"
#include "rules/RulesSupport.h"

// VIP: the screen and its level pages, the daily VIP reward, the login days of levels 2 and 3,
// and the allowances each level grants once when it is reached.

#include "services/GameUtils.h"
#include "data/Abyss.h"
#include "data/Campaign.h"
#include "data/Pet.h"
#include "data/Shop.h"
#include "data/Tower.h"
#include "data/VIP.h"
#include "data/VIT.h"

#include <vector>

using namespace rules;

namespace {

// Package kinds 1 to 11 are the daily reward; 12 to 15 are the level's allowances.
constexpr int kVitCap = 12;
constexpr int kVitBuys = 13;
constexpr int kAbyssResets = 14;
constexpr int kTowerResets = 15;

bool isAllowance(int type) { return type >= kVitCap && type <= kTowerResets; }
bool isDailyReward(int type) { return type >= BOUND_GOLD && type <= BOUND_SPECIAL_TICKET; }

// Package rows of one level, ascending row id.
std::vector<__VIP_PACKAGE_CONFIG> levelPackage(const VIP* vip, int level) {
    std::vector<int> ids;
    vip->getPackageById(rowOf(vip->getVIPMap(), level).package_id, ids);
    std::vector<__VIP_PACKAGE_CONFIG> rows;
    rows.reserve(ids.size());
    for (int id : ids) rows.push_back(rowOf(vip->getPackageMap(), id));
    return rows;
}

} // namespace

void SystemLogic::showVIP() {
    if (m_vip == nullptr) {
        return;
    }
    const __VIP_INFO info = m_vip->getCoreData();
    const __VIP_CONFIG row = rowOf(m_vip->getVIPMap(), info.vip_id);
    __L2E_SHOW_VIP msg;
    msg.id = 55;
    msg.vipId = info.vip_id;
    if (info.vip_id <= 3) {
        msg.rechargeLeft = static_cast<float>(
            static_cast<int>(static_cast<float>(row.uplevel_recharge) - m_shop->getCoreData().total_recharge));
    }
    const bool byDays = info.vip_id == 2 || info.vip_id == 3;
    msg.daysNeeded = byDays ? row.uplevel_day : 1;
    msg.daysDone = byDays ? info.login_day : 0;
    for (int i = 0; i < kVipTexts; ++i) msg.descript[i] = row.descript[i];
    int slot = 0;
    for (const auto& entry : levelPackage(m_vip, info.vip_id)) {
        if (slot >= kVipRewardSlots) break;
        if (!isDailyReward(entry.bound_type)) continue;
        // The pet of a fragment reward is drawn only when it is taken.
        msg.rewardIcon[slot] = entry.bound_type == BOUND_PET_FRAGMENT
                                   ? GameUtils::format("ui/common/%s", "shimo1.png")
                                   : rewardIcon(entry.bound_type, entry.bound_id, m_arms, m_equip, m_pet);
        msg.rewardCount[slot] = entry.bound_count;
        ++slot;
    }
    msg.boundState = info.bound_state;
    send(&msg);
}

void SystemLogic::showVIPDetail(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_vip == nullptr) {
        return;
    }
    const __VIP_CONFIG row = rowOf(m_vip->getVIPMap(), msg.value);
    __L2E_SHOW_VIP_DETAIL detail;
    detail.id = 160;
    detail.level = msg.value;
    for (int i = 0; i < kVipTexts; ++i) detail.descript[i] = row.descript[i];
    send(&detail);
}

void SystemLogic::takeVipBound() {
    if (m_vip == nullptr) {
        return;
    }
    __L2E_TAKE_VIP_BOUND answer{.id = 159, .result = m_vip->takeBound()};
    send(&answer);
    if (answer.result != 0) {
        return;
    }
    sendTip(0, m_vip->getTip() != 0);
    __L2E_SHOW_GET got;
    int index = 0;
    for (const auto& entry : levelPackage(m_vip, m_vip->getCoreData().vip_id)) {
        if (index >= kShowGetEntries) break;
        if (isAllowance(entry.bound_type)) continue;
        int itemId = entry.bound_id;
        if (entry.bound_type == BOUND_PET_FRAGMENT) {
            const int pets = static_cast<int>(m_pet->petConfigMap.size());
            if (pets == 0) continue;  // no pet to give fragments of
            itemId = drawBelow(pets) + 1;
        }
        grantBoundByType(entry.bound_type, itemId, entry.bound_count, got, index++);
    }
    send(&got);
}

void SystemLogic::addVipLoginDay() {
    if (m_vip == nullptr) {
        return;
    }
    const int oldLevel = m_vip->getCoreData().vip_id;
    m_vip->addVIPDay();
    m_vip->enableBound();
    // The next day change: the timer's start arms event 20 only once per run.
    sendTime(3);
    const int newLevel = m_vip->getCoreData().vip_id;
    if (newLevel != oldLevel) {
        uplevelVip(oldLevel, newLevel);
    }
    sendTip(0, m_vip->getTip() != 0);
    m_campaign->activeBoundMission(10, 0, newLevel);
    m_campaign->checkTip();
    sendTip(7, m_campaign->getTip());
}

void SystemLogic::uplevelVip(int oldLevel, int newLevel) {
    if (m_vip == nullptr) {
        return;
    }
    // Each allowance is raised to the entry's value, never lowered, so a level applied again
    // changes nothing. Only levels with a row are walked.
    const auto& levels = m_vip->getVIPMap();
    for (auto it = levels.upper_bound(oldLevel); it != levels.end() && it->first <= newLevel; ++it) {
        for (const auto& entry : levelPackage(m_vip, it->first)) {
            switch (entry.bound_type) {
            case kVitCap: {
                const int cap = m_vit->getMaxBaseVIT();
                if (cap < entry.bound_count) {
                    m_vit->addMaxBaseVIT(entry.bound_count - cap);
                    if (m_vit->getBaseVIT() < m_vit->getMaxBaseVIT()) {
                        sendTime(1, 120);  // regeneration runs again up to the new cap
                    }
                }
                __L2E_UPDATE_VIT vit{.id = 115, .vit = m_vit->getTotalVIT(), .vitCap = m_vit->getMaxBaseVIT()};
                send(&vit);
                getVITCD();
                break;
            }
            case kVitBuys: {
                const int buys = m_vit->getmaxBuyCount();
                if (buys < entry.bound_count) m_vit->addMaxBuyCount(entry.bound_count - buys);
                break;
            }
            case kAbyssResets: {
                const int resets = m_abyss->getAbyssData().max_reset_count;
                if (resets < entry.bound_count) m_abyss->addMaxResetCount(entry.bound_count - resets);
                break;
            }
            case kTowerResets: {
                const int resets = m_tower->getTowerData().max_reset_count;
                if (resets < entry.bound_count) m_tower->addMaxResetCount(entry.bound_count - resets);
                break;
            }
            default: break;
            }
        }
    }
}
