// The fight actor: skills and their costs, link timers and pets, frame-event tokens, the AI
// helpers and the victory hooks.
#include "BattleTestSupport.h"
#include "battle/BattleRecords.h"
#include "battle/Effect.h"
#include "engine/audio/Audio.h"

using namespace battletest;

namespace {

// Puts test fighters on a field, drives them with events, skills, frame tokens and clock steps,
// and reads back the state they end in. Actions are started through changeActionWithName with the
// number that ev finds for a name. What a fighter announces to the rest of the game is recorded by
// capture, which has to be called before the action under test. The recorded payloads gather in
// vectors for the length of a test, so a later count includes the earlier events.
class FightActorTest : public BattleTest {
protected:
    // Asks the fighter's own state machine, so the tests depend on event names and not on the
    // numbers a table gives them.
    int ev(FightActor* f, const char* name) { return f->getStateMachine()->findEventVal(name); }
    // Copies each payload while the event is being dispatched, so the checks never hold on to the
    // sender's pointer. The user data is untyped and the name alone picks the cast: a name paired
    // with the wrong struct would compile and read garbage. A new event needs its own branch here,
    // or it is heard and not recorded.
    void capture(const char* name) {
        eng::Director::getInstance().getEventDispatcher().addCustomEventListener(name, [this, name](eng::EventCustom* e) {
            if (std::string(name) == "START_SKILL_CD") cds.push_back(*static_cast<__START_SKILL_CD*>(e->getUserData()));
            if (std::string(name) == "UPDATE_SKILL_CD") updates.push_back(*static_cast<__UPDATE_SKILL_CD*>(e->getUserData()));
            if (std::string(name) == "UPDATE_PET_COUNT") pets.push_back(static_cast<__UPDATE_PET_COUNT*>(e->getUserData())->count);
            if (std::string(name) == "CREATE_GUN") guns.push_back(*static_cast<__CREATE_GUN*>(e->getUserData()));
        });
    }
    std::vector<__START_SKILL_CD> cds;
    std::vector<__UPDATE_SKILL_CD> updates;
    std::vector<int> pets;
    std::vector<__CREATE_GUN> guns;
};

TEST_F(FightActorTest, SetupPutsTheFighterInStateZeroPlayingActionZero) {
    TestFighter* f = addFighter(1001, FighterKind::Hero, 300.f);
    EXPECT_EQ(f->getCurrState(), 0);
    EXPECT_EQ(f->getCurrAction(), 0);
    // -1 means that no event is waiting; VictoryHooks relies on the same value to show that the
    // monster was sent none.
    EXPECT_EQ(f->getPendingEvent(), -1);
    EXPECT_EQ(f->getArmature()->getArmatureName(), "fixture_fighter");
    EXPECT_EQ(f->getArmature()->getAnimation()->getCurrentMovementID(), "wait");
    EXPECT_NE(f->getBuffManager(), nullptr);
    EXPECT_EQ(f->getSkillRate(9), 100);
    EXPECT_TRUE(f->getIsValidWait());
}

// Each refused row is short of one thing and has plenty of the rest, so the code names that one
// cause. All rows share one fighter, which works because the loop sets every resource again before
// it asks.
TEST_F(FightActorTest, CanUseSkillCodesInTheirOrder) {
    TestFighter* f = addFighter(1001, FighterKind::Hero, 300.f);
    BlackActor* r = f->getBlackActor();
    struct Case {
        int skill;
        float hp, mp, ghost, ap;
        int pets;
        bool cooling;
        // 0 lets the skill start. The refusals are 1 cooling, 2 mp, 3 AP, 4 hp, 5 ghost and 6 no
        // pet left; 7 comes back for id 9999 although no resource is short.
        int code;
    } cases[] = {
        {9999, 720, 100, 3, 3, 2, false, 7},
        {100104, 50, 100, 3, 3, 2, false, 4},   // hp cost 50 at hp 50: only above counts
        {100104, 51, 100, 3, 3, 2, false, 0},
        {100102, 720, 29, 3, 3, 2, false, 2},   // mp cost 30
        {100102, 720, 30, 3, 3, 2, false, 0},   // mp 30 is enough
        {100103, 720, 100, 0, 3, 2, false, 5},  // ghost cost 1
        {100109, 720, 100, 3, 1, 2, false, 3},  // AP cost 2
        {100109, 720, 100, 3, 2, 2, true, 1},   // cooling
        {3001, 720, 100, 3, 3, 0, false, 6},    // a pet skill with no pet left
        {3001, 720, 100, 3, 3, 1, false, 0},
    };
    for (const Case& c : cases) {
        r->setHp(c.hp);
        r->setMp(c.mp);
        r->setGhost(c.ghost);
        r->setAp(c.ap);
        r->setPetCount(c.pets);
        // The null check lets the row for 9999 pass through. Writing the flag in both directions
        // also keeps one row's cooling from leaking into a later row with the same skill.
        if (Skill* s = r->getSkill(c.skill)) s->setCooling(c.cooling);
        EXPECT_EQ(f->canUseSkill(c.skill), c.code) << c.skill;
    }
}

// Covers both ways out of the link window: it runs out, or the slot is pressed again. Either way
// the slot returns to 100101 and one cooldown is announced.
TEST_F(FightActorTest, ALinkedSkillHoldsItsSlotForTheLinkTimeThenCools) {
    capture("START_SKILL_CD");
    TestFighter* f = addFighter(1001, FighterKind::Hero, 300.f);
    BlackActor* r = f->getBlackActor();
    f->changeActionWithName(ev(f, "EVENT_SKILLA"));  // 100101 links 100115 for 0.8 s
    EXPECT_EQ(f->getCurrSkill()->getSkillID(), 100101);
    EXPECT_EQ(f->getCurrAction(), ev(f, "PLAY_SKILL"));
    EXPECT_EQ(r->getSelSkill(1), 100115);
    EXPECT_FLOAT_EQ(r->getAV(), 5.f);
    // 0.75 s is still inside the 0.8 s window, and the next 0.1 s brings the total to 0.85 s, just
    // past it.
    stepSeconds(0.75);
    EXPECT_EQ(r->getSelSkill(1), 100115);
    stepSeconds(0.1);
    EXPECT_EQ(r->getSelSkill(1), 100101);
    // The cooldown falls on the base skill 100101, not on the linked 100115 that the slot held
    // until now.
    EXPECT_TRUE(r->getSkill(100101)->getCooling());
    ASSERT_EQ(cds.size(), 1u);
    EXPECT_EQ(cds[0].slot, 1);
    EXPECT_FLOAT_EQ(cds[0].seconds, 3.f);
    EXPECT_EQ(cds[0].icon, "ui/skill/100101.png");
    EXPECT_EQ(f->canUseSkill(100101), 1);

    // Pressed again inside the window: the linked skill starts, and the slot cools at once.
    r->getSkill(100101)->setCooling(false);
    // This press opens a fresh window and the next one uses it. The cooling flag had to be cleared
    // by hand first, because 100101 had just been reported as cooling with code 1.
    f->changeActionWithName(ev(f, "EVENT_SKILLA"));
    ASSERT_EQ(r->getSelSkill(1), 100115);
    f->changeActionWithName(ev(f, "EVENT_SKILLA"));
    EXPECT_EQ(f->getCurrSkill()->getSkillID(), 100115);
    EXPECT_EQ(r->getSelSkill(1), 100101);
    // One announcement came from the window that ran out above and one from this second press.
    EXPECT_EQ(cds.size(), 2u);
}

TEST_F(FightActorTest, CoolDownTicksReportWholeSeconds) {
    capture("UPDATE_SKILL_CD");
    TestFighter* f = addFighter(1001, FighterKind::Hero, 300.f);
    f->backSkill2Base(100102, 2);  // skill B: 5 s
    // The clock is fed whole seconds directly and no frames are run, so the reported numbers do
    // not depend on the frame rate.
    for (int i = 0; i < 6; ++i) f->skillCDClock(1.f);
    std::vector<int> shown;
    // The listener hears the updates of all slots, so the others are filtered out before the order
    // is compared.
    for (const auto& u : updates)
        if (u.slot == 2) shown.push_back(u.seconds);
    // The display goes from 2 straight to 0: a 1 is never reported, even though the clock moves by
    // one second at a time.
    EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 0}));
}

TEST_F(FightActorTest, PetsAreSpentInSlotOrder) {
    capture("UPDATE_PET_COUNT");
    TestFighter* f = addFighter(1001, FighterKind::Hero, 300.f);
    BlackActor* r = f->getBlackActor();
    ASSERT_EQ(r->getPetCount(), 2);
    f->changeActionWithName(ev(f, "EVENT_PET"));
    EXPECT_EQ(f->getCurrSkill()->getSkillID(), 3001);  // slot 6
    // The event carries the number of pets left, not the number spent: 2 at the start, 1 after
    // this call.
    EXPECT_EQ(pets, (std::vector<int>{1}));
    EXPECT_TRUE(r->getSkill(3002)->getCooling());  // slot 7's pet starts cooling
    EXPECT_FALSE(r->getSkill(3001)->getCooling());
}

TEST_F(FightActorTest, RunAttacksHolySwordAndAttackParts) {
    TestFighter* f = addFighter(1001, FighterKind::Hero, 300.f);
    BlackActor* r = f->getBlackActor();
    f->changeActionWithName(ev(f, "EVENT_RUNATTACK2"));
    EXPECT_EQ(f->getCurrSkill()->getSkillID(), 100116);
    EXPECT_EQ(r->getSelSkill(10), 100116);
    f->changeActionWithName(ev(f, "EVENT_HOLY_SWORD"));
    EXPECT_EQ(f->getCurrSkill()->getSkillID(), 4001);
    EXPECT_TRUE(r->getSkill(4001)->getCooling());
    f->changeActionWithName(ev(f, "ATTACKPART1"));
    EXPECT_EQ(f->getCurrSkill()->getSkillID(), 100100);
    // The first segment's sounds play once each.
    EXPECT_EQ(eng::Audio::getInstance().effectsPlayed(), (std::vector<std::string>{"sound/swing.mp3", "sound/ha.mp3"}));
    f->changeActionWithName(ev(f, "SKILLATK4"));
    // A refused skill leaves no current skill at all; 100100 from the action before does not stay
    // in place.
    EXPECT_EQ(f->getCurrSkill(), nullptr);  // the special skill needs 2 AP
}

TEST_F(FightActorTest, FrameEventTokens) {
    capture("CREATE_GUN");
    TestFighter* f = addFighter(1001, FighterKind::Hero, 300.f);
    // A skill has to be current before the tokens arrive, because attackTag builds its id from it:
    // 100100 * 100 + 2 gives 10010002.
    f->useSkill(100100);
    f->onFrameEvent(nullptr, "startAttack,attackTag2,shake5", 0, 0);
    EXPECT_TRUE(f->getAtking());
    EXPECT_EQ(f->getAttackTag(), 10010002);
    ASSERT_NE(f->getCurrSkillTag(), nullptr);
    EXPECT_EQ(f->getCurrSkillTag()->getTagID(), 10010002);
    EXPECT_FLOAT_EQ(ZKCamera::shakeRange, 5.f);
    EXPECT_TRUE(ZKCamera::bShake);

    f->onFrameEvent(nullptr, "atk2", 0, 0);
    f->onFrameEvent(nullptr, "atk3", 0, 0);
    EXPECT_EQ(f->getFrameCommand(), 6);
    // The end token brings the command back to 0 although no atk4 came before it, so it does not
    // have to match the token that set the value.
    f->onFrameEvent(nullptr, "atk4end", 0, 0);
    EXPECT_EQ(f->getFrameCommand(), 0);

    f->onFrameEvent(nullptr, "attackWaist,hit2air,flash2,bullet", 0, 0);
    EXPECT_TRUE(f->getAttackWaist());
    EXPECT_FALSE(f->getAttackHead());
    EXPECT_TRUE(f->getHit2Air());
    // flash2 stores 4, twice the number written in the token.
    EXPECT_EQ(ZKCamera::flashCount, 4);
    // The bullet is announced during the onFrameEvent call itself, so no frame has to run before
    // this check. The size is asserted because guns[0] would be out of range on an empty vector.
    ASSERT_EQ(guns.size(), 1u);
    EXPECT_EQ(guns[0].isHero, 1);
    EXPECT_EQ(guns[0].bulletId, 3);
    EXPECT_FLOAT_EQ(guns[0].offsetX, 70.f);  // the "bullet" bone
    EXPECT_FLOAT_EQ(guns[0].offsetY, 90.f);
    EXPECT_FLOAT_EQ(guns[0].attack, 24.f);

    // Several tokens share one string, split at the commas, and a word that is not a token is
    // passed over without disturbing the others.
    f->onFrameEvent(nullptr, "frontEffect1,backEffect1,dust,endAttack,unknown", 0, 0);
    EXPECT_FALSE(f->getAtking());
    auto* front = dynamic_cast<Effect*>(f->getFrontEffectLayer()->getChildByTag(FightActor::kFrontEffectTag));
    ASSERT_NE(front, nullptr);
    EXPECT_FLOAT_EQ(front->getScaleRate(), 1.5f);
    EXPECT_EQ(f->getBackEffectLayer()->getChildrenCount(), 2u);  // the back effect and the dust
    // Effects go when their movement completes.
    step(20);
    // The steps above let the movements complete, and these updates then clear the finished
    // effects from the two layers. The screen effect further down needs no such call.
    f->updateFrontEffect();
    f->updateBackEffect();
    EXPECT_EQ(f->getFrontEffectLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(f->getBackEffectLayer()->getChildrenCount(), 0u);

    // Without a screen-front layer the token adds nothing; with one it adds a self-removing effect.
    f->onFrameEvent(nullptr, "screenFrontEffect1", 0, 0);
    eng::Node* screen = eng::Node::create();
    scene()->addChild(screen);
    // The source is set on the class, not on one fighter, and it is a function, so the layer is
    // looked up when a token needs it.
    FightActor::setScreenFrontLayerSource([screen] { return screen; });
    f->onFrameEvent(nullptr, "screenFrontEffect1", 0, 0);
    EXPECT_EQ(screen->getChildrenCount(), 1u);
    step(20);
    EXPECT_EQ(screen->getChildrenCount(), 0u);
}

// A movement can reach its startAttack frame after the fighter has run out of hit points; the
// attacking flag must then stay off.
TEST_F(FightActorTest, StartAttackNeedsHitPoints) {
    TestFighter* f = addFighter(2001, FighterKind::Monster, 300.f);
    f->setHp(0.f);
    f->onFrameEvent(nullptr, "startAttack", 0, 0);
    EXPECT_FALSE(f->getAtking());
}

// Here the tokens come from the armature as its frames pass, not from a direct call. useSkill
// still goes first, since the tag is again built from the skill: 200100 * 100 + 1 gives 20010001.
TEST_F(FightActorTest, PlayedMovementsFireTheirFrameEvents) {
    TestFighter* f = addFighter(2001, FighterKind::Monster, 300.f);
    f->useSkill(200100);
    f->getArmature()->getAnimation()->play("attack1");
    step(4);
    EXPECT_TRUE(f->getAtking());
    EXPECT_EQ(f->getAttackTag(), 20010001);
    step(8);
    EXPECT_EQ(f->getFrameCommand(), 6);
}

// Adds nothing to the fixture; it gives the AI tests a suite name of their own, so they can be run
// by filter.
class AiTest : public FightActorTest {};

TEST_F(AiTest, EnemiesTargetsAndValidSkills) {
    TestFighter* hero = addFighter(1001, FighterKind::Hero, 300.f);
    TestFighter* m = addFighter(2001, FighterKind::Monster, 400.f);
    // The search for opponents goes through the layer, so both fighters have to be registered
    // there before either can find the other.
    layer()->setHero(hero);
    layer()->appendMonster(m);
    EXPECT_TRUE(m->canFindOpponent());
    EXPECT_EQ(m->getTargetActor(), hero);
    EXPECT_TRUE(hero->canFindOpponent());
    EXPECT_EQ(hero->getTargetActor(), m);

    // Facing away: no attack.
    EXPECT_FALSE(m->canAttackTarget());
    // The hero stands to the left, at 300 against 400, so the monster has to be flipped to face
    // it.
    m->setFlipX(true);
    ASSERT_TRUE(m->canAttackTarget());  // 100 px: slots 0, 1 and 2 reach 120 (3 is never counted)
    EXPECT_EQ(m->getValidSkill(0), 200100);
    EXPECT_EQ(m->getValidSkill(2), 200102);
    EXPECT_EQ(m->getValidSkill(3), 0);
    EXPECT_FLOAT_EQ(m->getMaxAtkDis(), 120.f);
    EXPECT_FLOAT_EQ(m->getMinAtkDis(), 120.f);
    // Rates 10, 30, 30: rolls 0-9 slot 0, 10-39 slot 1, 40-69 slot 2.
    for (long seed = 1; seed < 60; ++seed) {
        // firstRoll leaves the generator ready to give the same number again, so selValidSkill
        // draws the value computed here. A draw of 115, for example, leaves 45 and selects slot 2.
        const long r = std::labs(firstRoll(seed)) % 70;
        EXPECT_EQ(m->selValidSkill(), r < 10 ? 0 : (r < 40 ? 1 : 2)) << seed;
    }
    EXPECT_TRUE(logContains("total:70, rate=30"));
    EXPECT_EQ(m->selChaseMethod(), 1);
    // Moves the hero from 100 px to 50 px away, which changes the chase method from 1 to 3.
    hero->setPositionX(350.f);
    EXPECT_EQ(m->selChaseMethod(), 3);

    hero->setDying(true);
    EXPECT_FALSE(m->canFindOpponent());
    // A failed search also clears the old target, so the monster does not go on aiming at a dying
    // hero.
    EXPECT_EQ(m->getTargetActor(), nullptr);
}

// The witness is 200 px away and the hero 100 px, so the witness is not chosen for being nearer.
// Once the witness list is cleared, the hero counts as an enemy again.
TEST_F(AiTest, WithAWitnessMonstersSeeOnlyTheWitness) {
    TestFighter* hero = addFighter(1001, FighterKind::Hero, 300.f);
    TestFighter* witness = addFighter(2001, FighterKind::Witness, 200.f);
    TestFighter* m = addFighter(2001, FighterKind::Monster, 400.f);
    layer()->setHero(hero);
    layer()->setWitness(witness);
    EXPECT_EQ(layer()->findEnemies(m), (std::vector<FightActor*>{witness}));
    layer()->clearWitnessList();
    EXPECT_EQ(layer()->findEnemies(m), (std::vector<FightActor*>{hero}));
}

// The point lies on the monster's side of the target, at the least attack distance plus a random
// part of the span. With fighter 2004, the span is 160 - 120 = 40; a remainder of 15 gives 200 +
// 135 = 335 for a target at 200, and 700 - 135 = 565 for one at 700.
TEST_F(AiTest, ChasePoints) {
    struct Case {
        int fighter;
        float targetX;
        bool draws;  // the point takes a draw
    } cases[] = {
        {2003, 200.f, false},  // distances 120 and 120.5: a span below 1 takes no draw
        {2004, 200.f, true},   // 120 and 160
        {2004, 700.f, true},   // target on the right: the mirrored point
    };
    for (const Case& c : cases) {
        TestFighter* m = addFighter(c.fighter, FighterKind::Monster, 400.f);
        TestFighter* t = addFighter(1001, FighterKind::Hero, c.targetX);
        m->setFlipX(c.targetX < 400.f);
        m->setTargetActor(t);
        // Called for its side effect: it works out the least and greatest attack distances that
        // setTargetToActor needs. The answer is ignored, since the targets stand 200 or 300 px
        // away, out of reach.
        m->canAttackTarget();
        ASSERT_GT(m->getMaxAtkDis(), m->getMinAtkDis());
        const long seed = 77;
        const long draw = firstRoll(seed);
        m->setTargetToActor(t);
        // Drawn after the call to see whether it used the generator: if it did not, this is still
        // the seed's first number.
        const long next = lrand48();
        if (!c.draws) {
            EXPECT_EQ(next, draw);  // the draw was left for the next caller
            EXPECT_FLOAT_EQ(m->getTargetMovePos().x, c.targetX + 120.f);
        } else {
            const long r = draw % 40;
            const float want = c.targetX < 400.f ? c.targetX + 120.f + static_cast<float>(r)
                                                 : c.targetX - (120.f + static_cast<float>(r));
            EXPECT_FLOAT_EQ(m->getTargetMovePos().x, want);
        }
        EXPECT_FLOAT_EQ(m->getTargetMovePos().y, 120.f);
    }
}

// needBack answers 0 for no retreat, 1 for walking back to a point and 2 for running. With a safe
// distance of 120, running starts below 120 px and walking covers the band up to 180 px.
TEST_F(AiTest, BackingOffAnInvincibleTarget) {
    TestFighter* m = addFighter(2001, FighterKind::Monster, 400.f);
    TestFighter* t = addFighter(2001, FighterKind::Hero, 550.f);  // safe distance 120
    m->setTargetActor(t);
    EXPECT_EQ(m->needBack(), 0);  // not invincible
    t->setIsInvincible(true);
    EXPECT_EQ(m->needBack(), 1);  // 150 away: walk back to 3 x 120 from the target
    EXPECT_FLOAT_EQ(m->getTargetMovePos().x, 550.f - 360.f);
    t->setPositionX(480.f);
    EXPECT_EQ(m->needBack(), 2);  // 80 away: run away from it
    EXPECT_EQ(m->getDir(), Actor::kDirLeft);
    ZKCamera* cam = ZKCamera::create();
    scene()->addChild(cam);
    // Puts the left edge 50 px behind the monster at 400. With less than 120 px of room there, it
    // runs right, even though the target is on that side.
    cam->setMapAreaLeft(350.f);
    cam->setMapAreaRight(3000.f);
    EXPECT_EQ(m->needBack(), 2);
    EXPECT_EQ(m->getDir(), Actor::kDirRight);  // the map edge is nearer than 120
    t->setPositionX(800.f);
    EXPECT_EQ(m->needBack(), 0);  // beyond 1.5 x 120
    EXPECT_FALSE(m->waitNotSafe());
    t->setPositionX(500.f);
    EXPECT_TRUE(m->waitNotSafe());
    m->calBackTarget();
    // Checks a range and not an exact point: left of the target, and at most 300 px from it.
    EXPECT_LT(m->getTargetMovePos().x, 500.f);
    EXPECT_GE(m->getTargetMovePos().x, 500.f - 300.f);
}

TEST_F(FightActorTest, VictoryHooks) {
    TestFighter* hero = addFighter(1001, FighterKind::Hero, 300.f);
    TestFighter* m = addFighter(2001, FighterKind::Monster, 500.f);
    hero->setDir(Actor::kDirRight);
    // The hero is set walking first, so that the zero step after READY_VICTORY proves that the
    // event stopped it.
    hero->startMove();
    auto& d = eng::Director::getInstance().getEventDispatcher();
    d.dispatchCustomEvent("READY_VICTORY");
    EXPECT_FLOAT_EQ(m->getBlackActor()->getHp(), 0.f);
    EXPECT_FLOAT_EQ(hero->getBlackActor()->getHp(), 720.f);
    EXPECT_FLOAT_EQ(hero->getTimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(hero->getArmature()->getAnimation()->getSpeedScale(), 0.5f);
    EXPECT_EQ(hero->getStepX(), 0);
    d.dispatchCustomEvent("STAGE_VICTORY");
    EXPECT_FLOAT_EQ(m->getTimeScale(), 1.f);
    // The victory event is still pending because no frame has run since the dispatch. A step
    // before this check could consume it.
    EXPECT_EQ(hero->getPendingEvent(), ev(hero, "EVENT_VICTORY"));
    EXPECT_EQ(m->getPendingEvent(), -1);
}

} // namespace
