/*
 * Each change to the stats follows one order: the totals are taken, the arms model makes the
 * change, and applyStatChange carries the difference to the account. Only then is the answer
 * filled, so it shows stats, fame and gems as they now stand; the force and the dots follow. The
 * weapon comes from m_currArmsId, which showHallArms and selArms set, and gems to assemble or fill
 * are named by level, not by id. While m_arms is null the handlers send nothing.
 */
#include "rules/SystemLogic.h"

// The arms screen: the five weapons, each of one stat kind, raised with fame; gems of that kind
// assembled three into one of the next level, set into open sockets and taken out again.

#include "data/Account.h"
#include "data/Arms.h"
#include "data/Campaign.h"
#include "engine/base/Log.h"
#include "rules/RulesSupport.h"
#include "rules/StatChange.h"

#include <map>

namespace {

using rules::rowOf;
using rules::send;

rules::StatTotals totalsOf(const Arms& arms) {
    return {.hp = arms.getTotalHp(), .attack = arms.getTotalAttack(), .defence = arms.getTotalDefence(),
            .crit = arms.getTotalCrit(), .decrit = arms.getTotalDecrit()};
}

// The stat of one kind (1 hp, 2 attack, 3 defence, 4 crit, 5 decrit) of a set of stats.
template <class Stats>
int statOfKind(const Stats& s, int kind) {
    switch (kind) {
    case 1: return s.hp;
    case 2: return s.attack;
    case 3: return s.defence;
    case 4: return s.crit;
    case 5: return s.decrit;
    default: return 0;
    }
}

// The gem of a level of a kind; 0 when the kind has none.
int gemOfLevel(const Arms& arms, int kind, int level) {
    // filterGems fills the map from level to gem id for one kind, which lets requests speak of
    // levels while the model works with ids.
    std::map<int, int> byLevel;
    arms.filterGems(kind, byLevel);
    const auto it = byLevel.find(level);
    return it == byLevel.end() ? 0 : it->second;
}

int kindOf(const Arms& arms, int armsId) { return rowOf(arms.armsConfigMap, armsId).type; }

// The pieces of the arms records (L2E 45, 82, 83, 84, 85 and 87), read after the handler's
// change: each record takes the pieces it has.
template <class Record>
void fillArmsPieces(Record& msg, const Arms& arms, const Account& account, int armsId) {
    const __ARMS_CONFIG row = rowOf(arms.armsConfigMap, armsId);
    const __ARMS_INFO saved = rowOf(arms.armsDataMap, armsId);
    // Each block below is compiled in only when the record has the field tested, so one function
    // serves all the records. Renaming such a field in a record still compiles here but silently
    // drops its block.
    if constexpr (requires { msg.totals; }) {
        const rules::StatTotals t = totalsOf(arms);
        const int totals[kStatKinds] = {t.hp, t.attack, t.defence, t.crit, t.decrit};
        for (int i = 0; i < kStatKinds; ++i) msg.totals[i] = totals[i];
    }
    if constexpr (requires { msg.kind; }) {
        msg.icon = row.icon;
        msg.kind = row.type;
    }
    if constexpr (requires { msg.statValue; }) {
        msg.statValue = statOfKind(saved, row.type);
    }
    if constexpr (requires { msg.maxLevel; }) {
        msg.level = saved.level;
        msg.maxLevel = arms.isMaxLevel(armsId);
        msg.fame = account.getData().fame;
        if (!msg.maxLevel) {
            // The price is on the row of the current level and the gain on the row of the next: at
            // level 3 the cost comes from the row for level 3 and the gain from the row for level
            // 4. At the cap neither is looked up and both are sent as 0.
            msg.cost = rowOf(arms.levelConfigMap, arms.getLevelId(armsId, saved.level)).cost_fame;
            msg.nextGain = statOfKind(rowOf(arms.levelConfigMap, arms.getLevelId(armsId, saved.level + 1)), row.type);
        } else {
            msg.cost = 0;
            msg.nextGain = 0;
        }
    }
    if constexpr (requires { msg.socketIcon; }) {
        for (int i = 0; i < kGemSockets; ++i) {
            // Gem id 0 marks an empty socket, shown with an empty icon name; the lock state and
            // opening level are sent for filled and empty sockets alike.
            msg.socketIcon[i] = saved.gem_id[i] != 0 ? rowOf(arms.gemConfigMap, saved.gem_id[i]).icon : std::string{};
            msg.lockFlag[i] = saved.lock_pos[i];
            msg.unlockLevel[i] = row.unlock_level[i];
        }
    }
    if constexpr (requires { msg.gemCount; }) {
        for (int level = 1; level <= kGemLevels; ++level) {
            const int gem = gemOfLevel(arms, row.type, level);
            // Tested on its own because a record may have the counts without the icons.
            if constexpr (requires { msg.gemIcon; }) {
                msg.gemIcon[level - 1] = gem != 0 ? rowOf(arms.gemConfigMap, gem).icon : std::string{};
            }
            msg.gemCount[level - 1] = gem != 0 ? rowOf(arms.gemDataMap, gem) : 0;
        }
    }
    if constexpr (requires { msg.anyTips; }) {
        msg.anyTips = arms.arms_tip;
    }
    if constexpr (requires { msg.levelTips; }) {
        msg.levelTips = arms.level_tip;
        msg.gemLevels = std::vector<std::int32_t>(arms.gem_tip_level.begin(), arms.gem_tip_level.end());
    }
}

// The red dots of the arms after a change, for the fame held now: L2E 118 {4} and L2E 87.
void refreshArmsTips(Arms& arms, const Account& account) {
    arms.checkTip(account.getData().fame);
    rules::sendTip(4, arms.getTip());
    __L2E_UPDATE_ARMS_TIP msg;
    // The tip fields don't depend on a weapon, so 0 is passed for armsId.
    fillArmsPieces(msg, arms, account, 0);
    send(&msg);
}

} // namespace

void SystemLogic::showHallArms() {
    if (m_arms == nullptr) {
        eng::log("SystemLogic::showHallArms before the models were loaded");
        return;
    }
    // 0 means no weapon chosen yet; the first visit settles on 1, and later visits keep the last
    // choice.
    if (m_currArmsId == 0) {
        m_currArmsId = 1;
    }
    __L2E_SHOW_HALL_ARMS msg;
    int place = 0;
    for (const auto& [id, row] : m_arms->armsConfigMap) {
        if (place >= kArmsShown) break;
        msg.names[place++] = row.name;
    }
    msg.armsId = m_currArmsId;
    fillArmsPieces(msg, *m_arms, *m_account, m_currArmsId);
    send(&msg);
}

void SystemLogic::selArms(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_arms == nullptr) {
        return;
    }
    __L2E_UPDATE_ARMS answer;
    // An unknown id is refused with 1 before m_currArmsId changes, so the other handlers go on
    // with the weapon chosen before.
    if (m_arms->armsConfigMap.find(msg.value) == m_arms->armsConfigMap.end()) {
        answer.result = 1;
        send(&answer);
        return;
    }
    m_currArmsId = msg.value;
    answer.result = 0;
    answer.armsId = m_currArmsId;
    fillArmsPieces(answer, *m_arms, *m_account, m_currArmsId);
    send(&answer);
}

void SystemLogic::uplevelArms() {
    if (m_arms == nullptr) {
        return;
    }
    const int armsId = m_currArmsId;
    // The cost of the current level's row, read before any check: at the cap it is the cap
    // row's cost, so a player short of it hears 3 rather than 2.
    const int level = rowOf(m_arms->armsDataMap, armsId).level;
    const int cost = rowOf(m_arms->levelConfigMap, m_arms->getLevelId(armsId, level)).cost_fame;
    __L2E_UPDATE_ARMS_LEVEL answer;
    if (m_account->getData().fame < cost) {
        answer.result = 3;
        send(&answer);
        return;
    }
    const rules::StatTotals before = totalsOf(*m_arms);
    answer.result = m_arms->uplevelArms(armsId);
    if (answer.result != 0) {
        send(&answer);
        return;
    }
    // Fame is charged only after the model has accepted, and before the record is filled, so
    // msg.fame shows what is left.
    m_account->changeFame(-cost);
    const int forceBefore = rules::applyStatChange(*m_account, before, totalsOf(*m_arms), true);
    fillArmsPieces(answer, *m_arms, *m_account, armsId);
    send(&answer);
    // The level is read again here, so the campaign hears of the level reached, not the one left.
    m_campaign->activeBoundMission(4, armsId, rowOf(m_arms->armsDataMap, armsId).level);
    rules::sendForce(*m_account, forceBefore);
    refreshArmsTips(*m_arms, *m_account);
    m_campaign->checkTip();
    rules::sendTip(7, m_campaign->getTip());
}

void SystemLogic::assembleGem(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_arms == nullptr) {
        return;
    }
    const int level = msg.value;
    __L2E_UPDATE_GEM_COUNT answer;
    // The result is one level up, so the top level can't be assembled: with kGemLevels at n,
    // levels 1 to n - 1 pass.
    if (level < 1 || level > kGemLevels - 1) {
        answer.result = 5;
        answer.newLevel = 0;
        send(&answer);
        return;
    }
    answer.newLevel = level + 1;
    // The level is turned into the gem id of the current weapon's kind, or 0 when there is none.
    // Unlike filling and removing, this compares no stat totals and sends no force.
    answer.result = m_arms->assembleGem(gemOfLevel(*m_arms, kindOf(*m_arms, m_currArmsId), level));
    if (answer.result != 0) {
        send(&answer);
        return;
    }
    fillArmsPieces(answer, *m_arms, *m_account, m_currArmsId);
    send(&answer);
    refreshArmsTips(*m_arms, *m_account);
}

void SystemLogic::fillGem(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_arms == nullptr) {
        return;
    }
    const int armsId = m_currArmsId;
    const rules::StatTotals before = totalsOf(*m_arms);
    const int gem = gemOfLevel(*m_arms, kindOf(*m_arms, armsId), msg.value);
    __L2E_UPDATE_ARMS_GEM answer;
    answer.result = m_arms->fillGem(armsId, gem);
    // A refused fill changes nothing: the propagation then adds 0 and the answers carry the
    // values as they stand.
    const int forceBefore = rules::applyStatChange(*m_account, before, totalsOf(*m_arms), true);
    fillArmsPieces(answer, *m_arms, *m_account, armsId);
    send(&answer);
    // A refused fill must not count towards the campaign missions; the gem's level is what is
    // reported.
    if (answer.result == 0) {
        m_campaign->activeBoundMission(5, 0, rowOf(m_arms->gemConfigMap, gem).level);
    }
    rules::sendForce(*m_account, forceBefore);
    refreshArmsTips(*m_arms, *m_account);
    m_campaign->checkTip();
    rules::sendTip(7, m_campaign->getTip());
}

void SystemLogic::removeGem(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_arms == nullptr) {
        return;
    }
    const int armsId = m_currArmsId;
    const rules::StatTotals before = totalsOf(*m_arms);
    __L2E_UPDATE_ARMS_GEM answer;
    answer.result = m_arms->removeGem(armsId, msg.value);
    // The same call as for a fill, with the difference usually the other way: totals of 500 before
    // and 450 after carry over -50. No mission is reported here, so the campaign dot isn't
    // refreshed.
    const int forceBefore = rules::applyStatChange(*m_account, before, totalsOf(*m_arms), true);
    fillArmsPieces(answer, *m_arms, *m_account, armsId);
    send(&answer);
    rules::sendForce(*m_account, forceBefore);
    refreshArmsTips(*m_arms, *m_account);
}

// Reads and sends only, for the current weapon's kind; no gem is set until fillGem is called.
void SystemLogic::showFillGemBoard(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_arms == nullptr) {
        return;
    }
    const int kind = kindOf(*m_arms, m_currArmsId);
    const int gem = gemOfLevel(*m_arms, kind, msg.value);
    const __GEM_CONFIG row = rowOf(m_arms->gemConfigMap, gem);
    __L2E_SHOW_FILL_GEM answer;
    answer.icon = row.icon;
    answer.count = rowOf(m_arms->gemDataMap, gem);
    answer.kind = kind;
    answer.value = row.value;
    send(&answer);
}
