/*
 * Runs the PlotMission model over nine fixture missions, from opening through triggers, plots and
 * player choices to the missions that follow. completeTrigger counts triggers towards completion,
 * completePlot reports that the current plot has ended, and confirmNextMission passes on the
 * player's choice of flows; the order of these calls decides where a mission ends up. Loading
 * sends running missions back to their save mission before play goes on. The tests watch the
 * mission states, the open list and the plot to play, and compare them with
 * plot_mission_info.json. The last test turns to the sample story and checks it together with
 * Plot.
 */
#include "data/PlotMission.h"

#include "data/Plot.h"
#include "ModelTestSupport.h"

#include <functional>
#include <map>
#include <vector>

// Fixture missions (tests/fixtures/data/story): own save mission unless noted.
//  1 open, 2 triggers, own plot 3/7, flow_type 1, flow 1 -> mission 2 (no flow plot)
//  2 pre-mission count 1, flow_type 1, flow 1 -> 3 (plot 5/11), flow 3 -> 4 (plot 6/12)
//  3 flow_type 2, flow 1 -> 5 (no plot), flow 2 -> 6 (plot 2/9)
//  4 own plot 2/4, flow_type 3, flows as mission 3
//  5 own plot 1/1, save mission 4
//  6 plain; 7 open, save mission 8; 8 plain; 9 open, save mission 99 (not configured)
namespace {

// The state numbers used below: 0 closed, 1 open and collecting triggers, 2 its own plot is
// playing, 3 waiting for the player's choice of flows, 4 the plot of a flow is playing.
class PlotMissionTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        useFixtureTables("data/story");
    }

    static PlotMission* load() {
        auto* m = PlotMission::instance();
        m->readConfig();
        m->readNPCConfig();
        if (!m->readJson()) {
            m->save2EmptyCoreStr();
            m->parseJson();
        }
        return m;
    }

    // A save of the nine fixture missions with the given states and pre-mission counts.
    void writeMissions(const std::map<int, int>& states, const std::map<int, int>& pre = {}) const {
        std::string json = "[";
        // Missions left out of the maps get state 0 and count 0. The count differs from a fresh
        // game, where mission 2 starts with 1, so mission 2 can be completed on its own unless a
        // test passes a count for it.
        for (int id = 1; id <= 9; ++id) {
            const int state = states.contains(id) ? states.at(id) : 0;
            const int preCount = pre.contains(id) ? pre.at(id) : 0;
            json += (id > 1 ? "," : "") + std::string("{\"mission_id\":") + std::to_string(id) +
                    ",\"state\":" + std::to_string(state) + ",\"pre_mission_count\":" + std::to_string(preCount) +
                    R"(,"trigger1_state":0,"trigger2_state":0,"trigger3_state":0,"complete_trigger_count":0,)"
                    R"("flow_idx":-1,"sel1_flow":-1,"sel2_flow":-1,"sel3_flow":-1})";
        }
        writeSave("plot_mission_info.json", json + "]");
    }

    static int state(const PlotMission* m, int id) { return m->getMissionDataMap().at(id).state; }
};

TEST_F(PlotMissionTest, FreshGameOpensTheSaveMissionsAndWritesTheFile) {
    auto* m = load();
    // 1 resumes at itself, 7 at 8; 9's save mission 99 does not exist and is not opened.
    EXPECT_EQ(m->getOpenList(), (std::vector<int>{1, 8}));
    EXPECT_EQ(state(m, 1), 1);
    EXPECT_EQ(state(m, 7), 0);
    EXPECT_EQ(state(m, 8), 1);
    EXPECT_EQ(state(m, 9), 0);
    EXPECT_FALSE(m->getMissionDataMap().contains(99));
    EXPECT_EQ(m->getMissionDataMap().at(2).pre_mission_count, 1);
    EXPECT_EQ(m->getMissionDataMap().at(2).flow_idx, -1);
    EXPECT_EQ(m->getPlotFileId(), 0);
    ASSERT_TRUE(saveExists("plot_mission_info.json"));
    const std::string text = readSave("plot_mission_info.json");
    // With position 0, rfind can only match at the very start, so this pins down the beginning of
    // the file, key order included.
    EXPECT_EQ(text.rfind(R"([{"mission_id":1,"state":1,"pre_mission_count":0,"trigger1_state":0,"trigger2_state":0,)"
                         R"("trigger3_state":0,"complete_trigger_count":0,"flow_idx":-1,"sel1_flow":-1,"sel2_flow":-1,)"
                         R"("sel3_flow":-1},{"mission_id":2,)",
                         0),
              0u)
        << text;
    EXPECT_EQ(m->getNpcConfig(2201).csb, "npc_elder");
    EXPECT_EQ(m->getMissionConfig(1).trigger_param[1][0], 1001);
}

TEST_F(PlotMissionTest, TriggersCompleteOnlyWhenNewlyDone) {
    auto* m = load();
    EXPECT_EQ(m->completeTrigger(1, 1, false), 0);
    // The trigger counts at once, but with false as the third argument its saved state stays 0;
    // the call with true further down stores 1.
    EXPECT_EQ(m->getMissionDataMap().at(1).complete_trigger_count, 1);
    const std::string after1 = fileBytes("plot_mission_info.json");
    EXPECT_NE(readSave("plot_mission_info.json")
                  .find(R"("trigger1_state":0,"trigger2_state":0,"trigger3_state":0,"complete_trigger_count":1)"),
              std::string::npos);

    const std::pair<int, const char*> refused[] = {{1, "the same trigger again"}, {0, "trigger 0"}, {4, "trigger 4"}};
    for (const auto& [trigger, why] : refused) {
        SCOPED_TRACE(why);
        // A trigger that was counted can answer 0 as well, so it is the unchanged file that shows
        // the refusal.
        EXPECT_EQ(m->completeTrigger(1, trigger, false), 0);
        EXPECT_EQ(fileBytes("plot_mission_info.json"), after1);
    }
    EXPECT_EQ(m->completeTrigger(2, 1, false), 0) << "mission 2 is closed";
    EXPECT_EQ(m->completeTrigger(42, 1, false), 0) << "no such mission";
    EXPECT_EQ(fileBytes("plot_mission_info.json"), after1);

    EXPECT_EQ(m->completeTrigger(1, 2, true), 1);
    EXPECT_NE(readSave("plot_mission_info.json").find(R"("trigger1_state":0,"trigger2_state":1)"), std::string::npos);
}

// One row per path through the mission state machine. Each starts from a save with the given
// open missions, runs its steps, then checks one mission, the plot to play and the open list.
struct MachineCase {
    const char* why;
    std::map<int, int> states;  // saved states before the load (each resumes at itself)
    std::map<int, int> pre;     // saved pre-mission counts
    // Some of the lambdas capture the pick arrays by reference, so those arrays have to live until
    // the loop over the cases has run.
    std::function<void(PlotMission&)> steps;
    int mission;
    int expectState;
    int expectPlotFile;
    int expectPlotId;
    std::vector<int> expectOpen;
};

TEST_F(PlotMissionTest, StateMachine) {
    // One entry per flow, with 1 for a chosen one. pick2 takes flow 2, which for missions 3 and 4
    // leads to mission 6 and its plot 2/9.
    const int pick2[3] = {0, 1, 0};
    const int pick1[3] = {1, 0, 0};
    const int pickNone[3] = {0, 0, 0};
    const int pick12[3] = {1, 1, 0};
    // clang-format off
    const MachineCase cases[] = {
        // why, saved states, saved pre-mission counts, steps, mission, state, plot file, plot id, open list
        {"own plot first", {{1, 1}}, {},
         [](PlotMission& m) { m.completeTrigger(1, 1, false); m.completeTrigger(1, 2, false); },
         1, 2, 3, 7, {1}},
        {"own plot ended, no flow plot: flows open, mission leaves", {{1, 1}}, {{2, 1}},
         [](PlotMission& m) { m.completeTrigger(1, 1, false); m.completeTrigger(1, 2, false); m.completePlot(1); },
         1, 0, 0, 7, {2}},
        {"flow plot chosen highest-numbered first", {{2, 1}}, {},
         [](PlotMission& m) { m.completeTrigger(2, 1, false); },
         2, 4, 6, 12, {2}},
        {"flow plot ended with flow_type 1: every flow opens", {{2, 1}}, {},
         [](PlotMission& m) { m.completeTrigger(2, 1, false); m.completePlot(2); },
         2, 0, 0, 12, {3, 4}},
        {"flow_type 2 waits for the player's choice", {{3, 1}}, {},
         [](PlotMission& m) { m.completeTrigger(3, 1, false); },
         3, 3, 0, 0, {3}},
        {"flow_type 2 choice with a flow plot", {{3, 1}}, {},
         [&](PlotMission& m) { m.completeTrigger(3, 1, false); m.confirmNextMission(3, pick2); },
         3, 4, 2, 9, {3}},
        {"flow_type 2 flow plot ended: the chosen flow opens", {{3, 1}}, {},
         [&](PlotMission& m) { m.completeTrigger(3, 1, false); m.confirmNextMission(3, pick2); m.completePlot(3); },
         3, 0, 0, 9, {6}},
        {"flow_type 2 choice without a flow plot opens it at once", {{3, 1}}, {},
         [&](PlotMission& m) { m.completeTrigger(3, 1, false); m.confirmNextMission(3, pick1); },
         3, 0, 0, 0, {5}},
        {"flow_type 2 without a choice closes", {{3, 1}}, {},
         [&](PlotMission& m) { m.completeTrigger(3, 1, false); m.confirmNextMission(3, pickNone); },
         3, 0, 0, 0, {}},
        {"own plot ended, flow_type 3: waits", {{4, 1}}, {},
         [](PlotMission& m) { m.completeTrigger(4, 1, false); m.completePlot(4); },
         4, 3, 0, 4, {4}},
        {"flow_type 3 choice without a plot opens the chosen flows", {{4, 1}}, {},
         [&](PlotMission& m) { m.completeTrigger(4, 1, false); m.completePlot(4); m.confirmNextMission(4, pick1); },
         4, 0, 0, 4, {5}},
        {"flow_type 3 flow plot ended: selected flows open", {{4, 1}}, {},
         [&](PlotMission& m) {
             // The two completePlot calls end different plots. The first ends mission 4's own plot
             // 2/4 and leads to state 3; choosing both flows then starts plot 2/9 of flow 2; the
             // second call ends that one and opens missions 5 and 6.
             m.completeTrigger(4, 1, false); m.completePlot(4); m.confirmNextMission(4, pick12); m.completePlot(4);
         },
         4, 0, 0, 9, {5, 6}},
        {"last trigger with a pre-mission outstanding: no completion", {{2, 1}}, {{2, 1}},
         [](PlotMission& m) { m.completeTrigger(2, 1, false); },
         2, 1, 0, 0, {2}},
        {"pre-mission completed afterwards: still not completed", {{1, 1}, {2, 1}}, {{2, 1}},
         [](PlotMission& m) {
             m.completeTrigger(2, 1, false);
             // Completing mission 1 lowers mission 2's count from 1 to 0 and puts up plot 3/7, but
             // it does not complete mission 2, whose trigger came earlier.
             m.completeTrigger(1, 1, false); m.completeTrigger(1, 2, false);
             // This trigger is done already, so it does not count as new and mission 2 stays in
             // state 1.
             m.completeTrigger(2, 1, false);
         },
         2, 1, 3, 7, {1, 2}},
        {"pre-mission completed first: the last trigger completes", {{1, 1}, {2, 1}}, {{2, 1}},
         [](PlotMission& m) {
             // Here the count is down to 0 before mission 2's trigger arrives. Both missions
             // remain in the open list, and the plot to play changes from 3/7 of mission 1 to 6/12
             // of mission 2.
             m.completeTrigger(1, 1, false); m.completeTrigger(1, 2, false);
             m.completeTrigger(2, 1, false);
         },
         2, 4, 6, 12, {1, 2}},
        {"a mission opened twice leaves with every occurrence", {{4, 1}, {5, 2}}, {},
         [&](PlotMission& m) { m.completeTrigger(4, 1, false); m.completePlot(4); m.confirmNextMission(4, pick1); },
         4, 0, 0, 4, {5}},
    };
    // clang-format on
    for (const MachineCase& c : cases) {
        SCOPED_TRACE(c.why);
        restartProcess();
        // Written anew after each restart, so that no case loads the file left by the one before.
        writeMissions(c.states, c.pre);
        auto* m = load();
        c.steps(*m);
        EXPECT_EQ(state(m, c.mission), c.expectState);
        // File id 0 means that there is no plot to play. The plot id is not cleared with it: once
        // mission 1's plot 3/7 has ended, the pair reads 0 and 7.
        EXPECT_EQ(m->getPlotFileId(), c.expectPlotFile);
        EXPECT_EQ(m->getPlotId(), c.expectPlotId);
        // In the last case missions 4 and 5 both resume at 4, so 4 is opened twice; the expected
        // {5} shows that leaving removed both entries.
        EXPECT_EQ(m->getOpenList(), c.expectOpen);
        // What memory says is what the file says.
        const std::string saved = m->getCoreStr();
        EXPECT_EQ(fileBytes("plot_mission_info.json"), saved);
    }
}

TEST_F(PlotMissionTest, CompleteMissionLowersTheFlowsPreMissionCount) {
    writeMissions({{1, 1}}, {{2, 3}});
    auto* m = load();
    EXPECT_EQ(m->completeMission(1), 1);
    // Only the count changes, from 3 to 2. Mission 2 stays closed, because mission 1 still has its
    // own plot to play before its flows can open.
    EXPECT_EQ(m->getMissionDataMap().at(2).pre_mission_count, 2);
    EXPECT_NE(readSave("plot_mission_info.json").find(R"({"mission_id":2,"state":0,"pre_mission_count":2)"),
              std::string::npos);
}

TEST_F(PlotMissionTest, LoadMovesEveryRunningMissionBackToItsSaveMission) {
    // 5 (save mission 4) was playing its plot, 1 waited for a choice, 7 (save 8) was open.
    writeMissions({{5, 2}, {1, 3}, {7, 1}});
    auto* m = load();
    EXPECT_EQ(state(m, 5), 0);
    EXPECT_EQ(state(m, 4), 1);
    EXPECT_EQ(state(m, 1), 1);
    EXPECT_EQ(state(m, 7), 0);
    EXPECT_EQ(state(m, 8), 1);
    EXPECT_EQ(m->getOpenList(), (std::vector<int>{1, 4, 8}));
    const std::string text = readSave("plot_mission_info.json");
    EXPECT_NE(text.find(R"({"mission_id":5,"state":0,)"), std::string::npos);
    EXPECT_NE(text.find(R"({"mission_id":4,"state":1,)"), std::string::npos);

    // Loading again finds the same picture: the open missions resume at themselves.
    restartProcess();
    useFixtureTables("data/story");
    m = load();
    EXPECT_EQ(m->getOpenList(), (std::vector<int>{1, 4, 8}));
    EXPECT_EQ(readSave("plot_mission_info.json"), text);
}

TEST_F(PlotMissionTest, SaveMissionThatIsNotConfiguredIsNotOpened) {
    writeMissions({{9, 2}});
    auto* m = load();
    EXPECT_TRUE(m->getOpenList().empty());
    EXPECT_EQ(state(m, 9), 0);
}

TEST_F(PlotMissionTest, DamagedSaveDoesNothing) {
    writeRaw("plot_mission_info.json", kGarbageBase64);
    auto* m = load();
    EXPECT_TRUE(m->getOpenList().empty());
    EXPECT_EQ(m->completeTrigger(1, 1, true), 0);
    EXPECT_EQ(m->completeMission(1), 0);
    m->completePlot(1);
    const int sel[3] = {1, 1, 1};
    m->confirmNextMission(3, sel);
    // completePlot and confirmNextMission give the test no result to check, so the unchanged bytes
    // are the evidence that they wrote nothing.
    EXPECT_EQ(fileBytes("plot_mission_info.json"), kGarbageBase64);
}

TEST_F(PlotMissionTest, SampleStoryIsCoherent) {
    files().setResourceRoot(build_settings::kResDir);
    // SetUp had selected the fixture tables; emptying the cache makes the reader take the tables
    // from the new root.
    GameReader::purgeCacheForTests();
    auto* m = load();
    ASSERT_FALSE(m->getOpenList().empty());
    for (const auto& [id, row] : m->getMissionMap()) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(m->getMissionMap().contains(row.save_mission_id));
        for (int f = 0; f < 3; ++f) {
            // 0 stands for an unused flow. Another number has to lead to a configured mission.
            EXPECT_TRUE(row.flow_mission_id[f] == 0 || m->getMissionMap().contains(row.flow_mission_id[f]));
        }
        if (row.plot_bin == 0) continue;
        // Every own plot has steps, and its figures are in the figure table.
        auto* plot = Plot::instance();
        plot->readPlotConfig(row.plot_bin, row.plot_id);
        EXPECT_FALSE(plot->getStepList().empty());
        for (int step : plot->getStepList()) {
            const __PLOT_CONFIG s = plot->getStep(step);
            // Steps of type 7 and 8 hold a figure's id in param[0]; for other types the parameter
            // is not checked.
            EXPECT_TRUE((s.type != 7 && s.type != 8) || m->getNpcMap().contains(s.param[0])) << step;
        }
    }
}

}  // namespace
