#pragma once
// The story missions: each opens, waits for up to three triggers reported by the hall rules,
// completes (perhaps after pre-missions), may play a plot of its own and then hands over to up
// to three follow-up missions (flows). Every load moves the missions that were under way back to
// their resume ("save") missions. File "plot_mission_info.json": a JSON array, one object per
// configured mission in ascending id order, first written by the load's parse.
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <map>
#include <string>
#include <vector>

// One row of "data/tarpu_npc.json": a story figure.
struct __PLOT_NPC_CONFIG {
    int id = 0;
    std::string csb;  // armature of the figure
};

// One row of "data/system_plot_mission.json".
struct __PLOT_MISSION_CONFIG {
    int id = 0;
    std::string title;
    std::string descript;
    int type = 0;                  // the hall rules play story steps for kinds 2 and 4
    int display = 0;               // shown to the player; not used here
    int open = 0;                  // state in a new game (0 closed, 1 open)
    int trigger_count = 0;         // triggers needed to complete
    int trigger_type[3] = {};      // event kind each trigger waits for
    int trigger_param[3][5] = {};  // values the hall rules compare with the event
    int plot_id = 0;               // segment of the mission's own plot
    int plot_bin = 0;              // plot file of the own plot; 0 = none
    int pre_mission_count = 0;     // pre-missions that must complete first
    int flow_type = 0;             // 1 automatic, 2 choose one, 3 and 4 choose any
    int flow_count = 0;            // not used here
    int flow_mission_id[3] = {};   // follow-up missions; 0 = none
    int flow_plot_id[3] = {};      // segment of each flow's plot
    int flow_plot_file[3] = {};    // plot file of each flow's plot; 0 = none
    int flow_thres_type[3] = {};   // kept, not used here
    int flow_thres_id[3] = {};
    int flow_thres_val[3] = {};
    int save_mission_id = 0;  // mission to resume from when loaded while under way
};

// A mission's saved state.
struct __PLOT_MISSION_DATA {
    int mission_id = 0;
    int pre_mission_count = 0;
    int state = 0;              // 0 closed, 1 open, 2 own plot, 3 waiting for a choice, 4 flow plot
    int trigger_state[3] = {};  // 1 = done
    int complete_trigger_count = 0;
    int flow_idx = -1;               // chosen flow 0..2, -1 none (memory only)
    int sel_flow[3] = {-1, -1, -1};  // the player's choice flags (memory only)
};

class PlotMission : public Singleton<PlotMission> {
public:
    PlotMission();
    virtual ~PlotMission() = default;
    PlotMission(const PlotMission&) = delete;
    PlotMission& operator=(const PlotMission&) = delete;

    [[nodiscard]] virtual std::string getCoreStr() const { return m_core.text(); }
    [[nodiscard]] virtual int getPlotId() const { return m_plotId; }
    [[nodiscard]] virtual int getPlotFileId() const { return m_plotFileId; }  // 0 = no plot to play

    void readConfig();
    void readNPCConfig();

    // readJson: 0 when the file is missing. The defaults are built in memory only; the load's
    // parseJson writes the file.
    int readJson();
    // Reads every mission, closes those under way and opens their resume missions (only those
    // that exist), then writes the file. 1 done, 0 no data.
    int parseJson();
    void save2EmptyCoreStr();
    void save2Json() { m_core.write(); }
    void deleteJson() { m_core.remove(); }

    // A closed mission becomes open (in memory and in doc) and joins the open list; writes nothing.
    void openMission(int id, SaveFile::Document& doc);
    // Marks trigger 1..3 of an open mission done (in the file only when save); returns
    // completeMission's result when that completes the mission, else 0.
    int completeTrigger(int id, int trigger, bool save);
    // The mission's triggers are complete: own plot, flow plot, flows opened or waiting for a
    // choice. 1 done, 0 no data.
    int completeMission(int id);
    // A plot of the mission has ended.
    void completePlot(int id);
    // The player's choice of flows (sel: one flag per flow).
    void confirmNextMission(int id, const int sel[3]);

    [[nodiscard]] const std::map<int, __PLOT_NPC_CONFIG>& getNpcMap() const { return m_npcMap; }
    [[nodiscard]] const std::map<int, __PLOT_MISSION_CONFIG>& getMissionMap() const { return m_missionMap; }
    [[nodiscard]] const std::map<int, __PLOT_MISSION_DATA>& getMissionDataMap() const { return m_dataMap; }
    [[nodiscard]] const std::vector<int>& getOpenList() const { return m_openList; }
    // The row; an id without a row reads as zeros and empty texts.
    [[nodiscard]] __PLOT_MISSION_CONFIG getMissionConfig(int id) const;
    [[nodiscard]] __PLOT_NPC_CONFIG getNpcConfig(int id) const;

    static IdTable npcConfigIdTable;
    static IdTable missionConfigIdTable;

private:
    using Document = SaveFile::Document;

    // The mission's element: the one at its row position in the mission table.
    eng::json::JValue* elementOf(Document& doc, int id) const;
    void setState(Document& doc, int id, int state);
    void leaveOpenList(int id);
    void openFlows(Document& doc, const __PLOT_MISSION_CONFIG& row);
    // The highest-numbered flow with a plot file and a mission starts its plot (state 4); with
    // none, the flows open and the mission closes.
    void chooseFlowPlot(Document& doc, const __PLOT_MISSION_CONFIG& row);

    std::map<int, __PLOT_NPC_CONFIG> m_npcMap;
    std::map<int, __PLOT_MISSION_CONFIG> m_missionMap;
    std::map<int, __PLOT_MISSION_DATA> m_dataMap;
    std::vector<int> m_openList;  // open missions in the order they were opened
    SaveFile m_core{"plot_mission_info.json", SaveKind::Array};
    int m_plotId = 0;
    int m_plotFileId = 0;
};
