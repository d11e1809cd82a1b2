// Fighter, skill and segment records read from the fixture tables.
#include "BattleTestSupport.h"
#include "battle/BlackColossus.h"

using namespace battletest;

namespace {

class RecordsTest : public BattleTest {
protected:
    // The read is checked with EXPECT and not ASSERT, because a fatal assertion cannot return from
    // a function that has a value to give back. A failed read is therefore noted here, and the
    // test goes on with whatever the record holds.
    std::unique_ptr<BlackActor> read(int id) {
        auto r = std::make_unique<BlackActor>();
        EXPECT_EQ(r->readFile(id, BlackActor::kFighterFile), 1);
        return r;
    }
};

TEST_F(RecordsTest, RowReadsIntoTheRecord) {
    auto r = read(1001);
    EXPECT_EQ(r->getName(), "Knight");
    EXPECT_EQ(r->getResName(), "fixture_fighter");
    EXPECT_FLOAT_EQ(r->getHp(), 720.f);
    EXPECT_FLOAT_EQ(r->getMaxHp(), 720.f);
    EXPECT_FLOAT_EQ(r->getGhost(), 3.f);
    EXPECT_EQ(r->getAtkSkillID(), 100100);
    EXPECT_EQ(r->getRunAttackID(), 100110);
    EXPECT_EQ(r->getStateMachineFile(), "fix");
    BlackActor missing;
    EXPECT_EQ(missing.readFile(9999, BlackActor::kFighterFile), 0);
    EXPECT_FLOAT_EQ(missing.getHp(), 0.f);
    // One string serves both calls. The first has to overwrite "x"; the second, for an id with no
    // row, has to empty the string and not leave "fixture_fighter" standing from the call before.
    std::string res = "x";
    BlackActor::getActorRes(2001, BlackActor::kFighterFile, res);
    EXPECT_EQ(res, "fixture_fighter");
    BlackActor::getActorRes(9999, BlackActor::kFighterFile, res);
    EXPECT_EQ(res, "");
}

TEST_F(RecordsTest, TheLinkChainOfTheFirstAttackFillsTheComboAttacks) {
    auto r = read(1001);
    r->initPlayerData();
    // 100100 -> 100111 -> 100112 -> 100113 -> 100114, all based on 100100: whatever "atk2".."atk4" say.
    EXPECT_EQ(r->getAtk2SkillID(), 100111);
    EXPECT_EQ(r->getAtk3SkillID(), 100112);
    EXPECT_EQ(r->getAtk4SkillID(), 100113);
    EXPECT_NE(r->getSkill(100114), nullptr);  // the fifth link is read, but fills no slot
    // At the slots checked here, slot n holds 100100 + n: slot 0 is the first attack, and slot 10
    // is 100110, the run attack of the same row.
    EXPECT_EQ(r->getSelSkill(0), 100100);
    EXPECT_EQ(r->getSelSkill(1), 100101);
    EXPECT_EQ(r->getSelSkill(9), 100109);
    EXPECT_EQ(r->getSelSkill(10), 100110);
}

// Moves add up over the segments, so the second rect of skill 100103 starts from 10 + 20 = 30 and
// reaches 70. The first reaches 110, which shows that the largest reach counts and not the last
// one.
TEST_F(RecordsTest, SegmentsEndAtTheFirstGapAndGiveTheValidDistance) {
    auto r = read(1001);
    r->initPlayerData();
    r->calSkillDis();
    // A segment key is the skill id times 100 plus the segment number, counted from 1: 10010201 is
    // segment 1 of skill 100102.
    EXPECT_NE(r->getSkillTag(10010201), nullptr);
    EXPECT_NE(r->getSkillTag(10010202), nullptr);
    EXPECT_EQ(r->getSkillTag(10010204), nullptr);  // 203 is missing
    // atkMove 10 and 20, rect max x 100 and 40: max(10 + 100, 30 + 40).
    EXPECT_FLOAT_EQ(r->getSkill(100103)->getValidDis(), 110.f);
    EXPECT_TRUE(r->getSkill(100100)->getHasBullet());
    EXPECT_FALSE(r->getSkill(100103)->getHasBullet());
    auto m = read(2001);  // four skills of one segment each, 120 deep
    m->initPlayerData();
    m->calSkillDis();
    // All four skills reach equally far, so 120 comes out whichever of them the safe distance is
    // taken from.
    EXPECT_FLOAT_EQ(m->getSafeDis(), 120.f);
}

TEST_F(RecordsTest, RectText) {
    // The fifth number comes back as the return value, while the first four go into the rect
    // passed by reference.
    struct Case {
        const char* text;
        eng::Rect rect;
        float thickness;
    } cases[] = {
        {"(0,0,120,200,30)", eng::Rect(0, 0, 120, 200), 30.f},
        {"(-20, 10, 60, 200, 15)", eng::Rect(-20, 10, 60, 200), 15.f},
        {"(0,0,120,200)", eng::Rect(9, 9, 9, 9), 0.f},  // four numbers: untouched
        {"", eng::Rect(9, 9, 9, 9), 0.f},
    };
    for (const Case& c : cases) {
        // A new rect of nines for each case tells "left alone" from "set to zero", which a default
        // rect could not.
        eng::Rect rect(9, 9, 9, 9);
        EXPECT_FLOAT_EQ(SkillTag::DealWithRectString(c.text, rect), c.thickness) << c.text;
        EXPECT_EQ(rect.origin.x, c.rect.origin.x) << c.text;
        EXPECT_EQ(rect.origin.y, c.rect.origin.y) << c.text;
        EXPECT_EQ(rect.size.width, c.rect.size.width) << c.text;
        EXPECT_EQ(rect.size.height, c.rect.size.height) << c.text;
    }
}

TEST_F(RecordsTest, CoolDownTicks) {
    Skill s;
    ASSERT_EQ(s.readFile(100102, BlackActor::kSkillFile), 1);  // 5 s
    s.startCool();
    // 5 s less 2 s a tick gives 3, 1 and -1: the time left is not clamped at zero, and the tick
    // that passes zero also ends the cooling.
    const float expected[] = {3.f, 1.f, -1.f};
    for (float e : expected) {
        s.updateClock(2.f);
        EXPECT_FLOAT_EQ(s.getCoolTime(), e);
    }
    EXPECT_FALSE(s.getCooling());
}

TEST_F(RecordsTest, PetSkillsAreCountedAndReReadSkillsReplaceTheirEntries) {
    auto r = read(1001);
    // A pet id of 0 is an empty place, so three entries count as two pets.
    const int pets[3] = {3001, 3002, 0};
    r->initSkills(4001, pets);
    EXPECT_EQ(r->getPetCount(), 2);
    EXPECT_EQ(r->getMaxPetCount(), 2);
    // The first argument of initSkills takes slot 5 and the first pet takes slot 6.
    EXPECT_EQ(r->getSelSkill(5), 4001);
    EXPECT_EQ(r->getSelSkill(6), 3001);
    const std::size_t skills = r->getSkills().size();
    // The hero's skills are read twice; the second read replaces, and the sanitizers see no leak.
    r->initSkills(4001, pets);
    EXPECT_EQ(r->getSkills().size(), skills);
    // The count starts afresh with each call; adding up over both calls would give 4.
    EXPECT_EQ(r->getPetCount(), 2);
}

TEST_F(RecordsTest, ALinkChainThatLoopsEndsWithALogLine) {
    auto r = read(2002);  // 200200 -> 200211 -> 200212 -> 200211 ...
    r->initPlayerData();
    // Skill 200212 is read before its link leads back to 200211, so ending the chain there loses
    // none of its skills.
    EXPECT_NE(r->getSkill(200212), nullptr);
    EXPECT_TRUE(logContains("skill chain of 2002 comes back to 200211"));
}

TEST_F(RecordsTest, TagKeysBuffListAndColossusSkills) {
    SkillTag t;
    ASSERT_EQ(t.readFile(10010101, BlackActor::kSkillTagFile), 1);
    EXPECT_EQ(t.getBuffList(), (std::map<int, int>{{2, 100}, {6, 100}}));
    EXPECT_EQ(t.getBuff1Id(), 0);  // no key fills the single buff fields
    EXPECT_TRUE(t.getColSkills().empty());
    BlackColossus c;
    c.readColossus(7, "data/tarpu_ClsSkill.json");
    // 7001 and 7002 share the key 7 (id / 1000): the later row replaces the earlier.
    ASSERT_EQ(c.getSkills().size(), 1u);
    EXPECT_EQ(c.getSkills().begin()->first, 7);
    EXPECT_EQ(c.getSkills().begin()->second.getSkillId(), 100102);
    auto r = read(2001);
    r->initPlayerData();
    BlackColossus one;
    one.readColossus(8, "data/tarpu_ClsSkill.json");
    // The choice now comes from the colossus record: its skill 100103 lands in slot 1, and the
    // fighter has no first attack.
    r->initClsSelSkill(one);
    EXPECT_EQ(r->getSelSkill(1), 100103);
    EXPECT_EQ(r->getAtkSkillID(), 0);
}

TEST_F(RecordsTest, TheArenaOpponentReadsItsRobot) {
    BlackActor r;
    // The flag and the robot are both set before readFile, which depends on them to choose its
    // source.
    r.setIsOpponent(true);
    __OPPONENT_ROBOT robot;
    robot.name = "Rival";
    robot.job = 2;
    robot.fighterId = 1101;
    robot.holySwordId = 4001;
    robot.petIds[0] = 3001;
    robot.hp = 900;
    robot.attack = 40;
    robot.defence = 20;
    robot.crit = 300;
    robot.decrit = 100;
    r.initOppRobot(robot);
    // For an opponent with a robot, the id passed in does not decide what is read: 5555 gives way
    // to the robot's fighterId, 1101, and the name and hp come from the robot as well.
    EXPECT_EQ(r.readFile(5555, BlackActor::kFighterFile), 1);
    EXPECT_EQ(r.getActorID(), 1101);
    EXPECT_EQ(r.getName(), "Rival");
    EXPECT_FLOAT_EQ(r.getMaxHp(), 900.f);
    // The robot's decrit comes back as the fighter's tenacity.
    EXPECT_FLOAT_EQ(r.getTenacity(), 100.f);
    EXPECT_EQ(r.getHolySwordSkillId(), 4001);
    EXPECT_EQ(r.getRobot().petIds[0], 3001);
}

} // namespace
