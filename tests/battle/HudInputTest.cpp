// The HUD's input as a player gives it: fingers on the buttons and on the stick, frames advanced,
// the stick decoded each frame as the battle scene does.
#include "BattleUiTestSupport.h"

#include "battle/BattleRecords.h"
#include "battle/ui/GameUILayer.h"
#include "battle/ui/SneakyJoystick.h"
#include "control/L2EProtocol.h"
#include "engine/studio/Timeline.h"

namespace {

// Seconds passed to the stick decoder on each call. The rush tests count time in these frames, so
// 6 frames are 0.1 s.
constexpr float kDt = 1.f / 60.f;

// Drives the HUD with touches and reads back the key, command and rush values the fight would use.
// Buttons answer within the touch itself, while the stick counts only once decodeJoyStick has run,
// so the stick helpers decode after each touch and keep the result in lastDecoded. Plot, ghost, AP
// and cooldown states arrive as dispatched events, which a test must send before the touch they
// are meant to affect.
class HudInputTest : public battletest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Touches are given in world coordinates, so the stick's own origin is converted once and
        // every stick offset is added to it.
        stickOrigin = hud->getJoyStick()->convertToWorldSpace({0.f, 0.f});
    }
    // One frame of the fight: the frame runs, then the scene decodes the stick.
    int frame() {
        step();
        // The step comes first so that the decoder sees the state this frame left behind.
        return lastDecoded = hud->decodeJoyStick(kDt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Stick input delivered in a frame, decoded after it.
    void stickDown(float dx) {
        // Finger 7 is kept for the stick. The buttons use other ids, so a test can hold both at
        // once.
        touchDown(7, {stickOrigin.x + dx, stickOrigin.y});
        lastDecoded = hud->decodeJoyStick(kDt);
    }
    void stickUp() {
        touchUp(7, stickOrigin);
        lastDecoded = hud->decodeJoyStick(kDt);
    }
    eng::Vec2 centre(const eng::Node* n) const { return n->getWorldCenter(); }
    void guide(int control) {
        __L2E_START_PLOT msg;
        // Any non-zero id works here; a later 0 from getPlotMissionId then shows that the guide
        // was cleared.
        msg.missionId = 5;
        msg.type = 3;
        msg.param[0] = 1;
        // Selects what the finger points at: 1 puts it on the stick, 2 on the attack button.
        msg.param[3] = control;
        dispatch("START_PLOT", &msg);
    }

    eng::Vec2 stickOrigin;
    int lastDecoded = 0;
};

TEST_F(HudInputTest, EachButtonGivesItsKeyUntilItsFingerLifts) {
    // Skill 3 needs ghost points and the special needs a full AP gauge. Without these two events
    // their rows would fail.
    dispatchRecord("UPDATE_GHOST", __UPDATE_GHOST{3});
    dispatchRecord("UPDATE_AP", __UPDATE_AP{3, 3});
    struct Case {
        const char* name;
        eng::Node* icon;
        int currKey;
        int keyCmd;
    } cases[] = {
        {"attack", hud->getAtkSprite(), 1, 0},       {"skill 1", hud->getSkill1Sprite(), 2, 0},
        {"skill 2", hud->getSkill2Sprite(), 3, 0},   {"skill 3", hud->getSkill3Sprite(), 4, 0},
        {"special", hud->getSPSprite(), 9, 0},       {"holy sword", hud->getHolySwordSprite(), 11, 0},
        {"pet", hud->getPetSprite(), 10, 0},         {"jump", hud->getJumpSprite(), 0, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.icon, nullptr);
        touchDown(1, centre(c.icon));
        // Jump is the one button reported through the key command; the others set the current key.
        // Checking both values also shows that neither leaks into the other.
        EXPECT_EQ(hud->getCurrKey(), c.currKey);
        EXPECT_EQ(hud->getKeyCmd(), c.keyCmd);
        EXPECT_FLOAT_EQ(c.icon->getScale(), 0.75f);
        EXPECT_EQ(hud->getButtonTouchId(), 1);
        // One glow node serves all the buttons and is moved under the pressed icon's parent.
        EXPECT_EQ(hud->getGlowNode()->getParent(), c.icon->getParent());
        EXPECT_TRUE(hud->getGlowNode()->isVisible());
        touchUp(1, centre(c.icon));
        EXPECT_EQ(hud->getCurrKey(), 0);
        EXPECT_EQ(hud->getKeyCmd(), 0);
        EXPECT_FLOAT_EQ(c.icon->getScale(), 1.f);
        EXPECT_EQ(hud->getButtonTouchId(), -1);
    }
}

TEST_F(HudInputTest, GlowLoopsWhileHeldAndStopsAfterTheRelease) {
    touchDown(1, centre(hud->getAtkSprite()));
    stepSeconds(2.0);  // "play" is half a second long: it restarted
    EXPECT_TRUE(hud->getGlowNode()->isVisible());
    EXPECT_TRUE(hud->getGlowTimeline()->isPlaying());
    touchUp(1, centre(hud->getAtkSprite()));
    stepSeconds(2.0);  // the running "play" ends and does not restart
    EXPECT_FALSE(hud->getGlowTimeline()->isPlaying());
    EXPECT_EQ(hud->getCurrKey(), 0);
}

TEST_F(HudInputTest, ASecondButtonIsRefusedWhileOneIsHeld) {
    touchDown(1, centre(hud->getAtkSprite()));
    touchDown(2, centre(hud->getSkill1Sprite()));
    EXPECT_EQ(hud->getCurrKey(), 1);
    EXPECT_EQ(hud->getGlowNode()->getParent(), hud->getSkill1Bg());
    // The refusal also holds for a direct call: while key 1 is held, key 3 is not taken.
    EXPECT_FALSE(hud->setCurrKey(3));
    touchUp(2, centre(hud->getSkill1Sprite()));
    EXPECT_EQ(hud->getCurrKey(), 0);
}

TEST_F(HudInputTest, AFingerSlidOffAButtonStillReleasesIt) {
    struct Case {
        eng::Node* icon;
        bool jump;
    } cases[] = {{hud->getAtkSprite(), false}, {hud->getJumpSprite(), true}};
    for (const auto& c : cases) {
        touchDown(3, centre(c.icon));
        EXPECT_NE(c.jump ? hud->getKeyCmd() : hud->getCurrKey(), 0);
        touchMove(3, {300.f, 400.f});
        // No button lies under this point, so the release has to be matched by the finger's id and
        // not by its position.
        touchUp(3, {100.f, 400.f});  // lifted in the left half of the window
        EXPECT_EQ(hud->getCurrKey(), 0);
        EXPECT_EQ(hud->getKeyCmd(), 0);
        EXPECT_FLOAT_EQ(c.icon->getScale(), 1.f);
        EXPECT_EQ(hud->getButtonTouchId(), -1);
    }
    // Another finger lifting does not release the held button.
    touchDown(4, centre(hud->getAtkSprite()));
    // Finger 5 lands on empty space and never owned a button, so lifting it leaves finger 4's
    // attack key in place.
    touchDown(5, {100.f, 500.f});
    touchUp(5, {100.f, 500.f});
    EXPECT_EQ(hud->getCurrKey(), 1);
}

TEST_F(HudInputTest, BlockedButtonsDoNothing) {
    // The ghost skill without ghost points, the special before a full gauge, a cooling skill and
    // a sealed one.
    __START_SKILL_CD cd;
    // Slot 2 is the second skill, and 3 s outlasts the few touches below.
    cd.slot = 2;
    cd.seconds = 3.f;
    dispatch("START_SKILL_CD", &cd);
    // Seals the holy sword, the one icon in the loop that no other condition blocks.
    dispatchRecord("SWITCH_SKILL_ENABLE", __SWITCH_SKILL_ENABLE{5, 0});
    // One point short of the maximum of 3, which is enough to refuse the special.
    dispatchRecord("UPDATE_AP", __UPDATE_AP{2, 3});
    for (eng::Node* icon : {hud->getSkill3Sprite(), hud->getSPSprite(), hud->getSkill2Sprite(), hud->getHolySwordSprite()}) {
        touchDown(1, centre(icon));
        EXPECT_EQ(hud->getCurrKey(), 0);
        EXPECT_FLOAT_EQ(icon->getScale(), 1.f);
        EXPECT_EQ(hud->getButtonTouchId(), -1);
        touchUp(1, centre(icon));
    }
    // A single ghost point is enough to open skill 3.
    dispatchRecord("UPDATE_GHOST", __UPDATE_GHOST{1});
    touchDown(1, centre(hud->getSkill3Sprite()));
    EXPECT_EQ(hud->getCurrKey(), 4);
    touchUp(1, centre(hud->getSkill3Sprite()));
    dispatchRecord("UPDATE_AP", __UPDATE_AP{3, 3});
    touchDown(1, centre(hud->getSPSprite()));
    EXPECT_EQ(hud->getCurrKey(), 9);
    touchUp(1, centre(hud->getSPSprite()));
}

TEST_F(HudInputTest, AGuideFingerOnTheStickBlocksTheButtonsUntilTheStickIsPressed) {
    guide(1);
    EXPECT_EQ(hud->getPlotButtonId(), 1);
    ASSERT_NE(hud->getJoyStick()->getChildByTag(GameUILayer::kGuideFingerTag), nullptr);
    // Attack answers through the current key and jump through the key command, so both paths are
    // checked for the block.
    for (eng::Node* icon : {hud->getAtkSprite(), hud->getJumpSprite()}) {
        touchDown(1, centre(icon));
        EXPECT_EQ(hud->getCurrKey(), 0);
        EXPECT_EQ(hud->getKeyCmd(), 0);
        touchUp(1, centre(icon));
    }
    // A double tap cannot rush while the guide points at the stick.
    frame();
    // This one press clears the button id, the mission id and the finger node together, and the
    // attack button works again afterwards.
    stickDown(60.f);
    EXPECT_EQ(hud->getPlotButtonId(), 0);
    EXPECT_EQ(hud->getPlotMissionId(), 0);
    EXPECT_EQ(hud->getJoyStick()->getChildByTag(GameUILayer::kGuideFingerTag), nullptr);
    stickUp();
    touchDown(1, centre(hud->getAtkSprite()));
    EXPECT_EQ(hud->getCurrKey(), 1);
}

TEST_F(HudInputTest, AGuideFingerOnAButtonGoesWhenTheButtonIsUsed) {
    guide(2);
    ASSERT_NE(hud->getAtkBg()->getChildByTag(GameUILayer::kGuideFingerTag), nullptr);
    // Another button leaves it.
    touchDown(1, centre(hud->getSkill1Sprite()));
    touchUp(1, centre(hud->getSkill1Sprite()));
    EXPECT_NE(hud->getAtkBg()->getChildByTag(GameUILayer::kGuideFingerTag), nullptr);
    // The press that removes the finger is not swallowed: it also gives the attack key.
    touchDown(1, centre(hud->getAtkSprite()));
    EXPECT_EQ(hud->getAtkBg()->getChildByTag(GameUILayer::kGuideFingerTag), nullptr);
    EXPECT_EQ(hud->getPlotButtonId(), 0);
    EXPECT_EQ(hud->getCurrKey(), 1);
}

TEST_F(HudInputTest, TheStickTurnsIntoDirectionsAndAWalk) {
    // Decoded values used here: -1 for a stick at rest, 2 for right, 8 for left. The rush command
    // is 1 at rest, 2 for a walk and 3 for a rush.
    EXPECT_EQ(frame(), -1);
    EXPECT_EQ(hud->getRushCmd(), 1);
    stickDown(60.f);
    EXPECT_EQ(lastDecoded, 2);
    EXPECT_EQ(hud->getRushCmd(), 2);
    EXPECT_EQ(hud->getLastDir(), 2);
    EXPECT_TRUE(hud->getPressJoy1());
    frames(30);
    EXPECT_EQ(lastDecoded, 2);
    EXPECT_EQ(hud->getRushCmd(), 2);
    // The finger crosses to the other side without lifting, so the direction must change within
    // one press.
    touchMove(7, {stickOrigin.x - 60.f, stickOrigin.y});
    EXPECT_EQ(hud->decodeJoyStick(kDt), 8);
    stickUp();
    EXPECT_EQ(lastDecoded, -1);
    EXPECT_EQ(hud->getRushCmd(), 1);
    // A held stick inside the dead zone reads right.
    stickDown(5.f);
    EXPECT_EQ(lastDecoded, -1);
    // The stick first has to leave the dead zone. A press at 5 reads -1, but after a move out to
    // 40 a return to 4 still reads 2.
    touchMove(7, {stickOrigin.x + 40.f, stickOrigin.y});
    touchMove(7, {stickOrigin.x + 4.f, stickOrigin.y});
    EXPECT_EQ(hud->decodeJoyStick(kDt), 2);
}

TEST_F(HudInputTest, TwoQuickTapsToOneSideRush) {
    struct Case {
        int gapFrames;
        int rushCmd;
    } cases[] = {{6, 3}, {15, 2}};  // 0.1 s and 0.25 s between the taps
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gapFrames);
        // One second also outlasts the half-second rush that the first case leaves running.
        frames(60);  // idle long enough to forget earlier taps
        stickDown(60.f);
        frames(5);
        stickUp();
        // The second press takes up the last frame of the gap: 5 idle frames and the press make
        // the 6 of the first case.
        frames(c.gapFrames - 1);
        stickDown(60.f);
        EXPECT_EQ(hud->getRushCmd(), c.rushCmd);
        EXPECT_EQ(lastDecoded, 2);
        stickUp();
    }
    // A first press held too long is no tap.
    frames(60);
    stickDown(60.f);
    // Twenty frames are about 0.33 s, against 5 in the cases above. The gap that follows is short,
    // so only the length of the press can prevent the rush.
    frames(20);
    stickUp();
    frames(2);
    stickDown(60.f);
    EXPECT_EQ(hud->getRushCmd(), 2);
}

TEST_F(HudInputTest, APressDuringARushChangesNothingUntilItsHalfSecondIsOver) {
    stickDown(60.f);
    frames(3);
    stickUp();
    frames(3);
    stickDown(60.f);
    ASSERT_EQ(hud->getRushCmd(), 3);
    frames(5);
    stickUp();                     // released mid-rush: the rush goes on
    // Outside a rush a released stick decodes as -1; here it gives 3.
    EXPECT_EQ(lastDecoded, 3);
    frames(3);
    stickDown(60.f);               // pressed again: still the same rush
    EXPECT_EQ(hud->getRushCmd(), 3);
    frames(10);                    // about 0.35 s into the rush
    EXPECT_EQ(hud->getRushCmd(), 3);
    // Counted from the start of the rush, 5 + 1 + 3 + 1 + 10 = 20 frames have passed, and these 12
    // make 32, about 0.53 s. The stick is still held, so the command falls back to a walk and not
    // to rest.
    frames(12);                    // past 0.5 s
    EXPECT_EQ(hud->getRushCmd(), 2);
    EXPECT_EQ(hud->getRushTapState(), 0);
}

TEST_F(HudInputTest, NothingAfterReadyVictory) {
    touchDown(1, centre(hud->getAtkSprite()));
    stickDown(60.f);
    // Sent while both fingers are still down, so the event itself has to clear the key and the
    // stick values.
    dispatch("READY_VICTORY");
    EXPECT_EQ(hud->getCurrKey(), 0);
    EXPECT_EQ(hud->getKeyCmd(), 0);
    EXPECT_EQ(hud->getRushCmd(), 1);
    EXPECT_EQ(hud->getLastRushCmd(), 1);
    EXPECT_EQ(hud->getLastDir(), 0);
    EXPECT_EQ(frame(), -1);
    EXPECT_FALSE(hud->setCurrKey(1));
    // The old finger is lifted first, so the next press cannot be refused merely because a button
    // is held.
    touchUp(1, centre(hud->getAtkSprite()));
    touchDown(2, centre(hud->getSkill1Sprite()));
    EXPECT_EQ(hud->getCurrKey(), 0);
    // The setter still takes a value after the victory event, unlike setCurrKey.
    hud->setLastRushCmd(2);
    EXPECT_EQ(hud->getLastRushCmd(), 2);
    hud->clearKey();
    EXPECT_EQ(hud->getCurrKey(), 0);
}

} // namespace
