/*
 * Turns shop requests from the views into answer messages and grants. The display methods read
 * rows from the shop model and send them on, changing nothing. A purchase enters at
 * buyShopPackage, which checks and charges it, then hands over to takePackageBound, where the
 * purchase is recorded, the VIP level recomputed from the recharge total and the content granted.
 * The first-purchase bonus is only recorded there; the player collects it later through
 * takeFirstRecharge. Model state is read again after each step that may change it, because the
 * config and info rows are held as local copies.
 */
#include "rules/SystemLogic.h"
#include "rules/RulesSupport.h"

// The shop: its tabs, the package previews, purchases (recharge items granted at once, diamond
// items paid first) with the VIP rise and the first-purchase bonus they may bring, the novice
// offer and the bonus itself.

#include "services/GameUtils.h"
#include "data/Account.h"
#include "data/Campaign.h"
#include "data/Equip.h"
#include "data/Shop.h"
#include "data/VIP.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <vector>

using namespace rules;

namespace rules {

// Builds the preview list without granting anything. An item whose own bound_type is 1 becomes a
// single diamond entry; otherwise the rows of the package in bound_id are listed in the order the
// shop returns them. The arms, equip and pet models serve only to find the icons.
std::vector<Content> shopItemContents(const Shop& shop, int itemId, int limit, const Arms* arms,
                                      const Equip* equip, const Pet* pet) {
    const __SHOP_CONFIG item = shop.getShopConfig(itemId);
    std::vector<Content> out;
    // A limit of zero or less has to leave here, since the cast to size_t below would turn a
    // negative limit into a huge one.
    if (limit <= 0) {
        return out;
    }
    if (item.bound_type == 1) {
        out.push_back({GameUtils::format("ui/common/%s", "drop-17.png"), item.bound_count});
        return out;
    }
    std::vector<int> rows;
    shop.getPackageById(item.bound_id, rows);
    // Taking the minimum means resize can only shorten the list: with a limit of 4, six rows
    // become four and two rows stay two.
    rows.resize(std::min<std::size_t>(rows.size(), static_cast<std::size_t>(limit)));
    for (const int id : rows) {
        const __SHOP_PACKAGE_CONFIG row = rowOf(shop.getPackageMap(), id);
        out.push_back({rewardIcon(row.bound_type, row.bound_id, arms, equip, pet), row.bound_count});
    }
    return out;
}

} // namespace rules

namespace {

constexpr int kShopRecharge = 1;  // price_type of a recharge item
constexpr int kTabRecharge = 1;
constexpr int kTypeNovice = 3;
constexpr int kTypeFirst = 4;
constexpr int kTypeDiscount = 6;
// Recharge total, this purchase included, from which the first-purchase bonus is due.
constexpr float kFirstRechargeTotal = 6.0f;
constexpr int kVipTip = 0;
constexpr int kCampaignTip = 7;
constexpr int kBoundVipLevel = 10;  // bound-mission type of a VIP level

// What an item itself gives (its bound_type).
constexpr int kItemDiamonds = 1;
constexpr int kItemPackage = 2;
constexpr int kItemGold = 3;

// The first item of one type, 0 without any.
int firstItemOfType(const Shop& shop, int type) {
    std::vector<int> ids;
    shop.getShopByType(type, ids);
    // Item id 0 stands for "no such item"; takePackageBound tests for it before recording the
    // bonus.
    return ids.empty() ? 0 : ids.front();
}

// Result codes used by buyShopPackage: 0 for a completed purchase, 2 for too few diamonds, 3 for
// an item that cannot be sold.
void sendPackageResult(int result, int noviceBought) {
    __L2E_SHOW_PACKAGE_RESULT msg{.id = 158, .result = result, .noviceBought = noviceBought};
    send(&msg);
}

// The rows of one package into `got`, the first kShowGetEntries at most, each side answer after
// its grant; a shop purchase refreshes the equipment screen after an upgrade item.
void grantShopPackage(SystemLogic& logic, const Shop& shop, Equip& equip, const Account& account, int packageId,
                      __L2E_SHOW_GET& got, bool equipExtra) {
    std::vector<int> rows;
    shop.getPackageById(packageId, rows);
    // The index i is both the package row and the entry in `got`, so the cap keeps the writes
    // within the kShowGetEntries entries; rows past it are not granted at all.
    const int count = std::min<int>(static_cast<int>(rows.size()), kShowGetEntries);
    for (int i = 0; i < count; ++i) {
        const __SHOP_PACKAGE_CONFIG row = rowOf(shop.getPackageMap(), rows[static_cast<std::size_t>(i)]);
        logic.grantBoundByType(row.bound_type, row.bound_id, row.bound_count, got, i);
        if (equipExtra && row.bound_type == BOUND_EQUIP_ITEM) {
            // Selects the position that is already current, so the selection stays the same while
            // its screen is answered anew.
            logic.selEquipPos(__E2L_SEL_EQUIP_POS{.id = 47, .pos = logic.getCurrEquipPos()});
            refreshEquipHints(equip, account);
        }
    }
}

// L2E 53 or 156: the items of one tab, at most kShopTabItems.
void showShopTab(const Shop& shop, int id, int type) {
    std::vector<int> ids;
    shop.getShopByType(type, ids);
    __L2E_SHOW_HALL_SHOP msg;
    msg.id = id;
    msg.type = type;
    // The count limits both the loop and the indexes written into the message's arrays, so items
    // past kShopTabItems are left out.
    msg.count = std::min<int>(static_cast<int>(ids.size()), kShopTabItems);
    for (int i = 0; i < msg.count; ++i) {
        const __SHOP_CONFIG item = shop.getShopConfig(ids[static_cast<std::size_t>(i)]);
        msg.itemId[i] = item.id;
        msg.name[i] = item.name;
        msg.icon[i] = item.icon;
        msg.price[i] = item.price;
        msg.amount[i] = item.bound_count;
    }
    send(&msg);
}

} // namespace

void SystemLogic::showHallShop(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_shop != nullptr) showShopTab(*m_shop, 53, msg.value);
}

void SystemLogic::showShop(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_shop != nullptr) showShopTab(*m_shop, 156, msg.value);
}

// Sends the hide message before opening the recharge tab. showHallShop reads only the value, so
// the id 43 given here has no effect on the answer.
void SystemLogic::vipJumpRecharge() {
    L2EMessage hide{.id = 161};
    send(&hide);
    showHallShop(__E2L_UPDATE_ONE_VALUE{.id = 43, .value = kTabRecharge});
}

void SystemLogic::showNovice() {
    if (m_shop == nullptr) {
        return;
    }
    const __SHOP_CONFIG item = m_shop->getShopConfig(firstItemOfType(*m_shop, kTypeNovice));
    __L2E_SHOW_PACKAGE_DETAIL msg;
    msg.id = 54;
    msg.itemId = item.id;
    msg.noviceBought = m_shop->getCoreData().novice_recharge;
    msg.price = item.price;
    send(&msg);
}

// Answers with the images, price and contents of the requested item. The novice flag goes out with
// every item, not just the novice one.
void SystemLogic::showShopPackageDetail(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_shop == nullptr) {
        return;
    }
    const __SHOP_CONFIG item = m_shop->getShopConfig(msg.value);
    __L2E_SHOW_PACKAGE_DETAIL answer;
    answer.id = 157;
    answer.itemId = msg.value;
    answer.packageImg = item.package_img;
    answer.titleImg = item.title_img;
    answer.noviceBought = m_shop->getCoreData().novice_recharge;
    answer.price = item.price;
    putContents(answer, shopItemContents(*m_shop, msg.value, kPackageContents, m_arms, m_equip, m_pet));
    send(&answer);
}

// Refusals come first and change nothing. A recharge item is then granted without touching the
// diamond balance, while other items must be covered by the balance and are charged before the
// grant.
void SystemLogic::buyShopPackage(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_shop == nullptr) {
        return;
    }
    const int itemId = msg.value;
    const __SHOP_INFO info = m_shop->getCoreData();
    const __SHOP_CONFIG item = m_shop->getShopConfig(itemId);
    // Nothing to sell: an unknown item, or the novice package once it was granted.
    if (m_shop->getShopMap().count(itemId) == 0 || (item.type == kTypeNovice && info.novice_recharge == 1)) {
        eng::log("buyShopPackage: item %d cannot be sold", itemId);
        sendPackageResult(3, 0);
        return;
    }
    if (item.price_type == kShopRecharge) {
        takePackageBound(itemId);
        // `info` was copied before the grant, so the flag is read from the model again to report
        // the state after it.
        sendPackageResult(0, m_shop->getCoreData().novice_recharge);
        if (item.type == kTypeDiscount) {
            closeDiscount();
        }
        return;
    }
    // A price of 29.9 therefore costs 29 diamonds, and a balance of exactly 29 is enough.
    const int price = static_cast<int>(item.price);  // cut toward zero
    if (m_account->getData().diamond < price) {
        sendPackageResult(2, 0);
        return;
    }
    // The charge and its balance message come before the grant, so the balance sent here is the
    // one after payment, without diamonds the item itself may bring.
    m_account->changeDiamond(-price);
    __L2E_UPDATE_DIAMOND diamonds{.id = 114, .diamond = m_account->getData().diamond};
    send(&diamonds);
    takePackageBound(itemId);
    sendPackageResult(0, m_shop->getCoreData().novice_recharge);
}

// Records the purchase and delivers the content, with no check of price or balance; buyShopPackage
// does those first. The order matters: bonus check, recording, VIP level, then the grant.
void SystemLogic::takePackageBound(int itemId) {
    if (m_shop == nullptr) {
        return;
    }
    const __SHOP_CONFIG item = m_shop->getShopConfig(itemId);
    if (item.price_type == kShopRecharge) {
        const __SHOP_INFO info = m_shop->getCoreData();
        // The stored total does not include this purchase yet, so the price is added by hand and
        // the check must stay ahead of recharge(itemId). With 5 recharged so far an item of 1
        // reaches 6 and qualifies; with 4 it does not.
        if (info.first_recharge == 0 && info.total_recharge + item.price >= kFirstRechargeTotal) {
            const int first = firstItemOfType(*m_shop, kTypeFirst);
            if (first != 0) {
                // Only records the bonus item. Its content is handed out by takeFirstRecharge when
                // the player asks for it.
                m_shop->recharge(first);
            }
        }
    }
    m_shop->recharge(itemId);

    // The level has to be read before uplevelByRecharge, otherwise a rise could not be told from
    // no change. The total is cut to a whole number, so 29.9 counts as 29.
    const int oldLevel = m_vip->getCoreData().vip_id;
    m_vip->uplevelByRecharge(static_cast<int>(m_shop->getCoreData().total_recharge));
    const int newLevel = m_vip->getCoreData().vip_id;
    if (newLevel != oldLevel) {
        // One purchase may skip levels. uplevelVip applies the allowances of each level row above
        // the old level up to the new one, so a jump from 1 to 3 covers 2 and 3.
        uplevelVip(oldLevel, newLevel);
        m_campaign->activeBoundMission(kBoundVipLevel, 0, newLevel);
        sendTip(kVipTip, m_vip->getTip() != 0);
        // checkTip runs after the mission was activated and before getTip, so the tip sent next
        // takes the new level into account.
        m_campaign->checkTip();
        sendTip(kCampaignTip, m_campaign->getTip());
    }

    __L2E_SHOW_GET got;
    switch (item.bound_type) {
    case kItemDiamonds: grantBoundByType(BOUND_DIAMOND, 0, item.bound_count, got, 0); break;
    case kItemGold: grantBoundByType(BOUND_GOLD, 0, item.bound_count, got, 0); break;
    case kItemPackage:
        // A package item without a package id ends here: the purchase is recorded, but no reward
        // message is sent.
        if (item.bound_id == 0) {
            return;
        }
        grantShopPackage(*this, *m_shop, *m_equip, *m_account, item.bound_id, got, true);
        break;
    default: return;
    }
    send(&got);
}

void SystemLogic::showFirstRecharge() {
    if (m_shop == nullptr) {
        return;
    }
    __L2E_UPDATE_FIRST_RECHARGE msg{.id = 146, .firstRecharge = m_shop->getCoreData().first_recharge};
    send(&msg);
}

// Acts on the bonus state: 0 sends the player to the recharge tab, 1 pays the bonus out, and other
// values do nothing.
void SystemLogic::takeFirstRecharge() {
    if (m_shop == nullptr) {
        return;
    }
    const int state = m_shop->getCoreData().first_recharge;
    if (state == 0) {
        // Not earned yet: the take button leads to the recharge tab.
        L2EMessage hide{.id = 147};
        send(&hide);
        showHallShop(__E2L_UPDATE_ONE_VALUE{.id = 43, .value = kTabRecharge});
        return;
    }
    if (state != 1) {
        return;
    }
    // The model is told first and the reward granted afterwards, so showFirstRecharge below
    // reports the state this call leaves.
    m_shop->takeFirstRechargeBound();
    const __SHOP_CONFIG item = m_shop->getShopConfig(firstItemOfType(*m_shop, kTypeFirst));
    __L2E_SHOW_GET got;
    if (item.bound_type == kItemDiamonds) {
        grantBoundByType(BOUND_DIAMOND, 0, item.bound_count, got, 0);
        send(&got);
    } else if (item.bound_type == kItemPackage) {
        // With false, equipment items in the bonus do not re-select the equipment position as a
        // shop purchase does.
        grantShopPackage(*this, *m_shop, *m_equip, *m_account, item.bound_id, got, false);
        send(&got);
        showFirstRecharge();
    } else {
        eng::log("takeFirstRecharge: the first-purchase item gives nothing");
    }
}
