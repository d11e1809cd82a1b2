// Traps strike on their cycle and are never hurt; the witness blinks in, walks to its door,
// reels when hit and reports its arrival or death; story characters report the hero passing.
#include "BattleTestSupport.h"
#include "battle/BattleRecords.h"
#include "battle/Gear.h"

using namespace battletest;

namespace {

// Runs traps, the witness and story characters against the sample state machines. The forward hook
// records what they report: each call's target name goes into one list and, where there is a
// payload, its second integer into another.
class TrapWitnessNpcTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        for (const char* n : {"trap", "witness"}) ASSERT_TRUE(useSampleStateMachine(n));
        ClientLogic::instance()->setForwardHook([this](const char* target, const void* arg, std::size_t size) {
            targets.emplace_back(target);
            // Index 1 covers bytes 4 to 7, hence the check for 8 bytes. A call with a shorter or
            // no payload still adds its target, so the two lists need not line up by index.
            if (arg && size >= 8) values.push_back(static_cast<const std::int32_t*>(arg)[1]);
            return true;
        });
    }
    int count(const char* target) const { return static_cast<int>(std::count(targets.begin(), targets.end(), target)); }
    ProtectNPC* addWitness(float x, float doorX) {
        ProtectNPC* w = ProtectNPC::create();
        w->setupData(2307);
        w->addHurtListener();
        w->setPosition(x, 120.f);
        w->setPosX(x);
        w->setPosY(120.f);
        layer()->addChild(w);
        layer()->setWitness(w);
        // The door has the same y as the witness, so the walk is purely horizontal.
        w->setTargetMovePos(eng::Vec2(doorX, 120.f));
        return w;
    }
    std::vector<std::string> targets;
    std::vector<std::int32_t> values;
};

TEST_F(TrapWitnessNpcTest, ATrapStrikesOncePerWaitTimeAndIsNeverHurt) {
    TestFighter* hero = addFighter(1005, FighterKind::Hero, 520.f);
    layer()->setHero(hero);
    Gear* trap = Gear::create();
    trap->setupData(2407);
    trap->setPosition(500.f, 120.f);
    layer()->addChild(trap);
    trap->updateState();
    EXPECT_EQ(trap->getCurrState(), 3);
    // Stopping the animation by hand stands in for the strike playing to its end; the next update
    // then leaves state 3 and the wait begins.
    trap->getArmature()->getAnimation()->stop();
    trap->updateState();
    EXPECT_EQ(trap->getCurrState(), 0);
    EXPECT_FALSE(trap->getWaitTimeOut());
    stepSeconds(0.5);
    trap->updateState();
    EXPECT_EQ(trap->getCurrState(), 0);  // the wait timer still runs
    // That makes 1.1 s since the wait began, so the wait time of this trap must lie between 0.5
    // and 1.1 s.
    stepSeconds(0.6);
    trap->updateState();
    EXPECT_EQ(trap->getCurrState(), 3);
    // No hurt listener: a hit meant for monsters leaves the trap's hp as it was.
    auto& d = eng::Director::getInstance().getEventDispatcher();
    const std::size_t before = d.customListenerCount("monster_parse_hurt") + d.customListenerCount("hero_parse_hurt");
    trap->addHurtListener();
    EXPECT_EQ(d.customListenerCount("monster_parse_hurt") + d.customListenerCount("hero_parse_hurt"), before);
    const float hp = trap->getBlackActor()->getHp();
    trap->setHp(1.f);
    EXPECT_FLOAT_EQ(trap->getBlackActor()->getHp(), hp);
}

TEST_F(TrapWitnessNpcTest, TheWitnessBlinksInThenWalksToItsDoor) {
    ProtectNPC* w = addWitness(300.f, 600.f);
    EXPECT_EQ(w->getCurrState(), 23);
    EXPECT_NE(w->getHpLoadingBar(), nullptr);
    stepSeconds(0.6);  // the blink, then the fade-in
    w->logic(0.f);
    EXPECT_EQ(w->getCurrState(), 17);
    struct Case {
        float distance;
        bool arrives;
    } cases[] = {{5.f, false}, {3.f, true}};
    // With the door at 600, x 595 leaves 5 and the witness has not arrived, while x 597 leaves 3
    // and it has. Both cases use the same witness, so the arriving one must come last.
    for (const Case& c : cases) {
        w->stopActionByTag(Actor::kMoveTag);
        w->setPosition(600.f - c.distance, 120.f);
        w->updateState();
        EXPECT_EQ(w->getCurrState() == 21, c.arrives) << c.distance;
    }
    EXPECT_EQ(count("GameCore::witnessArrive"), 1);
}

TEST_F(TrapWitnessNpcTest, AHitWitnessWalksOnAndKilledReportsItsDeath) {
    ProtectNPC* w = addWitness(300.f, 900.f);
    stepSeconds(0.6);
    w->logic(0.f);
    ASSERT_EQ(w->getCurrState(), 17);
    // A hit leaves a shake pending and the armature paused; the witness plays no shake.
    w->setChatterCount(2);
    w->getArmature()->getAnimation()->pause();
    w->setPendingEvent(w->getStateMachine()->findEventVal("EVENT_HEADHURT"));
    w->logic(0.f);
    EXPECT_EQ(w->getStateMachine()->getCurrTactics(), -2);
    EXPECT_EQ(w->getCurrState(), 9);
    // State 9 clears the pending shake on its first frame instead of playing it; the armature has
    // to be running again half a second later, or the reel could not end.
    w->logic(0.f);
    EXPECT_EQ(w->getChatterCount(), 0);
    stepSeconds(0.5);
    EXPECT_FALSE(w->getArmature()->getAnimation()->isPaused());
    w->getArmature()->getAnimation()->stop();
    w->logic(0.f);
    EXPECT_EQ(w->getCurrState(), 17);  // walks on
    // A knock from walking also goes through the entry state; killed, the witness dies.
    w->getBlackActor()->setHp(0.f);
    w->setPendingEvent(w->getStateMachine()->findEventVal("EVENT_KG"));
    w->logic(0.f);
    ASSERT_EQ(w->getCurrState(), 9);
    // Zero hp alone does not skip the reel: state 9 was entered as for any hit, and death is
    // chosen only when its animation is over.
    w->getArmature()->getAnimation()->stop();
    w->logic(0.f);
    EXPECT_EQ(w->getCurrState(), 14);
    EXPECT_TRUE(w->getDieLie());
    EXPECT_EQ(count("GameCore::witnessDie"), 1);
}

TEST_F(TrapWitnessNpcTest, AStoryCharacterIsPassedOnce) {
    NPC* npc = NPC::create();
    // The unknown armature name gives an empty armature, enough for position, direction and the
    // report. 42 is the id expected back in the report.
    npc->setupArmature(42, "no_such_armature");
    EXPECT_TRUE(npc->getArmature()->isEmpty());
    npc->initPos(800.f, 120.f);
    layer()->addChild(npc);
    // The hero's x is compared with the character's 800, the edge included: 799.9 is not past it,
    // 800 is. The later call with 900 must add no second report.
    npc->passNpc(799.9f);
    EXPECT_FALSE(npc->getColActive());
    npc->passNpc(800.f);
    npc->passNpc(900.f);
    EXPECT_TRUE(npc->getColActive());
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], 42);
    npc->setDir(1);
    EXPECT_FLOAT_EQ(npc->getArmature()->getScaleX(), -1.f);
    npc->setDir(2);
    EXPECT_FLOAT_EQ(npc->getArmature()->getScaleX(), 1.f);
}

} // namespace
