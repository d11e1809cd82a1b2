// Battle-table values out of their fields' reach: each is clamped with a line naming the table,
// the row and the key, and values in range read as before. Tables written to a temporary folder.
#include "battle/BattleTables.h"
#include "battle/BlackActor.h"
#include "battle/Buff.h"
#include "battle/Bullet.h"
#include "battle/BattleRecords.h"
#include "battle/Skill.h"
#include "battle/SkillTag.h"
#include "battle/TableRow.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kReach = TableValues::kReach;

// The engine's sandbox: its frames free the buffs made here, and it keeps the log lines.
class TableRowTest : public eng::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        purgeBattleTablesForTests();
        std::filesystem::create_directories(m_root.path() + "/data");
        eng::FileUtils::getInstance().setResourceRoot(m_root.path());
    }
    void TearDown() override {
        purgeBattleTablesForTests();
        EngineFixture::TearDown();
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(m_root.path() + "/" + name) << text;
    }

    eng::TempDir m_root{"varno-table-row"};
};

// The reader itself: the range, the truncation of reals, missing keys and the line's words.
TEST_F(TableRowTest, ValuesOutsideTheirRangeAreClampedAndNamed) {
    eng::json::Document doc;
    ASSERT_TRUE(eng::json::parse(doc, R"({"ID": 77, "small": 12.9, "neg": -3, "huge": 1e30, "low": -1e30,
                                         "wide": 4294967296, "text": "x", "edge": 1000000000})"));
    const TableValues v(doc, "data/some.json");
    const struct {
        const char* key;
        int asInt;
        bool logs;
    } cases[] = {
        {"small", 12, false},      // in range: truncated as the int accessor does
        {"neg", -3, false},
        {"edge", kReach, false},   // the edge is inside
        {"huge", kReach, true},    // a real past the int range: undefined if converted as it is
        {"low", -kReach, true},
        {"wide", kReach, true},    // an int64
        {"text", 0, false},        // not a number: the default, as before
        {"missing", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        clearLog();
        EXPECT_EQ(v.getInt(c.key), c.asInt);
        EXPECT_EQ(logContains(std::string("data/some.json: row 77, \"") + c.key + "\""), c.logs);
    }
    EXPECT_FLOAT_EQ(v.getFloat("small"), 12.9f);
    EXPECT_FLOAT_EQ(v.getFloat("huge"), static_cast<float>(kReach));
    EXPECT_EQ(v.getInt("neg", 0, 10), 0);
    EXPECT_EQ(v.getInt("small", 0, 10), 10);
}

// Fighter, skill, skill tag, buff and bullet rows holding reals far outside the int range (the
// readers converted them unchecked), and a chain whose skill ids would overflow their tag ids.
TEST_F(TableRowTest, FightTablesClampTheirNumbers) {
    write("data/tarpu_fighter.json", R"([{"ID": 1, "level": 1e30, "atk1": 10, "atk3": -1e30, "atk4": 3e9,
        "hp": 1e30, "move_speed": 1e30, "curr_skill_1": 2000000000, "RunAtk1": 21474835, "RunAtk2": 21474836}])");
    write("data/tarpu_skill.json", R"([{"ID": 10, "linkID": 1e30, "baseSkill": 2147483647},
        {"ID": 21474835}, {"ID": 21474836}, {"ID": 2000000000}])");
    write("data/tarpu_skillTag.json", R"j([{"ID": 1001, "attack": 1e30, "chatterLoop": -1e300, "AtkRect": "(0,0,1e30,1,1)"}])j");
    write("data/tarpu_buff.json", R"([{"ID": 5, "value": -1e30, "type": 29}])");
    write("data/tarpu_bullet.json", R"([{"ID": 3, "range": 1e30, "count": 2, "skill_id": 1e30}])");

    BlackActor r;
    ASSERT_EQ(r.readFile(1, BlackActor::kFighterFile), 1);
    EXPECT_EQ(r.getLevel(), kReach);
    EXPECT_EQ(r.getAtk1SkillID(), 10);
    EXPECT_EQ(r.getAtk3SkillID(), -kReach);
    EXPECT_EQ(r.getAtk4SkillID(), kReach);
    EXPECT_FLOAT_EQ(r.getMaxHp(), static_cast<float>(kReach));
    EXPECT_TRUE(logContains("data/tarpu_fighter.json: row 1, \"level\""));
    EXPECT_TRUE(logContains("data/tarpu_fighter.json: row 1, \"atk3\""));

    // Skill 10 links to a clamped id past the last skill id; 2000000000 has no tag ids in the int
    // range, nor has 21474836: they are left out of the chain, with a line. 21474835 is the last
    // id whose tags fit.
    r.initSkills(0, nullptr);
    EXPECT_NE(r.getSkill(10), nullptr);
    EXPECT_EQ(BlackActor::kMostSkillId, 21474835);
    EXPECT_NE(r.getSkill(21474835), nullptr);
    EXPECT_EQ(r.getSkill(21474836), nullptr);
    EXPECT_EQ(r.getSkill(2000000000), nullptr);
    EXPECT_EQ(r.getSkill(kReach), nullptr);
    EXPECT_TRUE(logContains("past the last skill id"));
    EXPECT_TRUE(logContains("data/tarpu_skill.json: row 10, \"linkID\""));
    EXPECT_TRUE(logContains("data/tarpu_skill.json: row 10, \"baseSkill\""));
    ASSERT_NE(r.getSkill(10), nullptr);
    EXPECT_EQ(r.getSkill(10)->getLinkID(), kReach);
    EXPECT_FLOAT_EQ(r.getSkill(10)->getBaseSkillID(), static_cast<float>(kReach));
    ASSERT_NE(r.getSkillTag(1001), nullptr);
    EXPECT_FLOAT_EQ(r.getSkillTag(1001)->getAttack(), static_cast<float>(kReach));
    r.calSkillDis();  // the tag's rect reaches 1e30: the distance is held, not converted unchecked
    EXPECT_TRUE(logContains("data/tarpu_skillTag.json: row 1001, \"chatterLoop\""));

    rapidjson::Document* buffs = GameReader::getDocInstance("data/tarpu_buff.json");
    ASSERT_NE(buffs, nullptr);
    Buff* buff = Buff::create();
    ASSERT_NE(buff, nullptr);
    eng::RefPtr<Buff> keep(buff);
    ASSERT_EQ(buff->initData(0, *buffs), 1);
    EXPECT_FLOAT_EQ(buff->getValue(), static_cast<float>(-kReach));

    __CREATE_BULLET_CMD cmd;
    ASSERT_EQ(BulletManager::readFile(3, BulletManager::kBulletFile, cmd), 1);
    EXPECT_EQ(cmd.range, kReach);
    EXPECT_EQ(cmd.skill_id, BlackActor::kMostSkillId);
    EXPECT_EQ(cmd.count, 2);
    EXPECT_TRUE(logContains("data/tarpu_bullet.json: row 3, \"range\""));
}

} // namespace
