// Waves and monster teams on small tables of their own: team timers and the send queue, the
// end of a wave, map-placed teams, the wave counter and the arena's boss mark.
#include "app/GameWiring.h"
#include "battle/BattleField.h"
#include "battle/BattleTables.h"
#include "battle/MonsterTeam.h"
#include "battle/MonsterWave.h"
#include "control/ClientLogic.h"
#include "control/L2EProtocol.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/map/TmxMap.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One team row; unset keys stay out of the JSON (a missing key reads as 0).
std::string teamRow(int id, int monId, int count, int nextTeam = 0, float interval = 0.f, int dieTeam = 0,
                    int fromTmx = 0, int waveId = 0) {
    return "{\"id\": " + std::to_string(id) + ", \"monID\": " + std::to_string(monId) + ", \"count\": " +
           std::to_string(count) + ", \"pos\": 1, \"nextTeam\": " + std::to_string(nextTeam) + ", \"interval\": " +
           std::to_string(interval) + ", \"dieTeam\": " + std::to_string(dieTeam) + ", \"fromTmx\": " +
           std::to_string(fromTmx) + ", \"waveId\": " + std::to_string(waveId) + ", \"buff1\": 3, \"buff5\": 7}";
}

std::string waveRow(int id, int next, int startTeam, int teamCount) {
    return "{\"id\": " + std::to_string(id) + ", \"nextWaveId\": " + std::to_string(next) + ", \"startTeamId\": " +
           std::to_string(startTeam) + ", \"teamCount\": " + std::to_string(teamCount) + "}";
}

std::string join(const std::vector<std::string>& rows) {
    std::string out = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) out += (i ? ", " : "") + rows[i];
    return out + "]";
}

// Three objects of team 1 and one of team 9 in "wave1"; "wave2" is empty.
constexpr const char* kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="60" height="10" tilewidth="32" tileheight="64" infinite="0">
 <objectgroup id="1" name="wave1">
  <object id="1" x="600" y="520"><properties><property name="monId" type="int" value="2001"/><property name="teamId" type="int" value="1"/></properties></object>
  <object id="2" x="700" y="520"><properties><property name="monId" type="int" value="2002"/><property name="teamId" type="int" value="1"/></properties></object>
  <object id="3" x="800" y="520"><properties><property name="monId" type="int" value="2001"/><property name="teamId" type="int" value="9"/></properties></object>
  <object id="4" x="900" y="520"><properties><property name="monId" type="int" value="2003"/><property name="teamId" type="int" value="1"/></properties></object>
 </objectgroup>
 <objectgroup id="2" name="wave2"/>
</map>
)";

class Waves : public ::testing::Test {
protected:
    void SetUp() override {
        wireGame();
        reset();
    }
    void TearDown() override {
        eng::setLogSink({});
        clearProcess();
    }

    // A clean process on fresh tables, for each case of a table.
    void reset() {
        clearProcess();
        m_sent.clear();
        m_frame = 0;
        std::filesystem::create_directories(m_root.path() + "/data");
        std::filesystem::create_directories(m_root.path() + "/scene");
        eng::FileUtils::getInstance().setResourceRoot(m_root.path());
        eng::FileUtils::getInstance().setWritablePath(m_root.path());
        write("scene/field.tmx", kMap);
        Singleton<ClientLogic>::instance()->setOutgoingHook([this](const char* family, const void* msg) {
            int id = 0;
            std::memcpy(&id, msg, sizeof id);
            if (std::string(family) == "L2E" && id == 12)
                m_sent.push_back({m_frame, static_cast<const __L2E_SETUP_MONSTER_TEAM*>(msg)->mates});
            return true;
        });
        eng::setLogSink([](const std::string&) {});  // the missing map's line
    }
    static void clearProcess() {
        destroyAllSingletons();
        purgeBattleTablesForTests();
        eng::TmxMap::clearCache();
        eng::FileUtils::destroyInstance();
    }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(m_root.path() + "/" + name) << text;
    }
    void tables(const std::vector<std::string>& teams, const std::vector<std::string>& waves,
                int battleType = 1, int bossTeam = 0, int waveCount = 1) const {
        write("data/tarpu_monsterTeam.json", join(teams));
        write("data/tarpu_monsterWave.json", join(waves));
        write("data/tarpu_battleField.json",
              "[{\"id\": 1001, \"tiledMap\": \"field\", \"weather\": \"null\", \"waveSheetID\": 11, \"waveCount\": " +
                  std::to_string(waveCount) + ", \"condition\": " + std::to_string(battleType) +
                  ", \"time\": 100, \"boss_team\": " + std::to_string(bossTeam) + ", \"buff1\": 4}]");
    }
    // Reads the battle and starts its first wave, as the battle's loading does.
    static MonsterWave* start() {
        BattleField* field = Singleton<BattleField>::instance();
        EXPECT_EQ(field->readBattle(1001), 1);
        EXPECT_EQ(field->load1stMonsterWave(), 1);
        return field->getCurrMonsterWave();
    }
    void frames(int n, float dt = 0.5f) {
        for (int i = 0; i < n; ++i) {
            ++m_frame;
            Singleton<BattleField>::instance()->update(dt);
        }
    }
    // The frame on which the monsters of that team were sent; 0 when never.
    [[nodiscard]] int frameOf(int teamId) const {
        for (const auto& s : m_sent)
            for (const TeamMate& m : s.mates)
                if (m.teamId == teamId) return s.frame;
        return 0;
    }
    [[nodiscard]] std::vector<TeamMate> matesOf(int teamId) const {
        std::vector<TeamMate> out;
        for (const auto& s : m_sent)
            for (const TeamMate& m : s.mates)
                if (m.teamId == teamId) out.push_back(m);
        return out;
    }

    struct Sent {
        int frame = 0;
        std::vector<TeamMate> mates;
    };
    eng::TempDir m_root{"varno-waves"};
    std::vector<Sent> m_sent;
    int m_frame = 0;
};

// A team read in one frame goes out at the start of the next; its next team follows after the
// interval has run down over fighting frames (0.5 s each here).
TEST_F(Waves, NextTeamLeavesAfterItsInterval) {
    struct Case {
        float interval;
        int frame;  // on which team 7 is sent
    } cases[] = {
        {2.5f, 7},  // frames 2-6 run 2.5 s down, frame 6 reads team 7, frame 7 sends it
        {0.f, 3},   // queued at once, read on frame 2
        {0.7f, 4},  // 0.2 s left after frame 2; a timer below 0 counts as run out on frame 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        reset();
        tables({teamRow(6, 2001, 2, 7, c.interval), teamRow(7, 2002, 1)}, {waveRow(11, 0, 6, 2)});
        start();
        frames(10);
        EXPECT_EQ(frameOf(6), 2);
        EXPECT_EQ(frameOf(7), c.frame);
        EXPECT_EQ(matesOf(6).size(), 2u);
    }
}

// Two teams due in one frame leave in two consecutive frames, the lower team id first (timers
// are walked in rising team id, whatever order they were set in).
TEST_F(Waves, TeamsQueuedInOneFrameLeaveOneAFrame) {
    // Team 1 times team 4 (1 s). Its death queues team 2, which times team 3 (0.5 s); both
    // timers run out on frame 3.
    tables({teamRow(1, 2001, 1, 4, 1.0f, 2), teamRow(2, 2002, 1, 3, 0.5f), teamRow(3, 2003, 1), teamRow(4, 2004, 1)},
           {waveRow(11, 0, 1, 4)});
    MonsterWave* wave = start();
    frames(1);
    EXPECT_EQ(wave->someOneDead(1), 0);
    frames(5);
    EXPECT_EQ(frameOf(1), 2);
    EXPECT_EQ(frameOf(2), 3);
    EXPECT_EQ(frameOf(3), 4);
    EXPECT_EQ(frameOf(4), 5);
    for (const auto& s : m_sent) EXPECT_EQ(s.mates.size(), 1u) << "frame " << s.frame;
}

// The wave ends with the death that wipes out its "teamCount"-th team; the last team's "dieTeam"
// is not sent then. Deaths of teams the wave never sent change nothing.
TEST_F(Waves, WaveEndsWithItsLastTeamWhateverItsDieTeam) {
    tables({teamRow(1, 2001, 1, 2), teamRow(2, 2002, 2, 0, 0.f, 5), teamRow(5, 2003, 1)}, {waveRow(11, 0, 1, 2)});
    MonsterWave* wave = start();
    frames(3);
    EXPECT_EQ(wave->someOneDead(42), 0);
    EXPECT_EQ(wave->someOneDead(1), 0);
    EXPECT_EQ(wave->getTeamCount(), 1);
    EXPECT_EQ(wave->someOneDead(2), 0);
    EXPECT_EQ(wave->someOneDead(2), 1);
    EXPECT_TRUE(wave->getTeamQueue().empty());
    frames(3);
    EXPECT_EQ(frameOf(5), 0);
}

// A map-placed team brings one monster per object of its group carrying its team id, placed by
// the map, and the row's count adds to the survivors.
TEST_F(Waves, MapPlacedTeamNeedsItsObjectsAndItsCountKilled) {
    struct Case {
        int count;
        int deaths;  // the one that wipes the team out
    } cases[] = {{0, 3}, {2, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        reset();
        tables({teamRow(1, 2009, c.count, 0, 0.f, 0, 1, 1)}, {waveRow(11, 0, 1, 1)});
        MonsterWave* wave = start();
        frames(2);
        const std::vector<TeamMate> mates = matesOf(1);
        ASSERT_EQ(mates.size(), 3u);
        EXPECT_EQ(mates[0].monId, 2001);
        EXPECT_EQ(mates[1].monId, 2002);
        EXPECT_EQ(mates[2].monId, 2003);
        EXPECT_FLOAT_EQ(mates[2].x, 900.f);
        for (const TeamMate& m : mates) {
            EXPECT_EQ(m.pos, 4);
            EXPECT_EQ(m.fromTmx, 1);
            EXPECT_EQ(m.buffs[0], 3);
            EXPECT_EQ(m.buffs[4], 7);
        }
        for (int d = 1; d < c.deaths; ++d) EXPECT_EQ(wave->someOneDead(1), 0) << "death " << d;
        EXPECT_EQ(wave->someOneDead(1), 1);
    }
}

// A team whose map or group is missing brings nobody, and the battle goes on.
TEST_F(Waves, MissingMapOrGroupBringsNoMonsters) {
    for (const bool mapThere : {true, false}) {
        SCOPED_TRACE(mapThere ? "no such group" : "no map file");
        reset();
        tables({teamRow(1, 2009, 0, 2, 0.f, 0, 1, 2), teamRow(2, 2001, 1)}, {waveRow(11, 0, 1, 2)});
        if (!mapThere) std::filesystem::remove(m_root.path() + "/scene/field.tmx");
        start();
        frames(4);
        EXPECT_TRUE(matesOf(1).empty());
        EXPECT_EQ(frameOf(2), 3);
    }
}

// Plain teams spawn at x 0 with the team's buffs and no boss mark outside the arena.
TEST_F(Waves, PlainTeamSpawnsCopiesAtTheLeftEdge) {
    tables({teamRow(1, 2001, 3)}, {waveRow(11, 0, 1, 1)});
    start();
    frames(2);
    const std::vector<TeamMate> mates = matesOf(1);
    ASSERT_EQ(mates.size(), 3u);
    for (const TeamMate& m : mates) {
        EXPECT_EQ(m.monId, 2001);
        EXPECT_EQ(m.pos, 1);
        EXPECT_EQ(m.fromTmx, 0);
        EXPECT_FLOAT_EQ(m.x, 0.f);
        EXPECT_EQ(m.buffs[0], 3);
    }
}

// The wave counter: the third of three waves sets wave over when it is cleared.
TEST_F(Waves, WaveOverAfterTheLastOfThreeWaves) {
    tables({teamRow(1, 2001, 1), teamRow(2, 2001, 1), teamRow(3, 2001, 1)},
           {waveRow(11, 12, 1, 1), waveRow(12, 13, 2, 1), waveRow(13, 77, 3, 1)}, 1, 0, 3);
    start();
    BattleField* field = Singleton<BattleField>::instance();
    EXPECT_EQ(field->getCurrWaveCount(), 1);
    EXPECT_EQ(field->getNextWaveId(), 12);
    field->change2Wave(12);
    EXPECT_EQ(field->getNextWaveId(), 13);
    field->change2Wave(13);
    EXPECT_EQ(field->getCurrWaveCount(), 3);
    EXPECT_EQ(field->getCurrMonsterWave()->getStartTeamId(), 3);
    EXPECT_FALSE(field->getWaveOver());
    EXPECT_EQ(field->getNextWaveId(), 0);  // the row's "nextWaveId" 77 is not followed
    EXPECT_TRUE(field->getWaveOver());
    EXPECT_EQ(field->getConfig().buff[0], 4);
}

// Only the boss team of an arena battle carries the boss mark.
TEST_F(Waves, BossMarkOnlyOnTheArenasBossTeam) {
    struct Case {
        int battleType;
        std::int8_t bossMark;
    } cases[] = {{6, 1}, {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.battleType);
        reset();
        tables({teamRow(1, 2001, 1, 2), teamRow(2, 1101, 1)}, {waveRow(11, 0, 1, 2)}, c.battleType, 2);
        start();
        frames(3);
        ASSERT_EQ(matesOf(1).size(), 1u);
        ASSERT_EQ(matesOf(2).size(), 1u);
        EXPECT_EQ(matesOf(1)[0].isBoss, 0);
        EXPECT_EQ(matesOf(2)[0].isBoss, c.bossMark);
    }
}

// A missing battle, wave or team row: 0 and nothing changes.
TEST_F(Waves, MissingRowsChangeNothing) {
    tables({teamRow(1, 2001, 1)}, {waveRow(11, 0, 1, 1)});
    BattleField* field = Singleton<BattleField>::instance();
    ASSERT_EQ(field->readBattle(1001), 1);
    EXPECT_EQ(field->readBattle(4242), 0);
    EXPECT_EQ(field->getConfig().id, 1001);
    MonsterWave* wave = field->getCurrMonsterWave();
    EXPECT_EQ(wave->readFile(99, MonsterWave::kFile), 0);
    EXPECT_EQ(wave->sendTeam(99), 0);
    EXPECT_TRUE(wave->getWaitSendMons().empty());
}

// The story's hold stops the whole wave frame; waiting monsters go out once it is released.
TEST_F(Waves, StoryHoldStopsSpawning) {
    tables({teamRow(1, 2001, 1)}, {waveRow(11, 0, 1, 1)});
    MonsterWave* wave = start();
    frames(1);
    wave->setPlotStop(0);
    frames(3);
    EXPECT_TRUE(m_sent.empty());
    wave->setPlotStop(1);
    frames(1);
    EXPECT_EQ(frameOf(1), 5);
}

// A "count" past what a team can mean (-2147483649 read as +2147483647 once, and a copy list of
// 94 GB was made up front) is held at the most a team holds, with a line naming the table, the row
// and the key; a wave's "teamCount" at the int's lowest end steps down without overflowing.
TEST_F(Waves, HugeCountsAreHeldWithALine) {
    std::vector<std::string> lines;
    eng::setLogSink([&lines](const std::string& l) { lines.push_back(l); });
    const struct {
        const char* count;
        int expected;
        bool held;
    } cases[] = {
        {"-2147483649", 0, true},                        // the wrap-around of the int accessor
        {"2147483647", MonsterTeam::kMostInTeam, true},  // the int's edge
        {"1e30", MonsterTeam::kMostInTeam, true},        // a real
        {"-5", 0, true},                                 // no team has fewer than none
        {"500", 500, false},                             // in range: as written
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        lines.clear();
        purgeBattleTablesForTests();
        write("data/tarpu_monsterTeam.json", std::string("[{\"id\": 1, \"monID\": 2001, \"count\": ") + c.count + "}]");
        MonsterTeam team;
        ASSERT_EQ(team.readFile(1, MonsterTeam::kFile), 1);
        EXPECT_EQ(team.getMonsterCount(), c.expected);
        team.sendMonster("field");
        EXPECT_EQ(team.getMons().size(), static_cast<std::size_t>(c.expected));
        bool named = false;
        for (const std::string& l : lines) named = named || l.find("data/tarpu_monsterTeam.json: row 1, \"count\"") == 0;
        EXPECT_EQ(named, c.held);
    }
    reset();
    tables({teamRow(1, 2001, 1)}, {"{\"id\": 11, \"startTeamId\": 1, \"teamCount\": -2147483648}"});
    MonsterWave* wave = start();
    frames(2);
    EXPECT_EQ(wave->someOneDead(1), 0);
    EXPECT_EQ(wave->getTeamCount(), 0);
}

} // namespace
