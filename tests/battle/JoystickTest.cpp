// The thumb stick as the HUD sets it up: which touches it takes, the dead zone, the angle, the
// clamp to the rim, the horizontal-only reading and the re-centring on release.
#include "BattleUiTestSupport.h"

#include "battle/ui/GameUILayer.h"
#include "battle/ui/SneakyJoystick.h"

#include <cmath>

namespace {

class JoystickTest : public battletest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        stick = dynamic_cast<SneakyJoystick*>(find("joystick"));
        ASSERT_NE(stick, nullptr);
        origin = stick->convertToWorldSpace({0.f, 0.f});
    }
    eng::Vec2 at(float dx, float dy = 0.f) const { return {origin.x + dx, origin.y + dy}; }

    SneakyJoystick* stick = nullptr;
    eng::Vec2 origin;
};

TEST_F(JoystickTest, TakesTheHudSettings) {
    EXPECT_EQ(hud->getJoyStick(), stick);
    EXPECT_TRUE(stick->getBigStick());
    EXPECT_TRUE(stick->getAutoCenter());
    EXPECT_TRUE(stick->getHasDeadzone());
    EXPECT_FLOAT_EQ(stick->getDeadRadius(), 10.f);
    // The big stick keeps its touch radius; the stick radius is half the scaled background.
    EXPECT_FLOAT_EQ(stick->getTouchRadius(), 213.5f);
    SneakyJoystickSkinnedBase* base = hud->getJoystickBase();
    ASSERT_NE(base->getBackgroundSprite(), nullptr);
    EXPECT_FLOAT_EQ(stick->getJoystickRadius(), base->getBackgroundSprite()->getBoundingBox().size.width / 2.f);
    EXPECT_GT(stick->getJoystickRadius(), 50.f);
    EXPECT_FLOAT_EQ(stick->getThumbRadius(), base->getThumbSprite()->getBoundingBox().size.width / 2.f);
}

TEST_F(JoystickTest, AcceptsTouchesInsideItsTouchRadiusOnly) {
    struct Case {
        float dx;
        bool taken;
    } cases[] = {{200.f, true}, {-200.f, true}, {214.f, false}, {-214.f, false}};
    int id = 1;
    for (const auto& c : cases) {
        touchDown(id, at(c.dx));
        EXPECT_EQ(stick->getTouchIn(), c.taken) << c.dx;
        EXPECT_EQ(stick->getPress(), c.taken) << c.dx;
        touchUp(id, at(c.dx));
        EXPECT_FALSE(stick->getTouchIn());
        ++id;
    }
}

TEST_F(JoystickTest, DeadZoneAngleRimAndRelease) {
    const float r = stick->getJoystickRadius();
    touchDown(1, at(5.f));
    EXPECT_TRUE(stick->getTouchIn());
    EXPECT_FALSE(stick->getPress());
    EXPECT_FLOAT_EQ(stick->getDegrees(), 0.f);

    touchMove(1, at(-50.f));
    EXPECT_TRUE(stick->getPress());
    EXPECT_FLOAT_EQ(stick->getDegrees(), 180.f);
    EXPECT_FLOAT_EQ(stick->getVelocity().x, -50.f / r);
    EXPECT_FLOAT_EQ(stick->getStickPosition().x, -50.f);

    // Back inside the dead zone with the finger still down: still pressed, pointing right.
    touchMove(1, at(3.f));
    EXPECT_TRUE(stick->getPress());
    EXPECT_FLOAT_EQ(stick->getDegrees(), 0.f);

    touchMove(1, at(300.f));
    EXPECT_NEAR(stick->getStickPosition().x, r, 1e-3);
    EXPECT_NEAR(stick->getVelocity().x, 1.f, 1e-6);
    touchMove(1, at(-300.f));
    EXPECT_NEAR(stick->getStickPosition().x, -r, 1e-3);
    EXPECT_NEAR(stick->getVelocity().x, -1.f, 1e-6);

    // Vertical movement changes nothing.
    const eng::Vec2 before = stick->getStickPosition();
    touchMove(1, at(-300.f, 150.f));
    EXPECT_EQ(stick->getStickPosition(), before);
    EXPECT_NEAR(stick->getVelocity().y, 0.f, 1e-6);
    EXPECT_NEAR(stick->getStickPosition().y, 0.f, 1e-4);

    // The thumb follows the stick each frame.
    step();
    EXPECT_EQ(hud->getJoystickBase()->getThumbSprite()->getPosition(), stick->getStickPosition());

    touchUp(1, at(-300.f));
    EXPECT_EQ(stick->getStickPosition(), (eng::Vec2{0.f, 0.f}));
    EXPECT_EQ(stick->getVelocity(), (eng::Vec2{0.f, 0.f}));
    EXPECT_FALSE(stick->getPress());
    EXPECT_FALSE(stick->getTouchIn());
}

TEST_F(JoystickTest, RoundsHalvesAwayFromZeroAndSnapsInDPadMode) {
    struct Case {
        float x;
        double rounded;
    } cases[] = {{0.5f, 1.0}, {-0.5f, -1.0}, {1.4f, 1.0}, {-1.6f, -2.0}, {0.f, 0.0}};
    for (const auto& c : cases) EXPECT_EQ(SneakyJoystick::round(c.x), c.rounded) << c.x;

    SneakyJoystick* plain = SneakyJoystick::create();
    plain->initWithRect({0.f, 0.f, 100.f, 100.f}, false);
    EXPECT_FLOAT_EQ(plain->getTouchRadius(), 50.f);
    EXPECT_EQ(plain->getNumberOfDirections(), 4);
    plain->setIsDPad(true);
    EXPECT_TRUE(plain->getHasDeadzone());
    EXPECT_FLOAT_EQ(plain->getDeadRadius(), 10.f);
    scene()->addChild(plain);
    plain->setPosition(600.f, 300.f);
    step();
    // A D-pad clamps to the rim even inside it.
    touchDown(9, {620.f, 300.f});
    EXPECT_FLOAT_EQ(plain->getStickPosition().x, 50.f);
    EXPECT_FLOAT_EQ(plain->getVelocity().x, 1.f);
    touchUp(9, {620.f, 300.f});

    // A stick that is not big takes its touch radius from the background.
    SneakyJoystickSkinnedBase* base = SneakyJoystickSkinnedBase::create();
    base->setBackgroundSprite(eng::Sprite::create("ui/battle/joystick_0.png"));
    plain->removeFromParent();
    base->setJoystick(plain);
    EXPECT_FLOAT_EQ(plain->getTouchRadius(), plain->getJoystickRadius());
    EXPECT_FLOAT_EQ(plain->getThumbRadius(), 0.f);
}

} // namespace
