// Projectiles: volleys over the fighting frames, the shots' start and target points by type, and
// the flight, burst and landing of a bullet with its hits.
#include "BattleTestSupport.h"
#include "battle/BattleRecords.h"
#include "battle/Bullet.h"

using namespace battletest;

namespace {

// Follows a projectile from the gun to its hits. A CREATE_GUN event starts a volley in the
// BulletManager, whose update fires the later shots as CREATE_BULLET records, and the fixture
// copies each of them into shots. Tests then build a Bullet from such a record, or from one filled
// by hand, and move it with one Logic call a frame, while frame events and isCollide decide its
// hits. The list keeps growing through a test, so indexes count from the first gun unless it is
// cleared.
class BulletTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        manager = BulletManager::create();
        scene()->addChild(manager);
        eng::Director::getInstance().getEventDispatcher().addCustomEventListener(
            "CREATE_BULLET", [this](eng::EventCustom* e) { shots.push_back(*static_cast<__CREATE_BULLET*>(e->getUserData())); });
        cam = ZKCamera::create();
        cam->setMapAreaLeft(0.f);
        // The map runs from 0 to 2000, and a straight shot without a set distance dies once it is
        // past that edge.
        cam->setMapAreaRight(2000.f);
        cam->setMapAreaWidth(2000.f);
        scene()->addChild(cam);
        // A fixed seed makes random draws, such as a falling shot's target, repeat from run to
        // run.
        srand48(11);
    }
    void gun(int id, float originX, bool flip) {
        __CREATE_GUN g;
        g.isHero = 1;
        g.offsetX = 20.f;
        g.offsetY = 50.f;
        g.originX = originX;
        g.originY = 120.f;
        g.flip = flip ? 1 : 0;
        g.bulletId = id;
        g.attack = 30.f;
        g.crit = 5;
        // The record is a local, so its address is good only during the dispatch. The volley's
        // first shots are already in shots when this returns.
        eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("CREATE_GUN", &g);
    }
    // A 40 x 20 straight-flight shot of the test bullet at (500, 150), 10 a frame.
    static __CREATE_BULLET shotAt500(int type, int skillId) {
        __CREATE_BULLET shot;
        shot.res = "fx_bullet";
        shot.scale = 1.f;
        shot.speed = 10.f;
        shot.type = type;
        shot.skillId = skillId;
        shot.width = 40.f;
        shot.height = 20.f;
        shot.x = 500.f;
        shot.y = 150.f;
        return shot;
    }
    Bullet* bullet(const __CREATE_BULLET& shot) {
        Bullet* b = Bullet::create();
        scene()->addChild(b);
        b->setupData(shot);
        return b;
    }
    BulletManager* manager = nullptr;
    ZKCamera* cam = nullptr;
    std::vector<__CREATE_BULLET> shots;
};

TEST_F(BulletTest, AVolleyFiresOnItsIntervalWithMirroredTwins) {
    gun(1, 500.f, false);
    ASSERT_EQ(shots.size(), 2u);  // the first shot at once, with its twin
    EXPECT_FLOAT_EQ(shots[0].speed, 10.f);
    EXPECT_FLOAT_EQ(shots[1].speed, -10.f);
    // The twin mirrors the 20 px offset about the origin as well as the speed: 500 + 20 and 500 -
    // 20.
    EXPECT_FLOAT_EQ(shots[0].x, 520.f);
    EXPECT_FLOAT_EQ(shots[1].x, 480.f);
    EXPECT_EQ(shots[1].flip, 1);
    std::vector<std::size_t> counts;
    for (int frame = 1; frame <= 75; ++frame) {  // 1.25 s of 60 fps frames
        manager->update(1.f / 60.f);
        counts.push_back(shots.size());
    }
    // counts[i] is taken after frame i + 1, so index 28 is 29 frames (0.483 s) and index 30 is 31
    // frames (0.517 s). The frame right at 0.5 s is left unchecked, because the summed sixtieths
    // may fall on either side of it.
    EXPECT_EQ(counts[28], 2u);
    EXPECT_EQ(counts[30], 4u);  // 0.5 s
    EXPECT_EQ(counts[58], 4u);
    EXPECT_EQ(counts[60], 6u);  // 1.0 s
    EXPECT_EQ(shots.size(), 6u);
    // A fourth pair would not be due before 1.5 s, so the count of 6 alone cannot show the end of
    // the volley; the empty list does.
    EXPECT_TRUE(manager->getVolleys().empty());
    // A bullet id without a row fires nothing.
    gun(99, 500.f, false);
    EXPECT_EQ(shots.size(), 6u);
}

TEST_F(BulletTest, InPlaceShotsLandOneDistanceFurtherEach) {
    gun(2, 500.f, false);
    for (int frame = 0; frame < 70; ++frame) manager->update(1.f / 60.f);
    ASSERT_EQ(shots.size(), 3u);
    // Counted from the muzzle at 520, the three shots land at 620, 720 and 820.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(shots[static_cast<std::size_t>(i)].x, 520.f + 100.f * static_cast<float>(i + 1));
}

TEST_F(BulletTest, StraightShotsFlyToTheEdgeOrBurstAtTheirDistance) {
    gun(1, 1900.f, false);
    Bullet* edge = bullet(shots[0]);
    // Zero stands for no distance limit, so only the map's edge ends this flight.
    EXPECT_FLOAT_EQ(edge->getDistPosX(), 0.f);
    int frames = 0;
    // From 1920 at 10 px a frame the shot passes 2000 after 9 frames; the limit of 100 only keeps
    // a shot that never dies from hanging the test.
    while (edge->getAlive() && frames < 100) {
        edge->Logic(0.f);
        ++frames;
    }
    EXPECT_FALSE(edge->getAlive());
    // Leaving the map kills the bullet in flight, without a burst.
    EXPECT_EQ(edge->getState(), BULLET_FLY);
    EXPECT_GT(edge->getPositionX(), 2000.f);
    // Cleared so that shots[0] is the next gun's shot and the size check counts that gun alone.
    shots.clear();
    gun(4, 800.f, true);  // 300 px to the left, through
    ASSERT_EQ(shots.size(), 1u);  // "copy_reverse" 2 is not the flag
    EXPECT_FLOAT_EQ(shots[0].targetX, 500.f);
    Bullet* burst = bullet(shots[0]);
    while (burst->getState() == BULLET_FLY && burst->getPositionX() > 400.f) burst->Logic(0.f);
    EXPECT_EQ(burst->getState(), BULLET_BOOM);
    EXPECT_LE(burst->getPositionX(), 500.f);
    // The burst comes on the first frame at or past the target, so the bullet may overshoot 500 by
    // part of a step. The lower bound also fails if the loop ended at 400 with no burst.
    EXPECT_GT(burst->getPositionX(), 489.f);
}

TEST_F(BulletTest, AFallingShotWithoutRangeLandsAcrossTheScreen) {
    cam->setPosition(1000.f, 0.f);
    gun(3, 500.f, false);
    ASSERT_EQ(shots.size(), 1u);
    // The record carries a start far off the map; the real one is worked out from the camera when
    // the bullet is set up.
    EXPECT_FLOAT_EQ(shots[0].x, -10000.f);
    const float width = eng::Director::getInstance().getWinSize().width;
    // targetX is an offset from the camera's position, up to half a screen to either side, and not
    // yet a place on the map.
    EXPECT_GE(shots[0].targetX, -width / 2.f);
    EXPECT_LT(shots[0].targetX, width / 2.f);
    Bullet* b = bullet(shots[0]);
    // It starts straight above its landing point: the camera's 1000 plus the offset, 100 px over
    // the top of the screen.
    EXPECT_FLOAT_EQ(b->getPositionX(), 1000.f + shots[0].targetX);
    EXPECT_FLOAT_EQ(b->getPositionY(), eng::Director::getInstance().getWinSize().height + 100.f);
    while (b->getState() == BULLET_FLY) b->Logic(0.f);
    EXPECT_EQ(b->getState(), BULLET_LAND);
    EXPECT_FLOAT_EQ(b->getPositionY(), shots[0].y);
}

TEST_F(BulletTest, ThroughBulletsFlyOnAfterABodyHit) {
    struct Case {
        std::uint8_t through;
        int state;
    } cases[] = {{1, BULLET_FLY}, {0, BULLET_BOOM}};
    for (const Case& c : cases) {
        __CREATE_BULLET shot = shotAt500(1, 100100);  // has segment 1: the flying body hurts
        shot.through = c.through;
        Bullet* b = bullet(shot);
        ASSERT_TRUE(b->getSpurFly());
        // The body spans x 480 to 550 and y 120 to 320, around the bullet at (500, 150).
        EXPECT_TRUE(b->isCollide(eng::Rect(480.f, 120.f, 70.f, 200.f)));
        EXPECT_EQ(b->getState(), c.state);
        // Even the bullet that stops here lives on, since its burst has still to play.
        EXPECT_TRUE(b->getAlive());
        EXPECT_FALSE(b->isCollide(eng::Rect(900.f, 120.f, 70.f, 200.f)));
    }
    // A bullet with no burst movement dies at its first hit.
    __CREATE_BULLET dud;
    dud.res = "fx_dud";
    dud.scale = 1.f;
    dud.type = 1;
    dud.skillId = 100100;
    dud.width = 40.f;
    dud.height = 20.f;
    dud.x = 500.f;
    dud.y = 150.f;
    Bullet* b = bullet(dud);
    EXPECT_TRUE(b->isCollide(eng::Rect(480.f, 120.f, 70.f, 200.f)));
    EXPECT_FALSE(b->getAlive());
}

TEST_F(BulletTest, BurstFrameEventsChooseTheSegment) {
    __CREATE_BULLET shot;
    shot.res = "fx_bullet";
    shot.scale = 1.f;
    shot.type = 2;
    shot.skillId = 100100;
    shot.x = 500.f;
    shot.y = 120.f;
    Bullet* b = bullet(shot);
    // Type 2 has no flight and is in its burst as soon as it is set up.
    EXPECT_EQ(b->getState(), BULLET_BOOM);
    // One frame event may carry several commands, split at the commas. Here they open the attack
    // window, choose segment 2 and allow hits on airborne targets.
    b->onFrameEvent(nullptr, "startAttack,attackTag2,hit2air", 0, 0);
    EXPECT_TRUE(b->getAtking());
    // The tag is the skill id times 100 plus the segment: 100100 * 100 + 2.
    EXPECT_EQ(b->getAttackTag(), 10010002);
    ASSERT_NE(b->getCurrSkillTag(), nullptr);
    EXPECT_TRUE(b->getHit2Air());
    EXPECT_TRUE(b->isCollide(eng::Rect(550.f, 120.f, 70.f, 200.f)));
    b->onFrameEvent(nullptr, "endAttack", 0, 0);
    EXPECT_FALSE(b->isCollide(eng::Rect(550.f, 120.f, 70.f, 200.f)));
    // Stopping the animation stands in for a burst played to its end; the next Logic call notices
    // it and ends the bullet.
    b->getArmature()->getAnimation()->stop();
    b->Logic(0.f);
    EXPECT_FALSE(b->getAlive());
}

// canCollide is false exactly when no body at all would be hit (the frame skips such bullets).
TEST_F(BulletTest, ABulletThatCannotCollideHitsNoBody) {
    // The rectangle reaches a million px each way, so a miss cannot be a matter of distance and
    // must come from the bullet's state.
    const eng::Rect everywhere(-1e6f, -1e6f, 2e6f, 2e6f);
    struct Case {
        int type;
        int skillId;
        const char* frameEvent;  // played on the bullet first, or nullptr
        bool collides;
    } cases[] = {
        {1, 100100, nullptr, true},                          // a straight shot with segment 1
        {1, 0, nullptr, false},                              // no segment: flies through everything
        {3, 100100, nullptr, false},                         // a falling shot only hurts when it lands
        {2, 100100, nullptr, false},                         // a burst before its attack window
        {2, 100100, "startAttack,attackTag2", true},         // inside it
        {2, 100100, "startAttack,attackTag2,endAttack", false},
    };
    for (const Case& c : cases) {
        const __CREATE_BULLET shot = shotAt500(c.type, c.skillId);
        Bullet* b = bullet(shot);
        if (c.frameEvent) b->onFrameEvent(nullptr, c.frameEvent, 0, 0);
        // Asked before isCollide, because a hit can change the bullet's state and with it this
        // answer.
        const bool can = b->canCollide();
        EXPECT_EQ(can, c.collides) << c.type << " " << c.skillId;
        EXPECT_EQ(b->isCollide(everywhere), can) << c.type << " " << c.skillId;
    }
}

} // namespace
