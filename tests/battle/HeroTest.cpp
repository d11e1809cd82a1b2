// The hero: the events its inputs post in each state (on the sample game's own hero tables),
// its values and their HUD events, the death report, revival and the story commands.
#include "BattleTestSupport.h"
#include "battle/BattleRecords.h"
#include "battle/Hero.h"
#include "control/L2EProtocol.h"

using namespace battletest;

namespace {

class HeroTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The hero plays on the sample game's tables; its record and armature are fixtures.
        ASSERT_TRUE(useSampleStateMachine("hero"));
        ClientLogic::instance()->setForwardHook([this](const char* target, const void* arg, std::size_t size) {
            if (std::string(target) == "GameCore::heroDie") ++deaths;
            if (arg && size >= 4) requests.push_back(static_cast<const std::int32_t*>(arg)[0]);
            if (arg && size >= 8) requestValues.push_back(static_cast<const std::int32_t*>(arg)[1]);
            return true;
        });
        auto& d = eng::Director::getInstance().getEventDispatcher();
        d.addCustomEventListener("UPDATE_HERO_HP", [this](eng::EventCustom* e) {
            hpEvents.push_back(*static_cast<__UPDATE_HERO_HP*>(e->getUserData()));
        });
        d.addCustomEventListener("UPDATE_AP", [this](eng::EventCustom* e) {
            apEvents.push_back(*static_cast<__UPDATE_AP*>(e->getUserData()));
        });
        d.addCustomEventListener("UPDATE_GHOST", [this](eng::EventCustom* e) {
            ghostEvents.push_back(static_cast<__UPDATE_GHOST*>(e->getUserData())->ghost);
        });
    }

    Hero* makeHero() {
        Hero* h = Hero::create();
        h->setupData(1005);
        h->setPosition(300.f, 120.f);
        h->setPosX(300.f);
        h->setPosY(120.f);
        const int pets[3] = {3001, 3002, 0};
        h->getBlackActor()->initPlayerData();
        h->getBlackActor()->initSkills(4001, pets);
        h->getBlackActor()->setMaxGhost(5.f);
        h->setGhost(3.f);
        h->getBlackActor()->calSkillDis();
        layer()->addChild(h);
        return h;
    }
    int ev(Hero* h, const char* name) { return h->getStateMachine()->findEventVal(name); }
    std::string name(Hero* h, int value) { return h->getStateMachine()->findEventName(value); }
    // The movement of the current action has ended, or is still running.
    static void setComplete(Hero* h, bool done) {
        if (done) h->getArmature()->getAnimation()->stop();
        else h->getArmature()->getAnimation()->play("wait");
    }
    // Runs one state update and gives the name of the event it posted ("" for none).
    std::string postOf(Hero* h) {
        h->getStateMachine()->setCurrEvent(-99);
        h->updateState();
        const int e = h->getStateMachine()->getCurrEvent();
        return e == -99 ? std::string() : e == -1 ? std::string("-1") : name(h, e);
    }

    int deaths = 0;
    std::vector<std::int32_t> requests;
    std::vector<std::int32_t> requestValues;
    std::vector<__UPDATE_HERO_HP> hpEvents;
    std::vector<__UPDATE_AP> apEvents;
    std::vector<int> ghostEvents;
};

TEST_F(HeroTest, EachStatePostsItsLastMatchingEvent) {
    struct Case {
        int state;
        const char* action;  // played first (null: keep idle)
        const char* pending;
        const char* queued;
        int joy, key, command, frameBits;
        bool complete;
        const char* posted;
    } cases[] = {
        // idle: the last match wins (attack beats walk and jump)
        {0, nullptr, nullptr, nullptr, KEY_WALK, herokey::kAttack, -1, 0, false, "EVENT_ATTACK1"},
        {0, nullptr, nullptr, nullptr, 0, herokey::kAttack, herokey::kJump, 0, false, "EVENT_ATTACK1"},
        {0, nullptr, nullptr, nullptr, KEY_WALK, 0, herokey::kJump, 0, false, "EVENT_JUMP"},
        {0, nullptr, nullptr, nullptr, KEY_RUSH, 0, -1, 0, false, "EVENT_RUSH"},
        {0, nullptr, nullptr, nullptr, 0, herokey::kAttack, herokey::kSkill1, 0, false, "EVENT_SKILLA"},
        {0, nullptr, nullptr, nullptr, 0, 0, -1, 0, false, ""},
        {0, "EVENT_VICTORY", nullptr, nullptr, 0, 0, -1, 0, true, "WIN"},
        {0, nullptr, "EVENT_FAINT", nullptr, KEY_WALK, 0, -1, 0, false, "EVENT_FAINT"},
        // walking
        {1, nullptr, nullptr, nullptr, KEY_STOP, 0, -1, 0, false, "EVENT_STOPMOVE"},
        {1, nullptr, nullptr, nullptr, KEY_STOP, 0, herokey::kSkill2, 0, false, "EVENT_SKILLB"},
        // the combo queue from the frame-command windows
        {3, "EVENT_ATTACK1", nullptr, nullptr, 0, herokey::kAttack, -1, 4, true, "EVENT_ATTACK3"},
        {3, "EVENT_ATTACK1", nullptr, nullptr, 0, herokey::kAttack, -1, 2 | 8, true, "EVENT_ATTACK4"},
        {3, "EVENT_ATTACK1", nullptr, nullptr, 0, herokey::kAttack, -1, 4, false, ""},
        {3, "EVENT_ATTACK1", nullptr, nullptr, 0, 0, -1, 4, true, "EVENT_ACTIONOVER"},
        {3, "SKILLATK4", nullptr, nullptr, 0, 0, -1, 0, true, "ATTACKPART1"},
        {3, "EVENT_ATTACK1", nullptr, "EVENT_ATTACK2", 0, 0, -1, 0, true, "EVENT_ATTACK2"},
        // hurt from the attack and skill states goes through the entry state
        {3, "EVENT_ATTACK1", "EVENT_WAISTHURT", nullptr, 0, 0, -1, 0, false, "EVENT_WAISTHURT"},
        {4, "EVENT_SKILLB", "EVENT_HEADHURT", nullptr, 0, 0, -1, 0, false, "EVENT_HEADHURT"},
        {4, "EVENT_SKILLB", nullptr, nullptr, 0, herokey::kAttack, -1, 0, false, ""},
        {4, "EVENT_SKILLB", nullptr, nullptr, 0, herokey::kAttack, -1, 0, true, "EVENT_ATTACK1"},
        {4, "EVENT_SKILLB", nullptr, nullptr, 0, 0, -1, 0, true, "EVENT_ACTIONOVER"},
        // an outside event before completion is dropped
        {6, "EVENT_RUNATTACK1", "EVENT_FAINT", nullptr, 0, 0, -1, 0, false, ""},
        // jump: each part of the jump leads to the next
        {7, "EVENT_JUMP", nullptr, nullptr, 0, 0, -1, 0, true, "EVENT_JUMP_TOP"},
        {7, "EVENT_JUMP_TOP", nullptr, nullptr, 0, 0, -1, 0, true, "EVENT_JUMP_DOWN"},
        {7, "EVENT_JUMP_DOWN", nullptr, nullptr, 0, 0, -1, 0, true, "EVENT_LANDGROUND"},
        // hurt: the queued fall, then the end of the hurt movement
        {9, "EVENT_HEADHURT", nullptr, "EVENT_WAISTFELLGROUND", 0, 0, -1, 0, true, "EVENT_WAISTFELLGROUND"},
        {9, "EVENT_HEADHURT", nullptr, nullptr, 0, 0, -1, 0, true, "HEADHIT"},
        {9, "EVENT_WAISTHURT", nullptr, nullptr, 0, 0, -1, 0, true, "WAISTHIT"},
        {9, "EVENT_HEADHURT", nullptr, nullptr, 0, 0, herokey::kGhostSkill, 0, false, "EVENT_SKILLC"},
        // in the air every hurt becomes an air hit
        {12, "EVENT_HIT2AIR", "EVENT_HEADHURT", nullptr, 0, 0, -1, 0, false, "EVENT_AIRHIT"},
        {12, "EVENT_HIT2AIR", "EVENT_WAISTFELLGROUND", nullptr, 0, 0, -1, 0, false, "EVENT_AIRHIT"},
        {13, "EVENT_PET", nullptr, nullptr, 0, 0, -1, 0, true, "EVENT_ACTIONOVER"},
        {23, "EVENT_REVIVE", nullptr, nullptr, 0, 0, -1, 0, true, "EVENT_ACTIONOVER"},
        {24, nullptr, nullptr, nullptr, 0, 0, -1, 0, true, "EVENT_KGE"},
    };
    Hero* h = makeHero();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + " " + (c.action ? c.action : "-") + " -> " + c.posted);
        h->changeState(0);
        h->changeActionWithName(c.action ? ev(h, c.action) : 0);
        h->setCurrState(c.state);
        h->setPendingEvent(c.pending ? ev(h, c.pending) : -1);
        h->setHurtEvent(c.queued ? ev(h, c.queued) : -1);
        h->resetWalkOrRush(c.joy);
        h->clearKey();
        if (c.key) h->setCurrKey(c.key);
        h->setKeyCommand(c.command);
        for (int bit : {2, 4, 8})
            if (c.frameBits & bit) h->onFrameEvent(nullptr, bit == 2 ? "atk2" : bit == 4 ? "atk3" : "atk4", 0, 0);
        setComplete(h, c.complete);
        EXPECT_EQ(postOf(h), c.posted);
        EXPECT_EQ(h->getPendingEvent(), -1);
        EXPECT_EQ(h->getKeyCommand(), -1);
        EXPECT_EQ(h->getCurrKey(), 0);
    }
}

TEST_F(HeroTest, WalkingAndJumpingMoveTheHero) {
    Hero* h = makeHero();
    h->resetWalkOrRush(KEY_WALK);
    h->logic(0.016f);
    EXPECT_EQ(h->getCurrState(), 1);
    EXPECT_EQ(h->getCurrAction(), ev(h, "EVENT_MOVE"));
    h->setDir(Actor::kDirLeft);
    h->startMove();
    h->logic(0.016f);
    EXPECT_TRUE(h->getFlipX());
    EXPECT_FLOAT_EQ(h->getPosX(), 300.f - 8.f);
    h->resetWalkOrRush(KEY_STOP);
    h->logic(0.016f);
    EXPECT_EQ(h->getCurrState(), 0);
    h->setKeyCommand(herokey::kJump);
    h->logic(0.016f);
    EXPECT_EQ(h->getCurrState(), 7);
    EXPECT_EQ(h->getCurrAction(), 6);
}

TEST_F(HeroTest, TheRushWindowGivesRunAttackOneThenTwo) {
    Hero* h = makeHero();
    h->resetWalkOrRush(KEY_RUSH);
    h->logic(0.016f);
    ASSERT_EQ(h->getCurrState(), 2);
    stepSeconds(0.2f);
    ASSERT_TRUE(h->getRushAtkReady());
    h->setCurrKey(herokey::kAttack);
    h->logic(0.016f);
    EXPECT_EQ(h->getCurrState(), 6);
    EXPECT_EQ(h->getCurrAction(), ev(h, "EVENT_RUNATTACK1"));
    EXPECT_FALSE(h->getRushAtkReady());
    // Back to running: the window is closed, so the attack is run attack 2.
    h->changeState(2);
    h->setCurrKey(herokey::kAttack);
    h->logic(0.016f);
    EXPECT_EQ(h->getCurrAction(), ev(h, "EVENT_RUNATTACK2"));
    // A new rush waited out past 0.3 s closes the window as well.
    h->changeState(2);
    h->resetWalkOrRush(KEY_RUSH);
    stepSeconds(0.35f);
    EXPECT_FALSE(h->getRushAtkReady());
}

TEST_F(HeroTest, ACoolingSkillIsRefusedAndTheEarlierMatchStands) {
    Hero* h = makeHero();
    h->getBlackActor()->getSkill(100502)->setCooling(true);
    h->changeState(1);
    h->resetWalkOrRush(KEY_STOP);
    h->setKeyCommand(herokey::kSkill2);
    EXPECT_EQ(postOf(h), "EVENT_STOPMOVE");
    h->changeState(1);
    h->resetWalkOrRush(KEY_NONE);
    h->setKeyCommand(herokey::kSkill2);
    EXPECT_EQ(postOf(h), "");
}

TEST_F(HeroTest, ValuesSendTheirHudEvents) {
    Hero* h = makeHero();
    BlackActor* r = h->getBlackActor();
    ghostEvents.clear();
    h->setGhost(-5.f);
    h->setGhost(99.f);
    EXPECT_EQ(ghostEvents, (std::vector<int>{0, 5}));
    h->setHp(123.6f);
    ASSERT_EQ(hpEvents.size(), 1u);
    EXPECT_EQ(hpEvents[0].hp, 123);
    EXPECT_EQ(hpEvents[0].maxHp, 720);
    // AP: a full gauge raises AP by one; at the AP maximum the gauge waits one short.
    r->setAp(2.f);
    r->setAV(15.f);
    h->addAv(5.f);
    EXPECT_FLOAT_EQ(r->getAp(), 3.f);
    EXPECT_FLOAT_EQ(r->getAV(), 0.f);
    ASSERT_EQ(apEvents.size(), 1u);
    EXPECT_EQ(apEvents[0].ap, 3);
    EXPECT_EQ(apEvents[0].maxAp, 3);
    h->addAv(25.f);
    EXPECT_FLOAT_EQ(r->getAV(), r->getMaxAV() - 1.f);
    EXPECT_EQ(apEvents.size(), 1u);
    h->useAp(0.f);
    EXPECT_EQ(apEvents.size(), 1u);
    h->useAp(7.f);
    EXPECT_FLOAT_EQ(r->getAp(), 0.f);
    ASSERT_EQ(apEvents.size(), 2u);
    EXPECT_EQ(apEvents[1].ap, 0);
}

TEST_F(HeroTest, DeathIsReportedOnlyWithNoHpLeft) {
    Hero* h = makeHero();
    h->changeState(14);
    EXPECT_EQ(deaths, 0);
    h->changeState(0);
    h->getBlackActor()->setHp(0.f);
    h->changeState(14);
    EXPECT_EQ(deaths, 1);
}

TEST_F(HeroTest, AKillingFallEndsInTheDeathReport) {
    Hero* h = makeHero();
    h->getBlackActor()->setHp(0.f);
    h->setPendingEvent(ev(h, "EVENT_WAISTFELLGROUND"));
    h->logic(0.016f);
    ASSERT_EQ(h->getCurrState(), 10);
    setComplete(h, true);
    h->logic(0.016f);
    EXPECT_EQ(h->getCurrState(), 14);
    EXPECT_TRUE(h->getDieLie());
    EXPECT_EQ(deaths, 1);
    setComplete(h, true);
    h->logic(0.016f);
    EXPECT_TRUE(h->getDying());
}

TEST_F(HeroTest, ReviveGoesToStateTwentyThreeWithFullHpAndProtection) {
    Hero* h = makeHero();
    h->getBlackActor()->setHp(0.f);
    h->setDying(true);
    h->revive();
    EXPECT_EQ(h->getCurrState(), 23);
    EXPECT_EQ(h->getCurrAction(), 61);
    EXPECT_EQ(h->getStateMachine()->getCurrTactics(), 23);
    EXPECT_FLOAT_EQ(h->getBlackActor()->getHp(), 720.f);
    EXPECT_FALSE(h->getDying());
    EXPECT_NE(h->getBuffManager()->getBuff(34), nullptr);
}

// The knock-back, the lying slide, the shake and the drift in the air move the hero's logical x,
// which the frame's end then draws: a move of the node alone would be undone by it.
TEST_F(HeroTest, HurtAndAirMotionMoveTheLogicalPosition) {
    const MotionFrame frames[] = {
        {.why = "knock-back while stiff", .state = 9, .action = "EVENT_HEADHURT", .stiff = true, .hurtSpeed = 6.f,
         .x = 506.f},
        {.why = "no knock-back once the stiffness ended", .state = 9, .action = "EVENT_HEADHURT", .hurtSpeed = 6.f},
        {.why = "the shake's first offset", .state = 9, .action = "EVENT_HEADHURT", .chatter = 2, .hurtSpeed = 6.f,
         .x = 497.f},
        {.why = "the shake mirrored when facing left", .state = 9, .action = "EVENT_HEADHURT", .chatter = 2,
         .flipped = true, .hurtSpeed = 6.f, .x = 503.f},
        {.why = "the lying slide", .state = 10, .action = "EVENT_LIESHOCK", .lieSpeed = 2.f, .x = 502.f},
        {.why = "drift in the air without an attacker", .state = 12, .action = "EVENT_AIRHIT", .x = 499.5f},
        {.why = "drift in the air facing left", .state = 12, .action = "EVENT_AIRHIT", .flipped = true, .x = 500.5f},
    };
    Hero* h = makeHero();
    for (const MotionFrame& f : frames) expectMotionFrame(h, f);
}

// A real blow from the right: the hero shakes, then slides away from the attacker by the
// segment's knock-back speed (4) every frame of its stiffness, and stops when it ends.
TEST_F(HeroTest, ABlowPushesTheHeroBack) {
    Hero* h = makeHero();
    h->setPosition(500.f, 120.f);
    h->setPosX(500.f);
    h->addHurtListener();
    TestFighter* a = addFighter(1001, FighterKind::Monster, 600.f);
    a->setFlipX(true);
    a->useSkill(a->getBlackActor()->getSelSkill(0));
    a->onFrameEvent(nullptr, "startAttack,attackTag1,attackHead", 0, 0);
    __HURT_EVENT rec{a, h};
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("hero_parse_hurt", &rec);
    ASSERT_FLOAT_EQ(h->getHurtMoveSpeed(), -4.f);
    ASSERT_EQ(h->getChatterCount(), 2);
    h->logic(1.f / 60.f);  // the hurt is posted
    ASSERT_EQ(h->getCurrState(), 9);
    // The shake steps -3, +3, -3, +3, -3 (the hero does not turn while hurt).
    const float shake[] = {497.f, 500.f, 497.f, 500.f, 497.f};
    for (float x : shake) {
        h->logic(1.f / 60.f);
        EXPECT_FLOAT_EQ(h->getPosX(), x);
    }
    ASSERT_TRUE(h->gethurtStiff());
    float expected = 497.f;
    int stiffFrames = 0;
    for (int frame = 0; frame < 60 && h->getCurrState() == 9; ++frame) {
        if (h->gethurtStiff()) {
            expected -= 4.f;
            ++stiffFrames;
        }
        h->logic(1.f / 60.f);
        stepSeconds(1.0 / 60.0);
        EXPECT_FLOAT_EQ(h->getPosX(), expected);
    }
    EXPECT_GT(stiffFrames, 10);  // the segment's 0.3 s
    EXPECT_FALSE(h->gethurtStiff());
    EXPECT_FLOAT_EQ(h->getPositionX(), h->getPosX());
}

// Hit in the air and landing in the same frame: the landing is posted, not another air hit.
TEST_F(HeroTest, AnAirHitOnLandingLandsTheHero) {
    Hero* h = makeHero();
    // Falling with an air hit pending, at a height above the ground.
    auto fallingAt = [&](float height) {
        h->changeState(0);
        h->changeActionWithName(ev(h, "EVENT_AIRFALL"));
        h->setCurrState(12);
        setComplete(h, false);
        h->getArmature()->setPositionY(height);
        h->setPendingEvent(ev(h, "EVENT_AIRHIT"));
    };
    fallingAt(0.f);
    EXPECT_EQ(postOf(h), "EVENT_LANDGROUND");
    // Still in the air: the pending air hit goes through from the entry state.
    fallingAt(80.f);
    EXPECT_EQ(postOf(h), "EVENT_AIRHIT");
    EXPECT_EQ(h->getStateMachine()->getCurrTactics(), -2);
}

TEST_F(HeroTest, AShakeOutsideTheHurtStatesEndsAtOnce) {
    Hero* h = makeHero();
    h->setChatterCount(3);
    h->getArmature()->getAnimation()->pause();
    h->logic(0.016f);
    EXPECT_EQ(h->getChatterCount(), 0);
    EXPECT_TRUE(h->gethurtStiff());
    stepSeconds(0.2f);
    EXPECT_FALSE(h->getArmature()->getAnimation()->isPaused());
}

TEST_F(HeroTest, ChargeStartsAfterTheDelayAndRestartsWhileHeld) {
    Hero* h = makeHero();
    h->startXuli(herokey::kSkill1);  // 100501 charges for 0.5 s
    stepSeconds(0.3f);
    h->startXuli(herokey::kSkill1);
    stepSeconds(0.3f);
    EXPECT_FALSE(h->getIsXuliEnough());
    stepSeconds(0.3f);
    EXPECT_TRUE(h->getIsXuliEnough());
    EXPECT_EQ(h->getPendingEvent(), ev(h, "EVENT_XULI"));
    h->logic(0.016f);
    EXPECT_EQ(h->getCurrState(), 11);
    EXPECT_NE(h->getFrontEffectLayer()->getChildByTag(Hero::kChargeEffectTag), nullptr);
    // A skill without a charge is this frame's command.
    h->startXuli(herokey::kSkill2);
    EXPECT_EQ(h->getKeyCommand(), herokey::kSkill2);
}

TEST_F(HeroTest, PlotCommandsAnswerOnce) {
    Hero* h = makeHero();
    h->plotChangeAction(0, true, 77);  // "wait" loops
    EXPECT_FLOAT_EQ(h->getArmature()->getScaleX(), -1.f);
    stepSeconds(1.2f);
    stepSeconds(1.2f);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), 114), 1);
    EXPECT_EQ(requestValues.back(), 77);
    EXPECT_EQ(h->getPlotActionIdx(), -1);
    __L2E_START_PLOT plot;
    plot.missionId = 9;
    plot.type = 16;
    h->startPlot(&plot);
    EXPECT_FLOAT_EQ(h->getBlackActor()->getAp(), 3.f);
    plot.type = 15;
    h->startPlot(&plot);
    EXPECT_TRUE(h->getBlackActor()->getPlotProtect());
    plot.type = 3;
    h->startPlot(&plot);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), 114), 3);
    h->plotMove(0.5f, 500.f, 12);
    stepSeconds(0.6f);
    EXPECT_FLOAT_EQ(h->getPosX(), 500.f);
    EXPECT_EQ(requestValues.back(), 12);
    EXPECT_EQ(h->getPlotMoveMission(), 0);
}

} // namespace
