// The sample game's battle tables in res/ hang together: every fighter reads, every skill it
// reaches exists with its segments, the names the hall shares match, and the buff the code puts
// on fighters itself is the short protection.
#include "battle/BattleTables.h"
#include "battle/BlackActor.h"
#include "battle/BuffManager.h"
#include "battle/Bullet.h"
#include "battle/ItemSpirit.h"
#include "battle/MonsterTeam.h"
#include "battle/StateMachine.h"
#include "battle/Skill.h"
#include "battle/SkillTag.h"
#include "services/GameReader.h"
#include "services/GameUtils.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "engine/map/TmxMap.h"
#include "engine/scene/Scene.h"
#include "engine/studio/StudioLoader.h"
#include "engine/testing/EngineFixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

class BattleContentTest : public eng::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        purgeBattleTablesForTests();
        MonsterTeam::purgeIdTableForTests();
        eng::TmxMap::clearCache();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        purgeBattleTablesForTests();
        MonsterTeam::purgeIdTableForTests();
        eng::TmxMap::clearCache();
    }
    const rapidjson::Document& table(const char* file) {
        rapidjson::Document* d = GameReader::getDocInstance(file);
        EXPECT_NE(d, nullptr) << file;
        EXPECT_TRUE(d && d->IsArray()) << file;
        static rapidjson::Document empty(rapidjson::kArrayType);
        return d ? *d : empty;
    }
    // Calls visit(stage row, wave row, teams) for every wave of every stage, with the teams the
    // wave sends: its start team first, then those named by "nextTeam" and "dieTeam".
    void forEveryWave(
        const std::function<void(const rapidjson::Value&, const rapidjson::Value&, const std::vector<int>&)>& visit) {
        std::map<int, const rapidjson::Value*> waves;
        std::map<int, const rapidjson::Value*> rows;
        for (const auto& w : table("data/tarpu_monsterWave.json").GetArray()) waves[eng::json::getInt(w, "id")] = &w;
        for (const auto& t : table(MonsterTeam::kFile).GetArray()) rows[eng::json::getInt(t, "id")] = &t;
        for (const auto& row : table("data/tarpu_battleField.json").GetArray()) {
            const int stage = eng::json::getInt(row, "id");
            int wave = eng::json::getInt(row, "waveSheetID");
            for (int n = 0; n < eng::json::getInt(row, "waveCount"); ++n) {
                if (!waves.count(wave)) {
                    ADD_FAILURE() << "stage " << stage << " wave " << wave;
                    break;
                }
                const rapidjson::Value& w = *waves[wave];
                std::vector<int> teams;
                std::vector<int> todo{eng::json::getInt(w, "startTeamId")};
                while (!todo.empty()) {
                    const int id = todo.front();
                    todo.erase(todo.begin());
                    if (id == 0 || std::find(teams.begin(), teams.end(), id) != teams.end()) continue;
                    if (!rows.count(id)) {
                        ADD_FAILURE() << "stage " << stage << " team " << id;
                        continue;
                    }
                    teams.push_back(id);
                    todo.push_back(eng::json::getInt(*rows[id], "nextTeam"));
                    todo.push_back(eng::json::getInt(*rows[id], "dieTeam"));
                }
                visit(row, w, teams);
                wave = eng::json::getInt(w, "nextWaveId");
            }
        }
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

// ---- the stages' maps and the fighters' armatures ----------------------------------------------

// The names of a group's objects, in file order.
std::vector<std::string> objectNames(const eng::TmxObjectGroup& g) {
    std::vector<std::string> out;
    for (const eng::Value& o : g.objects) out.push_back(o.asValueMap().at("name").asString());
    return out;
}

// Every battle row's map holds what the scene reads: the image, effect, door and lock groups, one
// birth point, the witness's start before its door in witness stages, traps that are trap
// fighters, and room for the camera to move.
TEST_F(BattleContentTest, EveryBattleMapHasTheGroupsTheSceneReads) {
    std::map<int, int> trapFighters;  // fighter id -> 1 when its state machine is the trap's
    for (const auto& row : table(BlackActor::kFighterFile).GetArray())
        trapFighters[eng::json::getInt(row, "ID")] = eng::json::getString(row, "state_machine") == "trap" ? 1 : 0;
    for (const auto& row : table("data/tarpu_battleField.json").GetArray()) {
        const int stage = eng::json::getInt(row, "id");
        const std::string file = "scene/" + eng::json::getString(row, "tiledMap") + ".tmx";
        SCOPED_TRACE(testing::Message() << "stage " << stage << " " << file);
        auto map = eng::TmxMap::open(file);
        ASSERT_NE(map, nullptr);
        EXPECT_GE(map->widthInPixels(), 2.f * 960.f);
        EXPECT_EQ(map->heightInPixels(), 640.f);
        for (const char* group : {"map", "door", "backeffect", "mideffect", "fronteffect", "lock"})
            EXPECT_NE(map->objectGroup(group), nullptr) << group;
        const eng::TmxObjectGroup* images = map->objectGroup("map");
        ASSERT_NE(images, nullptr);
        EXPECT_EQ(objectNames(*images), (std::vector<std::string>{"back", "mid", "front"}));
        for (const eng::Value& o : images->objects)
            EXPECT_NE(map->tilesetWithFirstGid(o.asValueMap().at("gid").asInt()), nullptr);
        const eng::TmxObjectGroup* door = map->objectGroup("door");
        ASSERT_NE(door, nullptr);
        const std::vector<std::string> names = objectNames(*door);
        EXPECT_EQ(std::count(names.begin(), names.end(), "born"), 1);
        const int type = eng::json::getInt(row, "condition");
        if (type == 4 || type == 5) {
            // The witness is made at "guard" and gets its target from "door": in that order.
            EXPECT_EQ(names, (std::vector<std::string>{"born", "guard", "door"}));
            EXPECT_GT(door->objectNamed("door")->at("x").asFloat(), door->objectNamed("guard")->at("x").asFloat());
        } else {
            EXPECT_EQ(std::count(names.begin(), names.end(), "guard"), 0) << "a witness in a plain stage";
        }
        if (const eng::TmxObjectGroup* traps = map->objectGroup("trap")) {
            for (const eng::Value& v : traps->objects) {
                const eng::ValueMap& o = v.asValueMap();
                EXPECT_EQ(trapFighters[o.at("actorId").asInt()], 1) << o.at("actorId").asInt();
                EXPECT_TRUE(o.count("direct"));
            }
        }
        for (const eng::Value& v : map->objectGroup("lock")->objects) {
            const eng::ValueMap& o = v.asValueMap();
            EXPECT_GT(o.at("left").asInt(), 0);
            EXPECT_GT(o.at("right").asInt(), 0);
        }
    }
}

// A team placed by the map finds its monsters in the map's "wave<n>" group, so no wave of any
// stage waits for monsters that never come.
TEST_F(BattleContentTest, MapPlacedTeamsFindTheirMonsters) {
    int placed = 0;
    forEveryWave([&](const rapidjson::Value& row, const rapidjson::Value& wave, const std::vector<int>& teams) {
        const int stage = eng::json::getInt(row, "id");
        const std::string tiledMap = eng::json::getString(row, "tiledMap");
        for (const int id : teams) {
            MonsterTeam team;
            ASSERT_EQ(team.readFile(id, MonsterTeam::kFile), 1);
            if (!team.getfromTmx()) continue;
            team.sendMonster(tiledMap);
            const std::vector<mon> mons = team.getMons();
            EXPECT_FALSE(mons.empty()) << "stage " << stage << ": team " << id << " finds nobody in wave"
                                       << team.getwaveId() << " of " << tiledMap;
            for (const mon& m : mons) {
                EXPECT_EQ(m.monId, team.getMonsterId()) << "stage " << stage << " team " << id;
                EXPECT_GT(m.x, 0.f);
            }
            ++placed;
        }
        EXPECT_GE(teams.size(), static_cast<std::size_t>(eng::json::getInt(wave, "teamCount")))
            << "wave " << eng::json::getInt(wave, "id");
    });
    EXPECT_GT(placed, 0);
}

// A team the map does not place stands at x 0, behind the hero born at x 150, so every sample
// team is placed: each wave's first team stands ahead of the birth point, in the plain stages
// every team does (the witness stages' later teams may close in from behind), and a team's
// survivors are exactly the monsters it places, so its wave can end.
TEST_F(BattleContentTest, EveryWaveComesAtTheHeroFromTheFront) {
    forEveryWave([&](const rapidjson::Value& row, const rapidjson::Value&, const std::vector<int>& teams) {
        const int stage = eng::json::getInt(row, "id");
        const std::string tiledMap = eng::json::getString(row, "tiledMap");
        auto map = eng::TmxMap::open("scene/" + tiledMap + ".tmx");
        ASSERT_NE(map, nullptr);
        const eng::TmxObjectGroup* door = map->objectGroup("door");
        ASSERT_TRUE(door && door->objectNamed("born"));
        const float born = door->objectNamed("born")->at("x").asFloat();
        const int type = eng::json::getInt(row, "condition");
        const bool witness = type == 4 || type == 5;
        for (const int id : teams) {
            SCOPED_TRACE(testing::Message() << "stage " << stage << " team " << id);
            MonsterTeam team;
            ASSERT_EQ(team.readFile(id, MonsterTeam::kFile), 1);
            EXPECT_TRUE(team.getfromTmx());
            team.sendMonster(tiledMap);
            const std::vector<mon> mons = team.getMons();
            EXPECT_FALSE(mons.empty());
            EXPECT_EQ(team.getSurviveCount(), static_cast<int>(mons.size()));
            if (witness && id != teams.front()) continue;
            for (const mon& m : mons) EXPECT_GT(m.x, born);
        }
    });
}

// Every fighter's armature carries the marker bones the battle reads and one movement for each
// name its state machine plays; the hall's movements stay in the same files.
TEST_F(BattleContentTest, EveryFighterArmaturePlaysItsStateMachine) {
    auto& armatures = eng::ArmatureDataManager::getInstance();
    for (const auto& row : table(BlackActor::kFighterFile).GetArray()) {
        const int id = eng::json::getInt(row, "ID");
        const std::string res = eng::json::getString(row, "csb_file");
        SCOPED_TRACE(testing::Message() << "fighter " << id << " " << res);
        ASSERT_TRUE(armatures.addArmatureFileInfo("actor/" + res + ".ExportJson"));
        const auto data = armatures.getArmatureData(res);
        ASSERT_NE(data, nullptr);
        for (const char* bone : {"OriginPoint", "localPoint", "bullet", "HeadHurtPoint", "WaistHurtPoint"})
            EXPECT_GE(data->boneIndex(bone), 0) << bone;
        StateMachine sm;
        sm.loadFromFile("data/statemachine/" + eng::json::getString(row, "state_machine"));
        ASSERT_FALSE(sm.getEventNames().empty());
        for (const auto& [value, event] : sm.getEventNames())
            for (const std::string& movement : sm.findActionNames(value))
                EXPECT_GE(data->movementIndex(movement), 0) << event << " plays " << movement;
        const int job = eng::json::getInt(row, "job");
        if (job > 0) {
            EXPECT_GE(data->movementIndex("wait1"), 0) << "the hall's hero movement";
        }
    }
    for (const auto& row : table("data/tarpu_npc.json").GetArray()) {
        const std::string res = eng::json::getString(row, "csb");
        ASSERT_TRUE(armatures.addArmatureFileInfo("actor/" + res + ".ExportJson")) << res;
        const auto data = armatures.getArmatureData(res);
        ASSERT_NE(data, nullptr) << res;
        EXPECT_GE(data->movementIndex("wait"), 0) << res;  // a story character starts on its first movement
        EXPECT_EQ(data->movementIndex("wait"), 0) << res;
    }
}

// Each skill a fighter can use plays a movement whose frame events open every segment of the
// skill: a hit window (opened, then closed) or a shot where the segment fires a bullet. Without
// them fighters swing and never hit.
TEST_F(BattleContentTest, EverySkillMovementOpensItsSegments) {
    auto& armatures = eng::ArmatureDataManager::getInstance();
    for (const auto& row : table(BlackActor::kFighterFile).GetArray()) {
        const int id = eng::json::getInt(row, "ID");
        BlackActor r;
        ASSERT_EQ(r.readFile(id, BlackActor::kFighterFile), 1);
        r.initPlayerData();
        StateMachine sm;
        sm.loadFromFile("data/statemachine/" + r.getStateMachineFile());
        ASSERT_TRUE(armatures.addArmatureFileInfo("actor/" + r.getResName() + ".ExportJson"));
        const auto data = armatures.getArmatureData(r.getResName());
        ASSERT_NE(data, nullptr);
        for (const auto& [sid, skill] : r.getSkills()) {
            // A charged form the monsters' machine has no event for is never played by it.
            const int action = sm.findEventVal(skill->getAction());
            if (action == -1 && r.getStateMachineFile() != "hero") continue;
            const std::vector<std::string> names = sm.findActionNames(action);
            ASSERT_FALSE(names.empty()) << "skill " << sid << " " << skill->getAction() << " plays nothing";
            const int index = data->movementIndex(names.front());
            ASSERT_GE(index, 0) << names.front();
            const eng::MovementData& m = data->movements[static_cast<std::size_t>(index)];
            EXPECT_FALSE(m.loop) << m.name;
            for (int n = 1; const SkillTag* tag = r.getSkillTag(sid * 100 + n); ++n) {
                SCOPED_TRACE(testing::Message() << "fighter " << id << " skill " << sid << " segment " << n << " in "
                                                << r.getResName() << " " << m.name);
                const std::string token = "attackTag" + std::to_string(n);
                auto opens = std::find_if(m.events.begin(), m.events.end(), [&](const eng::FrameEventData& e) {
                    const std::vector<std::string> parts = GameUtils::splitStr(e.text, ",");
                    return std::find(parts.begin(), parts.end(), token) != parts.end();
                });
                ASSERT_NE(opens, m.events.end());
                if (tag->getBulletID() != 0) {
                    EXPECT_NE(opens->text.find("bullet"), std::string::npos);
                    continue;
                }
                EXPECT_NE(opens->text.find("startAttack"), std::string::npos);
                EXPECT_TRUE(std::any_of(opens, m.events.end(), [&](const eng::FrameEventData& e) {
                    return e.text.find("endAttack") != std::string::npos && e.frame > opens->frame;
                }));
                EXPECT_LE(opens->frame, m.duration);
            }
        }
    }
}

TEST_F(BattleContentTest, WarningAndStageMusic) {
    eng::Timeline* tl = eng::StudioLoader::createTimeline("csb/za/warning.csb");
    ASSERT_NE(tl, nullptr);
    ASSERT_NE(tl->getData(), nullptr);
    const auto& sections = tl->getData()->sections;
    EXPECT_TRUE(std::any_of(sections.begin(), sections.end(), [](const auto& s) { return s.name == "play"; }));
    // The scene plays "sound/" + the row's music: the table holds bare file names.
    for (const auto& row : table("data/tarpu_stage.json").GetArray()) {
        const std::string music = eng::json::getString(row, "music");
        EXPECT_EQ(music.find('/'), std::string::npos) << eng::json::getInt(row, "id") << " " << music;
        EXPECT_FALSE(music.empty());
    }
}

// The soul orb's particle file is a real property list (its picture may be missing).
TEST_F(BattleContentTest, SoulOrbParticle) {
    EXPECT_TRUE(eng::ParticleSystem::create(ItemSpirit::kParticleFile)->isLoaded());
}

} // namespace
