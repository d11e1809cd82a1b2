// The hero's companions: the guardian's pet-key gate, ghost points and follow, the colossus
// answering the hero's segments, the soul orbs' spiral and their road from a monster into the
// guardian, and the companions' punch tags.
#include "BattleTestSupport.h"
#include "battle/Colossus.h"
#include "battle/Guardian.h"
#include "battle/Hero.h"
#include "battle/ItemSpirit.h"
#include "battle/Monster.h"
#include "battle/RotateAction.h"

#include <cmath>

using namespace battletest;

namespace {

constexpr int kGuardianId = 5001;      // slot-1 skill 500101 costs 3 ghost points
constexpr int kBareGuardianId = 5002;  // no skills at all
constexpr int kColossusId = 5101;      // colossus skills 51 (rate 30, skill 510101) and 52 (rate 100, 510102)

class CompanionTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        ASSERT_TRUE(useSampleStateMachine("hero"));
    }

    Hero* makeHero(float x) {
        Hero* h = Hero::create();
        h->setupData(1005);
        h->setPosition(x, 120.f);
        h->setPosX(x);
        h->setPosY(120.f);
        layer()->addChild(h);
        layer()->setHero(h);
        return h;
    }
    template <typename Companion>
    Companion* makeCompanion(int id, FightActor* man, float x) {
        Companion* c = Companion::create();
        c->setupData(id);
        c->setMan(man);
        c->setPosition(x, 120.f);
        layer()->addChild(c);
        return c;
    }
    Guardian* makeGuardian(FightActor* hero, float x, int id = kGuardianId) {
        auto* g = makeCompanion<Guardian>(id, hero, x);
        if (hero) hero->setGuardian(g);
        return g;
    }
    Colossus* makeColossus(FightActor* hero, float x) {
        auto* c = makeCompanion<Colossus>(kColossusId, hero, x);
        if (hero) hero->setColossus(c);
        return c;
    }
    // Runs one state update and names the event it posted ("" for none).
    static std::string postOf(FightActor* f) {
        f->getStateMachine()->setCurrEvent(-99);
        f->updateState();
        const int e = f->getStateMachine()->getCurrEvent();
        return e == -99 ? std::string() : f->getStateMachine()->findEventName(e);
    }
    // Puts the companion in the follow state (walking to 110 px beside a far hero).
    static void follow(FightActor* c) {
        c->changeState(17);
        c->changeActionWithName(c->eventVal("EVENT_MOVE"));
    }
    static SkillTag tagOf(int id) {
        SkillTag t;
        EXPECT_EQ(t.readFile(id, BlackActor::kSkillTagFile), 1) << id;
        return t;
    }
    // Seeds the generator so that its first percent rolls fall in the given ranges (in order).
    static void seedFor(std::initializer_list<std::pair<long, long>> ranges) {
        // Nearby seeds start the generator alike: spread them out.
        for (long k = 1; k < 1000000; ++k) {
            const long seed = (k * 2654435761L) % 2147483647L;
            srand48(seed);
            bool ok = true;
            for (const auto& [lo, hi] : ranges) {
                const long r = std::labs(lrand48() % 100);
                ok = ok && r >= lo && r <= hi;
            }
            if (ok) {
                srand48(seed);
                return;
            }
        }
        ADD_FAILURE() << "no seed";
    }
};

TEST_F(CompanionTest, PetKeyCastsOnlyWhenTheGhostPaysForTheSlotOneSkill) {
    struct Case {
        bool following;
        float ghost;
        const char* posted;
    } cases[] = {
        {false, 2.f, ""},  // idle beside the hero: nothing to do without the ghost
        {false, 3.f, "EVENT_SKILLA"},
        {true, 2.f, ""},   // still walking to the hero
        {true, 3.f, "EVENT_SKILLA"},
    };
    for (const Case& c : cases) {
        Hero* hero = makeHero(500.f);
        Guardian* g = makeGuardian(hero, c.following ? 200.f : 400.f);
        if (c.following) follow(g);
        g->setGhost(c.ghost);
        ASSERT_TRUE(hero->setCurrKey(herokey::kPet));
        EXPECT_EQ(g->getCurrKey(), herokey::kPet);
        EXPECT_EQ(postOf(g), c.posted) << c.following << " " << c.ghost;
        EXPECT_EQ(g->getCurrKey(), 0);  // the key lasts one update
        if (*c.posted) {
            EXPECT_EQ(g->getCurrState(), 4);
            ASSERT_NE(g->getCurrSkill(), nullptr);
            EXPECT_EQ(g->getCurrSkill()->getSkillID(), 500101);
            EXPECT_FLOAT_EQ(g->getBlackActor()->getGhost(), 0.f);  // paid
            EXPECT_EQ(g->getDir(), Actor::kDirRight);               // the hero faces right
        }
        hero->removeFromParent();
        g->removeFromParent();
    }
    // A key the hero does not take (one is held already) does not reach the guardian either.
    Hero* hero = makeHero(500.f);
    Guardian* g = makeGuardian(hero, 400.f);
    g->setGhost(3.f);
    ASSERT_TRUE(hero->setCurrKey(herokey::kAttack));
    EXPECT_FALSE(hero->setCurrKey(herokey::kPet));
    EXPECT_EQ(postOf(g), "");
    // Without a man the key does nothing.
    Guardian* alone = makeGuardian(nullptr, 400.f);
    alone->setGhost(3.f);
    alone->setCurrKey(Guardian::kPetKey);
    EXPECT_FALSE(alone->pressSkill());
}

TEST_F(CompanionTest, GhostIsClampedToTheSlotOneSkillsCost) {
    Guardian* g = makeGuardian(nullptr, 400.f);
    EXPECT_FLOAT_EQ(g->getBlackActor()->getGhost(), 0.f);
    EXPECT_FLOAT_EQ(g->getBlackActor()->getMaxGhost(), 3.f);
    for (const auto& [in, stored] : {std::pair{999.f, 3.f}, {-1.f, 0.f}, {2.f, 2.f}, {3.f, 3.f}}) {
        g->setGhost(in);
        EXPECT_FLOAT_EQ(g->getBlackActor()->getGhost(), stored) << in;
    }
    // A guardian whose record has no skills: no cost to pay and nothing to cast.
    Hero* hero = makeHero(500.f);
    Guardian* bare = makeGuardian(hero, 400.f, kBareGuardianId);
    EXPECT_FLOAT_EQ(bare->getBlackActor()->getMaxGhost(), 0.f);
    bare->setGhost(5.f);
    EXPECT_FLOAT_EQ(bare->getBlackActor()->getGhost(), 0.f);
    hero->setCurrKey(herokey::kPet);
    EXPECT_FALSE(bare->pressSkill());
    EXPECT_EQ(postOf(bare), "");
}

TEST_F(CompanionTest, IdleCompanionsWatchTheHerosDistanceAndDeath) {
    struct Case {
        float gap;
        bool heroLiesDead;
        const char* posted;
    } cases[] = {
        {130.f, false, ""},
        {131.f, false, "EVENT_LOSTTARGET"},
        {-131.f, false, "EVENT_LOSTTARGET"},
        {131.f, true, "EVENT_LOSTHERO"},  // the death comes before the distance
        {0.f, true, "EVENT_LOSTHERO"},
    };
    for (const Case& c : cases) {
        Hero* hero = makeHero(500.f);
        hero->setDieLie(c.heroLiesDead);
        Guardian* g = makeGuardian(hero, 500.f - c.gap);
        Colossus* col = makeColossus(hero, 500.f - c.gap);
        EXPECT_EQ(postOf(g), c.posted) << "guardian " << c.gap << " " << c.heroLiesDead;
        EXPECT_EQ(postOf(col), c.posted) << "colossus " << c.gap << " " << c.heroLiesDead;
        for (eng::Node* n : std::initializer_list<eng::Node*>{hero, g, col}) n->removeFromParent();
    }
}

TEST_F(CompanionTest, FollowEndsBesideTheHeroOnTheCompanionsSide) {
    for (const auto& [start, target] : {std::pair{300.f, 390.f}, {700.f, 610.f}}) {
        Hero* hero = makeHero(500.f);
        Guardian* g = makeGuardian(hero, start);
        Colossus* col = makeColossus(hero, start);
        for (FightActor* c : std::initializer_list<FightActor*>{g, col}) {
            EXPECT_EQ(postOf(c), "EVENT_LOSTTARGET");
            EXPECT_EQ(c->getCurrState(), 17);
            EXPECT_FLOAT_EQ(c->getTargetMovePos().x, target) << start;
            EXPECT_EQ(postOf(c), "");  // on its way
        }
        // Walking 6 px a frame, both arrive, stop and go idle.
        for (int i = 0; i < 40 && (g->getCurrState() == 17 || col->getCurrState() == 17); ++i) {
            step();
            g->logic(0.f);
            col->logic(0.f);
        }
        for (FightActor* c : std::initializer_list<FightActor*>{g, col}) {
            EXPECT_EQ(c->getCurrState(), 0) << start;
            EXPECT_NEAR(c->getPositionX(), target, 0.01f);
            EXPECT_EQ(c->getActionByTag(Actor::kMoveTag), nullptr);
        }
        for (eng::Node* n : std::initializer_list<eng::Node*>{hero, g, col}) n->removeFromParent();
    }
}

TEST_F(CompanionTest, ColossusAnswersASegmentAtItsSkillsRate) {
    const SkillTag one = tagOf(51990101);  // lists skill 51 (rate 30)
    for (const auto& [roll, strikes] : {std::pair{0L, true}, {30L, true}, {31L, false}, {99L, false}}) {
        Hero* hero = makeHero(500.f);
        Colossus* col = makeColossus(hero, 450.f);
        seedFor({{roll, roll}});
        col->selColSkills(&one);
        EXPECT_EQ(col->getPendingEvent(), strikes ? col->eventVal("EVENT_SKILLA") : -1) << roll;
        if (strikes) {
            EXPECT_EQ(col->getBlackActor()->getSelSkill(1), 510101);
            // The next update in idle starts the strike beside the hero, facing his way.
            hero->setFlipX(true);
            hero->setPosition(520.f, 140.f);
            EXPECT_EQ(postOf(col), "EVENT_SKILLA");
            EXPECT_EQ(col->getCurrState(), 4);
            EXPECT_EQ(col->getPosition(), eng::Vec2(410.f, 140.f));
            EXPECT_EQ(col->getDir(), Actor::kDirLeft);
            ASSERT_NE(col->getCurrSkill(), nullptr);
            EXPECT_EQ(col->getCurrSkill()->getSkillID(), 510101);
            // While striking it does not answer.
            col->selColSkills(&one);
            EXPECT_EQ(col->getPendingEvent(), -1);
            // The strike's end brings it back to idle (the skill has no linked skill).
            col->getArmature()->getAnimation()->stop();
            EXPECT_EQ(postOf(col), "EVENT_ACTIONOVER");
            EXPECT_EQ(col->getCurrState(), 0);
        }
        hero->removeFromParent();
        col->removeFromParent();
    }
}

TEST_F(CompanionTest, ColossusSkipsListedSkillsItDoesNotHave) {
    Hero* hero = makeHero(500.f);
    Colossus* col = makeColossus(hero, 450.f);
    // "99;51;52": 99 is no row of this colossus; 51's first roll passes, its own roll fails,
    // so 52 (the next listed) is chosen.
    const SkillTag mixed = tagOf(51990102);
    seedFor({{0, 30}, {31, 99}});
    col->selColSkills(&mixed);
    EXPECT_EQ(col->getPendingEvent(), col->eventVal("EVENT_SKILLA"));
    EXPECT_EQ(col->getBlackActor()->getSelSkill(1), 510102);
    // A tag that lists only unknown skills changes nothing.
    col->setPendingEvent(-1);
    const SkillTag unknown = tagOf(51990103);
    seedFor({{0, 0}});
    col->selColSkills(&unknown);
    EXPECT_EQ(col->getPendingEvent(), -1);
    EXPECT_EQ(col->getBlackActor()->getSelSkill(1), 510102);
}

TEST_F(CompanionTest, ResetOriginGivesThePolarAngleAroundTheNewCentre) {
    struct Case {
        float dx, dy;  // the draw point seen from the new centre
        float angle;
    } cases[] = {
        {10.f, 0.f, 0.f},   {0.f, 10.f, 90.f},    {-10.f, 0.f, 180.f}, {0.f, -10.f, 270.f},
        {5.f, 5.f, 45.f},   {-5.f, 5.f, 135.f},   {-5.f, -5.f, 225.f}, {5.f, -5.f, 315.f},
        {0.f, 0.f, 0.f},    // on the centre
    };
    for (const Case& c : cases) {
        RotateAction r(30.f, 0.f, 123.f, 456.f);  // draw point (123, 456)
        r.resetOriginXY(123.f - c.dx, 456.f - c.dy);
        EXPECT_NEAR(r.getAngle(), c.angle, 1e-3) << c.dx << "," << c.dy;
        EXPECT_NEAR(r.getRadius(), std::hypot(c.dx, c.dy), 1e-3);
        r.resetScreenXY();  // the point stays where it was
        EXPECT_NEAR(r.getDrawX(), 123.f, 1e-3);
        EXPECT_NEAR(r.getDrawY(), 456.f, 1e-3);
    }
    // Points a hair off the axes, at many scales, never give a NaN angle.
    for (float scale = 1e-3f; scale < 1e6f; scale *= 7.f) {
        for (const auto& [dx, dy] : {std::pair{1.f, 1e-7f}, {-1.f, 1e-7f}, {1e-7f, -1.f}, {-1e-7f, 1.f}}) {
            RotateAction r(0.f, 0.f, 0.f, 0.f);
            r.resetOriginXY(-dx * scale, -dy * scale);
            EXPECT_TRUE(std::isfinite(r.getAngle())) << dx << "," << dy << " x" << scale;
            EXPECT_GE(r.getAngle(), 0.f);
            EXPECT_LE(r.getAngle(), 360.f);
        }
    }
}

TEST_F(CompanionTest, OrbDriftsOutSlowingDownThenSpiralsInFaster) {
    // A seed whose second draw gives the slowest orb (speed 5).
    long seed = 1;
    for (; seed < 1000; ++seed) {
        srand48(seed);
        lrand48();
        if (std::labs(lrand48() % 8) == 0) break;
    }
    srand48(seed);
    ItemSpirit* orb = ItemSpirit::create();
    orb->initPos(100.f, 200.f);
    EXPECT_EQ(orb->getPosition(), eng::Vec2(100.f, 200.f));
    ASSERT_TRUE(orb->getOrbit().has_value());
    EXPECT_FLOAT_EQ(orb->getOrbit()->getRadius(), 5.f);
    EXPECT_FLOAT_EQ(orb->getOrbit()->getOriginY(), 190.f);
    EXPECT_GE(orb->getOrbit()->getAngle(), 10.f);
    EXPECT_LE(orb->getOrbit()->getAngle(), 169.f);
    EXPECT_FLOAT_EQ(orb->getSpeed(), 5.f);
    const float step = orb->getAngleStep();
    EXPECT_TRUE(step == 0.f || step == 1.f || step == 2.f);
    const float angle = orb->getOrbit()->getAngle();
    std::vector<float> growth;
    for (int i = 0; i < 12; ++i) {
        const float before = orb->getOrbit()->getRadius();
        orb->updatePos();
        growth.push_back(orb->getOrbit()->getRadius() - before);
    }
    const std::vector<float> expected{5.f, 4.5f, 4.f, 3.5f, 3.f, 2.5f, 2.f, 1.5f, 1.f, 0.5f, 0.f, 0.f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(growth[i], expected[i], 1e-4) << i;
    EXPECT_FLOAT_EQ(orb->getOrbit()->getAngle(), angle);  // drifting out does not turn
    EXPECT_EQ(orb->getCount(), 12);
    EXPECT_NEAR(orb->getPositionX(), orb->getOrbit()->getDrawX(), 1e-4);
    // Homing: the radius shrinks by 0, 0.3, 0.6 ... while the angle turns by its step.
    orb->setAct(1);
    EXPECT_EQ(orb->getCount(), 0);
    const float r0 = orb->getOrbit()->getRadius();
    for (int i = 0; i < 4; ++i) orb->updatePos();
    EXPECT_NEAR(orb->getOrbit()->getRadius(), r0 - (0.f + 0.3f + 0.6f + 0.9f), 1e-4);
    EXPECT_NEAR(orb->getOrbit()->getAngle(), angle + 4.f * step, 1e-4);
    EXPECT_FALSE(orb->hit());
}

TEST_F(CompanionTest, OrbsGoFromTheMonsterToTheGuardianAndCountOneGhostEach) {
    Hero* hero = makeHero(500.f);
    Guardian* g = makeGuardian(hero, 420.f);
    Monster* m = Monster::create();
    layer()->addChild(m);
    m->setupData(2001);
    m->setPosition(700.f, 120.f);
    m->popItem();
    m->popItem();
    ASSERT_EQ(m->getGhostList().size(), 2u);
    ItemSpirit* orb = m->getGhostList().front().get();
    EXPECT_EQ(orb->getParent(), layer()->getGhostLayer());
    EXPECT_EQ(orb->getPosition(), eng::Vec2(700.f, 255.f));
    // Drifting out for 25 frames the orbs stay with the monster; on the 26th they are handed over.
    for (int i = 0; i < 25; ++i) m->updateAI();
    EXPECT_EQ(m->getGhostList().size(), 2u);
    m->updateAI();
    EXPECT_TRUE(m->getGhostList().empty());
    ASSERT_EQ(g->getGhostList().size(), 2u);
    EXPECT_EQ(g->getGhostList().front()->getAct(), 1);
    EXPECT_EQ(g->getGhostList().front()->getCount(), 0);
    // They spiral into the guardian's chest and count one ghost point each.
    eng::RefPtr<ItemSpirit> kept(orb);
    for (int i = 0; i < 400 && !g->getGhostList().empty(); ++i) g->updateAI();
    EXPECT_TRUE(g->getGhostList().empty());
    EXPECT_FLOAT_EQ(g->getBlackActor()->getGhost(), 2.f);
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_LT(kept->getPosition().distance(g->getPosition() + eng::Vec2(0.f, 80.f)), 10.f);
}

TEST_F(CompanionTest, RemovedMonsterHandsOverItsOrbsOrDropsThem) {
    for (const bool guarded : {true, false}) {
        Hero* hero = makeHero(500.f);
        Guardian* g = guarded ? makeGuardian(hero, 420.f) : nullptr;
        Monster* m = Monster::create();
        layer()->addChild(m);
        m->setupData(2001);
        m->popItem();
        eng::RefPtr<ItemSpirit> orb(m->getGhostList().front().get());
        m->addAllGhost2Guard();
        EXPECT_TRUE(m->getGhostList().empty());
        if (guarded) {
            EXPECT_EQ(g->getGhostList().size(), 1u);
            EXPECT_EQ(orb->getAct(), 1);
            EXPECT_EQ(orb->getParent(), layer()->getGhostLayer());
        } else {
            EXPECT_EQ(orb->getParent(), nullptr);
        }
        for (eng::Node* n : std::initializer_list<eng::Node*>{hero, m}) n->removeFromParent();
        if (g) g->removeFromParent();
    }
}

TEST_F(CompanionTest, EachNewCompanionActionMayStrikeTheSameMonsterAgain) {
    for (const bool guardian : {true, false}) {
        Hero* hero = makeHero(300.f);
        FightActor* c = guardian ? static_cast<FightActor*>(makeGuardian(hero, 380.f))
                                 : static_cast<FightActor*>(makeColossus(hero, 380.f));
        TestFighter* m = addFighter(2001, FighterKind::Monster, 460.f);
        auto cast = [&] {
            c->setGhost(3.f);
            c->changeActionWithName(c->eventVal("EVENT_SKILLA"));
            ASSERT_NE(c->getCurrSkill(), nullptr);
            c->onFrameEvent(nullptr, "startAttack,attackTag1,attackWaist", 0, 0);
        };
        auto strike = [&] {
            __HURT_EVENT rec{c, m};
            eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("monster_parse_hurt", &rec);
            return m->getBlackActor()->getHp();
        };
        cast();
        const float first = strike();
        EXPECT_LT(first, 300.f) << guardian;
        EXPECT_FLOAT_EQ(strike(), first) << guardian;  // the same segment lands once
        c->getBlackActor()->getSkill(c->getBlackActor()->getSelSkill(1))->updateClock(100.f);
        cast();  // the next cast is a new action
        EXPECT_LT(strike(), first) << guardian;
        for (eng::Node* n : std::initializer_list<eng::Node*>{hero, c, m}) n->removeFromParent();
    }
}

TEST_F(CompanionTest, ASkillsSegmentsListingColossusSkillsCallTheColossus) {
    // Fighter 5201's slot-1 skill has two segments, each listing colossus skill 51.
    TestFighter* summoner = addFighter(5201, FighterKind::Other, 500.f);
    Colossus* col = makeColossus(summoner, 450.f);
    seedFor({{0, 0}});
    summoner->changeActionWithName(summoner->eventVal("EVENT_SKILLA"));  // starts it: segment 1
    ASSERT_NE(summoner->getCurrSkill(), nullptr);
    EXPECT_EQ(col->getPendingEvent(), col->eventVal("EVENT_SKILLA"));
    col->setPendingEvent(-1);
    seedFor({{0, 0}});
    summoner->onFrameEvent(nullptr, "attackTag2", 0, 0);
    EXPECT_EQ(col->getPendingEvent(), col->eventVal("EVENT_SKILLA"));
    // Without a colossus the same segment is harmless.
    summoner->setColossus(nullptr);
    summoner->onFrameEvent(nullptr, "attackTag1", 0, 0);
    EXPECT_EQ(summoner->getAttackTag(), 52010101);
}

} // namespace
