#pragma once
// The tower: a ladder of floors fought from the bottom up, with daily resets back to floor 1 and
// a sweep that grants the floors between curr_tower and the highest opened floor. File:
// "tower_info.json" (object). Each floor's battle stage is a stage row of set 200 (Chapter).
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <map>
#include <string>

struct __TOWER_CONFIG {
    int id = 0;             // floor number, 1 at the bottom
    std::string name;       // floor name
    std::string animation;  // display animation
    std::string descript;   // description
    int gem_id = 0;         // gem given for the floor
    int gem_count = 0;      // number of those gems
    int stage_id = 0;       // battle stage, a row of stage set 200
};

struct __TOWER_INFO {
    int curr_tower = 0;       // floor to fight next
    int open_count = 0;       // highest floor opened
    int reset_count = 0;      // resets left today
    int max_reset_count = 0;  // resets allowed per day
    int sweep_state = 0;      // 0 idle, 1 sweeping, 2 finished and not claimed
};

class Tower final : public Singleton<Tower> {
public:
    Tower();

    virtual __TOWER_INFO getTowerData() const { return m_info; }
    virtual std::string getCoreStr() const { return m_core.text(); }

    void readTowerConfigFile();

    // "tower_info.json": defaults built in memory, written with the first change.
    int readJson();
    int parseJson();
    void save2EmptyCoreStr();
    void save2Json() { m_core.write(); }
    void deleteJson() { m_core.remove(); }

    // Every result: 0 done, 1 no data, 2 and 3 as noted.
    int refreshTower();       // daily: reset_count = max_reset_count
    int resetTower();         // 2 no reset left
    int checkSweepTower();    // 2 nothing to sweep, 3 a sweep is running or unclaimed; writes nothing
    int startSweepTower();    // same test, then sweep_state 1
    int endSweepTower();      // 2 not sweeping
    int takeSweepReward();    // 2 no finished sweep
    int start(int floor);     // 2 a sweep is running or unclaimed; writes nothing
    int win(int floor);       // 2 no such floor
    // Adds, per gem id, the gems of the floors curr_tower .. open_count - 1 to gems.
    void getSweepGems(std::map<int, int>& gems) const;
    void addMaxResetCount(int n);

    std::map<int, __TOWER_CONFIG> towerConfigMap;  // read directly by the hall rules
    static inline IdTable towerConfigIdTable;

private:
    [[nodiscard]] int floorCount() const { return static_cast<int>(towerConfigMap.size()); }
    int sweepTest(SaveFile::Document& doc);

    __TOWER_INFO m_info;
    SaveFile m_core{"tower_info.json", SaveKind::Object};
};
