#pragma once
// The hero's pets: per configured pet a saved level (0 while not owned) and a stock of
// fragments; levels are shared per quality (one ladder of level rows per quality). Up to three
// owned pets fill the battle slots. Files: "pet_info.json" (object: the stat bonus and the three
// battle slots) and "pets.json" (array, element = the pet's row index).
//
// Note the codes of removeFightPet and addFragment: 1 done, 0 no data.
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <array>
#include <map>
#include <string>
#include <vector>

struct __PET_CONFIG {
    int id = 0;
    std::string name;
    std::string icon;
    std::string image;
    std::string pvp_img;
    std::string skill_name;
    int fighter_id = 0;            // the pet's fighter row in the battle tables
    int skill_id = 0;
    std::array<int, 2> relation{}; // relation ids, 0 none
    int quality = 0;               // selects the level ladder
};

struct __PET_LEVEL_CONFIG {
    int id = 0;
    int quality_id = 0;
    int level = 0;
    int cost_fragment = 0;      // fragments spent to reach this level
    int hp = 0;                 // added to the bonus on reaching this level
    int attack = 0;
    int defence = 0;
    int prov_hp = 0;            // the pet's figures in the proving ground
    int prov_crit_rate = 0;
    int prov_crit_percent = 0;
};

struct __PET_DATA {
    int pet_id = 0;
    int level = 0;           // 0 not owned
    int fragment_count = 0;
};

struct __PET_INFO {
    int hp = 0;           // sum of the level rows gained by all pets
    int attack = 0;
    int defence = 0;
    int fight_pet_1 = 0;  // pet ids in the battle slots, 0 empty, packed at the front
    int fight_pet_2 = 0;
    int fight_pet_3 = 0;
};

class Pet final : public Singleton<Pet> {
public:
    Pet() = default;

    virtual __PET_INFO getInfo() const { return m_info; }
    virtual std::string getCoreStr() const { return m_infoFile.text(); }
    virtual std::string getPetsStr() const { return m_pets.text(); }
    virtual bool getTip() const { return m_tip; }

    // "data/system_pet.json"; "data/system_pet_level.json" (also the highest level per quality).
    void readPetConfigFile();
    void readLevelConfigFile();

    // "pet_info.json" and "pets.json": both defaults built in memory, written with the first change.
    int readJson();
    int parseJson();
    void save2EmptyCoreStr();
    void save2Json() { m_infoFile.write(); }
    void deleteJson() { m_infoFile.remove(); }
    int readPetJson();
    int parsePetJson();
    void save2EmptyPetStr();
    void save2PetJson() { m_pets.write(); }
    void deletePetJson() { m_pets.remove(); }

    [[nodiscard]] int getFightPetCount() const;
    [[nodiscard]] int getLevelId(int quality, int level) const;
    [[nodiscard]] int getNextLevelId(int petId) const;
    // An unconfigured pet counts as at its top level (nothing to raise).
    [[nodiscard]] bool isMaxLevel(int petId) const;
    // The next level row's id when its fragments are held; 0 otherwise.
    [[nodiscard]] int checkFragment(int petId) const;
    void getRelations(int petId, std::vector<int>& out) const;
    void getPetsWithSameRelation(int relationId, std::vector<int>& out) const;
    void getPetsWithQuality(int quality, std::vector<int>& out) const;
    void checkTip();

    // 0 done, 2 three pets fight already, 3 not owned, 1 no data.
    int addFightPet(int petId);
    // Slot 1..3; 1 done, 0 no data or a slot outside 1..3. Later slots move down.
    int removeFightPet(int slot);
    // 0 done, 2 at the highest level, 3 fragments short, 1 no data (also an unconfigured pet).
    int uplevel(int petId);
    // 1 done, 0 no data or an unconfigured pet. fragment_count = max(0, saved + n).
    int addFragment(int petId, int n);

    // Read directly by the hall rules.
    std::map<int, __PET_CONFIG> petConfigMap;
    std::map<int, __PET_LEVEL_CONFIG> levelConfigMap;
    std::map<int, __PET_DATA> petDataMap;
    std::map<int, int> maxLevelMap;  // quality -> highest level
    std::vector<bool> canLevelUp;    // one bit per configured pet, ascending pet id

    static inline IdTable petConfigIdTable;
    static inline IdTable levelConfigIdTable;

private:
    rapidjson::Value* petElement(SaveFile::Document& doc, int petId) const;
    void readSlots(const SaveFile::Document& doc);
    void writeSlots(SaveFile::Document& doc) const;

    __PET_INFO m_info;
    SaveFile m_infoFile{"pet_info.json", SaveKind::Object};
    SaveFile m_pets{"pets.json", SaveKind::Array};
    bool m_tip = false;
};
