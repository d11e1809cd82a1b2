#pragma once
// The arena ladder: a list of the 30 best places (stored opponents, "robots", and once it gets
// there the player), the player's score, division (1 lowest .. 30) and place (1 best .. 2000),
// the tickets each fight costs and the daily reward flag. Inside the list the place follows the
// sort by score; outside it the place is estimated from the score within the division.
// Files: "arena_info.json" (object, first written by the first change) and
// "arena_robot_info.json" (array of list entries, written once the player is in the list).
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <map>
#include <string>
#include <vector>

// One ladder entry or opponent.
struct __ROBOT_DATA {
    int place = 0;          // 1 best; 2000 for an opponent made up from a division
    std::string name;       // display name
    int job = 0;            // job id
    int level = 0;          // level shown
    int score = 0;          // arena score, the sort key
    int holy_sword_id = 0;  // sword carried, 0 none
    int pet_id[3] = {};     // pets carried, 0 empty
    int pet_level[3] = {};  // their levels
    int hp = 0;
    int attack = 0;
    int defence = 0;
    int crit = 0;
    int decrit = 0;
    int robot = 0;  // 1 a stored opponent, 0 the player's own entry
};

struct __ARENA_INFO {
    int score = 0;
    int division = 0;
    int place = 0;
    int ticket_count = 0;
    int max_ticket_count = 0;
    int reward_state = 0;  // 1 the daily reward can be taken
};

// One row of "data/system_pvp_robot.json"; row id n builds the robot of place n.
struct __ARENA_ROBOT_CONFIG {
    int id = 0;
    int level = 0;
    int holy_sword_level = 0;  // sword levels, ten per sword
    int pet_count[5] = {};     // pets per quality 1..5
    int pet_star[10] = {};     // quality 1 star 1, quality 1 star 2, quality 2 star 1, ...
    int other_attack = 0;
    int other_crit = 0;
    int other_hp = 0;
    int other_defence = 0;
    int other_decrit = 0;
    int score = 0;
};

// One row of "data/system_pvp_division.json".
struct __ARENA_DIVISION_CONFIG {
    int id = 0;  // 1 lowest .. 30
    std::string icon;
    std::string icon2;
    int min_score = 0;
    int max_score = 0;
    int advice_hp = 0;  // stats of an opponent made up for this division
    int advice_defence = 0;
    int advice_attack = 0;
    int advice_crit = 0;
    int advice_decrit = 0;
    int robot_count = 0;  // places the division spans
    int reward_fame = 0;  // daily reward
    int reward_gold = 0;
    int win_gold = 0;  // after a fight
    int lose_gold = 0;
    int max_holy_sword = 0;  // highest sword id of a made-up opponent
    int pet_count[5] = {};   // pets per quality of a made-up opponent
    int bottom_place = 0;    // derived: the division's worst place
};

class Arena final : public Singleton<Arena> {
public:
    static constexpr int kTopCount = 30;
    static constexpr int kTopDivision = 30;
    static constexpr int kWorstPlace = 2000;

    Arena();

    virtual __ROBOT_DATA getOppRobot() const { return m_oppRobot; }
    virtual __ARENA_INFO getCoreData() const;
    virtual std::string getCoreStr() const { return m_core.text(); }
    virtual std::string getRobotStr() const { return m_robotFile.text(); }

    void readRobotConfig();
    // Also derives every row's bottom_place.
    void readDivisionConfig();

    // "arena_info.json".
    int readJson();
    int parseJson();
    void save2EmptyCoreStr();
    void save2Json() { m_core.write(); }
    void deleteJson() { m_core.remove(); }

    // "arena_robot_info.json": parseRobotJson replaces the list by the saved array.
    // save2EmptyRobotStr builds the text (in memory) from the first 30 list entries.
    int readRobotJson();
    int parseRobotJson();
    void save2EmptyRobotStr();
    void save2RobotJson() { m_robotFile.write(); }
    void deleteRobotJson() { m_robotFile.remove(); }

    // Appends the robot of robot row rowId (place = rowId) with the given name, job and stats, a
    // sword drawn from 1..maxSwordId (0 when maxSwordId < 1) and up to three of the pets
    // (pet id -> level) in shuffled order; slots beyond the map's size stay 0.
    void addRobot(int rowId, int maxSwordId, std::map<int, int> pets, std::string name, int job, int hp,
                  int attack, int defence, int crit, int decrit);
    // Highest score first; on equal scores the entry that stood later goes first. Renumbers.
    void sortTop30();
    // Appends places 40 down to 31, each derived from the entry ten places above.
    void addRobot2Top30();
    // Ten derived robots and some score noise, sorted, cut back to the list's length.
    void refreshTop30();
    // An entry near the player's place (meant for places 1..20); out is left as it was when the
    // draw falls outside the list.
    void matchRobotInTop30(__ROBOT_DATA& out);
    // An opponent made up from the division row: place 2000, level 1, the given job, name and
    // sword, up to three of the pets, the advice stats with one of hp/attack/defence varied.
    void matchRobotByDivision(int division, int job, std::string name, int swordId, std::vector<int> pets,
                              __ROBOT_DATA& out);
    // The opponent of the next fight.
    void matchRobot(__ROBOT_DATA robot) { m_oppRobot = std::move(robot); }

    // 0 one ticket spent, 2 no ticket, 1 no data.
    int startFight();
    // 0 done, 2 the player entered the list from outside (the caller then writes the player's
    // own data with refreshSelfRobot), 1 no data. A win inside the list rewrites the saved list
    // (when the file exists) in its new order.
    int win();
    // 0 done, 2 the player's entry was re-sorted inside the list, 1 no data.
    int lose();
    // Tickets + n, up to the maximum. 0 done, 1 no data.
    int addTicket(int n);
    int addMaxTicket(int n);
    int reward();
    int takeReward();
    // While the saved place is 30 or better: the player's list entry takes these values and the
    // list is rewritten. petIds and petLevels point to three ints each.
    void refreshSelfRobot(int job, std::string name, int level, int swordId, const int* petIds,
                          const int* petLevels, int hp, int attack, int defence, int crit, int decrit);

    // The sort's test of which entry comes first.
    [[nodiscard]] static bool compRobotScore(const __ROBOT_DATA& a, const __ROBOT_DATA& b) {
        return a.score >= b.score;
    }

    [[nodiscard]] const std::vector<__ROBOT_DATA>& getRobots() const { return robotList; }

    std::map<int, __ARENA_ROBOT_CONFIG> robotConfigMap;
    std::map<int, __ARENA_DIVISION_CONFIG> divisionConfigMap;
    std::vector<__ROBOT_DATA> robotList;  // list position i holds place i + 1 once sorted

    static inline IdTable robotConfigIdTable;
    static inline IdTable divisionConfigIdTable;

private:
    // The division row, or an empty one when it is missing.
    [[nodiscard]] const __ARENA_DIVISION_CONFIG& divisionRow(int id) const;
    // The place of a player outside the list, estimated inside the current division.
    [[nodiscard]] int estimatePlace() const;
    // The place of the player's list entry, or fallback when there is none.
    [[nodiscard]] int selfPlace(int fallback) const;
    [[nodiscard]] bool inList(int place) const;
    void readCore(const SaveFile::Document& doc);
    void storeCore(SaveFile::Document& doc) const;
    // Copies the list into the saved array (each element keeps its "place") and writes the file;
    // nothing without a robot text that parses to an array.
    void writeList();

    __ROBOT_DATA m_oppRobot;
    int m_score = 0;
    int m_division = 0;
    int m_place = 0;
    int m_ticketCount = 0;
    int m_maxTicketCount = 0;
    int m_rewardState = 0;
    SaveFile m_core{"arena_info.json", SaveKind::Object};
    SaveFile m_robotFile{"arena_robot_info.json", SaveKind::Array};
};
