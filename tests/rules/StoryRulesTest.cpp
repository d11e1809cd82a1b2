// The story in the hall rules: the trigger entries, the plots they start, the step dispatcher,
// the completion of steps and groups and the dialogue lines. Each test writes its own small
// mission, plot and dialogue tables over a copy of the sample tables.
#include "tests/rules/RulesTestSupport.h"

#include "battle/GameCore.h"
#include "data/Account.h"
#include "data/PlotMission.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace {

// The kind decides what the parameters mean: for kind 1 the first is a layer, for kind 2 they are
// a layer and a button, for kind 9 the first is a stage. Kinds without a second parameter leave it
// 0.
struct Trigger {
    int kind = 0;
    int param1 = 0;
    int param2 = 0;
};

// The defaults describe an open mission without triggers, plot or follow-up, so a test names only
// the fields it is about. A plotFile of 1 refers to the plot table that useStory() writes.
struct MissionRow {
    int id = 0;
    int open = 1;
    std::vector<Trigger> triggers;
    int plotFile = 0;  // own plot
    int plotId = 0;
    int flowMission = 0;  // one automatic follow-up, with a plot of its own when flowFile is set
    int flowFile = 0;
    int flowPlot = 0;
};

// The steps of one plot share a seg, which a mission names as its plotId. A syn of 1 ties the step
// to the one after it, and both are handed out together.
struct StepRow {
    int id = 0;
    int seg = 0;
    int type = 0;
    int syn = 0;
    std::array<int, 5> param{};
};

// Writes only the triggers a row has, under numbered keys that start at 1, with trigger_count
// giving their number. The follow-up is written even when it is 0, which stands for none. Each
// mission names itself as save_mission_id.
std::string missionTable(const std::vector<MissionRow>& rows) {
    std::ostringstream out;
    out << "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MissionRow& m = rows[i];
        out << (i ? "," : "") << R"({"id": )" << m.id << R"(, "type": 2, "open": )" << m.open
            << R"(, "trigger_count": )" << m.triggers.size();
        for (std::size_t t = 0; t < m.triggers.size(); ++t) {
            out << ", \"trigger" << t + 1 << "_type\": " << m.triggers[t].kind << ", \"trigger" << t + 1
                << "_param1\": " << m.triggers[t].param1 << ", \"trigger" << t + 1 << "_param2\": " << m.triggers[t].param2;
        }
        out << R"(, "plot_bin": )" << m.plotFile << R"(, "plot_id": )" << m.plotId << R"(, "flow_type": 1)"
            << R"(, "flow1_mission_id": )" << m.flowMission << R"(, "flow1_plot_file": )" << m.flowFile
            << R"(, "flow1_plot_id": )" << m.flowPlot << R"(, "save_mission_id": )" << m.id << "}";
    }
    out << "]";
    return out.str();
}

std::string plotTable(const std::vector<StepRow>& steps) {
    std::ostringstream out;
    out << "[";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const StepRow& s = steps[i];
        out << (i ? "," : "") << R"({"id": )" << s.id << R"(, "seg": )" << s.seg << R"(, "type": )" << s.type
            << R"(, "syn": )" << s.syn;
        // All five parameters are written for every step, with 0 for those that a test leaves out.
        for (int p = 0; p < 5; ++p) out << ", \"param" << p + 1 << "\": " << s.param[static_cast<std::size_t>(p)];
        out << "}";
    }
    out << "]";
    return out.str();
}

// Dialogue file 7, group 1: Ann (right) says two lines, then Bo (left) one.
constexpr const char* kDialogGroup = R"([{"dialogId": 1, "segCount": 2, "startSeg": 1}])";
constexpr const char* kDialogSeg =
    R"([{"segId": 1, "face": "ann.png", "direct": "1", "dialogName": "Ann", "startLine": 1, "lineCount": 2},)"
    R"( {"segId": 2, "face": "bo.png", "direct": "0", "dialogName": "Bo", "startLine": 3, "lineCount": 1}])";
constexpr const char* kDialogLine =
    R"([{"lineId": 1, "content": "one"}, {"lineId": 2, "content": "two"}, {"lineId": 3, "content": "three"}])";

PlotMission* missions() { return Singleton<PlotMission>::instance(); }
int missionState(int id) { return missions()->getMissionDataMap().at(id).state; }
// Copies the three trigger flags into an array that can be compared at once. An unknown id throws
// through at() and adds no entry to the map.
std::array<int, 3> triggerStates(int id) {
    const auto& d = missions()->getMissionDataMap().at(id);
    return {d.trigger_state[0], d.trigger_state[1], d.trigger_state[2]};
}

} // namespace

// Fixture that loads only the account and the missions, over tables written by the test. Requests
// play the part of the views: layerOpened() sets off triggers, stepDone() reports a finished step,
// and the answers are read from m_sent.
class StoryRulesTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        m_res = copySampleTables();
    }

    // The name is relative to the data folder and may include a subfolder. That folder must exist
    // in the copy, since a file stream does not create directories and reports no error here.
    void writeTable(const std::string& name, const std::string& text) const {
        std::ofstream(m_res + "/data/" + name, std::ios::binary) << text;
    }

    // The story tables of this test, then the models the story reads (account and missions).
    void useStory(const std::vector<MissionRow>& rows, const std::vector<StepRow>& plot1) {
        // The tables must be in place before loadStoryModels() reads them. A dialogue step with
        // the parameters 1 and 7 refers to group 1 of the dialogue file 7 written here.
        writeTable("system_plot_mission.json", missionTable(rows));
        writeTable("plot_plot1.json", plotTable(plot1));
        writeTable("dialog/dialog7_group.json", kDialogGroup);
        writeTable("dialog/dialog7_seg.json", kDialogSeg);
        writeTable("dialog/dialog7_line.json", kDialogLine);
        loadStoryModels();
    }

    void loadStoryModels() {
        SystemLogic* rules = Singleton<SystemLogic>::instance();
        // The load is arranged first, then the account and the missions are read. Forwards are
        // recorded from here on, and the records of the load are cleared so that a test sees only
        // its own.
        rules->arrangeLoad();
        rules->loadAccount();
        rules->loadPlotMission();
        recordForwards();
        m_sent.clear();
    }

    // What the battle's monster step reports once it has held or released the waves; sent by
    // the test while GameCore does not report it itself.
    void battleReportsMonsterStep(int missionId, std::size_t forwardsBefore) {
        // Looks only at forwards made after the given mark. If the step was already reported among
        // them, nothing is sent, because a second report would count for another step of the
        // group. The caller therefore takes the mark before the trigger.
        for (std::size_t i = forwardsBefore; i < m_forwards.size(); ++i)
            if (m_forwards[i].first == "SystemLogic::plotComplete") return;
        request(__E2L_COMPLETE_PLOT{.id = 114, .missionId = missionId, .extra = 0});
    }

    static void layerOpened(int layer) { request(__E2L_TRIGGER_OPEN_LAYER{.id = 106, .layerId = layer}); }
    static void stepDone(int missionId) { request(__E2L_COMPLETE_PLOT{.id = 114, .missionId = missionId, .extra = 0}); }

    std::string m_res;
};

TEST_F(StoryRulesTest, TwoMissionsCompletedByOneReportStartOnlyTheLaterOnesPlot) {
    useStory({{.id = 1, .triggers = {{1, 6}}, .plotFile = 1, .plotId = 1},
              {.id = 2, .triggers = {{1, 6}}, .plotFile = 1, .plotId = 2}},
             {{.id = 1, .seg = 1, .type = 3, .param = {11}}, {.id = 2, .seg = 2, .type = 3, .param = {22}}});
    layerOpened(6);
    // One step record for two completed missions. Its parameter 22 belongs to plot 2, so the plot
    // that runs is the one of mission 2.
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{125});
    const auto step = m_sent.last<__L2E_START_PLOT>(125);
    EXPECT_EQ(step.missionId, 2);
    EXPECT_EQ(step.type, 3);
    EXPECT_EQ(step.param[0], 22);
    EXPECT_EQ(triggerStates(1), (std::array<int, 3>{1, 0, 0}));
    // Both missions move to state 2, including the one whose plot was not started.
    EXPECT_EQ(missionState(1), 2);
    EXPECT_EQ(missionState(2), 2);
}

TEST_F(StoryRulesTest, OneReportRecordsOnlyTheFirstMatchingTriggerOfAMission) {
    useStory({{.id = 1, .triggers = {{1, 6}, {1, 6}, {1, 9}}, .plotFile = 1, .plotId = 1}},
             {{.id = 1, .seg = 1, .type = 3}});
    layerOpened(6);
    EXPECT_TRUE(m_sent.entries().empty());
    // The second trigger asks for the same layer but stays open, so the mission would need another
    // report for it. With the third still waiting for layer 9, the state remains 1 and no plot
    // starts.
    EXPECT_EQ(triggerStates(1), (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(missionState(1), 1);
}

// Each case has one mission with a single trigger. The first report must leave it untouched, the
// second must complete it and start the plot. Most of the first reports are of the right kind with
// a parameter one off; the one for a placed hero is of another kind with the same number.
TEST_F(StoryRulesTest, EachEntryMatchesItsOwnKindAndParameters) {
    struct Case {
        const char* what;
        Trigger trigger;
        std::function<void()> other;    // a report that must not match
        std::function<void()> matching;
    };
    const Case cases[] = {
        {"layer opened", {1, 4}, [] { layerOpened(5); }, [] { layerOpened(4); }},
        {"button clicked", {2, 4, 7},
         [] { request(__E2L_TRIGGER_CLICK_BUTTON{.id = 112, .layerId = 4, .buttonId = 8}); },
         [] { request(__E2L_TRIGGER_CLICK_BUTTON{.id = 112, .layerId = 4, .buttonId = 7}); }},
        {"hero placed", {3, 99}, [] { layerOpened(99); }, [] { request(L2EMessage{.id = 107}); }},
        {"monster created", {4, 2005},
         [] { request(__E2L_TRIGGER_CREATE_MONSTER{.id = 109, .monsterId = 2006}); },
         [] { request(__E2L_TRIGGER_CREATE_MONSTER{.id = 109, .monsterId = 2005}); }},
        {"monster killed", {6, 2005},
         [] {
             // This report has the right monster and would complete the trigger if it reached the
             // rules, so it belongs among those that must not match. The reports that should count
             // call triggerKillMonster() directly.
             request(__E2L_TRIGGER_KILL_MONSTER{.id = 110, .monsterId = 2005});  // slot 110 stays empty
             Singleton<SystemLogic>::instance()->triggerKillMonster({.id = 110, .monsterId = 2006});
         },
         [] { Singleton<SystemLogic>::instance()->triggerKillMonster({.id = 110, .monsterId = 2005}); }},
        {"NPC passed", {7, 2201},
         [] { request(__E2L_TRIGGER_PASS_NPC{.id = 108, .npcId = 2202}); },
         [] { request(__E2L_TRIGGER_PASS_NPC{.id = 108, .npcId = 2201}); }},
        {"function unlocked", {10, 4},
         [] { request(__E2L_UPDATE_ONE_VALUE{.id = 113, .value = 5}); },
         [] { request(__E2L_UPDATE_ONE_VALUE{.id = 113, .value = 4}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes another mission table, so both the models and the cached tables of the
        // case before have to go.
        restartProcess();
        GameReader::purgeCacheForTests();
        useStory({{.id = 1, .triggers = {c.trigger}, .plotFile = 1, .plotId = 1}}, {{.id = 1, .seg = 1, .type = 3}});
        c.other();
        EXPECT_TRUE(m_sent.entries().empty());
        EXPECT_EQ(triggerStates(1), (std::array<int, 3>{0, 0, 0}));
        c.matching();
        EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{125});
        EXPECT_EQ(missionState(1), 2);
    }
}

TEST_F(StoryRulesTest, AVictoryTriggerComparesTheBattlesStage) {
    useStory({{.id = 1, .triggers = {{9, 1003}}, .plotFile = 1, .plotId = 1}}, {{.id = 1, .seg = 1, .type = 3}});
    // The victory request carries no stage. The rule takes it from GameCore, so the same request
    // fails at stage 1002 and matches at 1003.
    Singleton<GameCore>::instance()->setStageId(1002);
    request(L2EMessage{.id = 111});
    EXPECT_TRUE(m_sent.entries().empty());
    EXPECT_EQ(triggerStates(1), (std::array<int, 3>{0, 0, 0}));
    Singleton<GameCore>::instance()->setStageId(1003);
    request(L2EMessage{.id = 111});
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{125});
}

TEST_F(StoryRulesTest, AnUnlockConfirmationUnlocksEvenWithNoMissionWaiting) {
    useStory({}, {});
    Account* account = Singleton<Account>::instance();
    // Brings the function to lock state 2, waiting for confirmation. The request below moves it to
    // 0 although the mission table is empty, so the unlocking does not depend on a trigger being
    // found.
    account->openLock(3);
    ASSERT_EQ(account->unlockDataMap.at(3).lock, 2);
    request(__E2L_UPDATE_ONE_VALUE{.id = 113, .value = 3});
    EXPECT_EQ(account->unlockDataMap.at(3).lock, 0);
    EXPECT_TRUE(m_sent.entries().empty());
}

TEST_F(StoryRulesTest, ASynGroupHandsOutTheNextGroupOnlyWhenAllItsStepsReported) {
    // All three steps share seg 1, yet only the first two form a group, through the syn of step 1.
    // Step 3 has to wait until both have reported.
    useStory({{.id = 1, .triggers = {{1, 6}}, .plotFile = 1, .plotId = 1}},
             {{.id = 1, .seg = 1, .type = 3, .syn = 1, .param = {1}},
              {.id = 2, .seg = 1, .type = 3, .param = {2}},
              {.id = 3, .seg = 1, .type = 4, .param = {3}}});
    layerOpened(6);
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{125, 125}));
    m_sent.clear();
    stepDone(1);
    // One of two steps has reported, so nothing is handed out yet. The second report completes the
    // group and brings step 3, of type 4.
    EXPECT_TRUE(m_sent.entries().empty());
    stepDone(1);
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{125});
    EXPECT_EQ(m_sent.last<__L2E_START_PLOT>(125).type, 4);
    m_sent.clear();
    stepDone(1);
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{129});
    EXPECT_EQ(missionState(1), 0) << "the plot is over and the mission has nothing to follow";
}

TEST_F(StoryRulesTest, ADialogueShowsEveryLineThenCompletesItsStep) {
    useStory({{.id = 1, .triggers = {{1, 6}}, .plotFile = 1, .plotId = 1}},
             {{.id = 1, .seg = 1, .type = 1, .param = {1, 7}}});
    layerOpened(6);
    // The first line is shown by the trigger itself, so three lines need three taps: two for the
    // next lines and one to close. The closing sends 128 and also completes the step, which ends
    // the plot with 129.
    for (int tap = 0; tap < 3; ++tap) request(L2EMessage{.id = 115});
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{126, 127, 127, 128, 129}));
    std::vector<__L2E_SHOW_DIALOG> lines;
    // 126 opens the dialogue and 127 continues it. Both carry the same record type, so they can be
    // collected into one list in sending order.
    for (const auto& e : m_sent.entries())
        if (e.id == 126 || e.id == 127) lines.push_back(std::any_cast<__L2E_SHOW_DIALOG>(e.copy));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].side, 1);
    EXPECT_EQ(lines[0].icon, "ann.png");
    EXPECT_EQ(lines[0].name, "Ann");
    EXPECT_EQ(lines[0].text, "one");
    EXPECT_EQ(lines[1].text, "two");
    // The change of speaker comes with the third line, where the second segment starts.
    EXPECT_EQ(lines[2].side, 0);
    EXPECT_EQ(lines[2].name, "Bo");
    EXPECT_EQ(lines[2].text, "three");
    EXPECT_EQ(missionState(1), 0);
}

TEST_F(StoryRulesTest, FigureStepsGoOutAsTheirOwnRecords) {
    // For an added figure the parameters are its id, its position and its direction. The armature
    // is not among them; it is looked up by the id in the sample tables.
    useStory({{.id = 1, .triggers = {{1, 6}}, .plotFile = 1, .plotId = 1}},
             {{.id = 1, .seg = 1, .type = 7, .syn = 1, .param = {2201, 600, 1}},
              {.id = 2, .seg = 1, .type = 8, .param = {2201}}});
    layerOpened(6);
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{130, 131}));
    const auto add = m_sent.last<__L2E_ADD_NPC>(130);
    EXPECT_EQ(add.npcId, 2201);
    EXPECT_EQ(add.armature, "npc_elder");
    EXPECT_EQ(add.x, 600);
    EXPECT_EQ(add.direction, 1);
    EXPECT_EQ(add.missionId, 1);
    EXPECT_EQ(m_sent.last<__L2E_REMOVE_NPC>(131).missionId, 1);
}

TEST_F(StoryRulesTest, APlotChainedAfterAPlotRunsItsDialogueStep) {
    // Mission 1 runs plot 1 and then, through its follow-up, plot 2, which ends in mission 2. That
    // one starts closed, so its state shows when the follow-up takes effect.
    useStory({{.id = 1, .triggers = {{1, 6}}, .plotFile = 1, .plotId = 1, .flowMission = 2, .flowFile = 1, .flowPlot = 2},
              {.id = 2, .open = 0, .triggers = {{1, 9}}}},
             {{.id = 1, .seg = 1, .type = 3}, {.id = 2, .seg = 2, .type = 1, .param = {1, 7}}});
    layerOpened(6);
    m_sent.clear();
    stepDone(1);
    // The end of the first plot is reported before the chained one begins with its dialogue. State
    // 4 marks the mission as being in the chained plot.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{129, 126}));
    EXPECT_EQ(m_sent.last<__L2E_SHOW_DIALOG>(126).text, "one");
    EXPECT_EQ(missionState(1), 4);

    for (int tap = 0; tap < 3; ++tap) request(L2EMessage{.id = 115});
    // The list was not cleared since the first plot ended, so the count covers the end of both
    // plots.
    EXPECT_EQ(m_sent.count(129), 2);
    EXPECT_EQ(missionState(1), 0);
    EXPECT_EQ(missionState(2), 1) << "the follow-up mission opens once the chained plot is over";
}

TEST_F(StoryRulesTest, MonsterStepsReportThemselvesAndTheGroupGoesOn) {
    // A monster step sends no L2E record of its own, so afterTrigger lists only the steps for the
    // views. It still counts in its group, which stays open until the battle has reported it.
    struct Case {
        const char* what;
        std::vector<StepRow> plot;
        std::vector<int> afterTrigger;  // L2E ids once the monster step has reported
        int viewSteps;                  // steps the views still have to report in the first group
    };
    const Case cases[] = {
        {"monster step with a view step", {{.id = 1, .seg = 1, .type = 12, .syn = 1, .param = {1}},
                                           {.id = 2, .seg = 1, .type = 3, .param = {2}},
                                           {.id = 3, .seg = 1, .type = 4}},
         {125}, 1},
        {"monster step alone hands out the next group", {{.id = 1, .seg = 1, .type = 12, .param = {0}},
                                                         {.id = 2, .seg = 1, .type = 3},
                                                         {.id = 3, .seg = 1, .type = 4}},
         {125}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartProcess();
        GameReader::purgeCacheForTests();
        useStory({{.id = 1, .triggers = {{1, 6}}, .plotFile = 1, .plotId = 1}}, c.plot);
        // Taken before the trigger, so that a report forwarded during the request is noticed and
        // not sent a second time.
        const std::size_t before = m_forwards.size();
        layerOpened(6);
        battleReportsMonsterStep(1, before);
        EXPECT_EQ(m_sent.l2eIds(), c.afterTrigger);
        for (int i = 0; i < c.viewSteps; ++i) stepDone(1);
        // With a view step in the first group, its report brings on step 3, of type 4. Without one
        // the group was already complete, and the last record is still step 2, of type 3.
        EXPECT_EQ(m_sent.last<__L2E_START_PLOT>(125).type, c.viewSteps == 0 ? 3 : 4);
    }
}

TEST_F(StoryRulesTest, AReportForAnUnknownMissionChangesNoMap) {
    // A mission without a plot, so neither the report nor the tap has anything running to act on.
    // Looking up 99 with the index operator of a map would add an entry, which the sizes and the
    // count below would show.
    useStory({{.id = 1, .triggers = {{1, 6}}}}, {});
    const auto sizeBefore = missions()->getMissionDataMap().size();
    stepDone(99);
    request(L2EMessage{.id = 115});
    EXPECT_EQ(missions()->getMissionDataMap().size(), sizeBefore);
    EXPECT_EQ(missions()->getMissionMap().count(99), 0u);
}

TEST_F(StoryRulesTest, TheSampleStoryRunsFromTheFirstMissionToTheChainedDialogueOfTheFirstVictory) {
    loadStoryModels();  // the sample tables
    const auto tapThrough = [this](int missionId) {
        // Taps until the dialogue is over; at most a few lines in the sample.
        for (int tap = 0; tap < 10 && m_sent.count(128) == 0; ++tap) request(L2EMessage{.id = 115});
        EXPECT_EQ(m_sent.count(128), 1) << missionId;
    };

    // Mission 1: the stage list opens, the finger step is reported.
    layerOpened(3);
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{125});
    stepDone(1);
    // The end of mission 1 opens mission 2, which the next layer report relies on.
    EXPECT_EQ(missionState(2), 1);

    // Mission 2 in the battle scene: the monsters held and the elder added together, then his
    // dialogue, then he leaves as the waves are released.
    m_sent.clear();
    std::size_t before = m_forwards.size();
    layerOpened(5);
    battleReportsMonsterStep(2, before);
    // Only the figure is sent to the views; the monster step of the same group goes to the battle.
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{130});
    EXPECT_EQ(m_sent.last<__L2E_ADD_NPC>(130).armature, "npc_elder");
    stepDone(2);  // the figure is in place
    EXPECT_EQ(m_sent.count(126), 1);
    m_sent.clear();
    // A new mark, because the taps below finish the dialogue and start the group with the second
    // monster step.
    before = m_forwards.size();
    tapThrough(2);
    battleReportsMonsterStep(2, before);
    stepDone(2);  // the figure has left
    EXPECT_EQ(m_sent.count(131), 1);
    EXPECT_EQ(m_sent.count(129), 1);
    EXPECT_EQ(missionState(3), 1);

    // Mission 3: the first stage won; its dialogue, then the chained one before mission 4 opens.
    m_sent.clear();
    // Sets the stage before the victory request, which reads it from GameCore.
    Singleton<GameCore>::instance()->setStageId(1001);
    request(L2EMessage{.id = 111});
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{126});
    m_sent.clear();
    tapThrough(3);
    EXPECT_EQ(m_sent.count(129), 1);
    // The first dialogue's opening record was cleared before the taps, so this 126 is the opening
    // of the chained dialogue.
    EXPECT_EQ(m_sent.last<__L2E_SHOW_DIALOG>(126).text,
              "Your companions wait for you in the pet house. Go and see them.");
    EXPECT_EQ(missionState(3), 4);
    // The first dialogue left its 128 in the list; without this clear the next taps would not be
    // sent.
    m_sent.clear();
    tapThrough(3);
    EXPECT_EQ(m_sent.count(129), 1);
    EXPECT_EQ(missionState(3), 0);
    // Mission 4 opens only now, once the chained dialogue is over and mission 3 is back at 0.
    EXPECT_EQ(missionState(4), 1);
}
