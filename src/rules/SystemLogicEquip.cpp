/*
 * Turns requests from the hero and equipment screen into model changes and answer messages. The
 * handlers share m_currEquipPos: showHallHero sets it to 1 while it is still 0, selEquipPos
 * changes it, and the others use it to find the piece. A change runs through refusal checks, then
 * the model update, then messages with values read back from the models. Level-up and star upgrade
 * take the equipment totals before touching the piece and pass them to sendPieceChange, which
 * needs both old and new totals to correct the hero's stats. Hints are refreshed after the change,
 * so they match the new state.
 */
#include "rules/SystemLogic.h"

// The hero and equipment screen: the snapshot, the choice of a position, level-up with gold,
// star upgrade with items, the purchase of items and the sweep that may drop them. Every request
// but the snapshot works on the piece at the selected position.

#include "services/GameUtils.h"
#include "data/Account.h"
#include "data/Campaign.h"
#include "data/Equip.h"
#include "data/VIT.h"
#include "engine/base/Log.h"
#include "rules/RulesSupport.h"
#include "rules/StatChange.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

using rules::rowOf;
using rules::send;
using rules::sendTip;

constexpr int kVITPerRun = 5;
// Both the number of values drawn for a sweep and the scale the drop rate is converted to, so the
// two uses must change together.
constexpr int kSweepDraws = 20;

bool validPos(int pos) { return pos >= 1 && pos <= kEquipPositions; }
// Slots count from 1 while the config arrays count from 0; this check keeps slot - 1 inside them.
bool validSlot(int slot) { return slot >= 1 && slot <= kStarItemSlots; }

rules::StatTotals totalsOf(const Equip& equip) {
    return {.hp = equip.getTotalHp(), .attack = equip.getTotalAttack(), .defence = equip.getTotalDefence()};
}

// One star item slot (1 to 6) of the piece at a position: its item, the count a star upgrade
// needs and the count owned; all 0 for an empty slot.
struct StarItem {
    int item = 0;
    int needed = 0;
    int owned = 0;
};

// The slot comes straight from requests, so it is checked before it becomes an index. An item id
// below 1 marks an empty slot, and callers test item < 1 to detect both cases.
StarItem starItem(const Equip& equip, int pos, int slot) {
    if (!validSlot(slot)) return {};
    const __EQUIP_CONFIG row = rowOf(equip.equipConfigMap, rowOf(equip.wearDataMap, pos).equip_id);
    const auto i = static_cast<std::size_t>(slot - 1);
    const int item = row.star_item[i];
    if (item < 1) return {};
    return {item, row.star_item_count[i], rowOf(equip.itemDataMap, item).count};
}

// The star item slot of the selected piece; empty without the equipment model.
StarItem selectedStarItem(const Equip* equip, int pos, int slot) { return equip ? starItem(*equip, pos, slot) : StarItem{}; }

std::vector<bool> flags(const std::array<bool, Equip::kPositions>& list) {
    return std::vector<bool>(list.begin(), list.end());
}

// The detail of the piece at a position, shared by L2E 41, 57, 58 and 59: each record takes the
// fields it has.
template <class Record>
void fillPieceDetail(Record& msg, const Equip& equip, int pos) {
    const __WEAR_DATA piece = rowOf(equip.wearDataMap, pos);
    msg.pos = pos;
    msg.hp = piece.hp;
    msg.attack = piece.attack;
    msg.defence = piece.defence;
    // Decided at compile time for each record type: a record without nextHp skips the level part,
    // so one template serves answers with different fields.
    if constexpr (requires { msg.nextHp; }) {
        msg.level = piece.level;
        msg.maxLevel = equip.isMaxLevel(pos);
        // The top level has no next row to show, so the next values and the cost are set to 0
        // below.
        if (!msg.maxLevel) {
            // Level rows are found by an id equal to the level, whatever the position.
            const __EQUIP_LEVEL_CONFIG next = rowOf(equip.equipLevelConfigMap, piece.level + 1);
            msg.nextHp = next.hp;
            msg.nextAttack = next.attack;
            msg.nextDefence = next.defence;
            // The cost sits in the row of the current level, the next stats in the row above: a
            // level 4 piece shows stats from row 5 and the cost from row 4. uplevelCurrEquip
            // charges from the same row.
            msg.cost = rowOf(equip.equipLevelConfigMap, piece.level).cost_gold;
        } else {
            msg.nextHp = msg.nextAttack = msg.nextDefence = msg.cost = 0;
        }
    }
    if constexpr (requires { msg.itemIcon; }) {
        const __EQUIP_CONFIG row = rowOf(equip.equipConfigMap, piece.equip_id);
        msg.icon = row.icon;
        msg.name = row.name;
        msg.star = piece.star;
        for (int slot = 1; slot <= kStarItemSlots; ++slot) {
            const StarItem s = starItem(equip, pos, slot);
            const auto i = static_cast<std::size_t>(slot - 1);
            msg.itemIcon[i] = s.item >= 1 ? rowOf(equip.equipItemConfigMap, s.item).icon : std::string{};
            msg.itemNeeded[i] = s.needed;
            msg.itemOwned[i] = s.owned;
        }
        msg.maxGrade = equip.isMaxGrade(pos);
    }
}

void sendEquipTips(const Equip& equip) {
    __L2E_UPDATE_EQUIP_TIP msg;
    msg.anyTips = flags(equip.tipList);
    msg.uplevelTips = flags(equip.uplevelTipList);
    msg.starTips = flags(equip.upgradeTipList);
    send(&msg);
}

// Equipment hints for the player's level now: L2E 118 {1} and L2E 64.
void refreshEquipTips(Equip& equip, const Account& account) {
    // Must run before the two sends, which read the hint state from the model.
    equip.checkTip(account.getData().level);
    rules::sendTip(1, equip.getTip());
    sendEquipTips(equip);
}

// Counts are looked up again here rather than passed in, so call it after items and diamonds have
// changed.
void sendItemCount(const Equip& equip, const Account& account, int pos, int slot) {
    const StarItem s = starItem(equip, pos, slot);
    __L2E_UPDATE_ITEM_COUNT msg{.id = 60, .result = 0, .slot = slot, .owned = s.owned, .needed = s.needed,
                                .diamond = account.getData().diamond};
    send(&msg);
}

// Products are computed in 64 bits but the models are given an int. A plain cast could turn a
// large gain into a negative one; here 3000000000 becomes 2147483647.
int clampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// The answer to a level-up or a star upgrade: the piece's new detail and the hero's values after
// the stat change, which is applied to the account first. Returns the force before the change.
template <class Answer>
int sendPieceChange(Answer& answer, Account& account, const Equip& equip, int pos, const rules::StatTotals& before) {
    // The piece must already be changed when this is called, and the totals in before must date
    // from before that change; otherwise the stat change would come out as nothing.
    fillPieceDetail(answer, equip, pos);
    const int forceBefore = rules::applyStatChange(account, before, totalsOf(equip), false);
    // Read only after applyStatChange, so the answer carries the corrected hero values.
    const __ACCOUNT_DATA after = account.getData();
    answer.force = account.getForce();
    answer.playerHp = after.hp;
    answer.playerAttack = after.attack;
    answer.playerDefence = after.defence;
    send(&answer);
    return forceBefore;
}

} // namespace

// Gives other rules code access to the helper, which is local to this file.
void rules::refreshEquipHints(Equip& equip, const Account& account) { refreshEquipTips(equip, account); }

void SystemLogic::showHallHero() {
    if (m_account == nullptr) {
        eng::log("SystemLogic::showHallHero before the models were loaded");
        return;
    }
    // 0 means nothing has been selected yet. A later showing keeps the player's choice.
    if (m_currEquipPos == 0) {
        m_currEquipPos = 1;
    }
    const __ACCOUNT_DATA account = m_account->getData();
    const rules::ExpBar bar = rules::expBar(*m_account);

    __L2E_SHOW_HALL_HERO msg;
    msg.playerLevel = account.level;
    msg.expProgress = bar.progress;
    msg.expSpan = bar.span;
    msg.force = m_account->getForce();
    msg.armature = rowOf(m_account->jobConfigMap, account.curr_job).armature;
    msg.playerHp = account.hp;
    msg.playerAttack = account.attack;
    msg.playerDefence = account.defence;
    msg.playerCrit = account.crit;
    msg.playerDeCrit = account.de_crit;
    msg.gold = account.gold;
    for (int pos = 1; pos <= kEquipPositions; ++pos) {
        const __WEAR_DATA piece = rowOf(m_equip->wearDataMap, pos);
        const auto i = static_cast<std::size_t>(pos - 1);
        msg.equipId[i] = piece.equip_id;
        msg.pieceIcon[i] = rowOf(m_equip->equipConfigMap, piece.equip_id).icon;
        msg.pieceLevel[i] = piece.level;
        msg.pieceStar[i] = piece.star;
    }
    fillPieceDetail(msg, *m_equip, m_currEquipPos);
    msg.anyTips = flags(m_equip->tipList);
    msg.uplevelTips = flags(m_equip->uplevelTipList);
    msg.starTips = flags(m_equip->upgradeTipList);
    send(&msg);
}

void SystemLogic::selEquipPos(__E2L_SEL_EQUIP_POS msg) {
    // A position the screen cannot show keeps the selection and answers nothing.
    if (m_equip == nullptr || !validPos(msg.pos)) {
        return;
    }
    // Stored for the later level-up, upgrade, item and sweep requests, which carry no position of
    // their own.
    m_currEquipPos = msg.pos;
    __L2E_SEL_EQUIP_POS answer;
    fillPieceDetail(answer, *m_equip, m_currEquipPos);
    answer.uplevelTips = flags(m_equip->uplevelTipList);
    answer.starTips = flags(m_equip->upgradeTipList);
    send(&answer);
}

void SystemLogic::uplevelCurrEquip() {
    if (m_equip == nullptr) {
        return;
    }
    const int pos = m_currEquipPos;
    const int level = rowOf(m_equip->wearDataMap, pos).level;
    const __ACCOUNT_DATA account = m_account->getData();
    const int cost = rowOf(m_equip->equipLevelConfigMap, level).cost_gold;
    // The first reason that applies is the one reported: top level, then the player's level, then
    // gold. A level 10 piece of a level 10 player gets 2 even when the gold is short too, since a
    // piece cannot pass its owner's level.
    int refusal = 0;
    if (m_equip->isMaxLevel(pos)) {
        refusal = 1;
    } else if (level >= account.level) {
        refusal = 2;
    } else if (account.gold < cost) {
        refusal = 3;
    }
    if (refusal != 0) {
        __L2E_UPDATE_EQUIP_LEVEL answer{.id = 58, .result = refusal};
        send(&answer);
        return;
    }

    m_account->changeGold(-cost);
    // Read from the model again, because the account copy above still holds the gold from before
    // the payment.
    __L2E_UPDATE_GOLD gold{.id = 113, .gold = m_account->getData().gold};
    send(&gold);

    // Has to come before uplevel, which changes the totals.
    const rules::StatTotals before = totalsOf(*m_equip);
    m_equip->uplevel(pos);
    __L2E_UPDATE_EQUIP_LEVEL answer;
    answer.result = 0;
    const int forceBefore = sendPieceChange(answer, *m_account, *m_equip, pos, before);
    rules::sendForce(*m_account, forceBefore);
    refreshEquipTips(*m_equip, *m_account);
}

void SystemLogic::upgradeCurrEquip() {
    if (m_equip == nullptr) {
        return;
    }
    const int pos = m_currEquipPos;
    int refusal = 0;
    // Taken before the checks because the last of them, upgrade, already changes the piece when it
    // succeeds.
    const rules::StatTotals before = totalsOf(*m_equip);
    if (m_equip->isMaxGrade(pos)) {
        refusal = 1;
    } else if (!m_equip->checkUpgradeItem(pos)) {
        // This call is both the upgrade and its test: it runs only when the first two checks pass,
        // and a return of 0 counts as a refusal.
        refusal = 2;
    } else if (m_equip->upgrade(pos) == 0) {
        refusal = 3;
    }
    if (refusal != 0) {
        __L2E_UPDATE_EQUIP_STAR answer;
        answer.result = refusal;
        send(&answer);
        return;
    }

    __L2E_UPDATE_EQUIP_STAR answer;
    answer.result = 0;
    const int forceBefore = sendPieceChange(answer, *m_account, *m_equip, pos, before);
    // The star is read after the upgrade, so the mission sees the new grade. The campaign hints
    // follow, once this progress is in.
    m_campaign->activeBoundMission(1, pos, rowOf(m_equip->wearDataMap, pos).star);
    rules::sendForce(*m_account, forceBefore);
    refreshEquipTips(*m_equip, *m_account);
    m_campaign->checkTip();
    rules::sendTip(7, m_campaign->getTip());
}

void SystemLogic::selEquipItem(__E2L_UPDATE_ONE_VALUE msg) {
    const StarItem s = selectedStarItem(m_equip, m_currEquipPos, msg.value);
    if (s.item < 1) {
        return;
    }
    // Suggests the amount still missing, but at least 1: needing 10 and owning 4 gives 6, owning
    // 12 gives 1.
    __L2E_SHOW_ITEM_WAY answer{.id = 61, .slot = msg.value, .count = std::max(1, s.needed - s.owned),
                               .price = rowOf(m_equip->equipItemConfigMap, s.item).price,
                               .diamond = m_account->getData().diamond};
    send(&answer);
}

void SystemLogic::buyEquipItem(__E2L_BUY_EQUIP_ITEM msg) {
    const StarItem s = selectedStarItem(m_equip, m_currEquipPos, msg.slot);
    if (s.item < 1) {
        return;
    }
    // A count below 1 would pay the player and take items below zero: refused like a purchase
    // the model cannot make. The total is 64-bit, so a huge count is simply unaffordable.
    if (msg.count < 1) {
        __L2E_UPDATE_ITEM_COUNT answer{.id = 60, .result = 2};
        send(&answer);
        return;
    }
    const long long total = static_cast<long long>(rowOf(m_equip->equipItemConfigMap, s.item).price) * msg.count;
    if (m_account->getData().diamond < total) {
        __L2E_UPDATE_ITEM_COUNT answer{.id = 60, .result = 1};
        send(&answer);
        return;
    }
    // Items are added before the diamonds are taken, so a purchase the model refuses costs
    // nothing.
    if (m_equip->addItem(s.item, msg.count) == 0) {
        __L2E_UPDATE_ITEM_COUNT answer{.id = 60, .result = 2};
        send(&answer);
        return;
    }
    m_account->changeDiamond(clampToInt(-total));
    __L2E_UPDATE_DIAMOND diamond{.id = 114, .diamond = m_account->getData().diamond};
    send(&diamond);
    // Sent after the payment because this record also carries the diamond balance.
    sendItemCount(*m_equip, *m_account, m_currEquipPos, msg.slot);
    refreshEquipTips(*m_equip, *m_account);
}

void SystemLogic::showSweepItem(__E2L_UPDATE_ONE_VALUE msg) {
    const StarItem s = selectedStarItem(m_equip, m_currEquipPos, msg.value);
    if (s.item < 1) {
        return;
    }
    const __EQUIP_ITEM_CONFIG row = rowOf(m_equip->equipItemConfigMap, s.item);
    __L2E_SHOW_ITEM_SWEEP answer;
    answer.slot = msg.value;
    answer.sweepGold = row.sweep_gold;
    answer.sweepExp = row.sweep_exp;
    answer.sweepCount = row.sweep_count;
    answer.icon = row.icon;
    // May be 0 here, unlike the purchase count in selEquipItem, which never goes below 1.
    answer.missing = std::max(0, s.needed - s.owned);
    answer.vit = m_vit->getTotalVIT();
    answer.vitCap = m_vit->getMaxBaseVIT();
    send(&answer);
}

void SystemLogic::startSweepItem(__E2L_START_ITEM_SWEEP msg) {
    const int slot = msg.slot;
    const StarItem s = selectedStarItem(m_equip, m_currEquipPos, slot);
    if (s.item < 1) {
        return;
    }
    const __EQUIP_ITEM_CONFIG row = rowOf(m_equip->equipItemConfigMap, s.item);
    // The answer has ten drop flags: a longer sweep is cut to ten runs.
    int runs = std::min(msg.times, kSweepRunsMax);
    const int missing = std::max(0, s.needed - s.owned);
    const int perDrop = row.sweep_count;
    const int stamina = m_vit->getTotalVIT();

    // Drops that cover what is missing; 0 when nothing is.
    int wanted = missing;
    // Rounds up: 7 missing items at 3 a drop need 3 drops. With perDrop at 1 or below, wanted
    // stays equal to missing, which also avoids dividing by zero.
    if (perDrop > 1 && missing > 0) {
        wanted = missing / perDrop + (missing % perDrop != 0 ? 1 : 0);
    }
    // The requested count has no lower limit yet, so the product is formed in 64 bits to keep a
    // large negative value from overflowing.
    const bool vitShort = static_cast<long long>(stamina) < static_cast<long long>(kVITPerRun) * runs;
    // When stamina is short, a sweep for a missing item is cut to what can be paid: 23 stamina
    // against 10 runs gives 4. With nothing missing it is refused instead.
    if (vitShort && wanted == 0) {
        runs = 0;
    } else if (vitShort) {
        runs = stamina / kVITPerRun;
    }
    // Also catches a requested count of zero or less.
    if (runs <= 0) {
        __L2E_SWEEP_ITEM answer{.id = 63, .result = 1};
        send(&answer);
        return;
    }

    __L2E_SWEEP_ITEM result{.id = 63, .result = 0, .runs = 0};
    std::vector<int> draws;
    GameUtils::getRandArray(draws, kSweepDraws);
    // Scales the percentage to the draws and drops the fraction: a rate of 35 gives 7, a rate of
    // 12 gives 2.
    const int threshold = static_cast<int>(static_cast<double>(row.sweep_rate) * kSweepDraws / 100.0);
    int drops = 0;
    for (int i = 0; i < runs; ++i) {
        ++result.runs;
        m_campaign->activeMission(2, 1);
        if (draws[static_cast<std::size_t>(i)] <= threshold) {
            result.drop[i] = true;
            ++drops;
            // Ends the sweep once the missing items are covered, so no further stamina is spent.
            // If 3 drops are wanted and the third falls in run 5, only 5 runs count; with wanted
            // at 0 all runs are made.
            if (wanted > 0 && drops >= wanted) break;
        }
    }
    // Stamina, gold and experience below are all based on the runs made, not on the number
    // requested.
    const int done = result.runs;

    m_campaign->checkTip();
    rules::sendTip(7, m_campaign->getTip());

    m_vit->useVIT(kVITPerRun * done);
    __L2E_UPDATE_VIT vit{.id = 115, .vit = m_vit->getTotalVIT(), .vitCap = m_vit->getMaxBaseVIT()};
    send(&vit);
    getVITCD();
    if (m_vit->getBaseVIT() < m_vit->getMaxBaseVIT()) {
        rules::sendTime(1, 120);
    }

    m_account->changeGold(clampToInt(static_cast<long long>(done) * row.sweep_gold));
    __L2E_UPDATE_GOLD gold{.id = 113, .gold = m_account->getData().gold};
    send(&gold);

    // Force and level are saved before addExp, as the two messages after it need the old values to
    // compare with.
    const int forceBefore = m_account->getForce();
    const int levelBefore = m_account->getData().level;
    m_account->addExp(clampToInt(static_cast<long long>(done) * row.sweep_exp));
    rules::sendExpRecord(m_account, m_equip, levelBefore);
    rules::sendForce(*m_account, forceBefore);

    if (drops > 0) {
        // Whole drops are granted, so the player may end up with more than was missing: 3 drops of
        // 3 give 9 where 7 were needed.
        m_equip->addItem(s.item, clampToInt(static_cast<long long>(drops) * perDrop));
        sendItemCount(*m_equip, *m_account, m_currEquipPos, slot);
        refreshEquipTips(*m_equip, *m_account);
    }
    // Goes out last, after the stamina, gold, experience and item messages.
    send(&result);
}
