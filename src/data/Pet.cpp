/*
 * Manages the player's pets across two save files: one with the summed stats and three fight
 * slots, the other an array with each pet's level and fragments. Levelling up ties them together:
 * the pet's quality and next level select a row of the level table, its cost is taken from the
 * pet's fragments, and its stats are added to the sums. Changes take their starting values from
 * the saved documents and mirror the results in memory, which the queries read. The configuration
 * tables must be read first, because the default pet array is built from them and a pet's saved
 * element is found through its table position.
 */
#include "data/Pet.h"

#include "services/GameUtils.h"

namespace {
using Document = SaveFile::Document;

// Fragments a new player holds of pet 1: enough for its first level.
constexpr int kStarterFragments = 10;
} // namespace

void Pet::readPetConfigFile() {
    readConfigMap("data/system_pet.json", petConfigIdTable, petConfigMap, [](const ConfigRow& r) {
        __PET_CONFIG c;
        c.id = r.getInt("id");
        c.name = r.getString("name");
        c.icon = r.getString("icon");
        c.image = r.getString("image");
        c.pvp_img = r.getString("pvp_img");
        c.skill_name = r.getString("skill_name");
        c.fighter_id = r.getInt("fighter_id");
        c.skill_id = r.getInt("skill_id");
        // The keys relation1 and relation2 go to indexes 0 and 1.
        for (int i = 1; i <= 2; ++i) {
            c.relation[static_cast<std::size_t>(i - 1)] = r.getInt(GameUtils::format("relation%d", i));
        }
        c.quality = r.getInt("quality");
        return c;
    });
}

void Pet::readLevelConfigFile() {
    levelConfigMap.clear();
    maxLevelMap.clear();
    forEachConfigRow("data/system_pet_level.json", levelConfigIdTable, [this](const ConfigRow& r) {
        __PET_LEVEL_CONFIG c{.id = r.getInt("id"),
                             .quality_id = r.getInt("quality_id"),
                             .level = r.getInt("level"),
                             .cost_fragment = r.getInt("cost_fragment"),
                             .hp = r.getInt("hp"),
                             .attack = r.getInt("attack"),
                             .defence = r.getInt("defence"),
                             .prov_hp = r.getInt("prov_hp"),
                             .prov_crit_rate = r.getInt("prov_crit_rate"),
                             .prov_crit_percent = r.getInt("prov_crit_percent")};
        levelConfigMap[c.id] = c;
        // The first row of a quality inserts its level and later rows can only raise it, so levels
        // 1, 3, 2 leave 3. isMaxLevel() relies on this top value.
        auto [it, first] = maxLevelMap.emplace(c.quality_id, c.level);
        if (!first && c.level > it->second) it->second = c.level;
    });
}

// ---- files

int Pet::readJson() { return m_infoFile.load() ? parseJson() : 0; }

// Also run at the start of each slot change, so the rules are checked against the saved slots
// rather than what memory holds.
void Pet::readSlots(const Document& doc) {
    m_info.fight_pet_1 = savejson::getInt(doc, "fight_pet_1");
    m_info.fight_pet_2 = savejson::getInt(doc, "fight_pet_2");
    m_info.fight_pet_3 = savejson::getInt(doc, "fight_pet_3");
}

void Pet::writeSlots(Document& doc) const {
    savejson::setInt(doc, doc, "fight_pet_1", m_info.fight_pet_1);
    savejson::setInt(doc, doc, "fight_pet_2", m_info.fight_pet_2);
    savejson::setInt(doc, doc, "fight_pet_3", m_info.fight_pet_3);
}

// Returns 1 when read and 0 without usable data, unlike the model status codes; on 0 the fields in
// memory keep their values.
int Pet::parseJson() {
    Document doc;
    if (!m_infoFile.open(doc)) return 0;
    m_info.hp = savejson::getInt(doc, "hp");
    m_info.attack = savejson::getInt(doc, "attack");
    m_info.defence = savejson::getInt(doc, "defence");
    readSlots(doc);
    return 1;
}

void Pet::save2EmptyCoreStr() {
    m_infoFile.buildDefaults(
        [](Document& doc) {
            for (const char* key : {"hp", "attack", "defence", "fight_pet_1", "fight_pet_2", "fight_pet_3"}) {
                savejson::setInt(doc, doc, key, 0);
            }
        },
        false);
}

int Pet::readPetJson() { return m_pets.load() ? parsePetJson() : 0; }

// Merges into petDataMap without clearing it: pets absent from the file keep their record, and for
// a repeated pet_id the last element wins.
int Pet::parsePetJson() {
    Document doc;
    if (!m_pets.open(doc)) return 0;
    for (const auto& e : doc.GetArray()) {
        __PET_DATA d{.pet_id = savejson::getInt(e, "pet_id"),
                     .level = savejson::getInt(e, "level"),
                     .fragment_count = savejson::getInt(e, "fragment_count")};
        petDataMap[d.pet_id] = d;
    }
    return 1;
}

// Elements are appended in ascending id order, while petElement() looks them up by table row, so
// the table has to list its ids in ascending order too. Called before the pet table is read, this
// would store an empty array, which counts as data and blocks later defaults.
void Pet::save2EmptyPetStr() {
    m_pets.buildDefaults(
        [this](Document& doc) {
            for (const auto& [id, row] : petConfigMap) {
                auto& e = savejson::appendObject(doc);
                savejson::setInt(doc, e, "pet_id", id);
                savejson::setInt(doc, e, "level", 0);
                savejson::setInt(doc, e, "fragment_count", id == 1 ? kStarterFragments : 0);
            }
        },
        false);
}

// The table position gives the element directly, and the pet_id comparison then confirms it. If
// the saved array no longer lines up with the table, the result is nullptr instead of another
// pet's element.
rapidjson::Value* Pet::petElement(Document& doc, int petId) const {
    auto it = petConfigIdTable.find(petId);
    if (it == petConfigIdTable.end() || petConfigMap.find(petId) == petConfigMap.end()) return nullptr;
    auto* e = savejson::elementAt(doc, it->second);
    return e != nullptr && savejson::getInt(*e, "pet_id") == petId ? e : nullptr;
}

// ---- queries

int Pet::getFightPetCount() const {
    return (m_info.fight_pet_1 > 0) + (m_info.fight_pet_2 > 0) + (m_info.fight_pet_3 > 0);
}

// Row ids are tried in ascending order, so the lowest id wins if two rows share quality and level;
// 0 means no such row.
int Pet::getLevelId(int quality, int level) const {
    for (const auto& [id, row] : levelConfigMap) {
        if (row.quality_id == quality && row.level == level) return id;
    }
    return 0;
}

// A pet without a record counts as level 0, so its next row is the one for level 1.
int Pet::getNextLevelId(int petId) const {
    auto cfg = petConfigMap.find(petId);
    if (cfg == petConfigMap.end()) return 0;
    auto data = petDataMap.find(petId);
    const int level = data == petDataMap.end() ? 0 : data->second.level;
    return getLevelId(cfg->second.quality, model::add(level, 1));
}

// An unknown pet counts as maxed, which makes callers refuse it. A quality without level rows has
// top level 0, so its pets are maxed from the start.
bool Pet::isMaxLevel(int petId) const {
    auto cfg = petConfigMap.find(petId);
    if (cfg == petConfigMap.end()) return true;
    auto top = maxLevelMap.find(cfg->second.quality);
    auto data = petDataMap.find(petId);
    const int level = data == petDataMap.end() ? 0 : data->second.level;
    return level >= (top == maxLevelMap.end() ? 0 : top->second);
}

// Returns the next level's row id when it is affordable, otherwise 0. Holding exactly the cost is
// enough: at cost 10, 10 fragments pass and 9 do not.
int Pet::checkFragment(int petId) const {
    const int rowId = getNextLevelId(petId);
    auto row = levelConfigMap.find(rowId);
    if (rowId == 0 || row == levelConfigMap.end()) return 0;
    auto data = petDataMap.find(petId);
    const int fragments = data == petDataMap.end() ? 0 : data->second.fragment_count;
    return fragments >= row->second.cost_fragment ? rowId : 0;
}

void Pet::getRelations(int petId, std::vector<int>& out) const {
    out.clear();
    auto cfg = petConfigMap.find(petId);
    if (cfg == petConfigMap.end()) return;
    for (int r : cfg->second.relation) {
        if (r != 0) out.push_back(r);
    }
}

// Compares both entries as stored, so relationId 0 would match pets with an unused entry, which
// getRelations() leaves out.
void Pet::getPetsWithSameRelation(int relationId, std::vector<int>& out) const {
    out.clear();
    for (const auto& [id, row] : petConfigMap) {
        if (row.relation[0] == relationId || row.relation[1] == relationId) out.push_back(id);
    }
}

void Pet::getPetsWithQuality(int quality, std::vector<int>& out) const {
    out.clear();
    for (const auto& [id, row] : petConfigMap) {
        if (row.quality == quality) out.push_back(id);
    }
}

// canLevelUp is indexed by position in ascending id order, not by pet id: with ids 1, 3, 4, pet 3
// is at index 1. One pet that can level up is enough to set the tip.
void Pet::checkTip() {
    m_tip = false;
    canLevelUp.assign(petConfigMap.size(), false);
    std::size_t i = 0;
    for (const auto& [id, row] : petConfigMap) {
        if (checkFragment(id) != 0) canLevelUp[i] = m_tip = true;
        ++i;
    }
}

// ---- changes

int Pet::addFightPet(int petId) {
    return m_infoFile.change([&](Document& doc) {
        readSlots(doc);
        const int count = getFightPetCount();
        if (count > 2) return 2;
        auto data = petDataMap.find(petId);
        // Level 0 means the pet is not yet unlocked for fighting, so it is refused just like a pet
        // without a record.
        if (data == petDataMap.end() || data->second.level == 0) return 3;
        // The count doubles as the index of the first free slot: with slots 5, 0, 0 it is 1, so
        // fight_pet_2 is filled. This needs the slots packed from the front, which
        // removeFightPet() preserves.
        int* slots[3] = {&m_info.fight_pet_1, &m_info.fight_pet_2, &m_info.fight_pet_3};
        *slots[count] = petId;
        writeSlots(doc);
        return model::kDone;
    });
}

int Pet::removeFightPet(int slot) {
    if (slot < 1 || slot > 3) return 0;
    const int code = m_infoFile.change([&](Document& doc) {
        readSlots(doc);
        int* slots[3] = {&m_info.fight_pet_1, &m_info.fight_pet_2, &m_info.fight_pet_3};
        // Later pets move up to close the gap: removing slot 1 from 7, 8, 9 gives 8, 9, 9, and
        // clearing the last slot leaves 8, 9, 0. For slot 3 the loop does not run.
        for (int k = slot; k <= 2; ++k) *slots[k - 1] = *slots[k];
        *slots[2] = 0;
        writeSlots(doc);
        return model::kDone;
    });
    return code == model::kDone ? 1 : 0;
}

int Pet::uplevel(int petId) {
    Document info;
    Document pets;
    // Both documents are opened before anything changes, so fragments are not spent when the stats
    // have no data to go to.
    if (!m_infoFile.open(info) || !m_pets.open(pets)) return model::kNoData;
    auto* e = petElement(pets, petId);
    if (e == nullptr) return model::kNoData;
    // The record is refreshed from the save before the checks, because isMaxLevel() and
    // checkFragment() read petDataMap and not the document.
    __PET_DATA& data = petDataMap[petId];
    data.pet_id = petId;
    data.level = savejson::getInt(*e, "level");
    data.fragment_count = savejson::getInt(*e, "fragment_count");
    if (isMaxLevel(petId)) return 2;
    const int rowId = checkFragment(petId);
    if (rowId == 0) return 3;
    const __PET_LEVEL_CONFIG& row = levelConfigMap.at(rowId);

    // Cannot go below zero, since checkFragment() has just confirmed that the fragments cover this
    // cost.
    data.fragment_count -= row.cost_fragment;
    data.level = model::add(data.level, 1);
    savejson::setInt(pets, *e, "fragment_count", data.fragment_count);
    savejson::setInt(pets, *e, "level", data.level);
    m_pets.commit(pets);

    // A level row holds the gain of that level, not a total: saved hp 100 and row hp 20 give 120.
    // The fight slots in the same document stay as they are.
    m_info.hp = model::add(savejson::getInt(info, "hp"), row.hp);
    m_info.attack = model::add(savejson::getInt(info, "attack"), row.attack);
    m_info.defence = model::add(savejson::getInt(info, "defence"), row.defence);
    savejson::setInt(info, info, "hp", m_info.hp);
    savejson::setInt(info, info, "attack", m_info.attack);
    savejson::setInt(info, info, "defence", m_info.defence);
    m_infoFile.commit(info);
    return model::kDone;
}

// A negative n takes fragments away, down to 0 at most: 3 with n = -5 leaves 0. Returns 1 when
// saved and 0 when the pet has no element or there is no data.
int Pet::addFragment(int petId, int n) {
    const int code = m_pets.change([&](Document& doc) {
        auto* e = petElement(doc, petId);
        if (e == nullptr) return model::kNoData;
        __PET_DATA& data = petDataMap[petId];
        data.pet_id = petId;
        data.fragment_count = model::addFloor(savejson::getInt(*e, "fragment_count"), n, 0);
        savejson::setInt(doc, *e, "fragment_count", data.fragment_count);
        return model::kDone;
    });
    return code == model::kDone ? 1 : 0;
}
