// The actor layer: who sees whom, spawning, the strike and bullet tests, story characters,
// pause, and removals that wait for the next frame.
#include "BattleTestSupport.h"
#include "battle/BattleRecords.h"
#include "battle/Bullet.h"
#include "battle/Gear.h"
#include "battle/Monster.h"
#include "battle/SkillTag.h"
#include "control/L2EProtocol.h"

using namespace battletest;

namespace {

// A segment with the geometry a case needs.
class ShapedTag : public SkillTag {
public:
    // The three values are fixed for the tag's life; a different shape needs a new tag, which
    // Striker::strikeWith makes.
    ShapedTag(eng::Rect rect, float thick, int mode) : m_shape(rect), m_thickness(thick), m_mode(mode) {}
    [[nodiscard]] eng::Rect getAttackRect() const override { return m_shape; }
    [[nodiscard]] float getAtkAreaThick() const override { return m_thickness; }
    // The mode picks the strike test: 0 compares with the rect, 1 reaches everyone whatever the
    // distance, 2 takes those in front, and 3 hits nobody in these tests. It travels as a float
    // because the base method returns one.
    [[nodiscard]] float getFullScreenRange() const override { return static_cast<float>(m_mode); }

private:
    eng::Rect m_shape;
    float m_thickness;
    int m_mode;
};

// A bare fighter whose attack window and segment the case sets; it counts its steps.
class Striker : public FightActor {
public:
    // The constructor is private, so this is the way to get one. A failed allocation gives null,
    // and then init is not called.
    static Striker* create(FighterKind kind) {
        auto* s = new (std::nothrow) Striker(kind);
        return eng::finishCreate(s, s && s->init());
    }
    [[nodiscard]] FighterKind getKind() const override { return m_kind; }
    // The striker keeps ownership; the result is null until strikeWith is called and again after
    // the tag is reset.
    [[nodiscard]] SkillTag* getCurrSkillTag() const override { return tag.get(); }
    [[nodiscard]] bool getAtking() const override { return atking; }
    // Overriding the AI keeps the fighter still, so positions change only when a test moves it,
    // and the count shows how many frames the layer stepped it.
    void updateAI() override { ++steps; }
    // Replacing the tag destroys the one before, so a pointer from getCurrSkillTag must not be
    // kept across this call. The attack window then stays open until the test closes it, and a
    // strike can land again in each update.
    void strikeWith(eng::Rect rect, float thick, int mode) {
        tag = std::make_unique<ShapedTag>(rect, thick, mode);
        atking = true;
    }

    std::unique_ptr<ShapedTag> tag;
    bool atking = false;
    int steps = 0;

private:
    explicit Striker(FighterKind kind) : m_kind(kind) {}
    FighterKind m_kind;
};

class ActorLayerTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The observer sees events as they are dispatched, so a hit is recorded even when the
        // victim has no listener of its own, as with a bare Striker.
        eng::Director::getInstance().getEventDispatcher().setCustomEventObserver([this](const std::string& name, void* data) {
            // The suffix is 11 characters long, and the name must be longer, so some prefix such
            // as "hero" or "monster" is present. The name is checked first because only these
            // events are known to carry a __HURT_EVENT; casting the data of another event would
            // read the wrong type.
            if (name.size() > 11 && name.compare(name.size() - 11, 11, "_parse_hurt") == 0)
                hurts.push_back({name, static_cast<__HURT_EVENT*>(data)->victim});
        });
    }
    // Sets the node position and the logical one together. The strike tests go by the node
    // position, which is why later moves in the tests call setPosition alone. The striker is only
    // a child of the layer here; it takes no part as hero, witness or monster until it is
    // registered.
    Striker* striker(FighterKind kind, float x, bool facesLeft = false) {
        Striker* s = Striker::create(kind);
        s->setPosition(x, 120.f);
        s->setPosX(x);
        s->setPosY(120.f);
        s->setFlipX(facesLeft);
        layer()->addChild(s);
        return s;
    }
    Striker* hero(float x, bool facesLeft = false) {
        Striker* h = striker(FighterKind::Hero, x, facesLeft);
        // The layer must know its hero before monsters are spawned through it, as they turn
        // towards the hero and take it as their enemy.
        layer()->setHero(h);
        return h;
    }
    Striker* monster(float x, bool facesLeft = false) {
        Striker* m = striker(FighterKind::Monster, x, facesLeft);
        layer()->appendMonster(m);
        return m;
    }
    // The forwarded calls are kept by target name, and forwardedValues holds the value of each at
    // the same index, so back() on it is the value of the latest call of any target.
    int count(const char* target) const { return static_cast<int>(std::count(forwarded.begin(), forwarded.end(), target)); }
    // Victims come in the order in which they were hit, and the comparisons in the tests depend on
    // it.
    std::vector<FightActor*> victimsOf(const char* event) const {
        std::vector<FightActor*> out;
        for (const auto& h : hurts)
            if (h.event == event) out.push_back(h.victim);
        return out;
    }
    struct Hurt {
        std::string event;
        FightActor* victim;
    };
    std::vector<Hurt> hurts;
    static constexpr int kNoBuffs[5] = {0, 0, 0, 0, 0};
};

TEST_F(ActorLayerTest, MonstersAndTrapsSeeTheWitnessWhileItIsThereAndTheHeroSeesMonsters) {
    // The state tables must be loaded before a trap or monster that uses them is added.
    ASSERT_TRUE(useSampleStateMachine("trap"));
    Striker* h = hero(300.f);
    Striker* w = striker(FighterKind::Witness, 400.f);
    layer()->setWitness(w);
    Striker* m = monster(600.f);
    Striker* dead = monster(700.f);
    // A monster lying dead stays in the list but is no longer an enemy for the hero.
    dead->setDieLie(true);
    Gear* g = layer()->addGear(2407, 800.f, 120.f, true);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->getFlipX());
    EXPECT_FLOAT_EQ(g->getArmature()->getScaleX(), -1.f);

    // findEnemies only returns a list, while monsterView2Hero stores it in the fighter. The casts
    // give the monster and the trap one common type for the loop.
    for (FightActor* f : {static_cast<FightActor*>(m), static_cast<FightActor*>(g)}) {
        EXPECT_EQ(layer()->findEnemies(f), std::vector<FightActor*>{w});
        layer()->monsterView2Hero(f);
        EXPECT_EQ(f->getEnemiesVec(), std::vector<FightActor*>{w});
    }
    EXPECT_EQ(g->getEnemiesVec(), std::vector<FightActor*>{w});  // set when the trap was added
    // The dead monster, the trap and the witness are all left out.
    EXPECT_EQ(layer()->findEnemies(h), std::vector<FightActor*>{m});

    layer()->clearWitnessList();
    EXPECT_EQ(layer()->findEnemies(m), std::vector<FightActor*>{h});
    // The trap's stored list still names the witness until this call refreshes it.
    layer()->monsterView2Hero(g);
    EXPECT_EQ(g->getEnemiesVec(), std::vector<FightActor*>{h});
}

TEST_F(ActorLayerTest, ASpawnedMonsterFacesTheHeroAndIsReported) {
    ASSERT_TRUE(useSampleStateMachine("monster_melee"));
    hero(500.f);
    const int buffs[5] = {0, 0, 0, 0, 0};
    Monster* right = layer()->addMonster(2005, 7, 800.f, 120.f, buffs, false);
    // Spawned on the other side of the hero at 500, so it keeps scale 1 and faces right, while the
    // one at 800 is mirrored to face left.
    Monster* left = layer()->addMonster(2005, 7, 200.f, 120.f, buffs, false);
    ASSERT_TRUE(right && left);
    EXPECT_FLOAT_EQ(right->getArmature()->getScaleX(), -1.f);
    EXPECT_FLOAT_EQ(left->getArmature()->getScaleX(), 1.f);
    EXPECT_EQ(right->getCurrState(), 23);
    EXPECT_EQ(right->getTeamId(), 7);
    EXPECT_FLOAT_EQ(right->getPosX(), 800.f);
    // Two points to walk between, 900 and 200 px to the right of the spawn x of 800.
    EXPECT_EQ(right->getPartolPosVec(), (std::vector<eng::Vec2>{eng::Vec2(1700.f, 120.f), eng::Vec2(1000.f, 120.f)}));
    EXPECT_NE(right->getHurtEffectLayer(), nullptr);
    EXPECT_EQ(right->getEnemiesVec(), std::vector<FightActor*>{layer()->getHero()});
    EXPECT_EQ(layer()->getMonsterList().size(), 2u);
    // Both monsters carry team id 7, and the first one added is returned.
    EXPECT_EQ(layer()->getMonsterWithTeamId(7), right);
    EXPECT_EQ(layer()->getMonsterWithTeamId(8), nullptr);
    EXPECT_EQ(count("SystemLogic::triggerCreateMonster"), 2);
    EXPECT_EQ(forwardedValues.back(), 2005);
}

TEST_F(ActorLayerTest, ATeamSpawnsOnTheGroundAndTheArenaOpponentShowsItsBar) {
    for (const char* n : {"monster_melee", "opponent"}) ASSERT_TRUE(useSampleStateMachine(n));
    hero(500.f);
    auto& d = eng::Director::getInstance().getEventDispatcher();
    std::vector<__SHOW_OPPONENT_HP> shown;
    d.addCustomEventListener("SHOW_OPPONENT_HP", [&shown](eng::EventCustom* e) {
        // The payload is copied, as the pointer is only known to be good during the dispatch.
        shown.push_back(*static_cast<__SHOW_OPPONENT_HP*>(e->getUserData()));
    });
    __L2E_SETUP_OPPONENT opp;
    opp.name = "Rival";
    opp.job = 2;
    opp.fighterId = 1106;
    opp.holySwordFighterId = 5001;
    opp.petFighterIds[2] = 3003;
    opp.hp = 720;
    opp.attack = 40;
    opp.deCrit = 9;
    eng::EventCustom setup("SETUP_OPPONENT", &opp);
    // Called directly, not through the dispatcher. The opponent's data must be stored before the
    // team arrives, because the team's setup uses it for the mate that plays the opponent.
    layer()->setupOpponent(&setup);
    const __OPPONENT_ROBOT robot = layer()->getOppRobot();
    EXPECT_EQ(robot.name, "Rival");
    EXPECT_EQ(robot.job, 2);
    EXPECT_EQ(robot.fighterId, 1106);
    EXPECT_EQ(robot.holySwordId, 5001);
    EXPECT_EQ(robot.petIds[2], 3003);
    EXPECT_EQ(robot.hp, 720);
    EXPECT_EQ(robot.decrit, 9);

    __L2E_SETUP_MONSTER_TEAM team;
    TeamMate grunt;
    grunt.monId = 2005;
    grunt.teamId = 41;
    grunt.fromTmx = 1;
    grunt.pos = 4;
    grunt.x = 900.f;
    TeamMate rival;
    rival.monId = 1106;
    // This mate carries the opponent's fighter id 1106 and is marked as boss; the grunt has
    // neither, so it stays an ordinary monster.
    rival.teamId = 42;
    rival.isBoss = 1;
    rival.x = 200.f;
    team.mates = {grunt, rival};
    d.dispatchCustomEvent("SETUP_MONSTER_TEAM", &team);

    const auto& list = layer()->getMonsterList();
    ASSERT_EQ(list.size(), 2u);
    auto* first = dynamic_cast<Monster*>(list[0].get());
    auto* second = dynamic_cast<Monster*>(list[1].get());
    ASSERT_TRUE(first && second);
    // No y is given in the mate, so 120 is the ground height the layer supplies.
    EXPECT_EQ(first->getPosition(), eng::Vec2(900.f, 120.f));
    EXPECT_EQ(first->getTeamId(), 41);
    EXPECT_FALSE(first->getOpponentFlag());
    EXPECT_TRUE(second->getOpponentFlag());
    EXPECT_EQ(second->getOppRobot().job, 2);
    EXPECT_FLOAT_EQ(second->getArmature()->getScaleX(), 1.f);  // left of the hero
    ASSERT_EQ(shown.size(), 1u);
    // The bar is filled from the spawned fighter's own record, with hit points cut to whole
    // numbers, so the expected values are read from there and not from the message above.
    EXPECT_EQ(shown[0].name, second->getBlackActor()->getName());
    EXPECT_EQ(shown[0].job, 2);
    EXPECT_EQ(shown[0].hp, static_cast<int>(second->getBlackActor()->getHp()));
    EXPECT_EQ(shown[0].maxHp, static_cast<int>(second->getBlackActor()->getMaxHp()));
    std::vector<std::int32_t> created;
    for (std::size_t i = 0; i < forwarded.size(); ++i)
        if (forwarded[i] == "SystemLogic::triggerCreateMonster") created.push_back(forwardedValues[i]);
    EXPECT_EQ(created, (std::vector<std::int32_t>{2005, 1106}));
}

TEST_F(ActorLayerTest, AnInFrontHeroStrikeHitsTheNearestAndThoseWithinItsWidth) {
    Striker* h = hero(0.f);
    Striker* behind = monster(-50.f);
    // The monsters are added out of order of distance, so the expected result shows that the layer
    // looks for the nearest one and does not take the first in its list.
    Striker* far = monster(400.f);
    Striker* second = monster(150.f);
    Striker* nearest = monster(100.f);
    // The width of 60 is measured from the nearest victim, not from the hero. The nearest stands
    // at 100; the one at 150 is 50 further and is hit, and the one at 400 is 300 further and is
    // not.
    h->strikeWith(eng::Rect(0.f, 0.f, 60.f, 100.f), 50.f, 2);
    layer()->update(1.f / 60.f);
    EXPECT_EQ(victimsOf("monster_parse_hurt"), (std::vector<FightActor*>{nearest, second}));
    EXPECT_TRUE(h->getIsValidAtk());
    EXPECT_EQ(layer()->getShowMonster(), nearest);
    (void)behind;
    (void)far;

    // Facing left only the one behind is in front.
    hurts.clear();
    h->setFlipX(true);
    layer()->update(1.f / 60.f);
    EXPECT_EQ(victimsOf("monster_parse_hurt"), std::vector<FightActor*>{behind});
    EXPECT_EQ(layer()->getShowMonster(), nearest) << "a shown monster missed by this strike stays shown";

    // Nobody in front: nothing hit and no monster shown.
    hurts.clear();
    // The hero still faces left, so moving this monster from -50 to 50 puts all of them behind
    // him.
    behind->setPosition(50.f, 120.f);
    layer()->update(1.f / 60.f);
    EXPECT_TRUE(hurts.empty());
    EXPECT_EQ(layer()->getShowMonster(), nullptr);
}

// Mode 0 needs the victim inside both the width and the thickness: 50 is within 100, 150 is not,
// and a y of 200 is 80 off the line where 50 is allowed. Mode 1 ignores both limits, but an
// invincible fighter is spared in every mode.
TEST_F(ActorLayerTest, FighterStrikesByMode) {
    Striker* h = hero(0.f);
    Striker* nearIn = monster(50.f);
    Striker* high = monster(50.f);
    high->setPosition(50.f, 200.f);  // outside a thickness of 50
    Striker* farOut = monster(150.f);  // beyond the rect's width
    Striker* guarded = monster(60.f);
    guarded->setIsInvincible(true);
    struct Case {
        int mode;
        std::vector<FightActor*> hit;
    } cases[] = {
        {0, {nearIn}},
        {1, {nearIn, high, farOut}},
        {3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        h->strikeWith(eng::Rect(0.f, 0.f, 100.f, 100.f), 50.f, c.mode);
        // fighterStrikes only reports who would be hit; the events are sent by update, so no hurt
        // is recorded in this loop.
        EXPECT_EQ(layer()->fighterStrikes(h), c.hit);
    }
    // An attacker in its window without a segment hits nothing.
    h->tag.reset();
    EXPECT_TRUE(layer()->fighterStrikes(h).empty());
    layer()->update(1.f / 60.f);
    EXPECT_TRUE(hurts.empty());
}

TEST_F(ActorLayerTest, AnInFrontMonsterStrikeHitsAHeroAheadOrAtItsXNeverBehind) {
    struct Case {
        bool facesLeft;
        float heroX;
        bool hit;
    } cases[] = {
        {true, 450.f, true},  {true, 500.f, true},  {true, 550.f, false},
        {false, 550.f, true}, {false, 500.f, true}, {false, 450.f, false},
        {true, 360.f, false},  // beyond reach: |0 + 100| + 35
    };
    Striker* h = hero(0.f);
    Striker* m = monster(500.f);
    // The reach is the far end of the rect plus 35, half the width of a body. At 360 the hero is
    // 140 away, 5 too far.
    m->strikeWith(eng::Rect(0.f, 0.f, 100.f, 100.f), 30.f, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.facesLeft << " " << c.heroX);
        m->setFlipX(c.facesLeft);
        h->setPosition(c.heroX, 120.f);
        EXPECT_EQ(ActorLayer::monsterStrikes(m, h), c.hit);
    }
    // Out of the thickness or invincible: never.
    h->setPosition(480.f, 160.f);
    EXPECT_FALSE(ActorLayer::monsterStrikes(m, h));
    h->setPosition(480.f, 120.f);
    h->setIsInvincible(true);
    EXPECT_FALSE(ActorLayer::monsterStrikes(m, h));
    h->setIsInvincible(false);

    // Through the frame: the hero, then the witness, each hit marks the monster.
    Striker* w = striker(FighterKind::Witness, 470.f);
    layer()->setWitness(w);
    layer()->update(1.f / 60.f);
    ASSERT_EQ(hurts.size(), 2u);
    EXPECT_EQ(hurts[0].event, "hero_parse_hurt");
    EXPECT_EQ(hurts[1].event, "witness_parse_hurt");
    EXPECT_EQ(hurts[1].victim, w);
    EXPECT_TRUE(m->getIsValidAtk());
    EXPECT_TRUE(layer()->getStruckList().empty());
}

TEST_F(ActorLayerTest, ARectMonsterStrikeNeedsItsRectOnTheBody) {
    Striker* h = hero(600.f);
    Striker* m = monster(500.f, true);
    // Facing left the rect (20, 0, 80) becomes (-100 .. -20) around the monster.
    m->strikeWith(eng::Rect(20.f, 0.f, 80.f, 100.f), 30.f, 0);
    EXPECT_FALSE(ActorLayer::monsterStrikes(m, h));  // within reach (100 < 135), but its body misses the rect
    // The body now spans 395 to 465 and overlaps the rect, which covers 400 to 480. At 600 it
    // spanned 565 to 635, on the side the monster faces away from.
    h->setPosition(430.f, 120.f);
    EXPECT_TRUE(ActorLayer::monsterStrikes(m, h));
}

// Flipping a trap does not mirror its rect. The far edge, -100 + 80 = -20, becomes the new start
// with the width unchanged, giving 480 to 560; a mirror image would give 520 to 600.
TEST_F(ActorLayerTest, AFlippedTrapStrikesFromTheFarEdgeOfItsRect) {
    Striker* h = hero(560.f);
    Striker* g = striker(FighterKind::Gear, 500.f);
    g->strikeWith(eng::Rect(-100.f, 0.f, 80.f, 100.f), 30.f, 0);
    EXPECT_FALSE(ActorLayer::gearStrikes(g, h));  // rect 400..480
    g->setFlipX(true);                            // rect 480..560, the hero's body 525..595
    EXPECT_TRUE(ActorLayer::gearStrikes(g, h));
    // The body, 555 to 625, still overlaps the rect here, so it is the separate distance limit
    // that refuses the strike.
    h->setPosition(590.f, 120.f);  // 90 away: beyond the width of 80
    EXPECT_FALSE(ActorLayer::gearStrikes(g, h));
}

TEST_F(ActorLayerTest, ABulletIsTestedOnlyCloserThan500) {
    auto* cam = ZKCamera::create();
    cam->setMapAreaLeft(-5000.f);
    cam->setMapAreaRight(5000.f);
    cam->setMapAreaWidth(10000.f);
    scene()->addChild(cam);
    layer();  // on the stage: it hears the shots
    __CREATE_BULLET shot;
    shot.res = "fx_bullet";
    shot.scale = 1.f;
    shot.type = 1;
    shot.skillId = 100100;  // the flying body hurts
    shot.through = 1;
    // At 2000 wide the bullet's own area covers both monsters, so the distance limit alone
    // decides: 499 is tested, and exactly 500 is not.
    shot.width = 2000.f;
    shot.height = 400.f;
    shot.ownerType = 1;
    shot.x = 0.f;
    shot.y = 120.f;
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("CREATE_BULLET", &shot);
    ASSERT_EQ(layer()->getHeroBulletList().size(), 1u);
    Striker* in = monster(499.f);
    Striker* out = monster(-500.f);
    layer()->update(1.f / 60.f);
    EXPECT_EQ(victimsOf("monster_parse_hurt"), std::vector<FightActor*>{in});
    (void)out;

    // Enemy bullets hit the hero; a spent one goes at the next frame's start.
    shot.ownerType = 0;
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("CREATE_BULLET", &shot);
    ASSERT_EQ(layer()->getEnemyBulletList().size(), 1u);
    Bullet* enemy = layer()->getEnemyBulletList().front().get();
    Striker* h = hero(300.f);
    hurts.clear();
    layer()->update(1.f / 60.f);
    EXPECT_EQ(victimsOf("hero_parse_hurt"), std::vector<FightActor*>{h});
    // A spent bullet is only marked. It stays listed until the next update clears it out, so
    // nothing is erased from a list while its bullets are being tested.
    enemy->setAlive(false);
    layer()->update(1.f / 60.f);
    EXPECT_TRUE(layer()->getEnemyBulletList().empty());
    EXPECT_EQ(enemy->getParent(), nullptr);
    EXPECT_EQ(layer()->getHeroBulletList().size(), 1u);
}

TEST_F(ActorLayerTest, StoryCharactersComeAndGoWithTheirAnswer) {
    layer();  // on the stage: its listeners are on
    auto& d = eng::Director::getInstance().getEventDispatcher();
    __L2E_REMOVE_NPC unknown;
    unknown.npcId = 9;
    unknown.missionId = 77;
    // No character has this id yet, so the request is dropped without an answer.
    d.dispatchCustomEvent("REMOVE_NPC", &unknown);
    EXPECT_EQ(count("SystemLogic::plotComplete"), 0);

    __L2E_ADD_NPC add;
    add.npcId = 9;
    add.armature = "no_such_armature";
    add.x = 640;
    add.direction = 1;
    add.missionId = 76;
    // A character whose armature cannot be found is still added and still answered, so the story
    // does not wait for it. The answer carries the mission id of the request.
    d.dispatchCustomEvent("ADD_NPC", &add);
    ASSERT_EQ(layer()->getNpcList().size(), 1u);
    NPC* npc = layer()->getNpcList().front().get();
    EXPECT_EQ(npc->getPosition(), eng::Vec2(640.f, 120.f));
    EXPECT_EQ(npc->getParent(), layer());
    ASSERT_EQ(count("SystemLogic::plotComplete"), 1);
    EXPECT_EQ(forwardedValues.back(), 76);

    // The hero passing it is seen in the frame.
    hero(700.f);
    layer()->update(1.f / 60.f);
    EXPECT_TRUE(npc->getColActive());

    // The same request now finds character 9, so this time it is answered, with its own mission id
    // 77.
    d.dispatchCustomEvent("REMOVE_NPC", &unknown);
    EXPECT_TRUE(layer()->getNpcList().empty());
    ASSERT_EQ(count("SystemLogic::plotComplete"), 2);
    EXPECT_EQ(forwardedValues.back(), 77);
}

TEST_F(ActorLayerTest, NothingStepsOrHitsWhilePaused) {
    Striker* h = hero(0.f);
    Striker* m = monster(50.f);
    // Mode 1 reaches at any distance, so both strikes would land in the first update that is not
    // paused.
    h->strikeWith(eng::Rect(0.f, 0.f, 100.f, 100.f), 50.f, 1);
    m->strikeWith(eng::Rect(0.f, 0.f, 100.f, 100.f), 50.f, 1);
    ASSERT_TRUE(useSampleStateMachine("trap"));
    Gear* g = layer()->addGear(2407, 60.f, 120.f, false);
    ASSERT_NE(g, nullptr);
    // Either pause alone must stop the steps and the hits. Each is lifted before the next pass, so
    // the second pass tests the story pause by itself.
    for (bool plot : {false, true}) {
        SCOPED_TRACE(plot);
        if (plot) layer()->setPlotPause(true);
        else layer()->setPause(true);
        layer()->update(1.f / 60.f);
        EXPECT_EQ(m->steps, 0);
        EXPECT_TRUE(hurts.empty());
        if (plot) layer()->setPlotPause(false);
        else layer()->setPause(false);
    }
    // The story pause reaches the monsters and the hero, not the traps.
    layer()->setPlotPause(true);
    EXPECT_TRUE(m->getPlotPause());
    EXPECT_TRUE(h->getPlotPause());
    EXPECT_FALSE(g->getPlotPause());
    layer()->setPlotPause(false);
    EXPECT_FALSE(m->getPlotPause());
    layer()->update(1.f / 60.f);
    // Exactly one step: the paused updates are not made up for afterwards.
    EXPECT_EQ(m->steps, 1);
    EXPECT_FALSE(hurts.empty());
}

TEST_F(ActorLayerTest, AMonsterKilledByAHitGoesAtTheFrameAfterItsDeathMovement) {
    ASSERT_TRUE(useSampleStateMachine("monster_melee"));
    Striker* h = hero(0.f);
    h->strikeWith(eng::Rect(0.f, 0.f, 100.f, 100.f), 50.f, 1);
    Monster* m = layer()->addMonster(2005, 3, 50.f, 120.f, kNoBuffs, false);
    ASSERT_NE(m, nullptr);
    // The test reads the monster after the layer has dropped it, so it holds a reference of its
    // own.
    eng::RefPtr<Monster> keep(m);
    // The hit empties the bar inside the hit test, and nothing else hurts it.
    m->removeHurtListener();
    eng::Director::getInstance().getEventDispatcher().addCustomEventListener("monster_parse_hurt", [](eng::EventCustom* e) {
        static_cast<__HURT_EVENT*>(e->getUserData())->victim->setHp(0.f);
    });
    layer()->update(1.f / 60.f);
    EXPECT_EQ(count("SystemLogic::triggerCreateMonster"), 1);
    // The hit that emptied the bar leaves the monster listed: it has its fall and death movements
    // to play first.
    ASSERT_EQ(layer()->getMonsterList().size(), 1u);
    // Closes the hero's window so that no further hit disturbs the fall.
    h->atking = false;

    int dyingAt = -1;
    for (int frame = 0; frame < 40 && !layer()->getMonsterList().empty(); ++frame) {
        // Every movement ends at once: the tables lead through the fall to the death.
        if (m->getArmature()) m->getArmature()->getAnimation()->stop();
        // Read before the update, so that the frame in which the dying flag turns on can be told
        // from later ones.
        const bool wasDying = m->getDying();
        layer()->update(1.f / 60.f);
        if (!wasDying && m->getDying()) {
            dyingAt = frame;
            EXPECT_EQ(layer()->getMonsterList().size(), 1u) << "removed in the frame its death ended";
        }
        if (layer()->getMonsterList().empty()) {
            EXPECT_EQ(frame, dyingAt + 1);
        }
    }
    // Needed beside the frame check above: with dyingAt still at -1, a monster removed in frame 0
    // without dying would pass it, as 0 equals -1 + 1.
    ASSERT_GE(dyingAt, 0);
    EXPECT_TRUE(layer()->getMonsterList().empty());
    EXPECT_EQ(m->getParent(), nullptr);
}

TEST_F(ActorLayerTest, StoryMovesTakeTheirDurationInSecondsAndTheirTargetX) {
    ASSERT_TRUE(useSampleStateMachine("monster_melee"));
    hero(0.f);
    Monster* m = layer()->addMonster(2005, 3, 800.f, 120.f, kNoBuffs, false);
    ASSERT_NE(m, nullptr);
    // The arguments are the id, the seconds, the target x and the mission. An unmatched id starts
    // no move and sends no answer, which is why 54 is missing from the list at the end.
    layer()->moveMonster(9999, 1, 300, 54);  // nobody carries that id
    layer()->moveMonster(2005, 1, 300, 55);
    __L2E_ADD_NPC add;
    add.npcId = 4;
    add.armature = "no_such_armature";
    add.x = 100;
    add.missionId = 56;
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("ADD_NPC", &add);
    NPC* npc = layer()->getNpcList().front().get();
    // Two seconds from 100 to 500, against one second for the monster, so the two arrivals fall in
    // separate waits.
    layer()->moveNPC(4, 2, 500, 57);
    stepSeconds(0.5);
    // About 550 is expected here, half of the way from 800 to 300.
    EXPECT_GT(m->getPositionX(), 300.f);  // still on its way after half its second
    EXPECT_EQ(count("SystemLogic::plotComplete"), 1);  // the character's arrival only
    stepSeconds(0.6);
    EXPECT_FLOAT_EQ(m->getPositionX(), 300.f);
    EXPECT_LT(npc->getPositionX(), 500.f);
    stepSeconds(1.0);
    EXPECT_FLOAT_EQ(npc->getPositionX(), 500.f);
    std::vector<std::int32_t> missions;
    for (std::size_t i = 0; i < forwarded.size(); ++i)
        if (forwarded[i] == "SystemLogic::plotComplete") missions.push_back(forwardedValues[i]);
    // The missions are answered on arrival and not on request: 56 when the character was added, 55
    // after one second, 57 after two.
    EXPECT_EQ(missions, (std::vector<std::int32_t>{56, 55, 57}));
}

TEST_F(ActorLayerTest, LeavingTheStageDropsTheHurtListeners) {
    ASSERT_TRUE(useSampleStateMachine("monster_melee"));
    hero(0.f);
    Monster* m = layer()->addMonster(2005, 3, 800.f, 120.f, kNoBuffs, false);
    ASSERT_NE(m, nullptr);
    auto& d = eng::Director::getInstance().getEventDispatcher();
    EXPECT_GT(d.customListenerCount("monster_parse_hurt"), 0u);
    // Leaving the stage may release the layer, so this reference keeps it alive for the checks
    // below.
    eng::RefPtr<ActorLayer> keep(layer());
    layer()->removeFromParent();
    // The count falls to zero while the monster still exists, so the listeners are dropped on
    // leaving and not by its destruction; a hurt sent later cannot reach a fighter that is off the
    // stage.
    EXPECT_EQ(d.customListenerCount("monster_parse_hurt"), 0u);
    EXPECT_EQ(d.customListenerCount("hero_reset_punchtag"), 0u);
    EXPECT_EQ(layer()->getMonsterList().size(), 1u);  // the lists go with the layer
}

} // namespace
