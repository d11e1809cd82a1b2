/*
 * Combines two config tables and two save files into the sword state: a lock and level per sword,
 * plus one stat bonus and one stone count shared by them. A raise or unlock opens both save
 * documents, changes them along with the members, then commits both. The next level and its price
 * are looked up in the level table by sword id and level. Both tables must be loaded first,
 * because the defaults of the sword file, its element positions and the top levels come from them.
 */
#include "data/HolySword.h"

namespace {

using Document = SaveFile::Document;
using JValue = eng::json::JValue;

} // namespace

HolySword::HolySword() = default;

// ---- tables ----------------------------------------------------------------------------------

void HolySword::readSwordConfigFile() {
    // The id table filled here also gives each sword's element position in the saved array, while
    // save2EmptySwordsStr appends by rising id. The table rows therefore have to stand in rising
    // id order for both to agree.
    readConfigMap("data/system_holy_sword.json", swordConfigIdTable, swordConfigMap, [](const ConfigRow& row) {
        __HOLY_SWORD_CONFIG c;
        c.id = row.getInt("id");
        c.name = row.getString("name");
        c.image = row.getString("image");
        c.icon = row.getString("icon");
        c.pvp_img = row.getString("pvp_img");
        c.next = row.getInt("next");
        c.lock_level = row.getInt("lock_level");
        c.fighter_id = row.getInt("fighter_id");
        return c;
    });
}

void HolySword::readLevelConfigFile() {
    levelConfigMap.clear();
    maxLevelMap.clear();
    forEachConfigRow("data/system_holy_sword_level.json", levelConfigIdTable, [this](const ConfigRow& row) {
        __HOLY_SWORD_LEVEL_CONFIG c;
        c.id = row.getInt("id");
        c.holy_sword_id = row.getInt("holy_sword_id");
        c.level = row.getInt("level");
        c.cost_gold = row.getInt("cost_gold");
        c.cost_stone = row.getInt("cost_stone");
        c.hp = row.getInt("hp");
        c.attack = row.getInt("attack");
        c.defence = row.getInt("defence");
        // The first row of a sword is taken whatever its level, later ones only when higher:
        // levels 1, 3, 2 leave 3.
        auto it = maxLevelMap.find(c.holy_sword_id);
        if (it == maxLevelMap.end() || it->second < c.level) maxLevelMap[c.holy_sword_id] = c.level;
        levelConfigMap[c.id] = c;
    });
}

// ---- save files ----------------------------------------------------------------------------------

int HolySword::readInfoJson() { return m_info.load() ? parseInfoJson() : 0; }

int HolySword::parseInfoJson() {
    Document doc;
    if (!m_info.open(doc)) return 0;
    m_hp = savejson::getInt(doc, "hp");
    m_attack = savejson::getInt(doc, "attack");
    m_defence = savejson::getInt(doc, "defence");
    m_stoneCount = savejson::getInt(doc, "stone_count");
    m_fightSword = savejson::getInt(doc, "fight_sword");
    return 1;
}

void HolySword::save2EmptyCoreStr() {
    m_info.buildDefaults(
        [](Document& doc) {
            for (const char* key : {"hp", "attack", "defence", "stone_count", "fight_sword"}) {
                savejson::setInt(doc, doc, key, 0);
            }
        },
        false);
}

int HolySword::readSwordsJson() { return m_swords.load() ? parseSwordsJson() : 0; }

int HolySword::parseSwordsJson() {
    Document doc;
    if (!m_swords.open(doc)) return 0;
    // Entries are stored by sword id without clearing the map, so the last element wins for a
    // repeated id.
    for (const auto& e : doc.GetArray()) {
        __HOLY_SWORD_DATA s;
        s.sword_id = savejson::getInt(e, "sword_id");
        s.level = savejson::getInt(e, "level");
        s.lock = savejson::getInt(e, "lock");
        swordDataMap[s.sword_id] = s;
    }
    return 1;
}

void HolySword::save2EmptySwordsStr() {
    m_swords.buildDefaults(
        [this](Document& doc) {
            // Every sword starts locked at level 1 while the saved bonus starts at 0, so even the
            // first sword's level-1 stats have to come in through unlockSword.
            for (const auto& [id, row] : swordConfigMap) {
                JValue& e = savejson::appendObject(doc);
                savejson::setInt(doc, e, "sword_id", id);
                savejson::setInt(doc, e, "level", 1);
                savejson::setInt(doc, e, "lock", 1);
            }
        },
        false);
}

JValue* HolySword::swordElement(Document& doc, int swordId) {
    auto it = swordConfigIdTable.find(swordId);
    return it == swordConfigIdTable.end() ? nullptr : savejson::elementAt(doc, it->second);
}

// ---- queries -------------------------------------------------------------------------------------

int HolySword::getLevelId(int swordId, int level) const {
    // checkStone and checkTip pass the 0 for "no match" straight to find, so no level row may use
    // id 0.
    for (const auto& [id, row] : levelConfigMap) {
        if (row.holy_sword_id == swordId && row.level == level) return id;
    }
    return 0;
}

// A sword without saved data counts as level 0. That is below a top level of 5, but at the top
// when the sword has no level rows, as 0 >= 0.
bool HolySword::isMaxLevel(int swordId) const {
    auto saved = swordDataMap.find(swordId);
    const int level = saved == swordDataMap.end() ? 0 : saved->second.level;
    auto top = maxLevelMap.find(swordId);
    return level >= (top == maxLevelMap.end() ? 0 : top->second);
}

// Reads level and stones from memory, so uplevel refreshes both from the documents before calling
// it. With 20 stones a cost of 20 passes and a cost of 21 gives 0. A gap in the level table also
// gives 0, which uplevel reports as too few stones.
int HolySword::checkStone(int swordId) const {
    auto saved = swordDataMap.find(swordId);
    const int level = saved == swordDataMap.end() ? 0 : saved->second.level;
    auto row = levelConfigMap.find(getLevelId(swordId, level + 1));
    if (row == levelConfigMap.end()) return 0;
    return m_stoneCount >= row->second.cost_stone ? row->first : 0;
}

// Swords are visited by rising id and the first one that is locked or below its top level ends the
// search. m_uplevelTip is then its one-based place: with the first sword at its top and the second
// not, it is 2. When all are at their top, it is the number of saved swords and the hint stays
// off.
void HolySword::checkTip(int gold) {
    m_tip = false;
    m_uplevelTip = 0;
    for (const auto& [id, sword] : swordDataMap) {
        ++m_uplevelTip;
        if (sword.lock == 1) return;
        if (isMaxLevel(id)) continue;
        auto row = levelConfigMap.find(getLevelId(id, sword.level + 1));
        const int cost = row == levelConfigMap.end() ? 0 : row->second.cost_gold;
        // A missing level row gives cost 0, yet raises no hint, because checkStone returns 0 for
        // it too.
        m_tip = gold >= cost && checkStone(id) != 0;
        return;
    }
}

// ---- changes -------------------------------------------------------------------------------------

void HolySword::addStats(const __HOLY_SWORD_LEVEL_CONFIG& row, Document& info) {
    // The sums start from the document, not the members, so two calls on one document add up:
    // saved hp 100 with rows of 30 and 20 becomes 130, then 150. uplevel relies on this when it
    // also unlocks a sword.
    m_hp = model::add(savejson::getInt(info, "hp"), row.hp);
    m_attack = model::add(savejson::getInt(info, "attack"), row.attack);
    m_defence = model::add(savejson::getInt(info, "defence"), row.defence);
    savejson::setInt(info, info, "hp", m_hp);
    savejson::setInt(info, info, "attack", m_attack);
    savejson::setInt(info, info, "defence", m_defence);
}

// Does not look at the lock, and a second call would add the level-1 stats again, so the caller
// has to know that the sword is still locked.
void HolySword::unlockSword(int swordId, Document& info, Document& swords) {
    JValue* e = swordElement(swords, swordId);
    if (e == nullptr) return;
    __HOLY_SWORD_DATA& sword = swordDataMap[swordId];
    sword.sword_id = swordId;
    sword.lock = 0;
    savejson::setInt(swords, *e, "lock", 0);
    auto row = levelConfigMap.find(getLevelId(swordId, 1));
    if (row != levelConfigMap.end()) addStats(row->second, info);
}

void HolySword::unlockAndSave(int swordId) {
    Document info;
    Document swords;
    // Both documents must open before anything changes, since the lock is in one and the bonus in
    // the other.
    if (!m_info.open(info) || !m_swords.open(swords)) return;
    unlockSword(swordId, info, swords);
    m_swords.commit(swords);
    m_info.commit(info);
}

int HolySword::setFightSword(int swordId) {
    return m_info.change([&](Document& doc) {
        m_fightSword = swordId;
        savejson::setInt(doc, doc, "fight_sword", swordId);
        return model::kDone;
    });
}

int HolySword::addStone(int n) {
    return m_info.change([&](Document& doc) {
        // Counts from the saved stones, not from m_stoneCount. A negative n spends: 5 stones and n
        // = -8 leave 0.
        m_stoneCount = model::addFloor(savejson::getInt(doc, "stone_count"), n);
        savejson::setInt(doc, doc, "stone_count", m_stoneCount);
        return model::kDone;
    });
}

int HolySword::uplevel(int swordId) {
    Document info;
    Document swords;
    if (!m_info.open(info) || !m_swords.open(swords)) return model::kNoData;
    JValue* e = swordElement(swords, swordId);
    if (e == nullptr) return model::kNoData;
    __HOLY_SWORD_DATA& sword = swordDataMap[swordId];
    sword.sword_id = swordId;
    // Lock, level and stones are copied from the documents first, because isMaxLevel and
    // checkStone look only at memory.
    sword.lock = savejson::getInt(*e, "lock");
    if (sword.lock == 1) return 4;
    sword.level = savejson::getInt(*e, "level");
    if (isMaxLevel(swordId)) return 2;
    m_stoneCount = savejson::getInt(info, "stone_count");
    const int rowId = checkStone(swordId);
    if (rowId == 0) return 3;
    // The lookup cannot fail, as checkStone returned the id from this map. It has to precede the
    // level change, or the row found would be one level too high.
    const __HOLY_SWORD_LEVEL_CONFIG& row = levelConfigMap.at(rowId);

    sword.level += 1;
    savejson::setInt(swords, *e, "level", sword.level);
    auto cfg = swordConfigMap.find(swordId);
    // With lock_level 10, the raise from 9 to 10 unlocks the next sword. A later raise passes this
    // test too and is stopped by the lock test below.
    if (cfg != swordConfigMap.end() && cfg->second.next != 0 && sword.level >= cfg->second.lock_level) {
        // Only a successor that is still locked is unlocked, so its stats are never added twice.
        JValue* next = swordElement(swords, cfg->second.next);
        if (next != nullptr && savejson::getInt(*next, "lock") == 1) unlockSword(cfg->second.next, info, swords);
    }
    m_swords.commit(swords);

    // The info document is committed last because it collects the stats of a sword unlocked above,
    // those of this raise and the stone payment.
    addStats(row, info);
    m_stoneCount = model::addFloor(m_stoneCount, -row.cost_stone);
    savejson::setInt(info, info, "stone_count", m_stoneCount);
    m_info.commit(info);
    return model::kDone;
}
