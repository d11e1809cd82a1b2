/*
 * Acts on the sword held in m_currSwordId. showHallHolySword sets it to the fight sword while it
 * is still 0, selSword changes it, and setFightSword and uplevelSword take it as their target.
 * Opening, selecting and upgrading answer with different records that share fillSwordDetail. A
 * level-up also changes the account's gold and stats and the campaign's missions, so it sends
 * further records around its own answer.
 */
#include "rules/SystemLogic.h"

// The holy sword screen: the five swords, the choice of one, the fight sword and the level-up
// with gold and stones, which at a sword's lock level unlocks the next sword.

#include "data/Account.h"
#include "data/Campaign.h"
#include "data/HolySword.h"
#include "engine/base/Log.h"
#include "rules/RulesSupport.h"
#include "rules/StatChange.h"

namespace {

using rules::rowOf;
using rules::send;

rules::StatTotals totalsOf(const HolySword& swords) {
    const __HOLY_SWORD_INFO info = swords.getInfo();
    return {.hp = info.hp, .attack = info.attack, .defence = info.defence};
}

// A sword the player may pick: saved and unlocked. A sword without a saved entry is refused like
// a locked one, so the fight sword is always one the battle can load.
bool usable(const HolySword& swords, int swordId) {
    // Looked up with find because rowOf on a missing sword would read as lock 0, that is,
    // unlocked.
    const auto it = swords.swordDataMap.find(swordId);
    return it != swords.swordDataMap.end() && it->second.lock == 0;
}

int tipPlace(const HolySword& swords) { return swords.getTip() ? swords.getUplevelTip() : 0; }

// The row of the sword's next level; empty at the highest level.
__HOLY_SWORD_LEVEL_CONFIG nextRow(const HolySword& swords, int swordId) {
    if (swords.isMaxLevel(swordId)) return {};
    return rowOf(swords.levelConfigMap, swords.getLevelId(swordId, rowOf(swords.swordDataMap, swordId).level + 1));
}

// The sword detail shared by L2E 44, 79 and 81: each record takes the fields it has.
template <class Record>
void fillSwordDetail(Record& msg, const HolySword& swords, int swordId) {
    const __HOLY_SWORD_CONFIG row = rowOf(swords.swordConfigMap, swordId);
    // The optional parts are chosen at compile time by field name, so renaming image, locked, name
    // or totalHp in a record drops that part without an error.
    if constexpr (requires { msg.image; }) {
        msg.image = row.image;
    }
    msg.level = rowOf(swords.swordDataMap, swordId).level;
    msg.lockLevel = row.lock_level;
    msg.maxLevel = swords.isMaxLevel(swordId);
    const __HOLY_SWORD_LEVEL_CONFIG next = nextRow(swords, swordId);
    msg.nextHp = next.hp;
    msg.nextAttack = next.attack;
    msg.nextDefence = next.defence;
    msg.nextGold = next.cost_gold;
    msg.nextStone = next.cost_stone;
    msg.tip = tipPlace(swords);
    if constexpr (requires { msg.locked; }) {
        int place = 0;
        for (const auto& [id, config] : swords.swordConfigMap) {
            // Slots follow the order of the config map; the limit keeps surplus rows from writing
            // past the arrays.
            if (place >= kHolySwords) break;
            msg.locked[place] = rowOf(swords.swordDataMap, id).lock == 1;
            if constexpr (requires { msg.name; }) {
                msg.name[place] = config.name;
            }
            ++place;
        }
    }
    if constexpr (requires { msg.totalHp; }) {
        const __HOLY_SWORD_INFO info = swords.getInfo();
        msg.totalHp = info.hp;
        msg.totalAttack = info.attack;
        msg.totalDefence = info.defence;
        msg.stoneCount = info.stone_count;
    }
}

} // namespace

void SystemLogic::showHallHolySword() {
    if (m_holySword == nullptr) {
        eng::log("SystemLogic::showHallHolySword before the models were loaded");
        return;
    }
    const __HOLY_SWORD_INFO info = m_holySword->getInfo();
    if (m_currSwordId == 0) {
        m_currSwordId = info.fight_sword;
    }
    __L2E_SHOW_HOLY_SWORD msg;
    msg.fightSword = info.fight_sword;
    msg.selected = m_currSwordId;
    fillSwordDetail(msg, *m_holySword, m_currSwordId);
    msg.gold = m_account->getData().gold;
    send(&msg);
}

void SystemLogic::selSword(__E2L_UPDATE_ONE_VALUE msg) {
    if (m_holySword == nullptr || msg.value == m_currSwordId) {
        return;
    }
    __L2E_UPDATE_SWORD answer;
    if (!usable(*m_holySword, msg.value)) {
        answer.result = 1;
        send(&answer);
        return;
    }
    m_currSwordId = msg.value;
    answer.result = 0;
    answer.sword = m_currSwordId;
    fillSwordDetail(answer, *m_holySword, m_currSwordId);
    send(&answer);
}

void SystemLogic::setFightSword() {
    if (m_holySword == nullptr) {
        return;
    }
    __L2E_UPDATE_FIGHT_SWORD answer{.id = 80, .result = 1, .sword = 0};
    // Checked again here because the selection can come from the saved fight sword, which did not
    // pass through selSword.
    if (usable(*m_holySword, m_currSwordId)) {
        m_holySword->setFightSword(m_currSwordId);
        answer.result = 0;
        answer.sword = m_currSwordId;
    }
    send(&answer);
}

void SystemLogic::uplevelSword() {
    if (m_holySword == nullptr) {
        return;
    }
    const int sword = m_currSwordId;
    const rules::StatTotals before = totalsOf(*m_holySword);
    // Read before the upgrade, since afterwards nextRow would give the price of the following
    // level. At the highest level the row is empty and the cost 0, so the refusal is left to
    // uplevel.
    const int cost = nextRow(*m_holySword, sword).cost_gold;
    __L2E_UPDATE_SWORD_LEVEL answer;
    if (m_account->getData().gold < cost) {
        answer.result = 5;
        send(&answer);
        return;
    }
    // Gold is taken only after this returns 0, so a refused level-up costs none.
    answer.result = m_holySword->uplevel(sword);
    if (answer.result != 0) {
        send(&answer);
        return;
    }
    m_account->changeGold(-cost);
    const int gold = m_account->getData().gold;
    __L2E_UPDATE_GOLD goldAnswer{.id = 113, .gold = gold};
    send(&goldAnswer);
    // Works from the sword totals taken before and after the upgrade. The force it returns is the
    // one before the change, kept for sendForce below.
    const int forceBefore = rules::applyStatChange(*m_account, before, totalsOf(*m_holySword), false);
    // Must come before fillSwordDetail, which copies the hint into the answer.
    m_holySword->checkTip(gold);
    fillSwordDetail(answer, *m_holySword, sword);
    send(&answer);
    m_campaign->activeBoundMission(3, sword, rowOf(m_holySword->swordDataMap, sword).level);
    rules::sendTip(3, m_holySword->getTip());
    rules::sendForce(*m_account, forceBefore);
    // Follows activeBoundMission, so that the hint takes in the progress just made.
    m_campaign->checkTip();
    rules::sendTip(7, m_campaign->getTip());
}
