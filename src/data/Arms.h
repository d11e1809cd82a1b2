#pragma once
// The player's weapons (arms) and gems. Every row of the arms table is one weapon, saved from the
// start at level 1. Levels add the stats of their level rows and open gem sockets (socket 1 open
// from the start, 2..6 at levels set per weapon); three gems of one level combine into one of
// the next level of the same type; a gem in an open socket adds its value to one stat. The stats
// of all weapons are summed into five totals. Files: "arms_info.json" and "gem_info.json"
// (arrays, element = row position of the arms or gem id), first written by the first change.
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <map>
#include <string>
#include <vector>

// One row of "data/system_arms.json".
struct __ARMS_CONFIG {
    int id = 0;                // arms id
    int type = 0;              // the gem type that fits this weapon
    std::string icon;
    std::string name;
    int unlock_level[6] = {};  // weapon level opening socket 1..6 (socket 1: 0)
};

// One row of "data/system_arms_level.json".
struct __ARMS_LEVEL_CONFIG {
    int id = 0;
    int type = 0;       // the arms id this row belongs to
    int level = 0;
    int cost_fame = 0;  // fame from this level to the next
    int hp = 0;         // added on reaching this level
    int attack = 0;
    int defence = 0;
    int crit = 0;
    int decrit = 0;
};

// One row of "data/system_gem.json".
struct __GEM_CONFIG {
    int id = 0;
    int type = 0;  // stat raised: 1 hp, 2 attack, 3 defence, 4 crit, 5 decrit
    int level = 0;
    std::string icon;
    int value = 0;  // amount added to that stat
};

// One saved weapon.
struct __ARMS_INFO {
    int arms_id = 0;
    int gem_id[6] = {};    // socket 1..6; 0 empty
    int lock_pos[6] = {};  // socket 1..6; 1 locked, 0 open
    int level = 0;
    int hp = 0;  // level bonuses plus gem values
    int attack = 0;
    int defence = 0;
    int crit = 0;
    int decrit = 0;
};

class Arms final : public Singleton<Arms> {
public:
    static constexpr int kSockets = 6;

    Arms();

    virtual int getTotalHp() const { return m_totalHp; }
    virtual int getTotalDefence() const { return m_totalDefence; }
    virtual int getTotalAttack() const { return m_totalAttack; }
    virtual int getTotalCrit() const { return m_totalCrit; }
    virtual int getTotalDecrit() const { return m_totalDecrit; }
    virtual std::string getCoreStr() const { return m_core.text(); }
    virtual std::string getGemStr() const { return m_gem.text(); }
    virtual bool getTip() const { return m_tip; }

    void readArmsConfigFile();
    // Also rebuilds the highest level of every weapon.
    void readLevelConfigFile();
    void readGemConfigFile();

    // "arms_info.json": parseCoreJson fills the saved weapons and sums the five totals.
    int readCoreJson();
    int parseCoreJson();
    void save2EmptyCoreStr();
    void save2CoreJson() { m_core.write(); }
    void deleteCoreJson() { m_core.remove(); }

    // "gem_info.json": the gem inventory.
    int readGemJson();
    int parseGemJson();
    void save2EmptyGemStr();
    void save2GemJson() { m_gem.write(); }
    void deleteGemJson() { m_gem.remove(); }

    // The first level row (rising row id) of that weapon and level; 0 when none.
    [[nodiscard]] int getLevelId(int type, int level) const;
    // A weapon without level rows counts as at its highest level.
    [[nodiscard]] bool isMaxLevel(int armsId) const;
    // out = gem level -> gem id for the gems of that type (a later row of a level wins).
    void filterGems(int gemType, std::map<int, int>& out) const;

    // 0 one level up (sockets opened, level stats added), 2 at the highest level, 1 no data.
    // Fame is charged by the caller.
    int uplevelArms(int armsId);
    // Three gems into one of the next level: 0 done, 2 no such gem row, 3 no gem of the next
    // level, 4 fewer than 3 gems, 1 no data (checked in that order).
    int assembleGem(int gemId);
    // 0 the gem went into the first open empty socket, 2 no such gem owned, 3 no open empty
    // socket, 1 no data.
    int fillGem(int armsId, int gemId);
    // 0 the gem went back to the inventory; 2 nothing to take out (socket outside 1..6, empty,
    // or holding a gem without a row); 1 no data.
    int removeGem(int armsId, int socket);
    // Inventory + n, never below 0.
    void addGem(int gemId, int n);
    // Recomputes the hint lists and the screen's red dot.
    void checkTip(int fame);

    std::map<int, __ARMS_CONFIG> armsConfigMap;
    std::map<int, __ARMS_LEVEL_CONFIG> levelConfigMap;
    std::map<int, __GEM_CONFIG> gemConfigMap;
    std::map<int, __ARMS_INFO> armsDataMap;  // saved weapons by arms id
    std::map<int, int> gemDataMap;           // gems owned by gem id
    std::map<int, int> maxLevelMap;          // highest level per level-row type
    // Per weapon, in rising arms id order.
    std::vector<bool> arms_tip;      // any hint
    std::vector<bool> level_tip;     // level-up hint
    std::vector<int> gem_tip_level;  // level of the better gem that fits, 0 none

    static inline IdTable armsConfigIdTable;
    static inline IdTable levelConfigIdTable;
    static inline IdTable gemConfigIdTable;

private:
    // Element of the arms (gem) id in its document, or nullptr.
    static eng::json::JValue* armsElement(SaveFile::Document& doc, int armsId);
    static eng::json::JValue* gemElement(SaveFile::Document& doc, int gemId);
    // Opens every socket whose unlock level is reached.
    void unlockPos(int armsId, int level, SaveFile::Document& doc, eng::json::JValue& element);
    // Adds delta to the weapon's stat of a gem type (1..5) and its total, in memory and element.
    void addGemStat(__ARMS_INFO& arms, SaveFile::Document& doc, eng::json::JValue& element, int gemType, int delta);
    [[nodiscard]] int gemLevel(int gemId) const;

    int m_totalHp = 0;
    int m_totalDefence = 0;
    int m_totalAttack = 0;
    int m_totalCrit = 0;
    int m_totalDecrit = 0;
    SaveFile m_core{"arms_info.json", SaveKind::Array};
    SaveFile m_gem{"gem_info.json", SaveKind::Array};
    bool m_tip = false;
};
