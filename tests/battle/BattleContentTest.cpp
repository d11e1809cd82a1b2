// The sample game's battle tables in res/ hang together: every fighter reads, every skill it
// reaches exists with its segments, the names the hall shares match, and the buff the code puts
// on fighters itself is the short protection.
#include "battle/BattleTables.h"
#include "battle/BlackActor.h"
#include "battle/BuffManager.h"
#include "battle/Bullet.h"
#include "battle/ItemSpirit.h"
#include "core/GameReader.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineFixture.h"

#include <set>

namespace {

class BattleContentTest : public eng::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        purgeBattleTablesForTests();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        purgeBattleTablesForTests();
    }
    const rapidjson::Document& table(const char* file) {
        rapidjson::Document* d = GameReader::getDocInstance(file);
        EXPECT_NE(d, nullptr) << file;
        EXPECT_TRUE(d && d->IsArray()) << file;
        static rapidjson::Document empty(rapidjson::kArrayType);
        return d ? *d : empty;
    }
    std::set<int> ids(const char* file, const char* key = "ID") {
        std::set<int> out;
        for (const auto& row : table(file).GetArray()) out.insert(eng::json::getInt(row, key));
        return out;
    }
};

TEST_F(BattleContentTest, EveryFighterReadsWithItsSkillsAndSegments) {
    const std::set<int> skillIds = ids(BlackActor::kSkillFile);
    const std::set<int> tagIds = ids(BlackActor::kSkillTagFile);
    for (const auto& row : table(BlackActor::kFighterFile).GetArray()) {
        const int id = eng::json::getInt(row, "ID");
        BlackActor r;
        ASSERT_EQ(r.readFile(id, BlackActor::kFighterFile), 1) << id;
        EXPECT_FALSE(r.getStateMachineFile().empty()) << id;
        EXPECT_FALSE(r.getResName().empty()) << id;
        for (const char* key : {"atk1", "curr_skill_1", "curr_skill_2", "curr_skill_3", "curr_skill_4", "SPSkill",
                                "RunAtk1", "RunAtk2"}) {
            const int s = eng::json::getInt(row, key);
            if (s == 0) continue;
            EXPECT_TRUE(skillIds.count(s)) << id << " " << key << " " << s;
            EXPECT_EQ(s / 100, id) << id << " " << key;  // fighter id x 100 + slot or chain number
        }
        clearLog();
        r.initPlayerData();
        r.calSkillDis();
        EXPECT_FALSE(logContains("comes back to")) << id;
        for (const auto& [sid, skill] : r.getSkills()) {
            EXPECT_EQ(skill->getSkillID(), sid);
            EXPECT_NE(r.getSkillTag(sid * 100 + 1), nullptr) << "skill " << sid << " has no segment";
        }
    }
    // Chains name skills or -1, never 0; segments have no gaps.
    for (const auto& row : table(BlackActor::kSkillFile).GetArray()) {
        const int id = eng::json::getInt(row, "ID");
        for (const char* key : {"linkID", "xuqi"}) {
            const int v = eng::json::getInt(row, key);
            EXPECT_TRUE(v == -1 || skillIds.count(v)) << id << " " << key << " " << v;
        }
        int n = 1;
        while (tagIds.count(id * 100 + n)) ++n;
        for (int m = n + 1; m < 100; ++m) EXPECT_FALSE(tagIds.count(id * 100 + m)) << "gap in the segments of " << id;
    }
}

TEST_F(BattleContentTest, NamesSharedWithTheHall) {
    BlackActor r;
    for (const auto& job : table("data/system_job.json").GetArray()) {
        for (const char* key : {"fighter_id", "opponent_id"}) {
            const int fid = eng::json::getInt(job, key);
            std::string res;
            BlackActor::getActorRes(fid, BlackActor::kFighterFile, res);
            EXPECT_EQ(res, eng::json::getString(job, "armature")) << fid;
            BlackActor f;
            ASSERT_EQ(f.readFile(fid, BlackActor::kFighterFile), 1);
            EXPECT_GE(f.getMaxAp(), 1.f);
            EXPECT_LE(f.getMaxAp(), 3.f);
        }
    }
    for (const auto& row : table("data/system_abyss.json").GetArray()) {
        const std::string anim = eng::json::getString(row, "animation");
        const int boss = std::atoi(anim.c_str() + 4);
        BlackActor f;
        ASSERT_EQ(f.readFile(boss, BlackActor::kFighterFile), 1) << anim;
        EXPECT_EQ(f.getResName(), anim);
        EXPECT_GE(f.getBarCount(), 2);
    }
    // Pets and holy swords reach the battle as skill ids.
    const std::set<int> skillIds = ids(BlackActor::kSkillFile);
    for (const char* file : {"data/system_pet.json", "data/system_holy_sword.json"})
        for (const auto& row : table(file).GetArray()) EXPECT_TRUE(skillIds.count(eng::json::getInt(row, "fighter_id")));
    for (int pet = 3001; pet <= 3010; ++pet) {
        Skill s;
        ASSERT_EQ(s.readFile(pet, BlackActor::kSkillFile), 1);
        EXPECT_EQ(s.getSkillType(), 4);
    }
    BlackActor witness;
    EXPECT_EQ(witness.readFile(2301, BlackActor::kFighterFile), 1);
}

TEST_F(BattleContentTest, BuffsAndEffects) {
    BuffManager::initIdTable();
    ASSERT_TRUE(BuffManager::idTable.count(34));
    EXPECT_EQ(BuffManager::typeOf(34), 32);  // the protection after a revive or a resisted fall
    for (const auto& row : table("data/tarpu_buff.json").GetArray()) {
        const int id = eng::json::getInt(row, "ID");
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 99);
        EXPECT_GE(eng::json::getInt(row, "type"), 1);
        EXPECT_LE(eng::json::getInt(row, "type"), 36);
    }
    const std::set<int> buffIds = ids("data/tarpu_buff.json");
    auto& armatures = eng::ArmatureDataManager::getInstance();
    for (const auto& row : table(BlackActor::kSkillTagFile).GetArray()) {
        const std::string fx = eng::json::getString(row, "hitEffectRes");
        if (fx != "null" && !fx.empty()) {
            EXPECT_TRUE(armatures.addArmatureFileInfo("actor/" + fx + ".ExportJson")) << fx;
        }
        for (const char* key : {"buffId1", "buffId2"}) {
            const int b = eng::json::getInt(row, key);
            EXPECT_TRUE(b == 0 || buffIds.count(b)) << eng::json::getInt(row, "ID");
        }
    }
    EXPECT_TRUE(armatures.addArmatureFileInfo("armature/effect_dust.ExportJson"));
    EXPECT_TRUE(armatures.addArmatureFileInfo("actor/effect_hit4.ExportJson"));
    EXPECT_NE(armatures.getArmatureData("effect_dust"), nullptr);
    EXPECT_NE(armatures.getArmatureData("effect_hit2"), nullptr);
    EXPECT_NE(armatures.getArmatureData("effect_hit4"), nullptr);
    EXPECT_TRUE(table("data/tarpu_ClsSkill.json").Empty());
}

// Every bullet row's armature exists with the movements the bullet plays, and a shot of each
// row flies, bursts (or lands) with a hit segment of its skill, and ends.
TEST_F(BattleContentTest, EveryBulletFliesBurstsAndEnds) {
    const std::set<int> tagIds = ids(BlackActor::kSkillTagFile);
    auto& armatures = eng::ArmatureDataManager::getInstance();
    for (const auto& row : table("data/tarpu_bullet.json").GetArray()) {
        const int id = eng::json::getInt(row, "ID");
        const std::string res = eng::json::getString(row, "res");
        ASSERT_TRUE(armatures.addArmatureFileInfo("actor/" + res + ".ExportJson")) << id << " " << res;
        const auto data = armatures.getArmatureData(res);
        ASSERT_NE(data, nullptr) << res;
        for (const char* movement : {"fly", "boom", "land"}) {
            EXPECT_TRUE(std::any_of(data->movements.begin(), data->movements.end(),
                                    [&](const eng::MovementData& m) { return m.name == movement; }))
                << res << " " << movement;
        }
        const int skill = eng::json::getInt(row, "skill_id");
        EXPECT_TRUE(tagIds.count(skill * 100 + 1)) << "bullet " << id << " hits with no segment";

        __CREATE_BULLET shot;
        shot.res = res;
        shot.scale = 1.f;
        shot.type = eng::json::getInt(row, "type");
        shot.speed = static_cast<float>(eng::json::getDouble(row, "speed"));
        shot.skillId = skill;
        shot.x = 400.f;
        shot.y = 120.f;
        shot.targetX = shot.type == 1 ? 400.f + 3.f * shot.speed : 0.f;  // a straight shot bursts 3 steps on
        Bullet* b = Bullet::create();
        scene()->addChild(b);
        b->setupData(shot);
        bool burst = false;
        bool struck = false;
        for (int frame = 0; frame < 600 && b->getAlive(); ++frame) {
            step();
            b->Logic(1.f / 60.f);
            burst = burst || b->getState() != BULLET_FLY;
            struck = struck || (b->getState() != BULLET_FLY && b->getAtking() && b->getCurrSkillTag());
        }
        EXPECT_TRUE(burst) << "bullet " << id;
        EXPECT_TRUE(struck) << "bullet " << id << " bursts without a hit";
        EXPECT_FALSE(b->getAlive()) << "bullet " << id << " never ends";
        b->removeFromParent();
    }
}

// The soul orb's particle file is a real property list (its picture may be missing).
TEST_F(BattleContentTest, SoulOrbParticle) {
    EXPECT_TRUE(eng::ParticleSystem::create(ItemSpirit::kParticleFile)->isLoaded());
}

} // namespace
