// Every planned battle entered by its own start request from the hall, on a save with the hall
// open and a strengthened hero: it loads to the fight without a content fault, its first wave
// arrives, and the test's pilot wins it within its time limit, so no stage is stuck.
#include "tests/app/FightRoadSupport.h"

#include "services/GameReader.h"
#include "data/Arena.h"
#include "engine/io/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace apptest;

struct Planned {
    int stageId;
    int seconds;  // the battle row's time limit
};

// The battle table's rows (data/tarpu_battleField.json); a case below checks that they agree.
const Planned kPlanned[] = {
    {1001, 180},  {1002, 180},  {1003, 180},  {1004, 180},  {1005, 180},  {1006, 240},  {2001, 180},
    {2002, 180},  {2003, 180},  {2004, 150},  {2005, 180},  {2006, 180},  {2007, 240},  {3001, 180},
    {3002, 180},  {3003, 180},  {3004, 180},  {3005, 180},  {3006, 180},  {3007, 180},  {3008, 240},
    {10001, 300}, {10002, 300}, {10003, 300}, {10004, 300}, {10005, 300}, {10006, 300}, {10007, 300},
    {10008, 300}, {10009, 300}, {10010, 300}, {20001, 300}, {20002, 300}, {20003, 300}, {20004, 300},
    {20005, 300}, {20006, 300}, {20007, 300}, {20008, 300}, {20009, 300}, {20010, 300}, {50000, 120},
};

// One prepared save for all cases (the launch that opens the hall is the slow part); each case
// plays on its own copy.
class EveryStageRoadTest : public SaveDirTest, public ::testing::WithParamInterface<Planned> {
protected:
    static void SetUpTestSuite() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        s_prepared = new fs::path(eng::makeTempDir("varno-stages"));
        prepareOpenSave(*s_prepared, [] { strengthen(); });
    }
    static void TearDownTestSuite() {
        eng::removeTempDir(s_prepared->string());
        delete s_prepared;
        s_prepared = nullptr;
    }
    void SetUp() override {
        SaveDirTest::SetUp();
        fs::copy(*s_prepared, m_saveDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    static inline fs::path* s_prepared = nullptr;
};

// The requests of the battle's start as the hall sends them, with their answers, up to the
// battle's loading scene.
std::vector<Message> startOf(int stageId) {
    if (stageId >= 50000) return {e2l(96), l2e(107), e2l(98), l2e(108), e2l(99), l2e(5)};
    if (stageId >= 20001) return {e2l(38), l2e(48), e2l(89), l2e(5)};
    if (stageId >= 10001) return {e2l(37), l2e(47), e2l(83, stageId - 10000), l2e(96), e2l(84), l2e(5)};
    return {e2l(19, stageId / 1000), l2e(35), e2l(20, stageId), l2e(36), e2l(21), l2e(37), l2e(5)};
}

// What the mode of the battle keeps in its own save, before and after the fight.
struct ModeState {
    int abyssFights = 0, abyssOpen = 0, towerFloor = 0, arenaScore = 0, arenaTickets = 0;
};

ModeState modeState(int stageId) {
    ModeState m;
    if (stageId >= 50000) {
        const __ARENA_INFO a = Singleton<Arena>::instance()->getCoreData();
        m.arenaScore = a.score;
        m.arenaTickets = a.ticket_count;
    } else if (stageId >= 20001) {
        m.towerFloor = Singleton<Tower>::instance()->getTowerData().curr_tower;
    } else if (stageId >= 10001) {
        const __ABYSS_INFO a = Singleton<Abyss>::instance()->getAbyssData();
        m.abyssFights = a.fight_count[stageId - 10001];
        m.abyssOpen = a.open_stage_count;
    }
    return m;
}

// The mode's own settlement of a won fight: a ticket spent on the match and the score raised, the
// next floor, the abyss fight spent at the start and the next abyss stage open.
void expectModeSettled(int stageId, const ModeState& before, const ModeState& after) {
    if (stageId >= 50000) {
        EXPECT_EQ(after.arenaTickets, before.arenaTickets - 1);
        EXPECT_GT(after.arenaScore, before.arenaScore);
    } else if (stageId >= 20001) {
        const int floor = stageId - 20000;
        EXPECT_EQ(before.towerFloor, floor);
        if (floor < 10) {
            EXPECT_EQ(after.towerFloor, floor + 1);
        }
    } else if (stageId >= 10001) {
        const int abyss = stageId - 10000;
        EXPECT_EQ(after.abyssFights, before.abyssFights - 1);
        EXPECT_GE(after.abyssOpen, std::min(abyss + 1, 10));
    }
}

bool won(const std::vector<Message>& log) { return indexOf(log, l2e(15)) >= 0 || indexOf(log, l2e(19)) >= 0; }

} // namespace

TEST(EveryStageTable, HoldsEveryRowOfTheBattleTable) {
    eng::EngineSandbox sandbox;
    rapidjson::Document* doc = GameReader::getDocInstance("data/tarpu_battleField.json");
    ASSERT_TRUE(doc && doc->IsArray());
    std::set<std::pair<int, int>> rows, planned;
    for (const auto& row : doc->GetArray()) rows.emplace(eng::json::getInt(row, "id"), eng::json::getInt(row, "time"));
    for (const Planned& p : kPlanned) planned.emplace(p.stageId, p.seconds);
    EXPECT_EQ(rows, planned);
    EXPECT_EQ(planned.size(), 42u);
}

TEST_P(EveryStageRoadTest, LoadsWithoutAContentFaultAndIsWonByThePilot) {
    const Planned stage = GetParam();
    GameRun run(m_saveDir);
    ASSERT_TRUE(launchToHall(run));
    prepareStart(stage.stageId);
    const ModeState before = modeState(stage.stageId);
    run.clearMessages();
    const std::size_t logFrom = run.sandbox().logLines().size();
    requestBattle(stage.stageId);
    ASSERT_EQ(state(), GAME_STATE_BATTLE) << "the start was refused: " << describe(run.messages());
    EXPECT_TRUE(inOrder(run.messages(), startOf(stage.stageId))) << describe(run.messages());

    for (int f = 0; f < 120 && indexOf(run.messages(), l2e(13)) < 0; ++f) run.step();
    ASSERT_GE(indexOf(run.messages(), l2e(13)), 0) << "the fight was never shown";
    const std::vector<std::string> log(run.sandbox().logLines().begin() + static_cast<std::ptrdiff_t>(logFrom),
                                       run.sandbox().logLines().end());
    EXPECT_EQ(contentErrors(log), std::vector<std::string>{});

    Pilot pilot(run.sandbox());
    const int limit = stage.seconds * 60 + 300;  // the limit and the last death animation
    int frames = 0;
    std::string world;
    for (; frames < limit && !won(run.messages()) && indexOf(run.messages(), l2e(18)) < 0; ++frames) {
        if (indexOf(run.messages(), l2e(21)) < 0) world = describeWorld();  // as the time ran out
        pilot.step();
    }
    EXPECT_GE(indexOf(run.messages(), l2e(12)), 0) << "no wave arrived";
    EXPECT_TRUE(won(run.messages())) << "not won after " << frames << " frames: " << world << "; " << describe(run.messages());
    EXPECT_LT(indexOf(run.messages(), l2e(18)), 0) << "lost";
    if (!won(run.messages())) return;

    // The victory popup tapped: back in the hall, the mode's save settled.
    pilot.letGo();
    ASSERT_TRUE(tapBackToHall(run)) << describe(run.messages());
    EXPECT_GE(indexOf(run.messages(), e2l(25)), 0);
    expectModeSettled(stage.stageId, before, modeState(stage.stageId));
}

INSTANTIATE_TEST_SUITE_P(Planned, EveryStageRoadTest, ::testing::ValuesIn(kPlanned),
                         [](const ::testing::TestParamInfo<Planned>& param) {
                             return "Stage" + std::to_string(param.param.stageId);
                         });
