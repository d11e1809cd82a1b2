// The sample game's state-machine tables define what the fighters' code relies on: the state
// values, the actions it plays or tests, the events it posts, and, for the hero, a flag-free row
// into every state whose branches post "no event" (such a post runs the last flag again).
#include "battle/BattleTables.h"
#include "battle/StateMachine.h"
#include "services/GameReader.h"
#include "engine/io/Json.h"
#include "engine/testing/EngineFixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Loads the hero's state-machine tables and checks that the numbers and names the fighters use can
// be found in them. The tables are cached between loads, so the cache is emptied around each test.
// Transitions are tried by setting a state and an event with changeState, calling nextState, and
// then reading the next state or action. The suites further down follow the same pattern for other
// fighters and borrow the column reader from here.
class FighterTablesTest : public eng::EngineFixture {
public:
    // Public, because the witness test is a plain TEST outside this fixture and cannot reach the
    // protected column.
    static std::set<int> columnOf(const std::string& file, const char* key) { return column(file, key); }

protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Drops tables that an earlier test may have left in the cache, so this one reads them
        // afresh.
        purgeBattleTablesForTests();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        purgeBattleTablesForTests();
    }
    // Gathers the distinct values of one key over all rows. A missing file, or one that is not an
    // array, gives an empty set, so the caller's checks fail with the missing number instead of
    // crashing here.
    static std::set<int> column(const std::string& file, const char* key) {
        std::set<int> out;
        if (rapidjson::Document* d = GameReader::getDocInstance(file); d && d->IsArray())
            for (const auto& row : d->GetArray()) out.insert(eng::json::getInt(row, key));
        return out;
    }
};

TEST_F(FighterTablesTest, TheHeroTablesDefineWhatTheHeroUses) {
    StateMachine m;
    m.loadFromFile("data/statemachine/hero");
    const std::set<int> states = column("data/statemachine/hero_State.json", "value");
    // Asks for 30 states, from -2 to 28 without -1, the number these tables use for "nothing
    // found".
    for (int s = -2; s <= 28; ++s)
        if (s != -1) {
            EXPECT_TRUE(states.count(s)) << s;
        }
    // The map is keyed by name, while the code plays actions by number, so the values are
    // collected to be searched directly.
    std::set<int> values;
    for (const auto& [name, value] : m.getEventMap()) values.insert(value);
    for (int a : {0, 1, 2, 3, 4, 6, 7, 11, 12, 13, 14, 15, 16, 27, 44, 45, 49, 59, 60, 61, 64})
        EXPECT_TRUE(values.count(a)) << a;
    for (const char* e :
         {"EVENT_ATTACK1", "EVENT_ATTACK2", "EVENT_ATTACK3", "EVENT_ATTACK4", "ATTACKPART1", "EVENT_SKILL4",
          "EVENT_SKILLA", "EVENT_SKILLB", "EVENT_SKILLC", "EVENT_SKILLD", "EVENT_RUNATTACK1", "EVENT_RUNATTACK2",
          "EVENT_RUNATTACK", "SKILLATK4", "EVENT_HOLY_SWORD", "EVENT_PET", "EVENT_XULI", "EVENT_AIR_SKILL",
          "EVENT_SKILLA_E", "EVENT_ACTIONOVER", "EVENT_MOVE", "EVENT_STOPMOVE", "EVENT_RUSH", "EVENT_JUMP",
          "EVENT_JUMP_TOP", "EVENT_JUMP_DOWN", "EVENT_LANDGROUND", "EVENT_LAND_CACHE", "EVENT_VICTORY", "WIN",
          "HEADFELLDOWN", "WAISTFELLDOWN", "GETUP", "LIE", "LIESHOCK", "EVENT_DIE", "EVENT_FAINT", "HEADHIT",
          "WAISTHIT", "EVENT_HEADHURT", "EVENT_WAISTHURT", "EVENT_HEADFELLGROUND", "EVENT_WAISTFELLGROUND",
          "EVENT_HIT2AIR", "EVENT_AIRHIT", "EVENT_KG", "EVENT_KGE", "EVENT_FROZEN", "EVENT_DEFIX", "EVENT_DESTATE"})
        EXPECT_NE(m.findEventVal(e), -1) << e;
    // Every hurt event has a reaction from the entry state, and the reactions lead somewhere.
    for (const char* e : {"EVENT_HEADHURT", "EVENT_WAISTHURT", "EVENT_HEADFELLGROUND", "EVENT_WAISTFELLGROUND",
                          "EVENT_HIT2AIR", "EVENT_AIRHIT", "EVENT_VICTORY"}) {
        // -2 is the entry state. nextState has to run before the result is read, since it is what
        // looks up the row for this state and event; -1 would mean that no action follows.
        m.changeState(-2, m.findEventVal(e));
        m.nextState();
        EXPECT_NE(m.getNextAction(), -1) << e;
    }
    // Rows into the states that post "no event" carry no flag.
    rapidjson::Document* data = GameReader::getDocInstance("data/statemachine/hero_Data.json");
    // Stops the test here if the file did not load, because the loop below dereferences the
    // pointer.
    ASSERT_NE(data, nullptr);
    for (const auto& row : data->GetArray()) {
        // Rows are picked by the state they lead into, wherever they start from, so a new row into
        // one of these three states is checked as well.
        const std::string next = eng::json::getString(row, "nextstate");
        if (next == "STATE_RUN" || next == "STATE_JUMP" || next == "STATE_HURT") {
            EXPECT_EQ(eng::json::getInt(row, "flag"), 0) << next;
        }
    }
}

} // namespace

namespace {

// Holds four kinds of monster to one contract, since they share the AI code. A name missing from
// one table fails under that table's trace.
TEST(FighterTablesMonsterTest, TheMonsterKindsDefineWhatTheAiUses) {
    // Does the fixture's work for a plain TEST. It is created before the first table is read and
    // lives until after the last purge.
    eng::EngineSandbox sandbox;
    purgeBattleTablesForTests();
    for (const char* name : {"monster_melee", "monster_ranged", "boss", "opponent"}) {
        SCOPED_TRACE(name);
        StateMachine m;
        m.loadFromFile(std::string("data/statemachine/") + name);
        std::set<int> values;
        for (const auto& [event, value] : m.getEventMap()) values.insert(value);
        for (int a : {0, 1, 2, 3, 6, 7, 11, 12, 13, 14, 15, 16, 44, 45, 48, 59, 61}) EXPECT_TRUE(values.count(a)) << a;
        for (const char* e : {"EVENT_FIND_ENEMY", "EVENT_CANATTACK", "EVENT_CANCHASE", "EVENT_SAFECHASE", "EVENT_CANWAIT",
                              "EVENT_WAIT", "EVENT_IDLETIMEOUT", "EVENT_NEEDAVOID", "EVENT_NEEDRETRACE",
                              "EVENT_RUSHRETRACE", "EVENT_ENDSNEAK", "EVENT_ARRIVE_TARGET", "EVENT_LANDGROUND",
                              "EVENT_FADEIN", "EVENT_KW", "EVENT_KG", "EVENT_KWE", "EVENT_KGE", "EVENT_KWG", "HEADHIT",
                              "WAISTHIT", "HEADFELLDOWN", "WAISTFELLDOWN", "GETUP", "LIE", "LIESHOCK", "EVENT_DIE",
                              "EVENT_SKILLC", "EVENT_PET", "SKILLATK4", "EVENT_ACTIONOVER"})
            EXPECT_NE(m.findEventVal(e), -1) << e;
        // The appearance ends in idle, and the entry state answers every hurt and knock event.
        m.changeState(23, m.findEventVal("EVENT_ACTIONOVER"));
        m.nextState();
        // getNextTactics gives the number of the next state, while getNextAction, used below,
        // gives the action to play.
        EXPECT_EQ(m.getNextTactics(), 0);
        for (const char* e : {"EVENT_HEADHURT", "EVENT_WAISTHURT", "EVENT_HEADFELLGROUND", "EVENT_WAISTFELLGROUND",
                              "EVENT_HIT2AIR", "EVENT_AIRHIT", "EVENT_KW", "EVENT_KG"}) {
            m.changeState(-2, m.findEventVal(e));
            m.nextState();
            EXPECT_NE(m.getNextAction(), -1) << e;
        }
    }
    purgeBattleTablesForTests();
}

} // namespace

namespace {

// The witness and the trap have smaller tables, so their transitions are followed one at a time
// and compared with exact states.
TEST(FighterTablesOthersTest, TheWitnessAndTrapTablesDefineTheirStates) {
    eng::EngineSandbox sandbox;
    purgeBattleTablesForTests();
    StateMachine w;
    w.loadFromFile("data/statemachine/witness");
    const std::set<int> ws = FighterTablesTest::columnOf("data/statemachine/witness_State.json", "value");
    for (int s : {-2, 0, 3, 9, 14, 17, 19, 21, 23}) EXPECT_TRUE(ws.count(s)) << s;
    // Appearance, walk, arrival: the path to the door.
    w.changeState(23, w.findEventVal("EVENT_FADEIN"));
    // Each leg starts from the state the one before ended in: 23 leads to 17, and 17 to 21. The
    // machine is set by hand each time, so a failed leg does not upset the next.
    w.nextState();
    EXPECT_EQ(w.getNextTactics(), 17);
    w.changeState(17, w.findEventVal("EVENT_ARRIVE_TARGET"));
    w.nextState();
    EXPECT_EQ(w.getNextTactics(), 21);
    for (const char* e : {"EVENT_HEADHURT", "EVENT_WAISTHURT", "EVENT_HEADFELLGROUND", "EVENT_WAISTFELLGROUND",
                          "EVENT_HIT2AIR", "EVENT_AIRHIT", "EVENT_KW", "EVENT_KG"}) {
        w.changeState(-2, w.findEventVal(e));
        w.nextState();
        // Stricter than the monster test, which accepts any action: here all eight events have to
        // lead to state 9.
        EXPECT_EQ(w.getNextTactics(), 9) << e;
    }
    StateMachine t;
    t.loadFromFile("data/statemachine/trap");
    // The trap's cycle runs from 0 to 3 when it can attack and back to 0 when the action ends.
    // Without the way back it would strike once and never again.
    t.changeState(0, t.findEventVal("EVENT_CANATTACK"));
    t.nextState();
    EXPECT_EQ(t.getNextTactics(), 3);
    t.changeState(3, t.findEventVal("EVENT_ACTIONOVER"));
    t.nextState();
    EXPECT_EQ(t.getNextTactics(), 0);
    purgeBattleTablesForTests();
}

} // namespace
