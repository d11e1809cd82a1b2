/*
 * Keeps the player's weapons, the gems in their sockets and the stock of loose gems, with running
 * totals of the five stats over all weapons. Table readers fill the config maps and id tables,
 * which must be loaded before defaults are built or a saved element is looked up. The parse
 * methods turn the two saved arrays, weapons and gem counts, into maps, and each later change
 * edits the JSON document and those maps side by side so that they agree. Upgrades, sockets and
 * merges all pass through the same table lookups, and checkTip works out from the maps alone what
 * the player could improve.
 */
#include "data/Arms.h"

#include "services/GameUtils.h"

#include <algorithm>

namespace {

using Document = SaveFile::Document;
using JValue = eng::json::JValue;

// Sockets count from 1 in the JSON keys and from 0 in the arrays, hence the s - 1 in the loops:
// socket 2 is "gem_id2" in the file and gem_id[1] in memory.
std::string gemKey(int socket) { return GameUtils::format("gem_id%d", socket); }
std::string lockKey(int socket) { return GameUtils::format("lock_pos%d", socket); }

// The id table gives the element's position in the saved array, so the array must keep the order
// of the table; the id stored inside the element is not compared. An id without a table entry
// gives nullptr, which callers test before touching anything.
JValue* elementOf(Document& doc, const IdTable& table, int id) {
    auto it = table.find(id);
    return it == table.end() ? nullptr : savejson::elementAt(doc, it->second);
}

// Moves one stat of a weapon and the matching total; lowered amounts stop at 0.
void moveStat(int& stat, int& total, int delta) {
    stat = delta < 0 ? model::addFloor(stat, delta) : model::add(stat, delta);
    total = delta < 0 ? model::addFloor(total, delta) : model::add(total, delta);
}

} // namespace

Arms::Arms() = default;

// ---- tables ----------------------------------------------------------------------------------

void Arms::readArmsConfigFile() {
    readConfigMap("data/system_arms.json", armsConfigIdTable, armsConfigMap, [](const ConfigRow& row) {
        __ARMS_CONFIG c;
        c.id = row.getInt("id");
        c.type = row.getInt("type");
        c.icon = row.getString("icon");
        c.name = row.getString("name");
        c.unlock_level[0] = 0;  // socket 1 is open from the start
        // The column number is one behind the socket number: "unlock1_level" lands in
        // unlock_level[1], which belongs to socket 2.
        for (int s = 1; s < kSockets; ++s) c.unlock_level[s] = row.getInt(GameUtils::format("unlock%d_level", s));
        return c;
    });
}

// Besides the rows this derives the highest level of each type, whatever order the rows come in:
// levels 1, 3, 2 of one type leave 3. Both maps are emptied first so that a highest level from an
// earlier read cannot survive.
void Arms::readLevelConfigFile() {
    maxLevelMap.clear();
    levelConfigMap.clear();
    forEachConfigRow("data/system_arms_level.json", levelConfigIdTable, [this](const ConfigRow& row) {
        __ARMS_LEVEL_CONFIG c;
        c.id = row.getInt("id");
        c.type = row.getInt("type");
        c.level = row.getInt("level");
        c.cost_fame = row.getInt("cost_fame");
        c.hp = row.getInt("hp");
        c.attack = row.getInt("attack");
        c.defence = row.getInt("defence");
        c.crit = row.getInt("crit");
        c.decrit = row.getInt("decrit");
        auto it = maxLevelMap.find(c.type);
        if (it == maxLevelMap.end() || it->second < c.level) maxLevelMap[c.type] = c.level;
        levelConfigMap[c.id] = c;
    });
}

void Arms::readGemConfigFile() {
    readConfigMap("data/system_gem.json", gemConfigIdTable, gemConfigMap, [](const ConfigRow& row) {
        __GEM_CONFIG c;
        c.id = row.getInt("id");
        c.type = row.getInt("type");
        c.level = row.getInt("level");
        c.icon = row.getString("icon");
        c.value = row.getInt("value");
        return c;
    });
}

// ---- save files ----------------------------------------------------------------------------------

int Arms::readCoreJson() { return m_core.load() ? parseCoreJson() : 0; }

// Returns 1 when the array was read and 0 when the document does not open; in the latter case the
// map and the totals stay as they were.
int Arms::parseCoreJson() {
    Document doc;
    if (!m_core.open(doc)) return 0;
    // The totals mirror the file: a second parse must not count the weapons twice.
    armsDataMap.clear();
    m_totalHp = m_totalDefence = m_totalAttack = m_totalCrit = m_totalDecrit = 0;
    for (const auto& e : doc.GetArray()) {
        __ARMS_INFO a;
        a.arms_id = savejson::getInt(e, "arms_id");
        for (int s = 1; s <= kSockets; ++s) a.gem_id[s - 1] = savejson::getInt(e, gemKey(s));
        for (int s = 1; s <= kSockets; ++s) a.lock_pos[s - 1] = savejson::getInt(e, lockKey(s));
        a.level = savejson::getInt(e, "level");
        a.hp = savejson::getInt(e, "hp");
        a.attack = savejson::getInt(e, "attack");
        a.defence = savejson::getInt(e, "defence");
        a.crit = savejson::getInt(e, "crit");
        a.decrit = savejson::getInt(e, "decrit");
        m_totalHp = model::add(m_totalHp, a.hp);
        m_totalAttack = model::add(m_totalAttack, a.attack);
        m_totalDefence = model::add(m_totalDefence, a.defence);
        m_totalCrit = model::add(m_totalCrit, a.crit);
        m_totalDecrit = model::add(m_totalDecrit, a.decrit);
        armsDataMap[a.arms_id] = a;
    }
    return 1;
}

// Builds one element per weapon row, at level 1 with no stats and no gems. Socket 1 is written
// open (0) and the others locked (1), matching the unlock level 0 that the table reader gives
// socket 1.
void Arms::save2EmptyCoreStr() {
    m_core.buildDefaults(
        [this](Document& doc) {
            for (const auto& [id, row] : armsConfigMap) {
                JValue& e = savejson::appendObject(doc);
                savejson::setInt(doc, e, "arms_id", id);
                savejson::setInt(doc, e, "level", 1);
                for (const char* key : {"hp", "attack", "defence", "crit", "decrit"}) savejson::setInt(doc, e, key, 0);
                for (int s = 1; s <= kSockets; ++s) savejson::setInt(doc, e, gemKey(s), 0);
                for (int s = 1; s <= kSockets; ++s) savejson::setInt(doc, e, lockKey(s), s == 1 ? 0 : 1);
            }
        },
        false);
}

int Arms::readGemJson() { return m_gem.load() ? parseGemJson() : 0; }

// Counts are assigned, not summed, so parsing again gives the same numbers. The map is not
// emptied, so an id absent from the file keeps the count it had.
int Arms::parseGemJson() {
    Document doc;
    if (!m_gem.open(doc)) return 0;
    for (const auto& e : doc.GetArray()) gemDataMap[savejson::getInt(e, "gem_id")] = savejson::getInt(e, "count");
    return 1;
}

void Arms::save2EmptyGemStr() {
    m_gem.buildDefaults(
        [this](Document& doc) {
            for (const auto& [id, row] : gemConfigMap) {
                JValue& e = savejson::appendObject(doc);
                savejson::setInt(doc, e, "gem_id", id);
                // A new stock holds a single gem, of id 1; the other gems get an element with
                // count 0 so that later changes find one to edit.
                savejson::setInt(doc, e, "count", id == 1 ? 1 : 0);
            }
        },
        false);
}

JValue* Arms::armsElement(Document& doc, int armsId) { return elementOf(doc, armsConfigIdTable, armsId); }

JValue* Arms::gemElement(Document& doc, int gemId) { return elementOf(doc, gemConfigIdTable, gemId); }

// ---- queries -------------------------------------------------------------------------------------

int Arms::getLevelId(int type, int level) const {
    // Searches by content because level rows are keyed by their own id; 0 means that no row has
    // this type and level.
    for (const auto& [id, row] : levelConfigMap) {
        if (row.type == type && row.level == level) return id;
    }
    return 0;
}

// The weapon id doubles as the type in the level table. An id with no level rows has a top of 0
// and so counts as being at its maximum. The level comes from memory, so a caller working on the
// document must copy the level over first.
bool Arms::isMaxLevel(int armsId) const {
    auto saved = armsDataMap.find(armsId);
    const int level = saved == armsDataMap.end() ? 0 : saved->second.level;
    auto top = maxLevelMap.find(armsId);
    return level >= (top == maxLevelMap.end() ? 0 : top->second);
}

// Result maps gem level to gem id for one type, which lets callers step to the next level by key.
// Should two rows share type and level, the higher id stays if the config map is walked in
// ascending order.
void Arms::filterGems(int gemType, std::map<int, int>& out) const {
    out.clear();
    for (const auto& [id, row] : gemConfigMap) {
        if (row.type == gemType) out[row.level] = id;
    }
}

int Arms::gemLevel(int gemId) const {
    auto it = gemConfigMap.find(gemId);
    return it == gemConfigMap.end() ? 0 : it->second.level;
}

// ---- changes -------------------------------------------------------------------------------------

void Arms::unlockPos(int armsId, int level, Document& doc, JValue& element) {
    auto row = armsConfigMap.find(armsId);
    if (row == armsConfigMap.end()) return;
    __ARMS_INFO& arms = armsDataMap[armsId];
    for (int s = 1; s <= kSockets; ++s) {
        if (row->second.unlock_level[s - 1] <= level && arms.lock_pos[s - 1] != 0) {
            arms.lock_pos[s - 1] = 0;
            savejson::setInt(doc, element, lockKey(s), 0);
        }
    }
}

// Types 1 to 5 stand for hp, attack, defence, crit and decrit. The weapon, its total and the
// document element move together; element must belong to the same weapon as arms, and the caller
// still has to commit the document.
void Arms::addGemStat(__ARMS_INFO& arms, Document& doc, JValue& element, int gemType, int delta) {
    switch (gemType) {
    case 1:
        moveStat(arms.hp, m_totalHp, delta);
        savejson::setInt(doc, element, "hp", arms.hp);
        break;
    case 2:
        moveStat(arms.attack, m_totalAttack, delta);
        savejson::setInt(doc, element, "attack", arms.attack);
        break;
    case 3:
        moveStat(arms.defence, m_totalDefence, delta);
        savejson::setInt(doc, element, "defence", arms.defence);
        break;
    case 4:
        moveStat(arms.crit, m_totalCrit, delta);
        savejson::setInt(doc, element, "crit", arms.crit);
        break;
    case 5:
        moveStat(arms.decrit, m_totalDecrit, delta);
        savejson::setInt(doc, element, "decrit", arms.decrit);
        break;
    default: break;  // a gem of another type raises nothing
    }
}

// Returns 2 at the maximum level. The weapon gains the stats on the row of the level it reaches,
// on top of what it has, so gem bonuses already included are kept. Without such a row the level
// still rises and the stats stay.
int Arms::uplevelArms(int armsId) {
    return m_core.change([&](Document& doc) {
        JValue* e = armsElement(doc, armsId);
        if (e == nullptr) return model::kNoData;
        __ARMS_INFO& arms = armsDataMap[armsId];
        arms.arms_id = armsId;
        // Must come before isMaxLevel, which looks at the level in memory and not at the document.
        arms.level = savejson::getInt(*e, "level");
        if (isMaxLevel(armsId)) return 2;
        arms.level += 1;
        savejson::setInt(doc, *e, "level", arms.level);
        // Brings the locks in memory in line with the document, since unlockPos skips sockets that
        // memory already shows as open.
        for (int s = 1; s <= kSockets; ++s) arms.lock_pos[s - 1] = savejson::getInt(*e, lockKey(s));
        unlockPos(armsId, arms.level, doc, *e);
        auto row = levelConfigMap.find(getLevelId(armsId, arms.level));
        if (row != levelConfigMap.end()) {
            const __ARMS_LEVEL_CONFIG& r = row->second;
            moveStat(arms.hp, m_totalHp, r.hp);
            moveStat(arms.attack, m_totalAttack, r.attack);
            moveStat(arms.defence, m_totalDefence, r.defence);
            moveStat(arms.crit, m_totalCrit, r.crit);
            moveStat(arms.decrit, m_totalDecrit, r.decrit);
            savejson::setInt(doc, *e, "hp", arms.hp);
            savejson::setInt(doc, *e, "attack", arms.attack);
            savejson::setInt(doc, *e, "defence", arms.defence);
            savejson::setInt(doc, *e, "crit", arms.crit);
            savejson::setInt(doc, *e, "decrit", arms.decrit);
        }
        return model::kDone;
    });
}

// Merges three gems into one of the same type and the next level: a count of 7 becomes 4 and the
// next gem gains 1. Returns 2 for an unknown gem, 3 when there is no higher level, 4 with fewer
// than three gems.
int Arms::assembleGem(int gemId) {
    auto row = gemConfigMap.find(gemId);
    if (row == gemConfigMap.end()) return 2;
    std::map<int, int> sameType;
    filterGems(row->second.type, sameType);
    auto next = sameType.find(row->second.level + 1);
    if (next == sameType.end()) return 3;
    const int nextId = next->second;
    return m_gem.change([&](Document& doc) {
        JValue* e = gemElement(doc, gemId);
        JValue* n = gemElement(doc, nextId);
        if (e == nullptr || n == nullptr) return model::kNoData;
        int& count = gemDataMap[gemId];
        // Refreshes the count in memory from the document, even when the merge is then refused.
        count = savejson::getInt(*e, "count");
        if (count < 3) return 4;
        count -= 3;
        gemDataMap[nextId] = model::add(savejson::getInt(*n, "count"), 1);
        savejson::setInt(doc, *e, "count", count);
        savejson::setInt(doc, *n, "count", gemDataMap[nextId]);
        return model::kDone;
    });
}

// Puts one gem from the stock into the lowest socket that is open and empty. Returns 2 when the
// gem is unknown or not in stock and 3 when no socket is free. Both documents are opened and
// checked before either is committed, so a refused call writes neither.
int Arms::fillGem(int armsId, int gemId) {
    Document gems;
    if (!m_gem.open(gems)) return model::kNoData;
    JValue* g = gemElement(gems, gemId);
    auto row = gemConfigMap.find(gemId);
    if (g == nullptr || row == gemConfigMap.end()) return 2;  // not a gem one can own
    int& count = gemDataMap[gemId];
    count = savejson::getInt(*g, "count");
    if (count < 1) return 2;
    Document arms;
    if (!m_core.open(arms)) return model::kNoData;
    JValue* e = armsElement(arms, armsId);
    if (e == nullptr) return model::kNoData;
    __ARMS_INFO& weapon = armsDataMap[armsId];
    int socket = 0;
    for (int s = 1; s <= kSockets && socket == 0; ++s) {
        // Locks and gems are taken from memory. With sockets 1 to 3 open and a gem in socket 1
        // alone, the loop settles on 2 and its second condition ends it there.
        if (weapon.lock_pos[s - 1] != 1 && weapon.gem_id[s - 1] == 0) socket = s;
    }
    if (socket == 0) return 3;
    weapon.gem_id[socket - 1] = gemId;
    savejson::setInt(arms, *e, gemKey(socket), gemId);
    addGemStat(weapon, arms, *e, row->second.type, row->second.value);
    count -= 1;
    savejson::setInt(gems, *g, "count", count);
    m_gem.commit(gems);
    m_core.commit(arms);
    return model::kDone;
}

// The reverse of fillGem: empties one socket, takes the gem's value off the weapon and its total,
// and returns the gem to the stock. A socket outside 1..kSockets is refused with 2 before it is
// used as an index.
int Arms::removeGem(int armsId, int socket) {
    Document arms;
    Document gems;
    if (!m_core.open(arms) || !m_gem.open(gems)) return model::kNoData;
    JValue* e = armsElement(arms, armsId);
    if (e == nullptr) return model::kNoData;
    if (socket < 1 || socket > kSockets) return 2;
    // Only a gem that is there and has a row goes back; an empty socket credits nothing.
    const int gemId = savejson::getInt(*e, gemKey(socket));
    auto row = gemConfigMap.find(gemId);
    JValue* g = gemElement(gems, gemId);
    if (gemId == 0 || row == gemConfigMap.end() || g == nullptr) return 2;
    __ARMS_INFO& weapon = armsDataMap[armsId];
    weapon.gem_id[socket - 1] = 0;
    savejson::setInt(arms, *e, gemKey(socket), 0);
    // Uses the same table value that fillGem added, negated, so inserting and removing a gem
    // cancel out as long as no amount hits the floor of 0.
    addGemStat(weapon, arms, *e, row->second.type, -row->second.value);
    gemDataMap[gemId] = model::add(savejson::getInt(*g, "count"), 1);
    savejson::setInt(gems, *g, "count", gemDataMap[gemId]);
    m_core.commit(arms);
    m_gem.commit(gems);
    return model::kDone;
}

// A negative n takes gems away, and the count stops at 0. An id without a saved element changes
// nothing.
void Arms::addGem(int gemId, int n) {
    m_gem.change([&](Document& doc) {
        JValue* e = gemElement(doc, gemId);
        if (e == nullptr) return model::kNoData;
        gemDataMap[gemId] = model::addFloor(savejson::getInt(*e, "count"), n);
        savejson::setInt(doc, *e, "count", gemDataMap[gemId]);
        return model::kDone;
    });
}

// Rebuilds the hints from nothing. The three lists run in step, one slot per weapon in the order
// of armsDataMap, so a slot index means the same weapon in each. m_tip is set as soon as one
// weapon has either hint.
void Arms::checkTip(int fame) {
    m_tip = false;
    arms_tip.clear();
    level_tip.clear();
    gem_tip_level.clear();
    for (const auto& [armsId, weapon] : armsDataMap) {
        const std::size_t i = arms_tip.size();
        arms_tip.push_back(false);
        level_tip.push_back(false);
        gem_tip_level.push_back(0);
        if (!isMaxLevel(armsId)) {
            // The price stands on the row of the weapon's current level, whereas the stats that
            // uplevelArms adds come from the row of the next one.
            auto row = levelConfigMap.find(getLevelId(armsId, weapon.level));
            const int cost = row == levelConfigMap.end() ? 0 : row->second.cost_fame;
            if (fame >= cost) {
                m_tip = true;
                arms_tip[i] = true;
                level_tip[i] = true;
            }
        }
        // Finds the lowest gem level among the sockets before the first locked one. An empty
        // socket counts as 0 and ends the search, since nothing can be lower.
        int weakest = 6;
        for (int s = 1; s <= kSockets; ++s) {
            if (weapon.lock_pos[s - 1] == 1) break;
            if (weapon.gem_id[s - 1] == 0) {
                weakest = 0;
                break;
            }
            weakest = std::min(weakest, gemLevel(weapon.gem_id[s - 1]));
        }
        int best = 0;
        auto armsRow = armsConfigMap.find(armsId);
        if (armsRow != armsConfigMap.end()) {
            std::map<int, int> fitting;
            filterGems(armsRow->second.type, fitting);
            // Of the gems of the weapon's own type, takes the highest level with at least one in
            // stock; 0 means none is owned.
            for (const auto& [level, gemId] : fitting) {
                auto owned = gemDataMap.find(gemId);
                if (owned != gemDataMap.end() && owned->second > 0) best = std::max(best, level);
            }
        }
        // A hint needs a strictly better gem: with gems of level 2 and 3 fitted, an owned level 4
        // gives a hint of 4, while an owned level 2 gives none. An empty socket is met by any
        // owned gem of level 1 or more.
        if (weakest < best) {
            m_tip = true;
            arms_tip[i] = true;
            gem_tip_level[i] = best;
        }
    }
}
