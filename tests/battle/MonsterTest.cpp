// Monsters: the AI's events by situation, hp reports and boss or opponent events, the air answer
// with a ready skill, patrol, sneak and flank points from seeded rolls, and the weighted pick.
#include "BattleTestSupport.h"
#include "battle/BattleRecords.h"
#include "battle/Monster.h"
#include "engine/ui/LoadingBar.h"

using namespace battletest;

namespace {

// The tests place monsters running on the sample state tables, force a state, a pending event or
// hp, run one update, and read which event was posted and which state followed. A forward hook set
// in SetUp collects the reports sent to the game, and a fixed seed makes the rolls repeat from run
// to run. The motion tests call logic instead and follow the monster's logical x.
class MonsterTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        for (const char* n : {"monster_melee", "boss", "opponent"}) ASSERT_TRUE(useSampleStateMachine(n));
        ClientLogic::instance()->setForwardHook([this](const char* target, const void* arg, std::size_t size) {
            // A report is read as three 32-bit words, hence the 12 bytes. Shorter or empty
            // payloads are let through without being read.
            if (arg && size >= 12) {
                const auto* w = static_cast<const std::int32_t*>(arg);
                reports.push_back({w[0], w[1], w[2]});
            }
            (void)target;
            return true;
        });
        srand48(7);
    }
    // The hero the monsters look for, at x.
    TestFighter* addHero(float x) {
        TestFighter* h = addFighter(1005, FighterKind::Hero, x);
        layer()->setHero(h);
        return h;
    }
    Monster* addMonster(int id, float x, int team = 3) {
        Monster* m = Monster::create();
        layer()->addChild(m);
        m->setTeamId(team);
        m->setupData(id);
        // Needed for hits sent through the dispatcher as monster_parse_hurt, as in the knock-back
        // test.
        m->addHurtListener();
        // The node's position and the logical one are separate values and must start out equal,
        // since a frame's movement begins at the node's x and ends in the logical x.
        m->setPosition(x, 120.f);
        m->setPosX(x);
        m->setPosY(120.f);
        m->setPartolPosVec({eng::Vec2(1700.f, 120.f), eng::Vec2(1000.f, 120.f)});
        layer()->appendMonster(m);
        return m;
    }
    int ev(FightActor* f, const char* name) { return f->getStateMachine()->findEventVal(name); }
    std::string postOf(Monster* m) {
        // -99 is a marker. If the update posts nothing it is still there afterwards, and the
        // result is an empty string; otherwise the posted number is turned back into its name.
        m->getStateMachine()->setCurrEvent(-99);
        m->updateState();
        const int e = m->getStateMachine()->getCurrEvent();
        return e == -99 ? std::string() : m->getStateMachine()->findEventName(e);
    }
    static void setComplete(FightActor* f, bool done) {
        // Stopping the animation makes the current movement count as finished, and playing "wait"
        // makes it unfinished, so a test need not run real frames.
        if (done) f->getArmature()->getAnimation()->stop();
        else f->getArmature()->getAnimation()->play("wait");
    }
    struct Report {
        std::int32_t id, team, actor;
    };
    std::vector<Report> reports;
};

TEST_F(MonsterTest, IdleMonstersAttackWaitOrChaseByTheirSituation) {
    // The monster stands at 500, so 600 is 100 away and within reach, and 900 is 400 away and out
    // of it. The first two rows differ only in the wait flag, which wins over attacking.
    struct Case {
        float heroX;
        bool wait, fixed;
        const char* posted;
        int state;
    } cases[] = {
        {600.f, false, false, "EVENT_CANATTACK", 3},  // in reach, facing it: the pick plays the skill
        {600.f, true, false, "EVENT_CANWAIT", 19},
        {900.f, false, false, "EVENT_SAFECHASE", 17},  // out of reach: it walks up to its attack point
        {530.f, false, true, "EVENT_CANATTACK", 3},
        {900.f, false, true, "", 0},  // fixed: no chase
    };
    TestFighter* hero = addHero(600.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posted);
        hero->setPosition(c.heroX, 120.f);
        Monster* m = addMonster(2005, 500.f);
        m->changeState(0);
        m->setIsValidWait(c.wait);
        m->setIsFix(c.fixed);
        EXPECT_EQ(postOf(m), c.posted);
        EXPECT_EQ(m->getCurrState(), c.state);
        m->removeFromParent();
    }
}

TEST_F(MonsterTest, AFixedMonsterNeitherRetreatsNorChases) {
    // A hero-side fighter whose skills all reach somewhere, so it has a safe distance.
    TestFighter* hero = addFighter(2005, FighterKind::Hero, 560.f);
    layer()->setHero(hero);
    hero->setIsInvincible(true);  // an invincible hero close by makes monsters back off
    const float safe = hero->getBlackActor()->getSafeDis();
    // With a safe distance of 0 the hero would be placed right on the monster, and the test would
    // say nothing about retreating.
    ASSERT_GT(safe, 0.f);
    hero->setPosition(500.f + 1.25f * safe, 120.f);
    Monster* m = addMonster(2005, 500.f);
    m->changeState(0);
    m->setIsFix(true);
    EXPECT_EQ(postOf(m), "");
    EXPECT_EQ(m->getCurrState(), 0);
    // Nothing else changes between the two updates, so the flag alone held back the retreat.
    m->setIsFix(false);
    EXPECT_EQ(postOf(m), "EVENT_NEEDRETRACE");
    EXPECT_EQ(m->getCurrState(), 21);
}

TEST_F(MonsterTest, HpEmptyIsReportedOnceAndDeathAfterTheMovement) {
    addHero(900.f);
    Monster* m = addMonster(2005, 500.f, 4);
    m->getBlackActor()->setHp(5.f);
    m->setHp(0.f);
    // The hp is already empty here, so this second call must not send another report.
    m->setHp(-3.f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].id, 4);
    EXPECT_EQ(reports[0].team, 4);
    EXPECT_EQ(reports[0].actor, 2005);
    // The next update falls; the tables lead through lying to death.
    m->changeState(0);
    m->updateState();
    EXPECT_EQ(m->getCurrState(), 10);
    setComplete(m, true);
    m->updateState();
    EXPECT_EQ(m->getCurrState(), 14);
    // While the movement is unfinished the death may not be reported; the count has to stay at 1.
    setComplete(m, false);
    m->updateState();
    EXPECT_EQ(reports.size(), 1u);
    setComplete(m, true);
    // Two updates after the end of the movement must add one report, not two.
    m->updateState();
    m->updateState();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].id, 5);
    EXPECT_TRUE(m->getDying());
}

TEST_F(MonsterTest, BossAndOpponentEventsCarryTheirOrder) {
    std::vector<std::string> names;
    std::vector<std::pair<int, int>> values;
    auto& d = eng::Director::getInstance().getEventDispatcher();
    // The listeners have to be in place before the boss is created, because its show and warning
    // events are sent while it is being set up.
    for (const char* n : {"SHOW_MONSTER_HP", "SHOW_WARNING", "UPDATE_MONSTER_HP", "UPDATE_OPPONENT_HP", "HIDE_MONSTER_HP"})
        d.addCustomEventListener(n, [&names, &values, n](eng::EventCustom* e) {
            names.emplace_back(n);
            // Only these two events are read as a pair of words; the user data of the others is
            // left alone.
            if (std::string(n) == "UPDATE_MONSTER_HP" || std::string(n) == "UPDATE_OPPONENT_HP") {
                const auto* w = static_cast<const std::int32_t*>(e->getUserData());
                values.emplace_back(w[0], w[1]);
            }
        });
    Monster* boss = addMonster(2006, 500.f);
    EXPECT_EQ(names, (std::vector<std::string>{"SHOW_MONSTER_HP", "SHOW_WARNING"}));
    EXPECT_EQ(boss->getHpBarBg(), nullptr);
    boss->setHp(2500.f);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], std::make_pair(3000, 2500));  // maximum first
    boss->changeState(14);
    EXPECT_EQ(names.back(), "HIDE_MONSTER_HP");
    Monster* opp = Monster::create();
    layer()->addChild(opp);
    // The flag and the robot's record are set before setupData. With them the hp pair arrives as
    // 700, 720, the reverse of the boss's order.
    opp->setOpponentFlag(true);
    __OPPONENT_ROBOT robot;
    robot.fighterId = 1106;
    robot.job = 1;
    robot.hp = 720;
    opp->initOppRobot(robot);
    opp->setupData(1106);
    opp->setHp(700.f);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1], std::make_pair(700, 720));  // hp first
    Monster* grunt = addMonster(2005, 300.f);
    ASSERT_NE(grunt->getHpLoadingBar(), nullptr);
    grunt->setHp(150.f);
    // The bar is checked after an AI update: 150 of 300 hp is 50 percent. An ordinary monster
    // sends neither hp event, so the list of values stays at two.
    grunt->updateAI();
    EXPECT_FLOAT_EQ(grunt->getHpLoadingBar()->getPercent(), 50.f);
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(MonsterTest, AnAirHitIsAnsweredByAReadySlotThreeSkill) {
    addHero(900.f);
    Monster* m = addMonster(2005, 500.f);
    m->changeState(12);
    m->setPendingEvent(ev(m, "EVENT_HEADHURT"));
    m->updateState();
    EXPECT_EQ(m->getStateMachine()->getCurrEvent(), ev(m, "EVENT_SKILLC"));
    m->changeState(12);
    // With its skill cooling the monster has no answer, so the same hit now posts the plain air
    // hit and it stays in state 12.
    m->getBlackActor()->getSkill(200503)->setCooling(true);
    m->setPendingEvent(ev(m, "EVENT_HEADHURT"));
    m->updateState();
    EXPECT_EQ(m->getStateMachine()->getCurrEvent(), ev(m, "EVENT_AIRHIT"));
    EXPECT_EQ(m->getCurrState(), 12);
}

TEST_F(MonsterTest, KnockEventsSwitchFromTheEntryState) {
    addHero(900.f);
    Monster* m = addMonster(2005, 500.f);
    for (const char* e : {"EVENT_KW", "EVENT_KG"}) {
        // Set anew for each event, since the first one leaves the monster in state 25.
        m->changeState(17);
        m->setPendingEvent(ev(m, e));
        m->updateState();
        EXPECT_EQ(m->getStateMachine()->getCurrTactics(), -2) << e;
        EXPECT_EQ(m->getCurrState(), std::string(e) == "EVENT_KW" ? 25 : 24) << e;
    }
}

// Knock-back, the lying slide, travel in a jump and the drift in the air move the monster's
// logical x, from the node's x at the start of the frame.
TEST_F(MonsterTest, HurtJumpAndAirMotionMoveTheLogicalPosition) {
    // The rows all count from x 500 and cover one frame: 500 + 6 knock-back, 500 + 2 slide, 500 +
    // 8 travel, 500 - 0.5 drift. The fixed monster gives no x because it must not move, though it
    // has the same speed as the first row.
    const MotionFrame frames[] = {
        {.why = "knock-back while stiff", .state = 9, .action = "EVENT_HEADHURT", .stiff = true, .hurtSpeed = 6.f,
         .x = 506.f},
        {.why = "a fixed monster does not slide", .state = 9, .action = "EVENT_HEADHURT", .stiff = true,
         .fixed = true, .hurtSpeed = 6.f},
        {.why = "the lying slide", .state = 10, .action = "EVENT_LIESHOCK", .lieSpeed = 2.f, .x = 502.f},
        {.why = "travel in a jump", .state = 7, .action = "EVENT_JUMP", .dir = Actor::kDirRight, .x = 508.f},
        {.why = "drift in the air without an attacker", .state = 12, .action = "EVENT_AIRHIT", .x = 499.5f},
    };
    Monster* m = addMonster(2005, 500.f);
    for (const MotionFrame& f : frames) expectMotionFrame(m, f);
}

// The hero's blow from the left: the monster turns to it, shakes, and slides away by the
// segment's knock-back speed (4) every frame of its stiffness.
TEST_F(MonsterTest, ABlowPushesTheMonsterBack) {
    TestFighter* hero = addHero(300.f);
    Monster* m = addMonster(2005, 400.f);
    hero->useSkill(hero->getBlackActor()->getSelSkill(0));
    hero->onFrameEvent(nullptr, "startAttack,attackTag1,attackHead", 0, 0);
    __HURT_EVENT rec{hero, m};
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("monster_parse_hurt", &rec);
    ASSERT_FLOAT_EQ(m->getHurtMoveSpeed(), 4.f);
    m->logic(1.f / 60.f);  // turns to the hero and posts the hurt
    ASSERT_EQ(m->getCurrState(), 9);
    ASSERT_TRUE(m->getFlipX());
    // The shake swings between 3 to the right and the start. Having five frames, it ends on the
    // right, so the slide below sets out from 403 and not from 400.
    const float shake[] = {403.f, 400.f, 403.f, 400.f, 403.f};
    for (float x : shake) {
        m->logic(1.f / 60.f);
        EXPECT_FLOAT_EQ(m->getPosX(), x);
    }
    ASSERT_TRUE(m->gethurtStiff());
    float expected = 403.f;
    int stiffFrames = 0;
    // The limit of 60 frames keeps the loop from running forever if the stiffness did not end.
    for (int frame = 0; frame < 60 && m->gethurtStiff(); ++frame) {
        expected += 4.f;
        ++stiffFrames;
        // logic moves the monster, and stepSeconds lets the time of the stiffness run out. A pass
        // through both may add the 4 only once.
        m->logic(1.f / 60.f);
        stepSeconds(1.0 / 60.0);
        EXPECT_FLOAT_EQ(m->getPosX(), expected);
    }
    // 0.3 s at 60 frames a second is about 18 frames; the bound leaves room for rounding.
    EXPECT_GT(stiffFrames, 10);  // the segment's 0.3 s
    EXPECT_FLOAT_EQ(m->getPositionX(), m->getPosX());
}

TEST_F(MonsterTest, PatrolWalksThePointsBackAndForth) {
    Monster* m = addMonster(2005, 1000.f);
    std::vector<int> indexes{m->getPartolIndex()};
    m->changeState(16);
    for (int i = 0; i < 3; ++i) {
        const eng::Vec2 target = m->getTargetMovePos();
        // Puts the monster on its target at once, so a single update counts as the arrival.
        m->setPosition(target);
        m->updateState();  // arrives: the index moves on
        indexes.push_back(m->getPartolIndex());
        // Entering the state again sets the target for the new index, which the next pass reads.
        m->changeState(16);
    }
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(MonsterTest, SneakAndFlankPointsComeFromTheRolls) {
    TestFighter* hero = addHero(300.f);
    Monster* m = addMonster(2005, 500.f);
    m->canFindOpponent();
    ASSERT_EQ(m->getTargetActor(), hero);
    // Find a seed whose first roll mod 100 is below 10 (offset 0).
    long seed = 1;
    for (; seed < 1000; ++seed) {
        srand48(seed);
        if (std::labs(lrand48()) % 100 < 10) break;
    }
    srand48(seed);
    // Throws away the first roll, which decides the offset, to read the second. The seed is then
    // set again so that the monster draws the same two rolls.
    lrand48();
    const long second = std::labs(lrand48()) % 20;
    srand48(seed);
    m->changeState(26);
    const auto& pts = m->getSneakPoints();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_FLOAT_EQ(pts[1].x, 500.f);
    // The second roll is 0 to 19, so the point lies between 181 and 200.
    EXPECT_FLOAT_EQ(pts[0].x, 500.f - (200.f + 100.f + static_cast<float>(second)));
    // To the back of a hero facing right: left of it by 30 + roll mod 40.
    srand48(seed);
    const long back = std::labs(lrand48()) % 40 + 30;
    srand48(seed);
    m->changeState(27);
    // The distance is 30 to 69, which puts the target between 231 and 270.
    EXPECT_FLOAT_EQ(m->getTargetMovePos().x, 300.f - static_cast<float>(back));
}

TEST_F(MonsterTest, TheWeightedPickTurnsASlotIntoItsAction) {
    TestFighter* hero = addHero(560.f);
    (void)hero;
    Monster* m = addMonster(2005, 500.f);
    m->canFindOpponent();
    ASSERT_TRUE(m->canAttackTarget());
    // Only slot 0 in reach and usable: the action is the value 16 itself.
    m->getBlackActor()->getSkill(200501)->setCooling(true);
    // Asked again after each change of cooling or slots, so that the pick in doFlag(4) works from
    // the skills usable now.
    ASSERT_TRUE(m->canAttackTarget());
    m->doFlag(4);
    EXPECT_EQ(m->getStateMachine()->getNextTactics(), 3);
    EXPECT_EQ(m->getStateMachine()->getNextAction(), 16);
    // Slot 7 (a pet slot) gives the pet event.
    m->getBlackActor()->setSelSkill(7, 200501);
    m->getBlackActor()->getSkill(200501)->setCooling(false);
    // Slot 1 is emptied and the skill of slot 0 set cooling, so skill 200501 can be picked only
    // through slot 7.
    m->getBlackActor()->setSelSkill(1, 0);
    m->getBlackActor()->getSkill(200500)->setCooling(true);
    ASSERT_TRUE(m->canAttackTarget());
    m->doFlag(4);
    EXPECT_EQ(m->getStateMachine()->getNextAction(), ev(m, "EVENT_PET"));
}

} // namespace
