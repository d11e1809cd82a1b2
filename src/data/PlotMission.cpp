/*
 * Runs story missions as a small state machine whose states are kept in m_dataMap and in the save
 * file. completeTrigger collects triggers and passes a finished mission to completeMission, which
 * starts a plot, moves straight on to the flows or waits for a choice. completePlot continues
 * after a plot, and confirmNextMission applies the player's choice. States are 0 closed, 1 open, 2
 * mission plot running, 3 waiting for the choice, 4 flow plot running. The config table must be
 * read before the save file, since elements and save missions are found through it.
 */
#include "data/PlotMission.h"

#include "services/GameUtils.h"

#include <algorithm>

IdTable PlotMission::npcConfigIdTable;
IdTable PlotMission::missionConfigIdTable;

namespace {

constexpr int kFlows = 3;
// Returned inside the change callbacks so that the document is not written back.
constexpr int kRefused = 2;  // internal: refused without writing, reported as 0

// Flows count from 1 in the keys and from 0 in the arrays: flowKey(1, "plot_id") gives
// "flow1_plot_id".
std::string flowKey(int f, const char* field) { return GameUtils::format("flow%d_%s", f, field); }

}  // namespace

PlotMission::PlotMission() {
    npcConfigIdTable.clear();
    missionConfigIdTable.clear();
}

void PlotMission::readConfig() {
    readConfigMap("data/system_plot_mission.json", missionConfigIdTable, m_missionMap, [](const ConfigRow& row) {
        __PLOT_MISSION_CONFIG c;
        c.id = row.getInt("id");
        c.title = row.getString("title");
        c.descript = row.getString("descript");
        c.type = row.getInt("type");
        c.display = row.getInt("display");
        c.open = row.getInt("open");
        c.trigger_count = row.getInt("trigger_count");
        for (int t = 0; t < 3; ++t) {
            c.trigger_type[t] = row.getInt(GameUtils::format("trigger%d_type", t + 1));
            for (int p = 0; p < 5; ++p)
                c.trigger_param[t][p] = row.getInt(GameUtils::format("trigger%d_param%d", t + 1, p + 1));
        }
        c.plot_id = row.getInt("plot_id");
        c.plot_bin = row.getInt("plot_bin");
        c.pre_mission_count = row.getInt("pre_mission_count");
        c.flow_type = row.getInt("flow_type");
        c.flow_count = row.getInt("flow_count");
        for (int f = 0; f < kFlows; ++f) c.flow_mission_id[f] = row.getInt(flowKey(f + 1, "mission_id"));
        for (int f = 0; f < kFlows; ++f) c.flow_plot_id[f] = row.getInt(flowKey(f + 1, "plot_id"));
        for (int f = 0; f < kFlows; ++f) c.flow_plot_file[f] = row.getInt(flowKey(f + 1, "plot_file"));
        for (int f = 0; f < kFlows; ++f) {
            c.flow_thres_type[f] = row.getInt(flowKey(f + 1, "thres_type"));
            c.flow_thres_id[f] = row.getInt(flowKey(f + 1, "thres_id"));
            c.flow_thres_val[f] = row.getInt(flowKey(f + 1, "thres_val"));
        }
        c.save_mission_id = row.getInt("save_mission_id");
        return c;
    });
}

void PlotMission::readNPCConfig() {
    readConfigMap("data/tarpu_npc.json", npcConfigIdTable, m_npcMap, [](const ConfigRow& row) {
        return __PLOT_NPC_CONFIG{.id = row.getInt("id"), .csb = row.getString("csb")};
    });
}

__PLOT_MISSION_CONFIG PlotMission::getMissionConfig(int id) const {
    const auto it = m_missionMap.find(id);
    return it == m_missionMap.end() ? __PLOT_MISSION_CONFIG{} : it->second;
}

__PLOT_NPC_CONFIG PlotMission::getNpcConfig(int id) const {
    const auto it = m_npcMap.find(id);
    return it == m_npcMap.end() ? __PLOT_NPC_CONFIG{} : it->second;
}

int PlotMission::readJson() { return m_core.load() ? parseJson() : 0; }

void PlotMission::save2EmptyCoreStr() {
    m_core.buildDefaults(
        [this](Document& doc) {
            // Elements are appended in ascending mission id, while elementOf finds them by the
            // index in missionConfigIdTable. The two agree as long as the table's rows ascend by
            // id: for ids 1, 2, 5, mission 5 is element 2.
            for (const auto& [id, row] : m_missionMap) {
                auto& e = savejson::appendObject(doc);
                savejson::setInt(doc, e, "mission_id", id);
                savejson::setInt(doc, e, "state", row.open);
                savejson::setInt(doc, e, "pre_mission_count", row.pre_mission_count);
                for (int t = 1; t <= 3; ++t) savejson::setInt(doc, e, GameUtils::format("trigger%d_state", t), 0);
                savejson::setInt(doc, e, "complete_trigger_count", 0);
                savejson::setInt(doc, e, "flow_idx", -1);
                for (int f = 1; f <= kFlows; ++f) savejson::setInt(doc, e, GameUtils::format("sel%d_flow", f), -1);
            }
        },
        false);
}

eng::json::JValue* PlotMission::elementOf(Document& doc, int id) const {
    const auto it = missionConfigIdTable.find(id);
    return it == missionConfigIdTable.end() ? nullptr : savejson::elementAt(doc, it->second);
}

// Changes map and document together but not m_openList, so code that closes a mission also calls
// leaveOpenList.
void PlotMission::setState(Document& doc, int id, int state) {
    const auto it = m_dataMap.find(id);
    if (it == m_dataMap.end()) return;
    it->second.state = state;
    if (auto* e = elementOf(doc, id)) savejson::setInt(doc, *e, "state", state);
}

// Removes every copy of the id; parseJson can list a save mission twice when two missions under
// way share it.
void PlotMission::leaveOpenList(int id) { std::erase(m_openList, id); }

// Loads the missions and turns unfinished ones back to their save missions. If mission 8 was in
// state 3 and its save_mission_id is 6, mission 8 is closed and mission 6 opens with state 1.
int PlotMission::parseJson() {
    Document doc;
    if (!m_core.open(doc)) return 0;
    m_openList.clear();
    m_dataMap.clear();
    for (auto& e : doc.GetArray()) {
        if (!e.IsObject()) continue;
        __PLOT_MISSION_DATA d;
        d.mission_id = savejson::getInt(e, "mission_id");
        d.pre_mission_count = savejson::getInt(e, "pre_mission_count");
        d.state = savejson::getInt(e, "state");
        for (int t = 0; t < 3; ++t)
            d.trigger_state[t] = savejson::getInt(e, GameUtils::format("trigger%d_state", t + 1));
        d.complete_trigger_count = savejson::getInt(e, "complete_trigger_count");
        d.flow_idx = savejson::getInt(e, "flow_idx");
        for (int f = 0; f < kFlows; ++f) d.sel_flow[f] = savejson::getInt(e, GameUtils::format("sel%d_flow", f + 1));
        if (d.state != 0) {
            // Under way when the game stopped: closed, and the game resumes at its save mission.
            d.state = 0;
            savejson::setInt(doc, e, "state", 0);
            m_openList.push_back(getMissionConfig(d.mission_id).save_mission_id);
        }
        m_dataMap[d.mission_id] = d;
    }
    // Only save missions that exist are opened; an unknown id (0 included) would otherwise sit in
    // the open list with no state behind it.
    std::erase_if(m_openList, [&](int id) { return !m_dataMap.contains(id) || !elementOf(doc, id); });
    // Opening waits until the loop is over, because a save mission may be a later element or one
    // that the loop itself has just closed.
    for (int id : m_openList) setState(doc, id, 1);
    m_core.commit(doc);
    return 1;
}

// Only a closed mission is opened, so a flow already under way keeps its state and is not listed
// twice.
void PlotMission::openMission(int id, Document& doc) {
    const auto it = m_dataMap.find(id);
    if (it == m_dataMap.end() || it->second.state != 0) return;
    auto* e = elementOf(doc, id);
    if (!e) return;
    it->second.state = 1;
    savejson::setInt(doc, *e, "state", 1);
    m_openList.push_back(id);
}

void PlotMission::openFlows(Document& doc, const __PLOT_MISSION_CONFIG& row) {
    for (int f = 0; f < kFlows; ++f) {
        if (row.flow_mission_id[f] != 0) openMission(row.flow_mission_id[f], doc);
    }
}

// One plot at most is played, that of the highest flow having both a plot file and a mission: with
// missions in all three flows and plot files {5, 0, 9}, file 9 is chosen. Without such a flow, the
// followers open at once and the mission closes.
void PlotMission::chooseFlowPlot(Document& doc, const __PLOT_MISSION_CONFIG& row) {
    for (int f = kFlows - 1; f >= 0; --f) {
        if (row.flow_plot_file[f] != 0 && row.flow_mission_id[f] != 0) {
            setState(doc, row.id, 4);
            m_plotFileId = row.flow_plot_file[f];
            m_plotId = row.flow_plot_id[f];
            return;
        }
    }
    // The followers open while this mission is still under way, so a mission naming itself as a
    // flow is not reopened.
    openFlows(doc, row);
    setState(doc, row.id, 0);
    leaveOpenList(row.id);
}

// Returns 1 only if this trigger completed the whole mission. Unknown missions, triggers outside 1
// to 3, triggers already done and missions not in state 1 give 0. Without save, the trigger's flag
// is set in memory only.
int PlotMission::completeTrigger(int id, int trigger, bool save) {
    const int rc = m_core.change([&](Document& doc) {
        const auto it = m_dataMap.find(id);
        if (it == m_dataMap.end() || trigger < 1 || trigger > 3) return kRefused;
        __PLOT_MISSION_DATA& d = it->second;
        if (d.trigger_state[trigger - 1] == 1 || d.state != 1) return kRefused;
        auto* e = elementOf(doc, id);
        if (!e) return kRefused;

        d.trigger_state[trigger - 1] = 1;
        if (save) savejson::setInt(doc, *e, GameUtils::format("trigger%d_state", trigger), 1);
        // Counted from the flags instead of raised by one, so a flag that was not saved no longer
        // counts when the next trigger is done after a reload.
        const int done = static_cast<int>(std::count(std::begin(d.trigger_state), std::end(d.trigger_state), 1));
        if (done != d.complete_trigger_count) {
            d.complete_trigger_count = done;
            savejson::setInt(doc, *e, "complete_trigger_count", done);
        }
        return model::kDone;
    });
    if (rc != model::kDone) return 0;
    // Completion is looked at only here, when a trigger is newly done.
    const __PLOT_MISSION_DATA& d = m_dataMap[id];
    // Runs after the change above has ended, because completeMission makes its own change to the
    // same file.
    if (d.pre_mission_count < 1 && d.complete_trigger_count >= getMissionConfig(id).trigger_count) {
        return completeMission(id);
    }
    return 0;
}

int PlotMission::completeMission(int id) {
    const int rc = m_core.change([&](Document& doc) {
        if (!m_dataMap.contains(id) || !elementOf(doc, id)) return kRefused;
        const __PLOT_MISSION_CONFIG row = getMissionConfig(id);
        // Each follower loses one outstanding predecessor, whichever flow is chosen later. A
        // follower with pre_mission_count 2 thus needs two completions before its own triggers can
        // complete it.
        for (int f = 0; f < kFlows; ++f) {
            const auto flow = m_dataMap.find(row.flow_mission_id[f]);
            if (row.flow_mission_id[f] == 0 || flow == m_dataMap.end()) continue;
            auto* fe = elementOf(doc, flow->first);
            if (!fe) continue;
            flow->second.pre_mission_count = model::addFloor(flow->second.pre_mission_count, -1);
            savejson::setInt(doc, *fe, "pre_mission_count", flow->second.pre_mission_count);
        }
        // Cleared first, so a non-zero file id afterwards means that a plot is to be played;
        // m_plotId counts only then.
        m_plotFileId = 0;
        if (row.plot_bin != 0) {
            setState(doc, id, 2);
            m_plotFileId = row.plot_bin;
            m_plotId = row.plot_id;
        } else if (row.flow_type == 1) {
            chooseFlowPlot(doc, row);
        } else {
            setState(doc, id, 3);
        }
        return model::kDone;
    });
    return rc == model::kDone ? 1 : 0;
}

// Continues after state 2 or 4; in other states only the pending plot file is cleared. State 2
// leads to the flows or to the wait for a choice, and state 4 opens the chosen followers and
// closes the mission.
void PlotMission::completePlot(int id) {
    m_core.change([&](Document& doc) {
        const auto it = m_dataMap.find(id);
        if (it == m_dataMap.end()) return kRefused;
        const __PLOT_MISSION_CONFIG row = getMissionConfig(id);
        m_plotFileId = 0;
        if (it->second.state == 2) {
            if (row.flow_type == 1) {
                chooseFlowPlot(doc, row);
            } else {
                setState(doc, id, 3);
            }
        } else if (it->second.state == 4) {
            bool closes = true;
            switch (row.flow_type) {
            case 1:
                openFlows(doc, row);
                break;
            case 2:
                if (it->second.flow_idx >= 0 && it->second.flow_idx < kFlows) {
                    const int flowId = row.flow_mission_id[it->second.flow_idx];
                    if (flowId != 0) openMission(flowId, doc);
                }
                break;
            case 3:
            case 4:
                for (int f = 0; f < kFlows; ++f) {
                    // The default selection of -1 would count as chosen here, but types 3 and 4
                    // reach state 4 only through confirmNextMission, which overwrites it first.
                    if (row.flow_mission_id[f] != 0 && it->second.sel_flow[f] != 0)
                        openMission(row.flow_mission_id[f], doc);
                }
                break;
            default:
                // State 4 is set only for flow types 1 to 4, so this branch leaves the mission as
                // it is.
                closes = false;
                break;
            }
            if (closes) {
                setState(doc, id, 0);
                leaveOpenList(id);
            }
        }
        return model::kDone;
    });
}

// Reads three entries from sel. Flow type 2 follows a single flow, types 3 and 4 follow every
// selected one; other types only clear the pending plot file.
void PlotMission::confirmNextMission(int id, const int sel[3]) {
    m_core.change([&](Document& doc) {
        const auto it = m_dataMap.find(id);
        if (it == m_dataMap.end()) return kRefused;
        const __PLOT_MISSION_CONFIG row = getMissionConfig(id);
        __PLOT_MISSION_DATA& d = it->second;
        m_plotFileId = 0;
        if (row.flow_type == 2) {
            // The first entry equal to 1 wins, so {0, 1, 1} gives index 1. The index stays in
            // memory for completePlot; it need not be saved, since a reload closes a mission in
            // state 4.
            d.flow_idx = -1;
            for (int f = 0; f < kFlows; ++f) {
                if (sel[f] == 1) {
                    d.flow_idx = f;
                    break;
                }
            }
            // With nothing selected the mission closes without opening a follower.
            if (d.flow_idx < 0) {
                setState(doc, id, 0);
                leaveOpenList(id);
            } else if (row.flow_plot_file[d.flow_idx] != 0) {
                setState(doc, id, 4);
                m_plotFileId = row.flow_plot_file[d.flow_idx];
                m_plotId = row.flow_plot_id[d.flow_idx];
            } else {
                if (row.flow_mission_id[d.flow_idx] != 0) openMission(row.flow_mission_id[d.flow_idx], doc);
                setState(doc, id, 0);
                leaveOpenList(id);
            }
        } else if (row.flow_type == 3 || row.flow_type == 4) {
            // Kept for completePlot, which opens the selected followers once the plot is over.
            for (int f = 0; f < kFlows; ++f) d.sel_flow[f] = sel[f];
            int chosen = -1;
            // Of several selected flows with plots only the highest one's is played: sel {1, 0, 1}
            // with plot files {5, 0, 9} plays file 9, and completePlot then opens the missions of
            // flows 1 and 3.
            for (int f = kFlows - 1; f >= 0 && chosen < 0; --f) {
                if (row.flow_plot_file[f] != 0 && sel[f] != 0) chosen = f;
            }
            if (chosen >= 0) {
                setState(doc, id, 4);
                m_plotFileId = row.flow_plot_file[chosen];
                m_plotId = row.flow_plot_id[chosen];
            } else {
                for (int f = 0; f < kFlows; ++f) {
                    if (row.flow_mission_id[f] != 0 && sel[f] != 0) openMission(row.flow_mission_id[f], doc);
                }
                setState(doc, id, 0);
                leaveOpenList(id);
            }
        }
        return model::kDone;
    });
}
