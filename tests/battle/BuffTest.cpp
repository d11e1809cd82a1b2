// Buffs on fighters: timing, amounts, replacement, immunities, target kinds, the fight pause,
// friends' buffs and the effects they show.
#include "BattleTestSupport.h"
#include "battle/BattleRecords.h"
#include "battle/Effect.h"

using namespace battletest;

namespace {

// Puts buffs on a test fighter, through addSingleBUff or straight into its BuffManager, moves the
// clock with stepSeconds, and checks the fighter's numbers, state flags, effect nodes and pending
// events. Each test starts with the monster m, whose hit points begin at 300. The first argument
// of addSingleBUff is true for the fighter's own side and false for the struck side, and the last
// is the chance in percent. Expected values follow from the table rows behind the buff ids, so a
// changed row moves them. Pauses, seals and friends' buffs travel through the director's shared
// event dispatcher.
class BuffTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        m = addFighter(2001, FighterKind::Monster, 400.f);
    }
    BuffManager& buffs() { return *m->getBuffManager(); }
    // An ended buff may stay in the manager, so a non-null pointer does not prove that it still
    // runs; getValid has to agree.
    bool running(int id) {
        Buff* b = buffs().getBuff(id);
        return b && b->getValid();
    }
    // Sends the event without user data, so it suits only names whose listeners read none. Records
    // such as __ADD_BUFF_FRIEND are dispatched directly.
    void dispatch(const char* name) { eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent(name); }
    TestFighter* m = nullptr;
};

TEST_F(BuffTest, DamageOverTimeTicksEveryIntervalUntilItEnds) {
    m->addSingleBUff(false, 1, 100);  // 20 hp at once, then every second, for 5 s
    EXPECT_FLOAT_EQ(m->getBlackActor()->getHp(), 280.f);
    const float expected[] = {280.f, 260.f, 240.f, 220.f, 200.f};
    for (int s = 0; s < 5; ++s) {
        // The half second at the start puts the checks at 0.5, 1.5, 2.5, 3.5 and 4.5 s, midway
        // between ticks, so rounding in the timers cannot push a tick across a check. Four ticks
        // of 20 lead from 280 to 200.
        stepSeconds(s == 0 ? 0.5 : 1.0);
        EXPECT_FLOAT_EQ(m->getBlackActor()->getHp(), expected[s]) << s;
    }
    stepSeconds(1.0);
    // The clock is now at 5.5 s, past the buff's end. The value is read instead of fixed, which
    // leaves open whether a last tick falls at 5 s; what counts is that it stays the same
    // afterwards.
    const float atEnd = m->getBlackActor()->getHp();
    EXPECT_FALSE(running(1));
    EXPECT_NE(buffs().getBuff(1), nullptr);  // a log-only removal leaves it in place, inactive
    stepSeconds(2.0);
    EXPECT_FLOAT_EQ(m->getBlackActor()->getHp(), atEnd);
    EXPECT_TRUE(logContains("removeCurrHpBuff!"));
    // Its effect went with it all the same.
    EXPECT_EQ(m->getFrontEffectLayer()->getChildByTag(1), nullptr);
}

TEST_F(BuffTest, PercentBuffsAndTheirRemoval) {
    m->getBlackActor()->setAttack(200.f);
    m->addSingleBUff(true, 2, 100);  // +10 % attack for 3 s, with an effect
    EXPECT_FLOAT_EQ(m->getBlackActor()->getBuffAttack(), 20.f);
    auto* effect = dynamic_cast<Effect*>(m->getFrontEffectLayer()->getChildByTag(2));
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->getFollowY());
    m->getBlackActor()->setAttack(100.f);  // the removal takes 10 % of the attack at that time
    stepSeconds(3.1);
    // 10 % of 200 added 20, and 10 % of 100 took 10 away, so 10 remains.
    EXPECT_FLOAT_EQ(m->getBlackActor()->getBuffAttack(), 10.f);
    EXPECT_EQ(buffs().getBuff(2), nullptr);
    EXPECT_EQ(m->getFrontEffectLayer()->getChildByTag(2), nullptr);
    // A percentage heal of type 2: 10 % of 300 back.
    m->getBlackActor()->setHp(100.f);
    m->addSingleBUff(true, 11, 100);
    EXPECT_FLOAT_EQ(m->getBlackActor()->getHp(), 130.f);
}

TEST_F(BuffTest, AddingARunningBuffAgainReplacesIt) {
    auto noop = [](Buff*) {};
    int removed = 0;
    // addBuff answers 1 for a new buff, 2 for one that replaced a running buff and 0 for a
    // refusal. The replacement runs the first buff's remove handler once; the second one's has not
    // run yet.
    EXPECT_EQ(buffs().addBuff(7, noop, [&](Buff*) { ++removed; }), 1);
    EXPECT_EQ(buffs().addBuff(7, noop, [&](Buff*) { ++removed; }), 2);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(buffs().getBuffs().size(), 1u);
    EXPECT_EQ(buffs().addBuff(-1, noop, noop), 0);
    EXPECT_EQ(buffs().addBuff(77, noop, noop), 0);  // not in the table
    // Re-adding a buff whose remove handler takes it off itself.
    m->addSingleBUff(true, 2, 100);
    m->addSingleBUff(true, 2, 100);
    // Added, taken off and added again, the bonus counts once; 20 would mean that the first buff
    // was never undone.
    EXPECT_FLOAT_EQ(m->getBlackActor()->getBuffAttack(), 10.f);
    EXPECT_TRUE(running(2));
    // Buff 7 came in with empty handlers and shows nothing, so the single child is the effect of
    // the second buff 2.
    EXPECT_EQ(m->getFrontEffectLayer()->getChildrenCount(), 1u);
}

TEST_F(BuffTest, FaintImmunityEndsAndRefusesFaints) {
    m->addSingleBUff(false, 3, 100);
    EXPECT_TRUE(m->getIsFaint());
    m->addSingleBUff(true, 4, 100);  // immune to type 19 for 2 s
    EXPECT_FALSE(m->getIsFaint());
    EXPECT_EQ(buffs().getBuff(3), nullptr);
    // The count is kept by buff type, not by id: the faint is buff 3 but type 19.
    EXPECT_EQ(buffs().getImmuCount(19), 1);
    m->addSingleBUff(false, 3, 100);
    EXPECT_FALSE(m->getIsFaint());
    stepSeconds(2.1);
    EXPECT_EQ(buffs().getImmuCount(19), 0);
    // With the count back at 0 the same faint lands, so the earlier refusal came from the immunity
    // alone.
    m->addSingleBUff(false, 3, 100);
    EXPECT_TRUE(m->getIsFaint());
}

TEST_F(BuffTest, FullImmunityEndsEveryDebuffWhileTheListIsWalked) {
    m->addSingleBUff(false, 3, 100);   // faint
    m->addSingleBUff(false, 12, 100);  // fix
    m->addSingleBUff(false, 1, 100);   // damage over time
    ASSERT_TRUE(m->getIsFaint() && m->getIsFix());
    m->addSingleBUff(true, 5, 100);  // immune to all but 28 and 29, for 2 s
    EXPECT_FALSE(m->getIsFaint());
    EXPECT_FALSE(m->getIsFix());
    // Buff 1 stays in the list after its removal, so this asks whether it runs and not whether it
    // is there.
    EXPECT_FALSE(running(1));
    EXPECT_EQ(m->getPendingEvent(), m->eventVal("EVENT_DESTATE"));
    for (int t : {1, 19, 20, 39}) EXPECT_EQ(buffs().getImmuCount(t), 1) << t;
    EXPECT_EQ(buffs().getImmuCount(28), 0);
    m->addSingleBUff(false, 3, 100);
    EXPECT_FALSE(m->getIsFaint());
    stepSeconds(2.1);
    EXPECT_EQ(buffs().getImmuCount(19), 0);
    m->addSingleBUff(false, 3, 100);
    EXPECT_TRUE(m->getIsFaint());
}

TEST_F(BuffTest, RateZeroAppliesOnARollOfZeroOnly) {
    int applied = 0;
    for (long seed = 1; seed <= 3000; ++seed) {
        // The remainder lies between 0 and 99. The comparison holds only if addSingleBUff then
        // draws the very number that firstRoll reported for this seed.
        const long roll = std::labs(firstRoll(seed) % 100);
        m->addSingleBUff(true, 2, 0);
        const bool on = buffs().getBuff(2) != nullptr;
        ASSERT_EQ(on, roll == 0) << seed;
        if (on) {
            ++applied;
            // Without this the buff would still be present for the next seed and look like a fresh
            // success.
            buffs().removeBuff(2);
        }
    }
    // If no seed rolled 0, the loop would have shown refusals only and proved nothing about the
    // zero case.
    EXPECT_GT(applied, 0);
}

TEST_F(BuffTest, TargetKindsAndSegmentBuffs) {
    m->addSingleBUff(true, 6, 100);  // struck side only
    EXPECT_EQ(buffs().getBuff(6), nullptr);
    m->addSingleBUff(false, 6, 100);
    EXPECT_NE(buffs().getBuff(6), nullptr);
    m->addSingleBUff(false, 7, 100);  // own side only
    EXPECT_EQ(buffs().getBuff(7), nullptr);
    m->addSingleBUff(true, 7, 100);
    EXPECT_NE(buffs().getBuff(7), nullptr);

    // The caster's own segment: buff 2 lands on it, the struck-side buff 6 does not.
    TestFighter* hero = addFighter(1001, FighterKind::Hero, 300.f);
    hero->useSkill(100101);
    // The frame event opens segment 1 of the skill chosen above. Nobody is struck here, so a buff
    // found on the hero came from the caster's side of the segment.
    hero->onFrameEvent(nullptr, "attackTag1", 0, 0);
    EXPECT_NE(hero->getBuffManager()->getBuff(2), nullptr);
    EXPECT_EQ(hero->getBuffManager()->getBuff(6), nullptr);
}

TEST_F(BuffTest, FightPauseFreezesTheTimers) {
    m->addSingleBUff(false, 1, 100);
    dispatch("PAUSE_FIGHT");
    stepSeconds(3.0);
    EXPECT_FLOAT_EQ(m->getBlackActor()->getHp(), 280.f);
    dispatch("RESUME_FIGHT");
    // The paused 3 s do not count: the next tick comes one second after the resume. Had the timer
    // run on, the ticks at 1 and 2 s would already have brought the monster down to 240.
    stepSeconds(1.05);
    EXPECT_FLOAT_EQ(m->getBlackActor()->getHp(), 260.f);
}

TEST_F(BuffTest, FriendsBuffsGoToTheCastersSide) {
    TestFighter* other = addFighter(2001, FighterKind::Monster, 600.f);
    TestFighter* hero = addFighter(1001, FighterKind::Hero, 300.f);
    std::vector<__ADD_BUFF_FRIEND> sent;
    // The listener copies the record, since the user data is only a pointer to the sender's own
    // and the checks come after the dispatch.
    eng::Director::getInstance().getEventDispatcher().addCustomEventListener(
        "ADD_BUFF_FRIEND", [&](eng::EventCustom* e) { sent.push_back(*static_cast<__ADD_BUFF_FRIEND*>(e->getUserData())); });
    m->useSkill(200102);
    m->onFrameEvent(nullptr, "attackTag1", 0, 0);  // buff 8: super armour for the friends
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].side, 0);
    EXPECT_EQ(sent[0].buffId, 8);
    EXPECT_TRUE(other->getIsPA());
    EXPECT_TRUE(m->getIsPA());  // the caster hears its own broadcast
    EXPECT_FALSE(hero->getIsPA());
    // A fighter on the hero's side sends side 1.
    __ADD_BUFF_FRIEND msg{1, 8, 100.f};
    // The listener above hears this one too and stores a second record, which is why the size of
    // sent is checked before.
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("ADD_BUFF_FRIEND", &msg);
    EXPECT_TRUE(hero->getIsPA());
}

TEST_F(BuffTest, ControlBuffs) {
    std::vector<__SWITCH_SKILL_ENABLE> seals;
    eng::Director::getInstance().getEventDispatcher().addCustomEventListener("SWITCH_SKILL_ENABLE", [&](eng::EventCustom* e) {
        seals.push_back(*static_cast<__SWITCH_SKILL_ENABLE*>(e->getUserData()));
    });
    m->addSingleBUff(true, 10, 100);
    stepSeconds(1.1);
    // One record switches the slot off when the buff starts and one switches it on when it ends.
    // The assertion stops the test before seals is indexed out of range.
    ASSERT_EQ(seals.size(), 2u);
    EXPECT_EQ(seals[0].slot, 2);
    EXPECT_EQ(seals[0].enabled, 0);
    EXPECT_EQ(seals[1].enabled, 1);
    EXPECT_EQ(buffs().getBuff(10), nullptr);

    m->addSingleBUff(true, 9, 100);  // value 1.5: the time scale becomes 1
    EXPECT_FLOAT_EQ(m->getTimeScale(), 1.f);
    m->addSingleBUff(true, 34, 100);
    EXPECT_TRUE(m->getIsInvincible());
    stepSeconds(1.6);
    EXPECT_FALSE(m->getIsInvincible());
    EXPECT_EQ(m->getArmature()->getOpacity(), 255);
}

TEST_F(BuffTest, ABuffThatTakesTheLastHitPointsFellsTheFighter) {
    // Buff 1 takes 20 at once, more than the 15 left, so the result must stop at 0 and not reach
    // -5.
    m->getBlackActor()->setHp(15.f);
    m->addSingleBUff(false, 1, 100);
    EXPECT_FLOAT_EQ(m->getBlackActor()->getHp(), 0.f);
    EXPECT_TRUE(m->getDeathFall());
    EXPECT_EQ(m->getPendingEvent(), m->eventVal("EVENT_WAISTFELLGROUND"));
    EXPECT_EQ(m->getHurtEvent(), m->eventVal("EVENT_WAISTFELLGROUND"));
    stepSeconds(1.1);  // no more ticks at 0 hp
    EXPECT_FLOAT_EQ(m->getBlackActor()->getHp(), 0.f);
}

} // namespace
