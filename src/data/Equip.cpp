/*
 * Keeps the worn gear and the stock of star items, each in its own save file with a map that
 * mirrors it. The config tables come first, because the defaults are built from them and item
 * elements are located through equipItemConfigIdTable. The queries read the maps, while the
 * changes read the saved document, edit it and refresh the map entry in the same step. Raising a
 * level touches the gear alone; upgrading spends items as well and so works on both files. Stored
 * hp, attack and defence are running totals, so the sums need no lookup in the config tables.
 */
#include "data/Equip.h"

#include "services/GameUtils.h"

#include <algorithm>

namespace {
using Document = SaveFile::Document;

// The gear a new hero wears, one per position, in position order.
constexpr std::array<int, Equip::kPositions> kDefaultGear = {1, 6, 11, 16, 21, 26};

bool validPos(int pos) { return pos >= 1 && pos <= Equip::kPositions; }

// The item's element in "equip_item.json": the one at its row index in the item table. An item
// without a row, or an element that holds another item, gives nullptr.
rapidjson::Value* itemElement(Document& doc, int itemId) {
    auto it = Equip::equipItemConfigIdTable.find(itemId);
    if (it == Equip::equipItemConfigIdTable.end()) return nullptr;
    auto* e = savejson::elementAt(doc, it->second);
    return e != nullptr && savejson::getInt(*e, "item_id") == itemId ? e : nullptr;
}
} // namespace

Equip::Equip() {
    equipConfigIdTable.clear();
    equipLevelConfigIdTable.clear();
    equipItemConfigIdTable.clear();
}

void Equip::readEquipConfigFile() {
    readConfigMap("data/system_equip.json", equipConfigIdTable, equipConfigMap, [](const ConfigRow& r) {
        __EQUIP_CONFIG c;
        c.id = r.getInt("id");
        c.icon = r.getString("icon");
        c.name = r.getString("name");
        c.max_star = r.getInt("max_star");
        c.next = r.getInt("next");
        c.pos = r.getInt("pos");
        for (int i = 1; i <= 6; ++i) {
            c.star_item[static_cast<std::size_t>(i - 1)] = r.getInt(GameUtils::format("star_item%d", i));
            c.star_item_count[static_cast<std::size_t>(i - 1)] = r.getInt(GameUtils::format("star_item%d_count", i));
        }
        c.star_hp = r.getInt("star_hp");
        c.star_attack = r.getInt("star_attack");
        c.star_defence = r.getInt("star_defence");
        return c;
    });
}

void Equip::readEquipLevelConfigFile() {
    // Reset first because the loop below can only raise an entry; without it, an old higher
    // maximum would survive a reload.
    maxLevel.fill(0);
    readConfigMap("data/system_equip_level.json", equipLevelConfigIdTable, equipLevelConfigMap,
                  [](const ConfigRow& r) {
                      return __EQUIP_LEVEL_CONFIG{.id = r.getInt("id"),
                                                  .pos = r.getInt("pos"),
                                                  .level = r.getInt("level"),
                                                  .cost_gold = r.getInt("cost_gold"),
                                                  .hp = r.getInt("hp"),
                                                  .attack = r.getInt("attack"),
                                                  .defence = r.getInt("defence")};
                  });
    for (const auto& [id, row] : equipLevelConfigMap) {
        if (!validPos(row.pos)) continue;
        int& top = maxLevel[static_cast<std::size_t>(row.pos - 1)];
        if (row.level > top) top = row.level;
    }
}

void Equip::readEquipItemConfigFile() {
    readConfigMap("data/system_equip_item.json", equipItemConfigIdTable, equipItemConfigMap, [](const ConfigRow& r) {
        return __EQUIP_ITEM_CONFIG{.id = r.getInt("id"),
                                   .icon = r.getString("icon"),
                                   .price = r.getInt("price"),
                                   .sweep_rate = r.getInt("sweep_rate"),
                                   .sweep_gold = r.getInt("sweep_gold"),
                                   .sweep_exp = r.getInt("sweep_exp"),
                                   .sweep_count = r.getInt("sweep_count")};
    });
}

// ---- files

int Equip::readJson() { return m_core.load() ? parseJson() : 0; }

int Equip::parseJson() {
    Document doc;
    if (!m_core.open(doc)) return 0;
    wearDataMap.clear();
    // Reads at most one element per position; anything after that in the file is ignored. A
    // repeated pos overwrites the earlier entry, because the map is keyed by pos and not by index.
    const auto n = std::min<rapidjson::SizeType>(doc.Size(), kPositions);
    for (rapidjson::SizeType i = 0; i < n; ++i) {
        const auto& e = doc[i];
        __WEAR_DATA w{.pos = savejson::getInt(e, "pos"),
                      .equip_id = savejson::getInt(e, "equip_id"),
                      .level = savejson::getInt(e, "level"),
                      .star = savejson::getInt(e, "star"),
                      .attack = savejson::getInt(e, "attack"),
                      .defence = savejson::getInt(e, "defence"),
                      .hp = savejson::getInt(e, "hp")};
        wearDataMap[w.pos] = w;
    }
    return 1;
}

// The gear and level tables must be loaded before this runs. A default item missing from
// equipConfigMap is still written, but with pos 0, and where no level 1 row matches the position
// the stats are 0.
void Equip::save2EmptyCoreStr() {
    m_core.buildDefaults(
        [this](Document& doc) {
            for (int equipId : kDefaultGear) {
                const __EQUIP_CONFIG* row = equipRow(equipId);
                const int pos = row != nullptr ? row->pos : 0;
                const __EQUIP_LEVEL_CONFIG* first = nullptr;
                for (const auto& [id, lv] : equipLevelConfigMap) {
                    if (lv.pos == pos && lv.level == 1) {
                        first = &lv;
                        break;
                    }
                }
                auto& e = savejson::appendObject(doc);
                savejson::setInt(doc, e, "equip_id", equipId);
                savejson::setInt(doc, e, "pos", pos);
                savejson::setInt(doc, e, "star", 0);
                savejson::setInt(doc, e, "level", 1);
                savejson::setInt(doc, e, "hp", first != nullptr ? first->hp : 0);
                savejson::setInt(doc, e, "attack", first != nullptr ? first->attack : 0);
                savejson::setInt(doc, e, "defence", first != nullptr ? first->defence : 0);
            }
        },
        true);
}

int Equip::readItemJson() { return m_item.load() ? parseItemJson() : 0; }

int Equip::parseItemJson() {
    Document doc;
    if (!m_item.open(doc)) return 0;
    itemDataMap.clear();
    for (const auto& e : doc.GetArray()) {
        __EQUIP_ITEM_DATA d{.item_id = savejson::getInt(e, "item_id"), .count = savejson::getInt(e, "count")};
        itemDataMap[d.item_id] = d;
    }
    return 1;
}

void Equip::save2EmptyItemStr() {
    m_item.buildDefaults(
        [this](Document& doc) {
            // Elements are written in ascending item id. itemElement looks them up by table row,
            // so the two agree only while the table lists its items in ascending id as well.
            for (const auto& [id, row] : equipItemConfigMap) {
                auto& e = savejson::appendObject(doc);
                savejson::setInt(doc, e, "item_id", id);
                savejson::setInt(doc, e, "count", 0);
            }
        },
        true);
}

// ---- queries

const __WEAR_DATA* Equip::worn(int pos) const {
    auto it = wearDataMap.find(pos);
    return it == wearDataMap.end() ? nullptr : &it->second;
}

const __EQUIP_CONFIG* Equip::equipRow(int equipId) const {
    auto it = equipConfigMap.find(equipId);
    return it == equipConfigMap.end() ? nullptr : &it->second;
}

// Adds the stored values as they are; level and star bonuses are already part of them. Gives 0
// when nothing is worn.
int Equip::getTotalHp() const {
    int sum = 0;
    for (const auto& [pos, w] : wearDataMap) sum = model::add(sum, w.hp);
    return sum;
}

int Equip::getTotalAttack() const {
    int sum = 0;
    for (const auto& [pos, w] : wearDataMap) sum = model::add(sum, w.attack);
    return sum;
}

int Equip::getTotalDefence() const {
    int sum = 0;
    for (const auto& [pos, w] : wearDataMap) sum = model::add(sum, w.defence);
    return sum;
}

bool Equip::isMaxLevel(int pos) const {
    const __WEAR_DATA* w = worn(pos);
    // An empty position reports true, as there is nothing to raise, and validPos protects the
    // array index below. A position without level rows keeps a maximum of 0, so gear there reports
    // true from level 0 up.
    if (w == nullptr || !validPos(pos)) return true;
    return w->level >= maxLevel[static_cast<std::size_t>(pos - 1)];
}

bool Equip::isMaxGrade(int pos) const {
    const __WEAR_DATA* w = worn(pos);
    if (w == nullptr) return true;
    const __EQUIP_CONFIG* row = equipRow(w->equip_id);
    // Both conditions are needed: at star 3 with a next item, one more upgrade turns the gear into
    // that item, so the grade is not final. Gear without a config row is final from star 3, but
    // not below.
    return w->star >= 3 && (row == nullptr || row->next == 0);
}

bool Equip::checkUpgradeItem(int pos) const {
    // Must stay ahead of the line below: isMaxGrade is true for an empty position, so worn(pos)
    // cannot be null once this test has passed.
    if (isMaxGrade(pos)) return false;
    const __EQUIP_CONFIG* row = equipRow(worn(pos)->equip_id);
    if (row == nullptr) return false;  // unconfigured gear cannot be upgraded
    for (std::size_t i = 0; i < row->star_item.size(); ++i) {
        // Ids of 0 or less mark unused slots. An item with no stock entry counts as 0, so it fails
        // for any positive cost, while gear with all slots unused passes.
        if (row->star_item[i] <= 0) continue;
        auto stock = itemDataMap.find(row->star_item[i]);
        const int have = stock == itemDataMap.end() ? 0 : stock->second.count;
        if (have < row->star_item_count[i]) return false;
    }
    return true;
}

// Flags are cleared first, so the lists describe this call alone. At player level 5, gear of level
// 4 sets a level tip and gear of level 5 does not. tipList joins both kinds of tip for one
// position, m_tip for the whole set.
void Equip::checkTip(int playerLevel) {
    m_tip = false;
    tipList.fill(false);
    uplevelTipList.fill(false);
    upgradeTipList.fill(false);
    for (int pos = 1; pos <= kPositions; ++pos) {
        const auto i = static_cast<std::size_t>(pos - 1);
        const __WEAR_DATA* w = worn(pos);
        if (w != nullptr && w->level < playerLevel) {
            m_tip = tipList[i] = uplevelTipList[i] = true;
        }
        if (checkUpgradeItem(pos)) {
            m_tip = tipList[i] = upgradeTipList[i] = true;
        }
    }
}

// ---- changes

int Equip::uplevel(int pos) {
    const int code = m_core.change([&](Document& doc) {
        auto* e = savejson::findElement(doc, "pos", pos);
        if (e == nullptr) return model::kNoData;  // no gear there: refuse, write nothing
        // The whole map entry is refilled from the saved element, so stale values in the map
        // cannot leak into the file.
        __WEAR_DATA& w = wearDataMap[pos];
        w.pos = pos;
        w.equip_id = savejson::getInt(*e, "equip_id");
        w.star = savejson::getInt(*e, "star");
        w.level = model::add(savejson::getInt(*e, "level"), 1);
        w.hp = savejson::getInt(*e, "hp");
        w.attack = savejson::getInt(*e, "attack");
        w.defence = savejson::getInt(*e, "defence");
        if (auto row = equipLevelConfigMap.find(w.level); row != equipLevelConfigMap.end()) {
            w.hp = model::add(w.hp, row->second.hp);
            w.attack = model::add(w.attack, row->second.attack);
            w.defence = model::add(w.defence, row->second.defence);
        }
        savejson::setInt(doc, *e, "level", w.level);
        savejson::setInt(doc, *e, "hp", w.hp);
        savejson::setInt(doc, *e, "attack", w.attack);
        savejson::setInt(doc, *e, "defence", w.defence);
        return model::kDone;
    });
    return code == model::kDone ? 1 : 0;
}

// Works on two opened documents and commits both only at the end, so any early return of 0 leaves
// the files and the maps unchanged. New checks belong before the loop that consumes the items,
// where the first map entry is altered.
int Equip::upgrade(int pos) {
    Document items;
    if (!m_item.open(items)) return 0;
    Document wornDoc;
    if (!m_core.open(wornDoc)) return 0;
    auto* e = savejson::findElement(wornDoc, "pos", pos);
    if (e == nullptr) return 0;
    const int equipId = savejson::getInt(*e, "equip_id");
    const int star = savejson::getInt(*e, "star");
    const __EQUIP_CONFIG* row = equipRow(equipId);
    // Past the top grade the gear would turn into equipment 0 and be lost.
    if (row == nullptr || (star >= 3 && row->next == 0)) return 0;

    // Every star item must have its element before anything is consumed.
    for (std::size_t i = 0; i < row->star_item.size(); ++i) {
        if (row->star_item[i] > 0 && itemElement(items, row->star_item[i]) == nullptr) return 0;
    }
    for (std::size_t i = 0; i < row->star_item.size(); ++i) {
        const int itemId = row->star_item[i];
        if (itemId <= 0) continue;
        // Not null here: the loop above has refused any item without an element, and the array has
        // kept its length and ids since.
        auto* item = itemElement(items, itemId);
        __EQUIP_ITEM_DATA& stock = itemDataMap[itemId];
        stock.item_id = itemId;
        stock.count = model::add(savejson::getInt(*item, "count"), -row->star_item_count[i]);
        savejson::setInt(items, *item, "count", stock.count);
    }

    __WEAR_DATA& w = wearDataMap[pos];
    w.pos = pos;
    w.level = savejson::getInt(*e, "level");
    w.hp = model::add(savejson::getInt(*e, "hp"), row->star_hp);
    w.attack = model::add(savejson::getInt(*e, "attack"), row->star_attack);
    w.defence = model::add(savejson::getInt(*e, "defence"), row->star_defence);
    // From star 2 the gear goes to star 3 with the same id; from star 3 it becomes row->next at
    // star 0. The totals grow by the old row's bonuses in either case: hp 100 with star_hp 20
    // gives 120, also when the item changes.
    if (star < 3) {
        w.equip_id = equipId;
        w.star = star + 1;
    } else {
        w.equip_id = row->next;
        w.star = 0;
    }
    savejson::setInt(wornDoc, *e, "equip_id", w.equip_id);
    savejson::setInt(wornDoc, *e, "star", w.star);
    savejson::setInt(wornDoc, *e, "hp", w.hp);
    savejson::setInt(wornDoc, *e, "attack", w.attack);
    savejson::setInt(wornDoc, *e, "defence", w.defence);
    m_core.commit(wornDoc);
    m_item.commit(items);
    return 1;
}

// Adds n to the saved count: 5 and 3 give 8, and a negative n takes away. When itemElement finds
// no element, itemDataMap is left alone and the result is 0.
int Equip::addItem(int itemId, int n) {
    const int code = m_item.change([&](Document& doc) {
        auto* e = itemElement(doc, itemId);
        if (e == nullptr) return model::kNoData;
        __EQUIP_ITEM_DATA& stock = itemDataMap[itemId];
        stock.item_id = itemId;
        stock.count = model::add(savejson::getInt(*e, "count"), n);
        savejson::setInt(doc, *e, "count", stock.count);
        return model::kDone;
    });
    return code == model::kDone ? 1 : 0;
}
