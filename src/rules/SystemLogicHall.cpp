/*
 * Turns model state into L2E records for the hall and credits rewards into the models. showHall
 * and the sign-in page read the models and send what they find, while grantBoundByType changes one
 * model, refreshes the hint that depends on it where there is one, and fills the caller's
 * items-got list. HallIn takes at most one step per call, with a pending unlock ahead of the
 * sign-in page. arrangeLoad sets the model pointers together, so the null check on m_account
 * answers for the others.
 */
#include "rules/SystemLogic.h"
#include "rules/RulesSupport.h"

// The hall snapshot (showHall), the first hall entry (HallIn), the reward rule shared by every
// granting handler, and the daily sign-in page the first hall entry may open on its own. The
// timed discount is in SystemLogicDiscount.cpp.

#include "control/ClientLogic.h"
#include "services/GameUtils.h"
#include "services/StringData.h"
#include "data/Account.h"
#include "data/Arena.h"
#include "data/Arms.h"
#include "data/Campaign.h"
#include "data/Equip.h"
#include "data/HolySword.h"
#include "data/Lucky.h"
#include "data/Pet.h"
#include "data/PetOffer.h"
#include "data/PlotMission.h"
#include "data/Proving.h"
#include "data/Shop.h"
#include "data/VIP.h"
#include "data/VIT.h"
#include "engine/base/Log.h"

#include <algorithm>

using namespace rules;

namespace rules {

// Experience is a running total over all levels, and exp_thres of a row is the total at which that
// level ends, so both results are taken relative to the previous row. With thresholds 100 and 250
// for levels 1 and 2, level 2 with 180 experience gives progress 80 of span 150.
ExpBar expBar(const Account& account) {
    const __ACCOUNT_DATA data = account.getData();
    const int rows = static_cast<int>(account.uplevelConfigMap.size());
    // The highest level has nothing left to fill and shows a full bar. This also catches an empty
    // table, where the lookups below would have no row.
    if (data.level >= rows) {
        return {100, 100};
    }
    const int previous = data.level > 1 ? rowOf(account.uplevelConfigMap, data.level - 1).exp_thres : 0;
    return {data.exp - previous, rowOf(account.uplevelConfigMap, data.level).exp_thres - previous};
}

// L2E 116 after an experience gain; on a level-up the equipment hints are recomputed first.
void sendExpRecord(Account* accountModel, Equip* equip, int levelBefore) {
    // Call it after the gain is applied: level, stats and bar are read from the model here, and
    // only the old level comes from the caller.
    const __ACCOUNT_DATA account = accountModel->getData();
    const ExpBar bar = expBar(*accountModel);
    __L2E_UPDATE_EXP msg;
    msg.id = 116;
    msg.level = account.level;
    msg.expProgress = bar.progress;
    msg.expSpan = bar.span;
    msg.levelUp = account.level > levelBefore ? 1 : 0;
    msg.hp = account.hp;
    msg.attack = account.attack;
    msg.defence = account.defence;
    msg.crit = account.crit;
    msg.deCrit = account.de_crit;
    msg.force = accountModel->getForce();
    if (msg.levelUp != 0) {
        equip->checkTip(account.level);
    }
    send(&msg);
}

// The image of one reward kind as the items-got list and the content previews show it; empty for
// a kind outside the table.
std::string rewardIcon(int type, int itemId, const Arms* arms, const Equip* equip, const Pet* pet) {
    const auto common = [](const std::string& file) { return GameUtils::format("ui/common/%s", file.c_str()); };
    switch (type) {
    case BOUND_GOLD: return common("drop-16.png");
    case BOUND_DIAMOND: return common("drop-17.png");
    case BOUND_VIT: return common("tilibiao.png");
    case BOUND_STONE: return common("hunshi.png");
    case BOUND_FAME: return common("shengwang.png");
    case BOUND_PROV_TICKET: return common("saodangquan.png");
    // itemId matters only for gems, equipment items and pet fragments, whose images come from
    // config rows. BOUND_EXP has no case here; grantBoundByType sets that icon itself.
    case BOUND_GEM: return common(rowOf(arms->gemConfigMap, itemId).icon);
    case BOUND_EQUIP_ITEM: return common(rowOf(equip->equipItemConfigMap, itemId).icon);
    case BOUND_PET_FRAGMENT: return common(rowOf(pet->petConfigMap, itemId).icon);
    case BOUND_NORMAL_TICKET: return GameUtils::format("ui/lucky/%s", "chouqu1.png");
    case BOUND_SPECIAL_TICKET: return GameUtils::format("ui/lucky/%s", "chouqu2.png");
    default: return {};
    }
}

// The sign-in calendar of L2E 51 and 137: icons of kinds 1 to 9 are bare file names (the panel
// adds the folder), a pet fragment carries the pet's own name.
void fillEverydayRecord(__L2E_SHOW_EVERYDAY& msg, const Campaign* campaign, const Arms* arms,
                        const Equip* equip, const Pet* pet) {
    const auto core = campaign->getCoreData();
    msg.state = core.everyday_state;
    msg.day = core.everyday_id;
    const auto text = [](const char* key) { return StringData::shared()->stringFromKey(key); };
    for (int day = 1; day <= kEverydayDays; ++day) {
        const auto row = rowOf(campaign->everydayConfigMap, day);
        const int i = day - 1;
        msg.count[i] = row.bound_count;
        switch (row.bound_type) {
        case BOUND_GOLD: msg.icon[i] = "jinbi1.png"; msg.name[i] = text("gold"); break;
        case BOUND_DIAMOND: msg.icon[i] = "zuanshi1.png"; msg.name[i] = text("diamond"); break;
        case BOUND_VIT: msg.icon[i] = "tilibiao.png"; msg.name[i] = text("VIT"); break;
        case BOUND_STONE: msg.icon[i] = "hunshi.png"; msg.name[i] = text("stone"); break;
        case BOUND_FAME: msg.icon[i] = "shengwang.png"; msg.name[i] = text("fame"); break;
        case BOUND_PROV_TICKET: msg.icon[i] = "saodangquan.png"; msg.name[i] = text("prov_ticket"); break;
        case BOUND_GEM:
            msg.icon[i] = rowOf(arms->gemConfigMap, row.bound_id).icon;
            msg.name[i] = text("gem");
            break;
        case BOUND_EQUIP_ITEM:
            msg.icon[i] = rowOf(equip->equipItemConfigMap, row.bound_id).icon;
            msg.name[i] = text("equip_item_fragment");
            break;
        case BOUND_PET_FRAGMENT: {
            const auto petRow = rowOf(pet->petConfigMap, row.bound_id);
            msg.icon[i] = petRow.icon;
            msg.name[i] = petRow.name;
            break;
        }
        case BOUND_NORMAL_TICKET:
            msg.icon[i] = GameUtils::format("ui/lucky/%s", "chouqu1.png");
            msg.name[i] = text("normal_draw_ticket");
            break;
        case BOUND_SPECIAL_TICKET:
            msg.icon[i] = GameUtils::format("ui/lucky/%s", "chouqu2.png");
            msg.name[i] = text("special_draw_ticket");
            break;
        // An unknown kind keeps the amount set above, and its icon and name stay as the record was
        // created.
        default: break;
        }
    }
    msg.activeTip = campaign->getActiveTip() != 0;
    msg.boundTip = campaign->getBoundTip() != 0;
}

} // namespace rules

void SystemLogic::showHall() {
    if (m_account == nullptr) {
        eng::log("SystemLogic::showHall before the models were loaded");
        return;
    }
    const __ACCOUNT_DATA account = m_account->getData();

    __L2E_SHOW_HALL msg;
    msg.id = 40;
    msg.force = m_account->getForce();
    msg.level = account.level;
    msg.headIcon = rowOf(m_account->jobConfigMap, account.curr_job).head_icon;
    msg.name = account.name;
    msg.gold = account.gold;
    msg.diamond = account.diamond;
    msg.vit = m_vit->getTotalVIT();
    msg.vitCap = m_vit->getMaxBaseVIT();
    // Function ids run from 1 while both arrays start at 0. The state comes from the save, the
    // effect from the config table.
    for (int func = 1; func <= kHallFunctionCount; ++func) {
        // A function without a saved entry reads as unlocked; inserting one here would make a
        // later unlock address an element past the end of "unlock.json".
        msg.unlockState[func - 1] = rowOf(m_account->unlockDataMap, func).lock;
        msg.unlockEffect[func - 1] = rowOf(m_account->unlockConfigMap, func).lock_type;
    }
    // The slots match the numbers given to sendTip for later single updates: 1 equipment, 2 pets,
    // 3 holy swords, 4 arms, 7 campaign. Moving a slot here without changing those calls would
    // light the wrong mark.
    msg.tips[0] = m_vip->getTip();
    msg.tips[1] = m_equip->getTip();
    msg.tips[2] = m_pet->getTip();
    msg.tips[3] = m_holySword->getTip();
    msg.tips[4] = m_arms->getTip();
    msg.tips[5] = m_petOffer->getTip();
    msg.tips[6] = m_lucky->getTip();
    msg.tips[7] = m_campaign->getTip();
    const auto campaign = m_campaign->getCoreData();
    msg.freeDiamondSec = campaign.online_duration;
    msg.freeDiamondState = campaign.free_diamond_state;
    msg.discountOpen = m_shop->getCoreData().discount_state != 0;
    msg.popLayerId = m_popLayerId;
    send(&msg);

    // Compares base VIT with its own maximum, not the total sent above; at the maximum no timer is
    // asked for.
    if (m_vit->getBaseVIT() < m_vit->getMaxBaseVIT()) {
        sendTime(1, 120);
    }
    const auto arena = m_arena->getCoreData();
    if (arena.ticket_count < arena.max_ticket_count) {
        sendTime(14, 3600);
    }
}

// Each call ends at the first step that applies. A waiting unlock is announced and nothing else
// happens; otherwise a call that finds m_toHall false only sets it; otherwise the sign-in page may
// open.
void SystemLogic::HallIn() {
    if (m_account == nullptr) {
        eng::log("SystemLogic::HallIn before the models were loaded");
        return;
    }
    // Ascending function id, up to the first one whose unlock animation is still to play.
    for (const auto& [funcId, entry] : m_account->unlockDataMap) {
        if (entry.lock != 2) continue;
        // Only the first entry with lock 2 counts. If its unlock_id is 0 there is nothing to
        // announce, and the search stops without looking at later entries.
        if (entry.unlock_id != 0) {
            // Setting the flag here lets the next call pass the m_toHall check below, so an
            // announced unlock also counts as the first entry.
            m_toHall = true;
            __L2E_UNLOCK_FUNC msg{.id = 132, .funcId = entry.unlock_id};
            send(&msg);
            return;
        }
        break;
    }
    if (!m_toHall) {
        m_toHall = true;
        return;
    }
    // onLoadFinish sets m_everydayShow to 1 and this moves it to 2, so the page opens by itself at
    // most once per load. While the plot file id is not 0 or everyday_state is not 1, the value
    // stays 1 and a later call tries again.
    if (m_everydayShow == 1 && m_plotMission->getPlotFileId() == 0 &&
        m_campaign->getCoreData().everyday_state == 1) {
        m_everydayShow = 2;
        showCampaignEveryday();
    }
}

// Credits one reward and describes it in got at index. The order within a case matters: change the
// model, recompute its hint, then read back what is sent, so that the records show the state after
// the grant. got is filled but not sent here.
void SystemLogic::grantBoundByType(int type, int itemId, int count, __L2E_SHOW_GET& got, int index,
                                   bool withExp) {
    if (m_account == nullptr) {
        eng::log("grantBoundByType before the models were loaded");
        return;
    }
    // A bad index is refused before any model is touched, so a reward that cannot be listed is not
    // credited either.
    if (index < 0 || index >= kShowGetEntries) {
        eng::log("grantBoundByType: entry %d outside the list", index);
        return;
    }
    got.count[index] = count;
    const auto text = [](const char* key) { return StringData::shared()->stringFromKey(key); };

    got.icon[index] = rewardIcon(type, itemId, m_arms, m_equip, m_pet);
    switch (type) {
    case BOUND_GOLD: {
        m_account->changeGold(count);
        got.name[index] = text("gold");
        __L2E_UPDATE_GOLD msg{.id = 113, .gold = m_account->getData().gold};
        send(&msg);
        break;
    }
    case BOUND_DIAMOND: {
        m_account->changeDiamond(count);
        got.name[index] = text("diamond");
        __L2E_UPDATE_DIAMOND msg{.id = 114, .diamond = m_account->getData().diamond};
        send(&msg);
        break;
    }
    case BOUND_VIT: {
        // The reward goes to the plus VIT, while vitCap is the maximum of the base part alone.
        m_vit->addPlusVIT(count);
        got.name[index] = text("VIT");
        __L2E_UPDATE_VIT msg{.id = 115, .vit = m_vit->getTotalVIT(), .vitCap = m_vit->getMaxBaseVIT()};
        send(&msg);
        break;
    }
    case BOUND_STONE:
        m_holySword->addStone(count);
        // Without this call sendTip would repeat the hint from before the grant. The current gold
        // is passed in because a sword level costs gold as well as stones.
        m_holySword->checkTip(m_account->getData().gold);
        got.name[index] = text("stone");
        sendTip(3, m_holySword->getTip() != 0);
        break;
    case BOUND_FAME:
        m_account->changeFame(count);
        m_arms->checkTip(m_account->getData().fame);
        got.name[index] = text("fame");
        sendTip(4, m_arms->getTip() != 0);
        break;
    case BOUND_PROV_TICKET:
        // The three ticket kinds are credited without a value record or a hint; only the list
        // entry tells of them.
        m_proving->addTicket(count);
        got.name[index] = text("prov_ticket");
        break;
    case BOUND_GEM:
        m_arms->addGem(itemId, count);
        m_arms->checkTip(m_account->getData().fame);
        got.name[index] = text("gem");
        sendTip(4, m_arms->getTip() != 0);
        break;
    case BOUND_EQUIP_ITEM:
        m_equip->addItem(itemId, count);
        m_equip->checkTip(m_account->getData().level);
        got.name[index] = text("equip_item_fragment");
        sendTip(1, m_equip->getTip() != 0);
        break;
    case BOUND_PET_FRAGMENT:
        m_pet->addFragment(itemId, count);
        m_pet->checkTip();
        got.name[index] = text("pet_fragment");
        got.fragment[index] = true;
        sendTip(2, m_pet->getTip() != 0);
        break;
    case BOUND_NORMAL_TICKET:
        m_lucky->addNormalTicket(count);
        got.name[index] = text("normal_draw_ticket");
        break;
    case BOUND_SPECIAL_TICKET:
        m_lucky->addSpecialTicket(count);
        got.name[index] = text("special_draw_ticket");
        break;
    case BOUND_EXP:
        // Without withExp the experience is neither added nor announced, and the entry keeps its
        // amount with an empty icon.
        if (withExp) {
            // Has to be taken before addExp, because sendExpRecord finds a level-up by comparing
            // it with the new level.
            const int levelBefore = m_account->getData().level;
            m_account->addExp(count);
            got.icon[index] = GameUtils::format("ui/common/%s", "jingyan.png");
            got.name[index] = text("exp");
            sendExpRecord(m_account, m_equip, levelBefore);
        }
        break;
    default:
        // Nothing credited, nothing announced; the entry keeps only its amount.
        break;
    }
}

void SystemLogic::showCampaignEveryday() {
    if (m_campaign == nullptr) {
        return;
    }
    __L2E_SHOW_EVERYDAY msg;
    msg.id = 51;
    fillEverydayRecord(msg, m_campaign, m_arms, m_equip, m_pet);
    send(&msg);
}
