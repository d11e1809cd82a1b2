#pragma once
// The holy swords: a chain of swords, the first owned from the start. A sword is raised level by
// level for gold (charged by the caller) and holy stones (taken here); every level adds its row's
// hp, attack and defence to the sword bonus, and reaching a sword's lock_level unlocks the next
// sword of the chain with its level-1 stats. One unlocked sword is the fighting sword.
// Files: "holy_sword_info.json" (object) and "holy_swords.json" (array, element = row position of
// the sword id), first written by the first change.
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <map>
#include <string>

// One row of "data/system_holy_sword.json".
struct __HOLY_SWORD_CONFIG {
    int id = 0;
    std::string name;
    std::string image;
    std::string icon;
    std::string pvp_img;
    int next = 0;        // the sword this one unlocks, 0 none
    int lock_level = 0;  // the level of this sword that unlocks next
    int fighter_id = 0;  // battle fighter showing the sword
};

// One row of "data/system_holy_sword_level.json".
struct __HOLY_SWORD_LEVEL_CONFIG {
    int id = 0;
    int holy_sword_id = 0;
    int level = 0;
    int cost_gold = 0;   // cost of reaching this level
    int cost_stone = 0;
    int hp = 0;          // added on reaching it (level 1: on unlocking)
    int attack = 0;
    int defence = 0;
};

// One saved sword.
struct __HOLY_SWORD_DATA {
    int sword_id = 0;
    int level = 0;
    int lock = 0;  // 1 locked, 0 unlocked
};

struct __HOLY_SWORD_INFO {
    int stone_count = 0;
    int hp = 0;  // the sword bonus
    int attack = 0;
    int defence = 0;
    int fight_sword = 0;  // 0 none
};

class HolySword final : public Singleton<HolySword> {
public:
    HolySword();

    virtual __HOLY_SWORD_INFO getInfo() const { return {m_stoneCount, m_hp, m_attack, m_defence, m_fightSword}; }
    virtual std::string getCoreStr() const { return m_info.text(); }
    virtual std::string getSwordsStr() const { return m_swords.text(); }
    virtual bool getTip() const { return m_tip; }
    virtual int getUplevelTip() const { return m_uplevelTip; }

    void readSwordConfigFile();
    // Also rebuilds the highest level of every sword.
    void readLevelConfigFile();

    // "holy_sword_info.json".
    int readInfoJson();
    int parseInfoJson();
    void save2EmptyCoreStr();
    void save2InfoJson() { m_info.write(); }
    void deleteInfoJson() { m_info.remove(); }

    // "holy_swords.json".
    int readSwordsJson();
    int parseSwordsJson();
    void save2EmptySwordsStr();
    void save2SwordsJson() { m_swords.write(); }
    void deleteSwordsJson() { m_swords.remove(); }

    // The first level row (rising row id) of that sword and level; 0 when none.
    [[nodiscard]] int getLevelId(int swordId, int level) const;
    // A sword without level rows counts as at its highest level.
    [[nodiscard]] bool isMaxLevel(int swordId) const;
    // The row of the sword's next level when the stones cover its cost_stone; else 0.
    [[nodiscard]] int checkStone(int swordId) const;
    // The red dot: the first unlocked sword below its highest level can be raised now.
    void checkTip(int gold);

    // Unlocks the sword in the documents and in memory and adds its level-1 stats; writes nothing.
    void unlockSword(int swordId, SaveFile::Document& info, SaveFile::Document& swords);
    // unlockSword, then both files rewritten.
    void unlockAndSave(int swordId);
    // 0 done, 1 no data. The lock is not looked at.
    int setFightSword(int swordId);
    // Stones + n, never below 0. 0 done, 1 no data.
    int addStone(int n);
    // 0 one level up, 4 locked, 2 at the highest level, 3 too few stones, 1 no data (checked in
    // that order). Gold is charged by the caller.
    int uplevel(int swordId);

    std::map<int, __HOLY_SWORD_CONFIG> swordConfigMap;
    std::map<int, __HOLY_SWORD_LEVEL_CONFIG> levelConfigMap;
    std::map<int, __HOLY_SWORD_DATA> swordDataMap;  // saved swords by sword id
    std::map<int, int> maxLevelMap;                 // highest level per sword id

    static inline IdTable swordConfigIdTable;
    static inline IdTable levelConfigIdTable;

private:
    static eng::json::JValue* swordElement(SaveFile::Document& doc, int swordId);
    void addStats(const __HOLY_SWORD_LEVEL_CONFIG& row, SaveFile::Document& info);

    int m_stoneCount = 0;
    int m_hp = 0;
    int m_attack = 0;
    int m_defence = 0;
    int m_fightSword = 0;
    SaveFile m_info{"holy_sword_info.json", SaveKind::Object};
    SaveFile m_swords{"holy_swords.json", SaveKind::Array};
    bool m_tip = false;
    int m_uplevelTip = 0;
};
