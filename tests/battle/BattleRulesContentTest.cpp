// The sample game's wave tables in res/ hang together: every stage has its battle row, every
// wave, team, monster and boss team resolves, and every battle type is there.
#include "battle/BattleTables.h"
#include "services/GameReader.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "engine/testing/EngineFixture.h"

#include <map>
#include <set>
#include <string>

namespace {

// Indexes six data tables by id once per test, so the cases can follow references from table to
// table. The index holds pointers into documents kept by GameReader, not copies, so a row can be
// used only while its document stays loaded.
class BattleRulesContentTest : public eng::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        purgeBattleTablesForTests();
        for (const char* file : {"data/tarpu_stage.json", "data/tarpu_battleField.json", "data/tarpu_monsterWave.json",
                                 "data/tarpu_monsterTeam.json", "data/tarpu_fighter.json", "data/system_abyss.json"}) {
            const rapidjson::Document* d = GameReader::getDocInstance(file);
            // A fatal failure here ends SetUp and the test body is skipped, so no case runs on a
            // half-filled index.
            ASSERT_TRUE(d && d->IsArray()) << file;
            // JSON member names are case-sensitive, and the fighter table spells its key in
            // capitals.
            const char* key = std::string(file) == "data/tarpu_fighter.json" ? "ID" : "id";
            for (const auto& row : d->GetArray()) {
                const int id = eng::json::getInt(row, key);
                // emplace keeps the first row when an id repeats and returns false in second, so a
                // duplicate is reported instead of silently replacing a row.
                EXPECT_TRUE(m_rows[file].emplace(id, &row).second) << file << ": id " << id << " twice";
            }
        }
    }
    void TearDown() override {
        EngineFixture::TearDown();
        purgeBattleTablesForTests();
    }
    // The name must match one of SetUp's paths exactly; operator[] answers any other with an empty
    // map, and a loop over that checks nothing.
    [[nodiscard]] const std::map<int, const rapidjson::Value*>& rows(const char* file) { return m_rows[file]; }
    [[nodiscard]] const rapidjson::Value* row(const char* file, int id) {
        auto it = m_rows[file].find(id);
        return it == m_rows[file].end() ? nullptr : it->second;
    }
    // r must not be null, so look the row up and check it first.
    static int get(const rapidjson::Value* r, const char* key) { return eng::json::getInt(*r, key); }

    // The teams one wave sends: its start team and every team named by "nextTeam" or "dieTeam".
    std::set<int> teamsOfWave(int waveId) {
        // Both the result and the guard against loops. If team 11 names 12 and 13, and 12 names 11
        // again, the second 11 is skipped and the walk ends with {11, 12, 13}.
        std::set<int> seen;
        std::vector<int> todo{get(row("data/tarpu_monsterWave.json", waveId), "startTeamId")};
        while (!todo.empty()) {
            const int id = todo.back();
            todo.pop_back();
            // Id 0 stands for no team.
            if (id == 0 || !seen.insert(id).second) continue;
            const rapidjson::Value* t = row("data/tarpu_monsterTeam.json", id);
            if (!t) {
                ADD_FAILURE() << "wave " << waveId << " names missing team " << id;
                continue;
            }
            todo.push_back(get(t, "nextTeam"));
            todo.push_back(get(t, "dieTeam"));
        }
        return seen;
    }

    std::map<std::string, std::map<int, const rapidjson::Value*>> m_rows;
};

TEST_F(BattleRulesContentTest, EveryStageHasABattleThatResolves) {
    // An ASSERT in this loop ends the whole test, leaving later stages unchecked; an EXPECT lets
    // the remaining checks go on.
    for (const auto& [stageId, stage] : rows("data/tarpu_stage.json")) {
        SCOPED_TRACE(stageId);
        const rapidjson::Value* battle = row("data/tarpu_battleField.json", stageId);
        ASSERT_NE(battle, nullptr);
        EXPECT_FALSE(eng::json::getString(*battle, "tiledMap").empty());
        const std::string weather = eng::json::getString(*battle, "weather");
        // The text "null" marks a stage without a weather particle file.
        if (weather != "null") {
            EXPECT_TRUE(eng::FileUtils::getInstance().isFileExist("Particle/" + weather + ".plist")) << weather;
        }
        EXPECT_EQ(get(battle, "witness_id"), 2301);
        EXPECT_NE(row("data/tarpu_fighter.json", 2301), nullptr);
        // Long enough to win, and to earn the time star.
        EXPECT_GT(get(battle, "time"), get(stage, "star_second") + 30);

        // The wave chain is exactly "waveCount" long: the last wave's end must set wave over.
        std::set<int> teams;
        int waveId = get(battle, "waveSheetID");
        int waves = 0;
        // The cap of 20 ends the walk when nextWaveId runs in a circle and waveCount is never met.
        while (waveId != 0 && waves < 20) {
            const rapidjson::Value* wave = row("data/tarpu_monsterWave.json", waveId);
            ASSERT_NE(wave, nullptr) << "wave " << waveId;
            ++waves;
            const std::set<int> sent = teamsOfWave(waveId);
            // A wave may reach more distinct teams than teamCount, but not fewer.
            EXPECT_GE(static_cast<int>(sent.size()), get(wave, "teamCount")) << "wave " << waveId;
            EXPECT_GE(get(wave, "teamCount"), 1) << "wave " << waveId;
            teams.insert(sent.begin(), sent.end());
            // With waveCount 3, the third pass stops whatever nextWaveId holds; a 0 after the
            // second leaves waves at 2, and the comparison below fails.
            waveId = waves == get(battle, "waveCount") ? 0 : get(wave, "nextWaveId");
        }
        EXPECT_EQ(waves, get(battle, "waveCount"));
        for (const int teamId : teams) {
            const rapidjson::Value* team = row("data/tarpu_monsterTeam.json", teamId);
            EXPECT_NE(row("data/tarpu_fighter.json", get(team, "monID")), nullptr) << "team " << teamId;
            if (get(team, "fromTmx") == 1) {
                EXPECT_GT(get(team, "waveId"), 0) << "team " << teamId;
                EXPECT_EQ(get(team, "count"), 0) << "team " << teamId << ": its monsters come from the map";
            } else {
                EXPECT_GT(get(team, "count"), 0) << "team " << teamId;
            }
        }
        const int type = get(battle, "condition");
        // For these two types the boss team must be one that some wave of this stage sends; a row
        // in the team table is not enough.
        if (type == 3 || type == 6) {
            EXPECT_TRUE(teams.count(get(battle, "boss_team"))) << "boss team";
        } else {
            EXPECT_EQ(get(battle, "boss_team"), 0);
        }
    }
}

TEST_F(BattleRulesContentTest, EveryBattleTypeIsThere) {
    std::map<int, int> types;  // battle type -> stages
    for (const auto& [id, battle] : rows("data/tarpu_battleField.json")) {
        // The reverse of the stage test's lookup: together they make stage ids and battle ids
        // match one to one.
        EXPECT_NE(row("data/tarpu_stage.json", id), nullptr) << "battle row " << id << " without a stage";
        ++types[get(battle, "condition")];
    }
    // operator[] yields 0 for a type no row uses, so an absent type fails here.
    EXPECT_GT(types[1], 0);
    EXPECT_GT(types[4], 0);
    EXPECT_GT(types[5], 0);
    EXPECT_EQ(types[6], 1);
    EXPECT_EQ(get(row("data/tarpu_battleField.json", 50000), "condition"), 6);

    // Each chapter ends with a boss stage.
    std::map<int, int> lastOfChapter;
    // The map runs in ascending id order and each stage overwrites the one before, so the highest
    // id of a chapter remains: 1001, then 1002, leaves 1002. Chapter ids from 100 up are left out.
    for (const auto& [id, stage] : rows("data/tarpu_stage.json"))
        if (get(stage, "chapter_id") < 100) lastOfChapter[get(stage, "chapter_id")] = id;
    EXPECT_EQ(lastOfChapter.size(), 3u);
    for (const auto& [chapter, id] : lastOfChapter)
        EXPECT_EQ(get(row("data/tarpu_battleField.json", id), "condition"), 3) << "chapter " << chapter;
}

// Abyss stage 10000 + n fights boss 2100 + n, the boss the abyss screen shows.
TEST_F(BattleRulesContentTest, AbyssStagesFightTheirBoss) {
    for (const auto& [abyssId, abyss] : rows("data/system_abyss.json")) {
        SCOPED_TRACE(abyssId);
        const int stageId = get(abyss, "stage_id");
        EXPECT_EQ(stageId, 10000 + abyssId);
        const rapidjson::Value* battle = row("data/tarpu_battleField.json", stageId);
        ASSERT_NE(battle, nullptr);
        EXPECT_EQ(get(battle, "condition"), 3);
        // The boss is found in two steps: boss_team names a team row, and that row's monID names
        // the fighter. Abyss 3 must give stage 10003, fighter 2103 and animation "boss2103".
        const rapidjson::Value* boss = row("data/tarpu_monsterTeam.json", get(battle, "boss_team"));
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(get(boss, "monID"), 2100 + abyssId);
        EXPECT_EQ(eng::json::getString(*abyss, "animation"), "boss" + std::to_string(2100 + abyssId));
    }
}

} // namespace
