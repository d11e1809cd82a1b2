#pragma once
// Daily and long-term goals of the hall: the daily sign-in cycle, the daily active missions and
// their four activity boxes, the free diamonds of the day (up to six, each after a stretch of
// play), and the bound missions (achievements replaced by their successor once taken).
// Files: "campaign.json" (object), "active_mission.json" and "bound_mission.json" (arrays).
// The model keeps states and counters; the hall rules grant the rewards.
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <array>
#include <map>
#include <string>
#include <vector>

struct __EVERYDAY_CONFIG {
    int id = 0;           // sign-in day, 1-based
    int bound_type = 0;   // the day's reward
    int bound_id = 0;
    int bound_count = 0;
};

struct __ACTIVE_MISSION_CONFIG {
    int id = 0;
    std::string descript;
    int count = 0;         // completions needed
    int active_val = 0;    // activity points earned
    int bound_type = 0;    // reward
    int bound_id = 0;
    int bound_count = 0;
    int active_type = 0;   // event kind
    int active_thres = 0;  // least reported value that counts
};

// One reward line of an activity box or bound-mission package.
struct __ACTIVE_BOX_CONFIG {
    int id = 0;
    int package_id = 0;
    int bound_type = 0;
    int bound_id = 0;
    int bound_count = 0;
};

struct __BOUND_MISSION_CONFIG {
    int id = 0;
    bool open = false;     // listed from the start ("open" is 1)
    int active_type = 0;   // event kind
    int active_thres = 0;  // least reported value that counts
    int active_id = 0;     // which thing the event must concern
    std::string descript;
    int count = 0;         // completions needed (kills for kind 11)
    int package_id = 0;    // reward package
    int next_id = 0;       // successor, 0 none
    std::string icon;
};

struct __ACTIVE_MISSION_DATA {
    int mission_id = 0;
    int count = 0;
    int bound_state = 0;  // 0 open, 1 done, 2 reward taken
    int max_thres = 0;    // bound missions: best value reported so far
};

struct __CAMPAIGN_INFO {
    int everyday_id = 0;                // sign-in day whose reward is next
    int everyday_state = 0;             // 1 can be taken, 2 taken
    int total_active = 0;               // activity points today
    std::array<int, 4> box_state{};     // 0 closed, 1 can be opened, 2 opened
    int free_diamond_id = 0;            // next free diamond of the day, 1..6
    int free_diamond_state = 0;         // 0 counting down, 1 can be taken, 2 all taken
    float online_duration = 0.f;        // seconds of play before the next free diamond
    int kill_monster_count = 0;         // monsters killed, for kill missions
};

class Campaign final : public Singleton<Campaign> {
public:
    // Activity points that open boxes 1 to 4.
    static constexpr std::array<int, 4> kBoxThres = {10, 40, 80, 100};
    // Bound-mission kind counted in kill_monster_count.
    static constexpr int kKillMonster = 11;

    Campaign();

    virtual __CAMPAIGN_INFO getCoreData() const { return m_info; }
    virtual std::string getCoreStr() const { return m_core.text(); }
    virtual std::string getActiveStr() const { return m_active.text(); }
    virtual std::string getBoundStr() const { return m_bound.text(); }
    virtual bool getTip() const { return m_tip; }
    virtual bool getActiveTip() const { return m_activeTip; }
    virtual bool getBoundTip() const { return m_boundTip; }

    void readEverydayConfig();
    void readActiveMissionConfig();
    void readActiveBoxConfig();
    void readBoundMissionConfig();
    void readBoundPackageConfig();

    // "campaign.json": defaults in memory only.
    int readCampaignJson();
    int parseCampaignJson();
    void save2EmptyCampaignJson();
    void save2CampaignJson() { m_core.write(); }
    void deleteCampaignJson() { m_core.remove(); }
    // "active_mission.json": defaults written at once.
    int readActiveJson();
    int parseActiveJson();
    void save2EmptyActiveJson();
    void save2ActiveJson() { m_active.write(); }
    void deleteActiveJson() { m_active.remove(); }
    // "bound_mission.json": defaults (the open bound missions) written at once.
    int readMissionJson();
    int parseMissionJson();
    void save2EmptyMissionJson();
    void save2MissionJson() { m_bound.write(); }
    void deleteMissionJson() { m_bound.remove(); }

    void checkTip();
    void getPackageById(int packageId, std::vector<int>& out) const;
    void getBoundPackageById(int packageId, std::vector<int>& out) const;

    // Sign-in.
    void enableEveryday();
    // Advances the day (wrapping after the last row) and marks today taken; the caller tests the
    // state and grants the reward. Without sign-in rows nothing changes.
    void takeEverydayBound();

    // Daily missions and boxes.
    void resetActive();
    void activeMission(int activeType, int value);
    int takeActiveMissionBound(int missionId);  // 0 done, 2 not done or taken, 1 no data
    int takeBoxBound(int box);                  // box 1..4: 0 done, 2 not openable, 1 no data

    // Free diamonds. addDiamond runs the countdown in memory (true when it has run out).
    bool addDiamond(float seconds);
    void enableFreeDiamond();
    int takeFreeDiamond();  // 0 done, 2 not available, 1 no data
    void resetFreeDiamond();
    void saveDiamond();

    // Bound missions.
    void activeBoundMission(int activeType, int activeId, int value);
    int takeBoundMissionReward(int missionId);  // 0 done, 2 not done, 1 no data
    // Puts a taken mission's successor into its element of doc ("bound_mission.json").
    void refreshBoundMission(int missionId, SaveFile::Document& doc);
    void currBoundMission(std::vector<int>& out) const;
    void cleanBoundStr();

    // Read directly by the hall rules.
    std::map<int, __EVERYDAY_CONFIG> everydayConfigMap;
    std::map<int, __ACTIVE_MISSION_CONFIG> activeMissionConfigMap;
    std::map<int, __ACTIVE_BOX_CONFIG> activeBoxConfigMap;
    std::map<int, __BOUND_MISSION_CONFIG> boundMissionConfigMap;
    std::map<int, __ACTIVE_BOX_CONFIG> boundPackageConfigMap;
    std::map<int, __ACTIVE_MISSION_DATA> activeMissionMap;
    std::map<int, __ACTIVE_MISSION_DATA> boundMissionMap;

    static inline IdTable everydayConfigIdTable;
    static inline IdTable activeMissionIdTable;
    static inline IdTable activeBoxIdTable;
    static inline IdTable boundMissionIdTable;
    static inline IdTable boundPackageIdTable;
    static inline IdTable boundDocIdTable;  // bound mission id -> element index in its file

private:
    rapidjson::Value* activeElement(SaveFile::Document& doc, int missionId) const;
    rapidjson::Value* boundElement(SaveFile::Document& doc, int missionId) const;
    // Sets a member of campaign.json (an object) and leaves the memory to the caller.
    static void setCore(SaveFile::Document& doc, const char* key, int value);

    __CAMPAIGN_INFO m_info;
    SaveFile m_core{"campaign.json", SaveKind::Object};
    SaveFile m_active{"active_mission.json", SaveKind::Array};
    SaveFile m_bound{"bound_mission.json", SaveKind::Array};
    bool m_tip = false;
    bool m_activeTip = false;
    bool m_boundTip = false;
};
