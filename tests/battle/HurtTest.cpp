// Being struck: the formula, punch tags, reactions, stiffness, the attacker's combo, and the
// mended faults of the hit paths.
#include "BattleTestSupport.h"
#include "battle/BattleRecords.h"
#include "battle/Bullet.h"
#include "battle/Effect.h"
#include "battle/FightFormula.h"
#include "engine/ui/AtlasLabel.h"

using namespace battletest;

namespace {

// The tests open an attack window on the attacker with swing, hand the victim a __HURT_EVENT
// record, and read hp, pending event, stiffness and popped digits. The record goes either through
// the dispatcher, by strike, or straight into parseHurtEvent. A victim takes one hit from a
// segment, so a test that wants a second hit from the same attacker calls changeActionWithName(0)
// on it before swinging again.
class HurtTest : public BattleTest {
protected:
    // The attacker opens its attack window with segment 1 of its normal attack.
    void swing(TestFighter* a, const char* tokens = "startAttack,attackTag1,attackHead") {
        // The skill comes first because the attackTag token picks a segment of the skill in use:
        // for fighter 1001, attackTag1 gives segment 10010001.
        a->useSkill(a->getBlackActor()->getSelSkill(0));
        a->onFrameEvent(nullptr, tokens, 0, 0);
    }
    void strike(Actor* attacker, FightActor* victim, const char* event = "monster_parse_hurt") {
        // The record is a local and the event carries only its address, so a listener must be done
        // with it before the dispatch returns.
        __HURT_EVENT rec{attacker, victim};
        eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent(event, &rec);
    }
    // The digits popped on the hit-effect layer, in order.
    std::vector<std::string> numbers() {
        std::vector<std::string> out;
        // Children that are not Effects, or are Effects without digits, are skipped. An entry
        // joins the digit file and the number, such as "ui/battle/hurtNum.png:150", so one
        // comparison checks both.
        for (eng::Node* n : layer()->getHitEffeLayer()->getChildren())
            if (auto* e = dynamic_cast<Effect*>(n); e && e->getHurtText())
                out.push_back(e->getHurtText()->getCharMapFile() + ":" + e->getHurtText()->getString());
        return out;
    }
};

TEST_F(HurtTest, FormulaTable) {
    SkillTag tag;
    ASSERT_EQ(tag.readFile(10010001, BlackActor::kSkillTagFile), 1);  // factor 1.0
    // With factor 1 the rows fit 2 x attack x attack / (attack + defence): 24 against 16 gives
    // 1152 / 40 = 28.8. The row of 1 against 5 would give 2 / 6, which is raised to 1.
    struct Case {
        int attack;
        float defence;
        float damage;
    } cases[] = {
        {100, 0.f, 20000.f / 101.f},  // defence 0 is taken as 1: 198.0...
        {100, 100.f, 100.f},
        {1, 5.f, 1.f},                // at least 1
        {24, 16.f, 28.8f},
    };
    for (const Case& c : cases) {
        BlackActor d;
        d.setDefence(c.defence);
        EXPECT_NEAR(FightFormula::calSkillHurt(tag, c.attack, d), c.damage, 1e-3) << c.attack;
    }
    // Buff defence adds to the defence.
    BlackActor d;
    // 50 + 50 must act like a plain defence of 100, so the result equals that of the second row
    // above.
    d.setDefence(50.f);
    d.setBuffDefence(50.f);
    EXPECT_NEAR(FightFormula::calSkillHurt(tag, 100, d), 100.f, 1e-3);
}

TEST_F(HurtTest, CritChanceFollowsCritAgainstTenacity) {
    BlackActor d;
    int crits = 0;
    for (long seed = 1; seed <= 400; ++seed) {
        // The expected roll is worked out beside isCirt for the same seed. Rolls are whole numbers
        // from 0 to 9999, so 1234 is a crit and 1235 is not.
        const long roll = std::labs(firstRoll(seed)) % 10000;
        const bool crit = FightFormula::isCirt(500.f, d);  // ratio 500 / 4050 x 10000 = 1234.5
        ASSERT_EQ(crit, roll < 1234.5) << seed;
        crits += crit;
    }
    // 400 rolls at about 12.3 percent give some 49 crits; the wide bounds show that both outcomes
    // really occur among the seeds.
    EXPECT_GT(crits, 20);
    EXPECT_LT(crits, 80);
    // Crit equal to tenacity: ratio 1; tenacity far above crit turns the ratio past 10000.
    d.setTenacity(2000.f);
    // A roll is at most 9999, so a ratio past 10000 must win for whichever seed is used.
    for (long seed = 1; seed <= 20; ++seed) {
        srand48(seed);
        EXPECT_TRUE(FightFormula::isCirt(0.f, d));
    }
}

TEST_F(HurtTest, OneHitPerSegmentUntilTheAttackerChangesAction) {
    TestFighter* hero = addFighter(1001, FighterKind::Hero, 300.f);
    TestFighter* m = addFighter(2001, FighterKind::Monster, 400.f);
    swing(hero);
    strike(hero, m);
    // The attacker froze for its segment's hit-stop.
    EXPECT_TRUE(hero->getAtkStiff());
    EXPECT_TRUE(hero->getArmature()->getAnimation()->isPaused());
    const float after = m->getBlackActor()->getHp();
    EXPECT_LT(after, 300.f);
    // The attackHead token in the swing is what selects the head reaction.
    EXPECT_EQ(m->getPendingEvent(), m->eventVal("EVENT_HEADHURT"));
    EXPECT_EQ(m->getAttackerSkillTag()->getTagID(), 10010001);
    strike(hero, m);
    EXPECT_FLOAT_EQ(m->getBlackActor()->getHp(), after);  // the same segment again: ignored
    hero->changeActionWithName(0);                          // resets its punch tags everywhere
    // The tags are kept on the victim, yet it is the attacker's change of action that clears them.
    // Without that, the next swing with segment 1 would be ignored like the one above.
    EXPECT_TRUE(m->getPunchTags().empty());
    swing(hero);
    strike(hero, m);
    EXPECT_LT(m->getBlackActor()->getHp(), after);
    // Numbers: the hero's hits on a monster use the plain digits.
    ASSERT_FALSE(numbers().empty());
    // rfind from position 0 can match only at the very start, so this is a starts-with test on the
    // digit file's path.
    EXPECT_EQ(numbers().front().rfind("ui/battle/", 0), 0u);
    // The hit-stop ends after its 0.1 s.
    stepSeconds(0.2);
    EXPECT_FALSE(hero->getAtkStiff());
    EXPECT_FALSE(hero->getArmature()->getAnimation()->isPaused());
}

TEST_F(HurtTest, LyingAppearingAndLyingDeadFighters) {
    TestFighter* hero = addFighter(1001, FighterKind::Hero, 300.f);
    TestFighter* m = addFighter(2001, FighterKind::Monster, 400.f);
    struct Case {
        int state;
        bool dieLie;
        const char* tokens;
        bool hit;
    } cases[] = {
        {10, false, "startAttack,attackTag1", false},           // lying: only a blow to the ground counts
        {10, false, "startAttack,attackTag1,bound2Air", true},
        {23, false, "startAttack,attackTag1", false},           // appearing
        {0, true, "startAttack,attackTag1", false},             // lying dead
        {0, false, "startAttack,attackTag1", true},
    };
    for (const Case& c : cases) {
        // Clears the tag left by the row before. The second row lands a hit with segment 1, and
        // the last row must be able to land it again.
        hero->changeActionWithName(0);
        m->getBlackActor()->setHp(300.f);
        m->setCurrState(c.state);
        m->setDieLie(c.dieLie);
        swing(hero, c.tokens);
        // A null event must do nothing: it may not use up the segment, or the rows that expect a
        // hit from the real event below would fail.
        m->parseHurtEvent(nullptr);
        __HURT_EVENT rec{hero, m};
        eng::EventCustom e("monster_parse_hurt", &rec);
        m->parseHurtEvent(&e);
        // One comparison serves both kinds of row: hp must have dropped below 300 where a hit is
        // due and must not have dropped where none is.
        EXPECT_EQ(m->getBlackActor()->getHp() < 300.f, c.hit) << c.state << " " << c.tokens;
    }
}

TEST_F(HurtTest, ComboFactorCritsAndPlotProtect) {
    TestFighter* hero = addFighter(1001, FighterKind::Hero, 300.f);
    TestFighter* m = addFighter(2001, FighterKind::Monster, 400.f);
    hero->getBlackActor()->setAttack(100.f);
    m->getBlackActor()->setDefence(100.f);  // damage 100
    // The factor is a percentage added to the damage: 100 + 50 percent = 150. It stays set for the
    // rest of the test.
    hero->setComboFactor(50);
    swing(hero);
    __HURT_EVENT rec{hero, m};
    eng::EventCustom e("monster_parse_hurt", &rec);
    m->parseHurtEvent(&e);
    EXPECT_FLOAT_EQ(m->getBlackActor()->getHp(), 150.f);  // 300 - 150
    EXPECT_EQ(numbers().back(), "ui/battle/hurtNum.png:150");

    // A crit doubles: tenacity far above the crit ratio makes every roll a crit.
    m->getBlackActor()->setTenacity(2000.f);
    m->getBlackActor()->setHp(1000.f);
    hero->changeActionWithName(0);
    swing(hero);
    m->parseHurtEvent(&e);
    // The doubling comes on top of the combo factor: 100 x 1.5 x 2 = 300, and 1000 - 300 = 700.
    EXPECT_FLOAT_EQ(m->getBlackActor()->getHp(), 700.f);
    EXPECT_EQ(numbers().back(), "ui/battle/critNum.png:300");

    // Plot protect: a hit that would kill leaves 10 hp.
    m->getBlackActor()->setTenacity(0.f);
    // With 5 hp left, the damage of at least 150 would kill. Protection sets hp to 10, so the hit
    // here even raises it, and no death fall is started.
    m->getBlackActor()->setHp(5.f);
    m->getBlackActor()->setPlotProtect(true);
    hero->changeActionWithName(0);
    swing(hero);
    m->parseHurtEvent(&e);
    EXPECT_FLOAT_EQ(m->getBlackActor()->getHp(), 10.f);
    EXPECT_FALSE(m->getDeathFall());
}

TEST_F(HurtTest, TheComboEndsAStepAfterTheLastHit) {
    TestFighter* hero = addFighter(1001, FighterKind::Hero, 300.f);
    TestFighter* m = addFighter(2001, FighterKind::Monster, 400.f);
    // Enough hp that neither hit can kill, so the combo alone decides what happens.
    m->getBlackActor()->setHp(100000.f);
    __HURT_EVENT rec{hero, m};
    eng::EventCustom e("monster_parse_hurt", &rec);
    swing(hero);
    m->parseHurtEvent(&e);
    stepSeconds(2.0);
    hero->changeActionWithName(0);
    swing(hero);
    m->parseHurtEvent(&e);
    EXPECT_EQ(hero->getComboNum(), 2);
    EXPECT_EQ(hero->getMaxCombo(), 2);
    // The time runs from the last hit. The first one is already 6.9 s old here, so the second must
    // have restarted the count; 0.2 s more brings it to 5.1 s, and the combo ends.
    stepSeconds(4.9);
    EXPECT_EQ(hero->getComboNum(), 2);
    EXPECT_TRUE(hero->getShowCombo());
    stepSeconds(0.2);
    EXPECT_EQ(hero->getComboNum(), 0);
    EXPECT_FALSE(hero->getShowCombo());
    EXPECT_EQ(forwarded, (std::vector<std::string>{"GameCore::addCombo", "GameCore::addCombo", "GameCore::clearCombo"}));
    // Clearing the combo is forwarded by name only; it adds no value to this list.
    EXPECT_EQ(forwardedValues, (std::vector<std::int32_t>{1, 2}));
}

TEST_F(HurtTest, AnAttackerWithoutASegmentDealsNoHit) {
    TestFighter* hero = addFighter(1001, FighterKind::Hero, 300.f);
    TestFighter* m = addFighter(2001, FighterKind::Monster, 400.f);
    hero->useSkill(100100);
    hero->onFrameEvent(nullptr, "startAttack,attackTag9", 0, 0);  // no such segment
    // Without a current segment there is nothing to work out damage from, so the victim must drop
    // the event before it touches hp or the attacker's combo.
    ASSERT_EQ(hero->getCurrSkillTag(), nullptr);
    __HURT_EVENT rec{hero, m};
    eng::EventCustom e("monster_parse_hurt", &rec);
    m->parseHurtEvent(&e);
    EXPECT_FLOAT_EQ(m->getBlackActor()->getHp(), 300.f);
    EXPECT_EQ(hero->getComboNum(), 0);
}

TEST_F(HurtTest, AHitWithoutAShakeStartsTheStiffnessAtOnce) {
    TestFighter* m = addFighter(2001, FighterKind::Monster, 400.f);  // its segment has no shake
    TestFighter* hero = addFighter(1001, FighterKind::Hero, 300.f);
    // The monster stands to the right of the hero, and flipped means facing left, towards it.
    m->setFlipX(true);
    swing(m);
    __HURT_EVENT rec{m, hero};
    eng::EventCustom e("hero_parse_hurt", &rec);
    hero->parseHurtEvent(&e);
    EXPECT_EQ(hero->getChatterCount(), 0);
    // The stiffness does not wait for a shake to run out when the count is 0; it holds in the same
    // call that took the hit.
    EXPECT_TRUE(hero->gethurtStiff());
    EXPECT_TRUE(hero->getArmature()->getAnimation()->isPaused());
    stepSeconds(0.35);  // the segment's 0.3 s
    EXPECT_FALSE(hero->gethurtStiff());
    EXPECT_FALSE(hero->getArmature()->getAnimation()->isPaused());
}

TEST_F(HurtTest, AKillingHitOnASpentHeroStillFellsIt) {
    TestFighter* m = addFighter(2001, FighterKind::Monster, 400.f);
    TestFighter* hero = addFighter(1001, FighterKind::Hero, 300.f);
    m->setFlipX(true);
    __HURT_EVENT rec{m, hero};
    eng::EventCustom e("hero_parse_hurt", &rec);
    // Spent hit-down value: a blow that does not kill ends after the damage.
    hero->setCurrHitDownVal(0.f);
    swing(m, "startAttack,attackTag1,attackFoot");
    hero->parseHurtEvent(&e);
    EXPECT_LT(hero->getBlackActor()->getHp(), 720.f);
    EXPECT_EQ(hero->getPendingEvent(), -1);
    EXPECT_FALSE(hero->getDeathFall());
    // The killing blow at the foot: the fall is queued and posted.
    hero->getBlackActor()->setHp(5.f);
    // Lets the same segment hit again; otherwise the killing blow would be ignored as a repeat.
    m->changeActionWithName(0);
    swing(m, "startAttack,attackTag1,attackFoot");
    hero->parseHurtEvent(&e);
    EXPECT_FLOAT_EQ(hero->getBlackActor()->getHp(), 0.f);
    EXPECT_TRUE(hero->getDeathFall());
    EXPECT_EQ(hero->getHurtEvent(), hero->eventVal("EVENT_WAISTFELLGROUND"));
    EXPECT_EQ(hero->getPendingEvent(), hero->eventVal("EVENT_WAISTFELLGROUND"));
}

TEST_F(HurtTest, ABulletsSegmentIsCopiedAndOutlivesTheBullet) {
    TestFighter* m = addFighter(2001, FighterKind::Monster, 400.f);
    TestFighter* hero = addFighter(1001, FighterKind::Hero, 300.f);
    {
        Bullet* b = Bullet::create();
        // The tag lives only to the end of this block, and the bullet is removed there too. The
        // segment read from the victim at the end therefore has to be the victim's own.
        SkillTag tag;
        ASSERT_EQ(tag.readFile(10010002, BlackActor::kSkillTagFile), 1);
        b->setCurrSkillTag(&tag);
        b->setAttackTag(10010002);
        b->setBaseAttack(100.f);
        b->setOwnerType(1);
        layer()->addChild(b);
        __HURT_EVENT rec{b, m};
        eng::EventCustom e("monster_parse_hurt", &rec);
        m->parseHurtEvent(&e);
        EXPECT_LT(m->getBlackActor()->getHp(), 300.f);
        EXPECT_EQ(m->getPendingEvent(), m->eventVal("EVENT_HEADHURT"));
        b->removeFromParent();
    }
    layer()->setHero(hero);
    // The victim leaves the stage and lets go of the bullet, which is then destroyed.
    eng::RefPtr<FightActor> keep(m);
    m->removeFromParent();
    step(2);
    EXPECT_EQ(m->getBulletAttacker(), nullptr);
    ASSERT_NE(m->getAttackerSkillTag(), nullptr);
    EXPECT_FLOAT_EQ(m->getAttackerSkillTag()->getHitStiffDur(), 0.3f);
    EXPECT_EQ(m->getAttackerSkill(), nullptr);
}

TEST_F(HurtTest, ABodyThrownAtAFighter) {
    TestFighter* thrown = addFighter(2001, FighterKind::Monster, 350.f);
    TestFighter* m = addFighter(2001, FighterKind::Monster, 400.f);
    // The thrown monster uses no skill and has no segment. The bomb flag and values stand in for
    // them: 300 - 100 / 2 = 250.
    thrown->setAsBomb(true);
    thrown->setBombValues(40.f, 100.f);
    __HURT_EVENT rec{thrown, m};
    eng::EventCustom e("monster_parse_hurt", &rec);
    m->parseHurtEvent(&e);
    EXPECT_FLOAT_EQ(m->getBlackActor()->getHp(), 250.f);  // half the bomb value
    EXPECT_EQ(m->getPendingEvent(), m->eventVal("EVENT_HEADHURT"));
    EXPECT_EQ(m->getChatterCount(), 5);
    EXPECT_FLOAT_EQ(m->getHurtMoveSpeed(), 6.f);
    EXPECT_EQ(m->getHurtEffectLayer()->getChildrenCount(), 1u);  // "effect_hit2"
}

} // namespace
