// The actor base (steps, moves, root motion, arrival, create ids) and the battle camera.
#include "BattleTestSupport.h"
#include "engine/action/Action.h"

using namespace battletest;

namespace {

class ActorTest : public BattleTest {};

// The step is the speed times the time scale, cut towards zero and then given the sign of the
// direction: 7.9 gives 7 to the right and -7 to the left, where rounding would give 8.
TEST_F(ActorTest, StepIsTheTruncatedSpeedTimesTheTimeScale) {
    TestFighter* f = addFighter(2001, FighterKind::Monster, 400.f);
    struct Case {
        float walk;
        bool rush;
        int state;
        bool slow;  // the victory slow motion: time scale 0.5
        int dir;
        int step;
    } cases[] = {
        {8.f, false, 0, true, Actor::kDirRight, 4},
        {7.9f, false, 0, false, Actor::kDirRight, 7},
        {7.9f, false, 0, false, Actor::kDirLeft, -7},
        {8.f, true, 0, false, Actor::kDirRight, 16},  // running: the run speed
        {8.f, true, 7, false, Actor::kDirRight, 8},   // jumping with rush set: the walk speed
        // Speeds past the int range are held at its edge (a plain conversion is undefined), and
        // the turn to the left cannot overflow.
        {3e9f, false, 0, false, Actor::kDirRight, 2147483647},
        {3e9f, false, 0, false, Actor::kDirLeft, -2147483647},
        {-3e9f, false, 0, false, Actor::kDirLeft, 2147483647},
    };
    // One fighter serves all the cases, so each pass sets every input again, the time scale
    // included; a value left over from the case before would change the result.
    for (const Case& c : cases) {
        f->setWalkSpeed(c.walk);
        f->setRunSpeed(16.f);
        f->setRush(c.rush);
        f->setCurrState(c.state);
        // readyVictory halves the time scale, so a walk speed of 8 gives 4; stageVictory puts it
        // back to full for the other cases.
        if (c.slow) f->readyVictory();
        else f->stageVictory();
        f->setDir(c.dir);
        // The step is worked out from the values set above, so startMove comes after them. The
        // lower limit is -2147483647 and not the smallest int, whose negation would overflow: -3e9
        // is held there and turned left into 2147483647.
        f->startMove();
        EXPECT_EQ(f->getStepX(), c.step) << c.walk << " " << c.state;
    }
    f->stopMove();
    EXPECT_EQ(f->getStepX(), 0);
    EXPECT_EQ(f->getDir(), 0);
}

// The distance must be strictly under 4. From 400 the target 403.9 is 3.9 away, so the fighter is
// put exactly on it, node position and logical x alike. From there 407.9 is a full 4 away, and
// nothing moves.
TEST_F(ActorTest, ArrivalSnapsWithinFourPixels) {
    TestFighter* f = addFighter(2001, FighterKind::Monster, 400.f);
    EXPECT_TRUE(f->arrivePos({403.9f, 120.f}));
    EXPECT_FLOAT_EQ(f->getPositionX(), 403.9f);
    EXPECT_FLOAT_EQ(f->getPosX(), 403.9f);
    EXPECT_FALSE(f->arrivePos({407.9f, 120.f}));
    EXPECT_FLOAT_EQ(f->getPositionX(), 403.9f);
}

TEST_F(ActorTest, StraightMovesAreTaggedAndNeedASpeed) {
    TestFighter* f = addFighter(2001, FighterKind::Monster, 400.f);
    f->setWalkSpeed(5.f);
    f->Move2Target({700.f, 120.f});  // 300 px at 5 px a frame: 60 frames
    ASSERT_NE(f->getActionByTag(Actor::kMoveTag), nullptr);
    EXPECT_EQ(f->getDir(), Actor::kDirRight);
    // Halfway: 400 + 30 * 5 = 550, with a margin of about one step for the frame in which the
    // action starts.
    step(30);
    EXPECT_NEAR(f->getPositionX(), 550.f, 6.f);
    // 61 frames in all, one more than the move needs, so it has ended exactly on its target and
    // its action is gone before the next move.
    step(31);
    EXPECT_FLOAT_EQ(f->getPositionX(), 700.f);
    // Without a speed the move is not run (it would last for ever).
    f->setWalkSpeed(0.f);
    f->Move2Target({100.f, 120.f});
    EXPECT_EQ(f->getActionByTag(Actor::kMoveTag), nullptr);
    // The fighter still turns towards the target although no move runs.
    EXPECT_EQ(f->getDir(), Actor::kDirLeft);
}

// setActorShowPos adds the x offset to the logical x, mirrored when the fighter is flipped, and
// gives the y to the armature alone. The camera's map area limits the x while a camera exists.
TEST_F(ActorTest, RootMotionMovesTheLogicalXInsideTheMapArea) {
    TestFighter* f = addFighter(2001, FighterKind::Monster, 400.f);
    ZKCamera* cam = ZKCamera::create();
    scene()->addChild(cam);
    cam->setMapAreaLeft(0.f);
    cam->setMapAreaRight(420.f);
    cam->setMapAreaWidth(3000.f);
    f->setActorShowPos({10.f, -50.f});
    EXPECT_FLOAT_EQ(f->getPosX(), 410.f);
    EXPECT_FLOAT_EQ(f->getArmature()->getPositionY(), 0.f);  // never below the ground
    f->setFlipX(true);
    // Flipped, -30 counts as +30: 410 + 30 = 440, past the right edge of 420.
    f->setActorShowPos({-30.f, 20.f});
    EXPECT_FLOAT_EQ(f->getPosX(), 420.f);  // clamped to the right edge
    EXPECT_FLOAT_EQ(f->getPositionX(), 420.f);
    EXPECT_FLOAT_EQ(f->getArmature()->getPositionY(), 20.f);
    // The camera gone: no clamp, and no dangling camera.
    cam->removeFromParent();
    step();
    EXPECT_EQ(ZKCamera::getInstance(), nullptr);
    // The same offset as before, now from 420 and without a limit: 420 + 30 = 450.
    f->setActorShowPos({-30.f, 0.f});
    EXPECT_FLOAT_EQ(f->getPosX(), 450.f);

    // The attack movement moves "localPoint" 60 px over 20 frames.
    f->getArmature()->getAnimation()->play("attack1");
    step(10);
    const eng::Vec2 d = f->calBoneMove();
    // Half of the 20 frames should give about 30 px; the looser bound leaves room for the
    // movement's start and easing.
    EXPECT_GT(d.x, 20.f);
    // calBoneMove returns the distance since its last call and moves its reference on, so calling
    // it twice in a frame loses nothing but yields zero the second time.
    EXPECT_EQ(f->calBoneMove().x, 0.f);  // nothing more since the last call
}

// Create ids follow the order of creation without gaps. The rush window is still open after 17
// frames and shut after 19, about 0.3 seconds.
TEST_F(ActorTest, RushWindowAndCreateIds) {
    TestFighter* a = addFighter(2001, FighterKind::Monster, 400.f);
    TestFighter* b = addFighter(2001, FighterKind::Monster, 500.f);
    EXPECT_EQ(b->getCreateId(), a->getCreateId() + 1);
    a->readyRush();
    EXPECT_TRUE(a->getRushReady());
    step(17);
    EXPECT_TRUE(a->getRushReady());
    step(2);
    EXPECT_FALSE(a->getRushReady());
}

class CameraTest : public BattleTest {
protected:
    // The edges must be set before the camera is moved, as following and focusing keep the view
    // inside them. The width stays 3000 whatever edges are passed.
    ZKCamera* camera(float left = 0.f, float right = 3000.f) {
        ZKCamera* cam = ZKCamera::create();
        scene()->addChild(cam);
        cam->setMapAreaLeft(left);
        cam->setMapAreaRight(right);
        cam->setMapAreaWidth(3000.f);
        return cam;
    }
};

TEST_F(CameraTest, SmoothFollowSteps16Then8Then3AndSnaps) {
    ZKCamera* cam = camera();
    cam->setPosition(1000.f, 0.f);
    std::vector<int> steps;
    float last = cam->getPositionX();
    // The exact comparison works because all steps and positions here are whole numbers; the limit
    // of 200 ends the loop if the camera never arrives. About 81 calls are needed: 4 of 16, 11 of
    // 8, and 66 for the last 198 px.
    for (int i = 0; i < 200 && cam->getPositionX() != 1350.f; ++i) {
        cam->setCameraCenter({1350.f, 420.f}, 0.f, true);
        steps.push_back(static_cast<int>(cam->getPositionX() - last));
        last = cam->getPositionX();
    }
    // 350 away: 16 while >= 300, 8 while >= 200, then 3, then a snap within 3.
    ASSERT_GE(steps.size(), 5u);
    EXPECT_EQ(steps.front(), 16);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 16), 4);  // 350, 334, 318, 302
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 8), 11);  // 286 .. 206
    // Index 15 is the first call after the 4 + 11 faster ones, when 198 px are left.
    EXPECT_EQ(steps[15], 3);
    EXPECT_LE(steps.back(), 3);
    EXPECT_FLOAT_EQ(cam->getPositionY(), 100.f);  // 420 - 300, at most 740 - 640
}

// focusPos jumps at once, without the follow steps. The view is 960 wide, so its centre stays 480
// from each edge: 100 is raised to 0 + 480, and 2900 is lowered to 3000 - 480 = 2520.
TEST_F(CameraTest, FocusKeepsTheViewInsideTheArea) {
    ZKCamera* cam = camera();
    cam->focusPos({100.f, 120.f});
    EXPECT_FLOAT_EQ(cam->getPositionX(), 480.f);
    EXPECT_FLOAT_EQ(cam->getPositionY(), 0.f);
    cam->focusPos({2900.f, 1000.f});
    EXPECT_FLOAT_EQ(cam->getPositionX(), 2520.f);
    EXPECT_FLOAT_EQ(cam->getPositionY(), 100.f);  // 740 - 640
}

TEST_F(CameraTest, LocksHoldUntilUnlockedAndStartInOrder) {
    ZKCamera* cam = camera();
    // A lock holds the x that sets it off, then the left and right edges it imposes.
    cam->addLock(0, {1000.f, 800.f, 2000.f});
    cam->addLock(1, {1500.f, 1400.f, 2600.f});
    cam->setPosition(900.f, 0.f);
    // The target's x sets the lock off, not the camera's: 1001 is past 1000 while the camera
    // itself is still near 900.
    cam->setCameraCenter({1001.f, 120.f}, 0.f, true);
    EXPECT_TRUE(cam->getLocking());
    EXPECT_FLOAT_EQ(cam->getMapAreaLeft(), 800.f);
    EXPECT_FLOAT_EQ(cam->getMapAreaRight(), 2000.f);
    cam->setCameraCenter({1600.f, 120.f}, 0.f, true);  // lock 1 waits while lock 0 holds
    EXPECT_FLOAT_EQ(cam->getMapAreaRight(), 2000.f);
    // The index already points to the next lock while the current one holds.
    EXPECT_EQ(cam->getLockIndex(), 1);
    // Unlocking brings back the edges in force before the lock, and the next call may then start
    // lock 1, since 1600 is past 1500.
    cam->unlock();
    EXPECT_FALSE(cam->getLocking());
    EXPECT_FLOAT_EQ(cam->getMapAreaLeft(), 0.f);
    EXPECT_FLOAT_EQ(cam->getMapAreaRight(), 3000.f);
    cam->setCameraCenter({1600.f, 120.f}, 0.f, true);
    EXPECT_TRUE(cam->getLocking());
    EXPECT_FLOAT_EQ(cam->getMapAreaLeft(), 1400.f);
}

TEST_F(CameraTest, ShakesHalveAndALaterShakeStartsFromMinusOne) {
    ZKCamera* cam = camera();
    // Only vShake clears the flag during this loop, so the list is one whole shake, its closing
    // zeros included.
    auto play = [&] {
        std::vector<float> ys;
        while (ZKCamera::bShake) ys.push_back(cam->vShake());
        return ys;
    };
    ZKCamera::shakeRange = 20.f;
    ZKCamera::bShake = true;
    EXPECT_EQ(play(), (std::vector<float>{20.f, 0.f, 10.f, 0.f, 5.f, 0.f, 0.f}));
    // The flag and range are static and set as before, yet the run differs: the first shake leaves
    // its phase behind, so this one opens with 0 and its first offset is already halved to 10. The
    // two plays must stay in this order.
    ZKCamera::shakeRange = 20.f;
    ZKCamera::bShake = true;
    EXPECT_EQ(play(), (std::vector<float>{0.f, 10.f, 0.f, 5.f, 0.f, 2.5f, 0.f, 0.f}));
}

TEST_F(CameraTest, OutOfWindow) {
    ZKCamera* cam = camera(2000.f, 3500.f);
    // The camera stands at the left end of its travel, 2000 + 480, so the view covers 2000 to
    // 2960: 2961 is just out, and 2000, on the edge itself, counts as out too.
    cam->setPosition(2480.f, 0.f);
    struct Case {
        float x;
        bool out;
    } cases[] = {{2500.f, false}, {2961.f, true}, {2000.f, true}, {2100.f, false}, {3500.f, true}};
    for (const Case& c : cases) EXPECT_EQ(cam->isOutWindow({c.x, 120.f}), c.out) << c.x;
    // The view now runs from 2420 to 3380, so 2430 is inside and 2410 outside.
    cam->setPosition(2900.f, 0.f);  // neither edge: half a window either side
    EXPECT_FALSE(cam->isOutWindow({2430.f, 120.f}));
    EXPECT_TRUE(cam->isOutWindow({2410.f, 120.f}));
    EXPECT_TRUE(logContains("catch it"));
}

} // namespace
