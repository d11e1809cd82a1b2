// The table-driven state machine: loading, flow-index encoding, rate groups, the fighter's step.
#include "BattleTestSupport.h"
#include "battle/StateMachine.h"
#include "engine/base/Singleton.h"

using namespace battletest;

namespace {

class StateMachineTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        sm.loadFromFile("data/statemachine/flow");
    }
    // One step from state S0 with the named event; the action taken, -1 for none.
    int step(const char* event) {
        sm.changeState(0, sm.findEventVal(event));
        sm.nextState();
        return sm.getNextAction();
    }
    StateMachine sm;
};

TEST_F(StateMachineTest, FlowIndexesPickRowsRateGroupsOrNothing) {
    struct Case {
        const char* event;
        int action;  // -1: no transition
    } cases[] = {
        {"E_ROW", 20},    // index 0: row 0
        {"E_RATE3", 23},  // 0x1003: rate group 3, whose one branch takes row 3
        {"E_HIGH", 22},   // 0x2002: another value under the mask takes its low 12 bits
        {"E_FIVE", 25},   // 5: row 5
        {"E_NONE", -1},   // -1
        {"E_PAST", -1},   // 7: past the seven rows
        {"E_TWICE", 22},  // two flow rows for one pair: the later (row 2) wins
    };
    for (const Case& c : cases) EXPECT_EQ(step(c.event), c.action) << c.event;
}

TEST_F(StateMachineTest, NamesAndMovements) {
    EXPECT_EQ(sm.findEventVal("E_ROW"), 1);
    EXPECT_EQ(sm.findEventVal("NOT_THERE"), -1);
    // A name the row table uses but the lists lack resolves to 0 and is entered with 0.
    EXPECT_EQ(sm.findEventVal("A_UNKNOWN"), 0);
    EXPECT_EQ(sm.findStateVal("S_UNKNOWN"), 0);
    EXPECT_EQ(sm.findActionNames(20), (std::vector<std::string>{"m1", "m2"}));
    EXPECT_TRUE(sm.findActionNames(21).empty());  // "null"
    EXPECT_TRUE(sm.findActionNames(99).empty());
    EXPECT_EQ(sm.getNextAction(), 0);  // registers start at 0
    EXPECT_EQ(sm.getTotalRate(), 0);
}

TEST_F(StateMachineTest, RateGroupsWalkTheirBranchesInOrder) {
    // Group 1 {30 row 0, 70 row 1}; group 2 {40, 40}: rolls 80-99 take nothing; group 4 {60, 60, 50}:
    // the running sum passes 99 after two branches, so the third is never reached.
    struct Case {
        const char* event;
        int roll;
        int action;
    };
    std::vector<Case> expected;
    int covered[3][3] = {};
    for (long seed = 1; seed < 400; ++seed) {
        const int roll = static_cast<int>(firstRoll(seed) % 100);
        for (const char* e : {"E_GROUP1", "E_GROUP2", "E_GROUP4"}) {
            srand48(seed);
            const int got = step(e);
            int want = -1;
            if (std::string(e) == "E_GROUP1") want = roll < 30 ? 20 : 21;
            else if (std::string(e) == "E_GROUP2") want = roll < 40 ? 20 : (roll < 80 ? 21 : -1);
            else want = roll < 60 ? 20 : 21;
            ASSERT_EQ(got, want) << e << " roll " << roll;
            const int g = std::string(e) == "E_GROUP1" ? 0 : (std::string(e) == "E_GROUP2" ? 1 : 2);
            covered[g][want == 20 ? 0 : (want == 21 ? 1 : 2)]++;
        }
    }
    EXPECT_GT(covered[0][0], 0);
    EXPECT_GT(covered[0][1], 0);
    EXPECT_GT(covered[1][2], 0);  // some rolls of 80-99 took nothing
    EXPECT_GT(covered[2][1], 0);
}

TEST_F(StateMachineTest, AGroupNamingItselfEndsWithALogLine) {
    EXPECT_EQ(step("E_SELF"), -1);
    EXPECT_TRUE(logContains("rate group 9 leads back to itself"));
}

TEST_F(StateMachineTest, MissingTablesGiveAMachineWithoutFlows) {
    StateMachine empty;
    empty.loadFromFile("data/statemachine/nothing");
    empty.changeState(0, 0);
    empty.nextState();
    EXPECT_EQ(empty.getNextAction(), -1);
}

// The fighter's step on the same tables: flags, exit before enter, replays.
class ActorStepTest : public BattleTest {};

TEST_F(ActorStepTest, StepRunsTheFlagAlwaysAndChangesStateBeforeTheAction) {
    TestFighter* f = addFighter(2001, FighterKind::Monster, 400.f);
    StateMachine* sm = f->getStateMachine();
    // The fixture machine: idle --EVENT_ATTACK1--> attack (row 0, flag 1).
    f->journal.clear();
    f->flags.clear();
    f->switch2NextState(0, sm->findEventVal("EVENT_ATTACK1"));
    EXPECT_EQ(f->getCurrState(), 3);
    EXPECT_EQ(f->journal, (std::vector<std::string>{"exit 0 in 0", "enter 3 in 0"}));
    EXPECT_EQ(f->flags, (std::vector<int>{1}));
    EXPECT_EQ(f->getCurrAction(), sm->findEventVal("EVENT_ATTACK1"));  // starts no skill: played as it is
    EXPECT_EQ(f->getArmature()->getAnimation()->getCurrentMovementID(), "attack1");
    EXPECT_TRUE(logContains("-------change action>>>>>>>>"));

    // A step without a flow hands over the last flag again and changes nothing.
    f->journal.clear();
    f->switch2NextState(3, sm->findEventVal("EVENT_HEADHURT"));
    EXPECT_EQ(f->flags, (std::vector<int>{1, 1}));
    EXPECT_TRUE(f->journal.empty());
    EXPECT_EQ(f->getCurrState(), 3);
}

TEST_F(ActorStepTest, FlagFourRunsAgainAfterAStepWithoutAFlow) {
    StateMachine sm;
    sm.loadFromFile("data/statemachine/flow");
    sm.changeState(0, sm.findEventVal("E_RATE3"));
    sm.nextState();
    EXPECT_EQ(sm.getNextFlag(), 4);
    sm.changeState(0, sm.findEventVal("E_NONE"));
    sm.nextState();
    EXPECT_EQ(sm.getNextAction(), -1);
    EXPECT_EQ(sm.getNextFlag(), 4);  // what doFlag receives
}

TEST_F(ActorStepTest, SameStateReplaysTheActionWithoutExitOrEnter) {
    TestFighter* f = addFighter(2001, FighterKind::Monster, 400.f);
    StateMachine* sm = f->getStateMachine();
    f->journal.clear();
    f->flags.clear();
    clearLog();
    f->switch2NextState(0, sm->findEventVal("EVENT_IDLE"));  // row 5: idle -> idle, flag 4
    EXPECT_TRUE(f->journal.empty());
    EXPECT_EQ(f->flags, (std::vector<int>{4}));
    EXPECT_EQ(f->getCurrAction(), 0);
    EXPECT_TRUE(logContains("acton:wait"));
}


// Machines loaded from the same files share one copy of the tables; the files are read on every
// load, so a rewritten or a newly written file is never answered from an old copy.
class SharedTablesTest : public BattleTest {
protected:
    static constexpr const char* kBase = "data/statemachine/t";
    void SetUp() override {
        BattleTest::SetUp();
        ASSERT_FALSE(dir.path().empty());
        eng::FileUtils::getInstance().setResourceRoot(dir.path());
    }
    // Events E_GO and GO with the given values; S0 + E_GO -> row 0: S1, action GO, flag 3.
    void writeTables(int goEvent, int goAction, const char* anims) const {
        dir.write("data/statemachine/t_Event.json",
                  "[{\"eventLib\": \"E_GO\", \"value\": " + std::to_string(goEvent) +
                      ", \"animName\": \"idle\"}, {\"eventLib\": \"GO\", \"value\": " + std::to_string(goAction) +
                      ", \"animName\": \"" + anims + "\"}]");
        dir.write("data/statemachine/t_State.json", R"([{"stateLib": "S0", "value": 0}, {"stateLib": "S1", "value": 1}])");
        dir.write("data/statemachine/t_Flow.json", R"([{"state": "S0", "event": "E_GO", "index": 0}])");
        dir.write("data/statemachine/t_Data.json", R"([{"nextstate": "S1", "nextaction": "GO", "flag": 3}])");
        dir.write("data/statemachine/t_Rate.json", "[]");
    }
    // The action of one step from S0 on E_GO (-1: none).
    static int stepGo(StateMachine& m) {
        m.changeState(0, m.findEventVal("E_GO"));
        m.nextState();
        return m.getNextAction();
    }
    static StateMachineTableCache& cache() { return *Singleton<StateMachineTableCache>::instance(); }
    eng::TempDir dir{"varno-statemachine"};
};

TEST_F(SharedTablesTest, MachinesOfTheSameFilesShareTablesAndOneThatLoadsMoreCopiesThem) {
    writeTables(1, 2, "run");
    StateMachine a;
    StateMachine b;
    a.loadFromFile(kBase);
    b.loadFromFile(kBase);
    EXPECT_EQ(a.tables(), b.tables());
    EXPECT_EQ(cache().size(), 1u);
    EXPECT_EQ(stepGo(a), 2);
    EXPECT_EQ(a.getNextTactics(), 1);
    EXPECT_EQ(a.getNextFlag(), 3);
    EXPECT_EQ(b.findActionNames(2), std::vector<std::string>{"run"});

    // Loading a further list adds to this machine's own copy; the shared tables stay as they are.
    dir.write("data/statemachine/more_Event.json", R"([{"eventLib": "E_MORE", "value": 7, "animName": "jump"}])");
    b.loadEventList("data/statemachine/more_Event.json");
    EXPECT_NE(a.tables(), b.tables());
    EXPECT_EQ(b.findEventVal("E_MORE"), 7);
    EXPECT_EQ(b.findEventName(7), "E_MORE");
    EXPECT_EQ(stepGo(b), 2);
    EXPECT_EQ(a.findEventVal("E_MORE"), -1);
    StateMachine c;
    c.loadFromFile(kBase);
    EXPECT_EQ(c.tables(), a.tables());

    purgeBattleTablesForTests();
    EXPECT_EQ(cache().size(), 0u);
    EXPECT_EQ(stepGo(a), 2);  // a machine keeps the tables it holds
}

TEST_F(SharedTablesTest, ARewrittenFileIsReadAgain) {
    writeTables(1, 2, "run");
    StateMachine a;
    a.loadFromFile(kBase);
    // Values far apart, so the look-ups fall back to the sorted tables.
    writeTables(-70000, 90000, "run,walk");
    GameReader::purgeCacheForTests();  // as tests reusing a fixture name do
    StateMachine b;
    b.loadFromFile(kBase);
    EXPECT_NE(a.tables(), b.tables());
    EXPECT_EQ(b.findEventVal("E_GO"), -70000);
    EXPECT_EQ(b.findEventName(90000), "GO");
    EXPECT_EQ(b.findEventName(2), "");
    EXPECT_EQ(b.findActionNames(90000), (std::vector<std::string>{"run", "walk"}));
    EXPECT_EQ(stepGo(b), 90000);
    EXPECT_EQ(a.findEventVal("E_GO"), 1);
    EXPECT_EQ(stepGo(a), 2);
}

TEST_F(SharedTablesTest, MissingFilesGiveEmptyTablesUntilTheyAreWritten) {
    StateMachine a;
    a.loadFromFile(kBase);
    EXPECT_TRUE(a.getEventMap().empty());
    EXPECT_EQ(a.findEventVal("E_GO"), -1);
    EXPECT_EQ(a.rowCount(), 0u);
    EXPECT_EQ(stepGo(a), -1);
    writeTables(1, 2, "run");
    StateMachine b;
    b.loadFromFile(kBase);  // a missing file was not remembered: it is read now
    EXPECT_EQ(stepGo(b), 2);
    EXPECT_TRUE(a.getEventMap().empty());
}

} // namespace
