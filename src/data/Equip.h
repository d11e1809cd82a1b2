#pragma once
// The six items of equipment the hero wears (positions 1 to 6) and the stock of star-upgrade
// items, with the red-dot hints of the hero screen. Files: "equip.json" (array of the six worn items,
// found by "pos") and "equip_item.json" (array, element = the item's row index).
//
// Note the codes of uplevel, upgrade and addItem: 1 done, 0 no data.
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <array>
#include <map>
#include <string>

struct __EQUIP_CONFIG {
    int id = 0;                             // equipment id
    std::string icon;                       // image
    std::string name;                       // display name
    int max_star = 0;                       // shown by the views
    int next = 0;                           // the gear this one becomes after star 3; 0 end of line
    int pos = 0;                            // position 1..6
    std::array<int, 6> star_item{};         // item ids of a star upgrade; 0 none
    std::array<int, 6> star_item_count{};   // amounts a star upgrade consumes
    int star_hp = 0;                        // added by each star upgrade
    int star_attack = 0;
    int star_defence = 0;
};

struct __EQUIP_LEVEL_CONFIG {
    int id = 0;         // equal to the level it describes
    int pos = 0;        // position 1..6
    int level = 0;
    int cost_gold = 0;  // gold to leave this level
    int hp = 0;         // added on reaching this level
    int attack = 0;
    int defence = 0;
};

struct __EQUIP_ITEM_CONFIG {
    int id = 0;           // item id
    std::string icon;     // image
    int price = 0;        // diamonds
    int sweep_rate = 0;   // sweep values used by the hall rules
    int sweep_gold = 0;
    int sweep_exp = 0;
    int sweep_count = 0;
};

struct __WEAR_DATA {
    int pos = 0;       // position 1..6
    int equip_id = 0;  // equipment row
    int level = 0;
    int star = 0;      // 0..3
    int attack = 0;    // stats the gear gives
    int defence = 0;
    int hp = 0;
};

struct __EQUIP_ITEM_DATA {
    int item_id = 0;
    int count = 0;  // may go negative when a caller skips checkUpgradeItem
};

class Equip final : public Singleton<Equip> {
public:
    static constexpr int kPositions = 6;

    Equip();

    // A spare record nothing fills (all zero); the worn gear is in wearDataMap.
    virtual __WEAR_DATA getWearData() const { return m_spareWear; }
    virtual std::string getCoreStr() const { return m_core.text(); }
    virtual std::string getItemStr() const { return m_item.text(); }
    virtual bool getTip() const { return m_tip; }

    // Tables: "data/system_equip.json", "data/system_equip_level.json" (also the highest level
    // per position), "data/system_equip_item.json".
    void readEquipConfigFile();
    void readEquipLevelConfigFile();
    void readEquipItemConfigFile();

    // "equip.json" and "equip_item.json": both defaults are written at once.
    int readJson();
    int parseJson();
    void save2EmptyCoreStr();
    void save2Json() { m_core.write(); }
    void deleteJson() { m_core.remove(); }
    int readItemJson();
    int parseItemJson();
    void save2EmptyItemStr();
    void save2ItemJson() { m_item.write(); }
    void deleteItemJson() { m_item.remove(); }

    [[nodiscard]] int getTotalHp() const;
    [[nodiscard]] int getTotalAttack() const;
    [[nodiscard]] int getTotalDefence() const;

    // Queries; a position without worn gear counts as at its top (nothing to raise).
    [[nodiscard]] bool isMaxLevel(int pos) const;
    [[nodiscard]] bool isMaxGrade(int pos) const;
    [[nodiscard]] bool checkUpgradeItem(int pos) const;
    void checkTip(int playerLevel);

    // 1 done, 0 no data. Level + 1 and the stats of the level row whose id is the new level.
    int uplevel(int pos);
    // 1 done, 0 no data (also for gear at its top grade, or unconfigured gear or star
    // item). Consumes the star items, adds the star bonuses; at star 3 the gear becomes "next".
    int upgrade(int pos);
    // 1 done, 0 no data or an unconfigured item. count = saved count + n (no floor).
    int addItem(int itemId, int n);

    // Read directly by the hall rules.
    std::map<int, __EQUIP_CONFIG> equipConfigMap;
    std::map<int, __EQUIP_LEVEL_CONFIG> equipLevelConfigMap;
    std::map<int, __EQUIP_ITEM_CONFIG> equipItemConfigMap;
    std::array<int, kPositions> maxLevel{};       // highest level of positions 1..6 (index pos - 1)
    std::map<int, __WEAR_DATA> wearDataMap;       // position -> worn gear
    std::map<int, __EQUIP_ITEM_DATA> itemDataMap; // item id -> stock
    std::array<bool, kPositions> tipList{};       // any hint, per position
    std::array<bool, kPositions> uplevelTipList{};// level-up possible
    std::array<bool, kPositions> upgradeTipList{};// star upgrade possible

    static inline IdTable equipConfigIdTable;
    static inline IdTable equipLevelConfigIdTable;
    static inline IdTable equipItemConfigIdTable;

private:
    [[nodiscard]] const __WEAR_DATA* worn(int pos) const;
    [[nodiscard]] const __EQUIP_CONFIG* equipRow(int equipId) const;

    bool m_tip = false;
    __WEAR_DATA m_spareWear;
    SaveFile m_core{"equip.json", SaveKind::Array};
    SaveFile m_item{"equip_item.json", SaveKind::Array};
};
