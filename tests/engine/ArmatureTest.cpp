// Armature data, the data registry and armature playback: frames, events, completion, bones.
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineFixture.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

namespace eng {
namespace {

// The armature most tests share. The numbers matter to them: "attack" has 20 frames with an event
// at 5, "hurt" has 4 and leaves out the loop flag, and "wait" is second, which the play by index
// relies on. The "bullet" bone hangs on "body", so it shows whether a child follows its parent's
// track.
constexpr const char* kFighter = R"({
  "format": "varno-armature", "version": 1,
  "armatures": [{
    "name": "fighter", "size": [100, 200],
    "bones": [
      {"name": "root"},
      {"name": "OriginPoint", "parent": "root"},
      {"name": "localPoint", "parent": "root"},
      {"name": "body", "parent": "root", "x": 0, "y": 50, "display": "actor/fighter_body.png"},
      {"name": "bullet", "parent": "body", "x": 40, "y": 10}
    ],
    "movements": [
      {"name": "attack", "frames": 20, "loop": false,
       "events": [{"frame": 5, "text": "startAttack,attackTag1", "bone": "body"}],
       "tracks": [{"bone": "localPoint", "keys": [{"frame": 0, "x": 0, "y": 0}, {"frame": 20, "x": 60, "y": 0}]},
                  {"bone": "body", "keys": [{"frame": 0, "x": 0, "y": 50}, {"frame": 10, "x": 10, "y": 50}]}]},
      {"name": "wait", "frames": 20, "loop": true, "events": [{"frame": 5, "text": "blink"}]},
      {"name": "hurt", "frames": 4}
    ]
  }]
})";

// Writes and registers the shared data anew for each test, and collects the callbacks of its
// armatures as strings that can be compared whole.
class ArmatureTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        path = (writableDir() / "fighter.ExportJson").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the next line reads it.
        std::ofstream(path) << kFighter;
        ASSERT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo(path));
    }

    // An armature on the stage with its events recorded.
    Armature* makeFighter() {
        // Must be called while the registry still knows "fighter". The scene holds the armature;
        // the callbacks capture the fixture, whose vectors they fill.
        Armature* a = Armature::create("fighter");
        scene()->addChild(a);
        a->getAnimation()->setFrameEventCallFunc([this](Bone* bone, const std::string& text, int origin, int current) {
            // A record reads text@origin/current:bone, with "-" when no bone is passed, so one
            // string comparison covers all four values.
            frameEvents.push_back(text + "@" + std::to_string(origin) + "/" + std::to_string(current) + ":" +
                                  (bone ? bone->getBoneName() : "-"));
        });
        a->getAnimation()->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string& name) {
            // The type is stored as its number. In the expectations below 0 is a start, 1 a
            // completion and 2 the end of a round in a loop.
            movementEvents.push_back(name + "#" + std::to_string(static_cast<int>(type)));
        });
        return a;
    }

    std::string path;
    std::vector<std::string> frameEvents;
    std::vector<std::string> movementEvents;
};

TEST_F(ArmatureTest, FrameEventFiresInItsFrameAndTheMovementCompletesOnce) {
    struct Case {
        float speed;
        int eventStep;     // the frame of the game loop that reaches movement frame 5
        int completeStep;  // the one that reaches frame 20
    } cases[] = {{1.f, 5, 20}, {0.5f, 10, 40}, {2.f, 3, 10}};
    // At speed 2 step k reaches frame 2k, so the event at 5 fires in step 3, which lands on 6, and
    // the record says 5/6. At speed 0.5 the same event needs 10 steps.
    for (const auto& c : cases) {
        // The vectors belong to the fixture and would otherwise carry the records of the previous
        // speed into this one.
        frameEvents.clear();
        movementEvents.clear();
        Armature* a = makeFighter();
        a->getAnimation()->setSpeedScale(c.speed);
        a->getAnimation()->play("attack");
        step(c.eventStep - 1);
        EXPECT_TRUE(frameEvents.empty()) << c.speed;
        step(1);
        ASSERT_EQ(frameEvents.size(), 1u) << c.speed;
        // origin frame 5; the frame reached may lie past it when a step covers several frames
        std::string expected = "startAttack,attackTag1@5/" + std::to_string(static_cast<int>(c.speed * c.eventStep));
        // Compares the beginning only; the bone part is checked on the next line.
        EXPECT_EQ(frameEvents[0].substr(0, expected.size()), expected);
        EXPECT_NE(frameEvents[0].find(":body"), std::string::npos);
        // Goes to one frame before the end, so that completion is pinned to a single step, neither
        // sooner nor later.
        step(c.completeStep - c.eventStep - 1);
        EXPECT_FALSE(a->getAnimation()->isComplete()) << c.speed;
        step(1);
        EXPECT_TRUE(a->getAnimation()->isComplete()) << c.speed;
        // Keeps running well past the end to show that neither the event nor the completion is
        // reported again.
        step(30);
        EXPECT_EQ(movementEvents, (std::vector<std::string>{"attack#0", "attack#1"})) << c.speed;
        EXPECT_EQ(frameEvents.size(), 1u);
        a->removeFromParent();
    }
}

TEST_F(ArmatureTest, LoopingMovementLoopsWithoutCompleting) {
    Armature* a = makeFighter();
    a->getAnimation()->play("wait");
    // Three full rounds of 20 frames. Each gives a loop record in place of a completion, and the
    // event at frame 5 fires again in each.
    step(20 * 3);
    EXPECT_FALSE(a->getAnimation()->isComplete());
    EXPECT_EQ(movementEvents, (std::vector<std::string>{"wait#0", "wait#2", "wait#2", "wait#2"}));
    EXPECT_EQ(frameEvents.size(), 3u);  // "blink" once a round
    // The loop setting can be overridden per play.
    a->getAnimation()->play("wait", -1, 0);
    // The last argument of 0 turns looping off for this play, so the movement that loops by its
    // data completes after one round of 20 frames.
    step(20);
    EXPECT_TRUE(a->getAnimation()->isComplete());
}

TEST_F(ArmatureTest, PausedArmatureFreezes) {
    Armature* a = makeFighter();
    a->getAnimation()->play("attack");
    step(3);
    a->getAnimation()->pause();
    EXPECT_TRUE(a->getAnimation()->isPaused());
    step(30);
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 3);
    EXPECT_TRUE(frameEvents.empty());
    a->getAnimation()->resume();
    // Paused at frame 3, so two more steps reach the event at frame 5. Had the 30 paused frames
    // counted, the event would have fired long before.
    step(2);
    EXPECT_EQ(frameEvents.size(), 1u);
    a->pause();  // pausing the node freezes it too ("PAUSE_FIGHT")
    step(30);
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 5);
    a->resume();
    // Frame 5 plus 15 is 20, the end, so neither pause may have cost or added a frame.
    step(15);
    EXPECT_TRUE(a->getAnimation()->isComplete());
}

TEST_F(ArmatureTest, BoneDisplayPositionFollowsItsTrack) {
    Armature* a = makeFighter();
    Bone* local = a->getBone("localPoint");
    Bone* bullet = a->getBone("bullet");
    ASSERT_NE(local, nullptr);
    ASSERT_NE(bullet, nullptr);
    // The offsets add up along the parents: 40 + 0 across and 10 + 50 up.
    EXPECT_EQ(bullet->getDisplayPosition(), (Vec2{40, 60}));  // rest pose: own offset plus the body's
    a->getAnimation()->play("attack");
    step(10);
    // Frame 10 is halfway between the keys at 0 and 20, so x is half of 60. The body's own track
    // has reached 10 by then, which moves the bullet from 40 to 50.
    EXPECT_NEAR(local->getDisplayPosition().x, 30.f, 0.01f);
    EXPECT_NEAR(bullet->getDisplayPosition().x, 50.f, 0.01f);  // follows its parent "body"
    step(20);
    EXPECT_NEAR(local->getDisplayPosition().x, 60.f, 0.01f);   // holds the last pose
    EXPECT_EQ(a->getBone("nope"), nullptr);
    EXPECT_EQ(a->getBones().size(), 5u);
    // Only a bone with a display in the data has a render node; for pure marker bones the getter
    // returns null, so callers have to test it.
    EXPECT_NE(a->getBone("body")->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(a->getBone("OriginPoint")->getDisplayRenderNode(), nullptr);
    a->setColor({106, 113, 209});  // an afterimage's tint and fade reach the pictures
    a->setOpacity(180);
    EXPECT_EQ(a->getBone("body")->getDisplayRenderNode()->getColor(), (Color3B{106, 113, 209}));
    EXPECT_EQ(a->getBone("body")->getDisplayRenderNode()->getOpacity(), 180);
}

TEST_F(ArmatureTest, CallbacksMayPlayAnotherMovementOrRemoveTheArmature) {
    Armature* a = makeFighter();
    // Replaces the callback set by makeFighter(), so it has to record the events itself.
    a->getAnimation()->setMovementEventCallFunc([&](Armature* arm, MovementEventType type, const std::string& name) {
        movementEvents.push_back(name + "#" + std::to_string(static_cast<int>(type)));
        // The name must go on reading "hurt" after play() has switched the movement. If it
        // followed the current movement, the next line would remove the armature at once.
        if (type == MovementEventType::Complete && name == "hurt") arm->getAnimation()->play("attack");
        if (type == MovementEventType::Complete && name == "attack") arm->removeFromParent();
    });
    a->getAnimation()->play("hurt");
    step(4);
    // The movement chosen inside the callback has to survive the rest of the step that completed
    // "hurt".
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "attack");
    // One step more than the 20 frames of "attack", which leaves a frame to spare for the switch.
    step(21);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_EQ(movementEvents, (std::vector<std::string>{"hurt#0", "hurt#1", "attack#0", "attack#1"}));
    step(5);  // the removed armature is gone and nothing runs for it
}

TEST_F(ArmatureTest, NamesPlayInSequenceAndIndexesPlayToo) {
    Armature* a = makeFighter();
    // The unknown name is logged and left out of the queue, so "attack" follows "hurt" directly.
    a->getAnimation()->playWithNames({"hurt", "missing", "attack"});
    EXPECT_TRUE(logContains("no movement 'missing'"));
    step(4);
    // With a movement still queued, the end of "hurt" does not count as complete; that comes after
    // the last name.
    EXPECT_FALSE(a->getAnimation()->isComplete());
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "attack");
    step(21);
    EXPECT_TRUE(a->getAnimation()->isComplete());
    // Indexes start at 0 and follow the order in the data, so 1 is "wait".
    a->getAnimation()->playWithIndex(1);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "wait");
    EXPECT_TRUE(a->getAnimation()->isLooping());
    EXPECT_TRUE(a->getAnimation()->hasMovement("hurt"));
    EXPECT_FALSE(a->getAnimation()->hasMovement("fly"));
    // Stopping counts as complete, even for a looping movement that would never get there by
    // itself.
    a->getAnimation()->stop();
    EXPECT_TRUE(a->getAnimation()->isComplete());
}

// An unknown name gives an empty object and a log line, not null, so callers may play, step and
// look up bones without a check of their own.
TEST_F(ArmatureTest, UnknownNameGivesAHarmlessEmptyArmature) {
    Armature* a = Armature::create("no_such_fighter");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isEmpty());
    EXPECT_TRUE(logContains("unknown armature 'no_such_fighter'"));
    scene()->addChild(a);
    a->getAnimation()->play("attack");
    a->getAnimation()->playWithIndex(0);
    step(5);
    EXPECT_EQ(a->getBone("OriginPoint"), nullptr);
    EXPECT_EQ(a->getAnimation()->getMovementCount(), 0);
}

TEST_F(ArmatureTest, ArmaturesOutliveTheirDataRegistry) {
    auto& mgr = ArmatureDataManager::getInstance();
    // The counter tells a cached answer from a second read, since both calls return true.
    int parsed = mgr.parseCount();
    EXPECT_TRUE(mgr.addArmatureFileInfo(path));  // again: no second parse
    EXPECT_EQ(mgr.parseCount(), parsed);
    Armature* a = makeFighter();
    // The live armature has to keep its own hold on the data, because the registry forgets the
    // name here and is emptied soon after, before the first play.
    mgr.removeArmatureFileInfo(path);
    EXPECT_EQ(mgr.getArmatureData("fighter"), nullptr);
    Armature::create("fighter");  // the registry no longer knows it
    mgr.clear();
    a->getAnimation()->play("attack");
    step(20);
    EXPECT_TRUE(a->getAnimation()->isComplete());
    EXPECT_FALSE(mgr.addArmatureFileInfo("actor/none.ExportJson"));
    // Asked twice on purpose: both calls fail, but the missing file is logged once.
    EXPECT_FALSE(mgr.addArmatureFileInfo("actor/none.ExportJson"));
    EXPECT_EQ(logCount("ArmatureDataManager: missing armature file actor/none.ExportJson"), 1u);
}

TEST_F(ArmatureTest, MalformedDataIsRefusedWithAReason) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"armatures": [{"bones": []}]})", "without a name"},
        {R"({"armatures": [{"name": "a", "bones": [{"name": "b", "parent": "x"}]}]})", "unknown parent"},
        {R"({"armatures": [{"name": "a", "bones": [{"name": "b"}, {"name": "b"}]}]})", "duplicate bone"},
        {R"({"armatures": [{"name": "a", "movements": [{"name": "m", "frames": 0}]}]})", "shorter than one frame"},
        {R"({"armatures": [{"name": "a", "movements": [{"name": "m", "frames": 5, "events": [{"frame": 9}]}]}]})",
         "event outside"},
        {R"({"armatures": [{"name": "a", "movements": [{"name": "m", "tracks": [{"bone": "z"}]}]}]})", "unknown bone"},
        {R"({"armatures": [{"name": "a"}, {"name": "a"}]})", "duplicate armature"},
        {R"({"nothing": 1})", "no \"armatures\""},
        {R"(not json)", "not a JSON object"},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<const ArmatureData>> out;
        std::string error;
        EXPECT_FALSE(parseArmatureFile(c.text, out, &error)) << c.text;
        // A refused file yields nothing at all. In the duplicate armature row a plain first entry
        // comes before the refused one, and even that must not be handed out.
        EXPECT_TRUE(out.empty());
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
    }
}

TEST_F(ArmatureTest, StepWalksTheLiveArmaturesInCreationOrderWhileTheyComeAndGo) {
    std::vector<int> started;
    std::vector<Armature*> made;
    // A named std::function, because the callback inside calls it again. The id is captured by
    // value, since the parameter is gone by the time the callback runs.
    std::function<Armature*(int)> make = [&](int id) {
        Armature* a = Armature::create("fighter");
        scene()->addChild(a);
        a->getAnimation()->setMovementEventCallFunc([&, id](Armature*, MovementEventType type, const std::string&) {
            if (type != MovementEventType::Start) return;
            started.push_back(id);
            // The size test makes this happen once: after the push there are 11 entries, so later
            // starts of armature 2 skip it.
            if (id == 2 && made.size() == 10) {
                made[5]->removeFromParent();  // later in this walk: off the stage, so skipped
                made.push_back(make(10));     // not in this walk: starts in the next
            }
        });
        a->getAnimation()->play("hurt");
        return a;
    };
    for (int i = 0; i < 10; ++i) made.push_back(make(i));
    // Starts are reported in the step and not in play(), so these five, removed before the first
    // step, never show up in the list.
    for (int i : {1, 3, 4, 7, 9}) made[static_cast<std::size_t>(i)]->removeFromParent();
    step();  // the removed ones are destroyed at its end
    EXPECT_EQ(started, (std::vector<int>{0, 2, 6, 8}));
    step();
    EXPECT_EQ(started.back(), 10);
    made.push_back(make(11));
    made.push_back(make(12));
    step();
    // Armatures 11 and 12 have reported their first start, so the list is emptied to hold the
    // replayed ones alone. They must come in creation order, with the gaps of the removed ones
    // closed.
    started.clear();
    for (int i : {0, 2, 6, 8, 10, 11, 12}) made[static_cast<std::size_t>(i)]->getAnimation()->play("hurt");
    step();
    EXPECT_EQ(started, (std::vector<int>{0, 2, 6, 8, 10, 11, 12}));
}

TEST_F(ArmatureTest, BonesFollowAMovedAnchorAndReturnToRestWhenTheMovementChanges) {
    auto blinker = (writableDir() / "blinker.ExportJson").string();
    std::ofstream(blinker) << R"({"armatures": [{"name": "blinker", "size": [100, 200],
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 5, "y": 7},
                {"name": "hand", "parent": "arm", "x": 3, "y": 0}],
      "movements": [
        {"name": "fade", "frames": 10, "tracks": [{"bone": "arm", "keys": [
          {"frame": 0, "x": 5, "y": 7}, {"frame": 10, "x": 25, "y": 7, "rotation": 90, "scaleX": 2, "scaleY": 3, "opacity": 0}]}]},
        {"name": "still", "frames": 30, "loop": true}]}]})";
    ASSERT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo(blinker));
    Armature* a = Armature::create("blinker");
    scene()->addChild(a);
    Bone* arm = a->getBone("arm");
    Bone* hand = a->getBone("hand");
    ASSERT_NE(hand, nullptr);
    a->getAnimation()->play("fade");
    step(10);  // the last key: held
    // Only positions pass from parent to child: 25 + 3 and 7 + 0. The arm's turn of 90 degrees and
    // its scale do not move the hand.
    EXPECT_EQ(hand->getDisplayPosition(), (Vec2{28, 7}));
    EXPECT_EQ(arm->getRotation(), 90.f);
    EXPECT_EQ(arm->getScaleY(), 3.f);
    EXPECT_EQ(arm->getOpacity(), 0);
    a->getAnimation()->play("still");  // no tracks: every bone at rest again, at once
    // Checked with no step in between, so play() itself has to put the bones back.
    EXPECT_EQ(arm->getDisplayPosition(), (Vec2{5, 7}));
    EXPECT_EQ(hand->getPosition(), (Vec2{8, 7}));
    EXPECT_EQ(arm->getRotation(), 0.f);
    EXPECT_EQ(arm->getScaleX(), 1.f);
    EXPECT_EQ(arm->getScaleY(), 1.f);
    EXPECT_EQ(arm->getOpacity(), 255);
    step(3);
    a->setAnchorPoint({0.5f, 0.25f});  // the pose is unchanged, the bones' node positions move
    step();
    EXPECT_EQ(hand->getDisplayPosition(), (Vec2{8, 7}));
    // The anchor point in pixels is 0.5 * 100 and 0.25 * 200, so (50, 50) is added to each node
    // position, while the display position leaves it out.
    EXPECT_EQ(hand->getPosition(), (Vec2{58, 57}));
    EXPECT_EQ(a->getBone("root")->getPosition(), (Vec2{50, 50}));
}

// Needs no stage, so it runs without the fixture. The expected rule is that of std::lround, halves
// away from zero: 2.5 gives 3 and -2.5 gives -3.
TEST(ArmatureRounding, OpacityRoundsAsTheLibraryDoes) {
    const float inf = std::numeric_limits<float>::infinity();
    // Values where adding 0.5 and cutting off goes wrong in float: 0.49999997 + 0.5 rounds up to
    // 1, and from 8388608 on a float has no fraction left, so the sum itself can round to the next
    // integer.
    std::vector<float> values = {0.f, -0.f, 0.49999997f, 0.5f, 0.50000006f, 2.5f, -0.5f, -2.5f, 8388607.5f, 8388609.f,
                                 16777217.f, 999999936.f, 1e9f, -1e9f, 3e9f, inf, -inf};
    // Tries each half from -299.5 to 300.5 with its three nearest floats on either side, where a
    // slightly wrong rounding would show first.
    for (int k = -300; k <= 300; ++k) {
        float below = static_cast<float>(k) + 0.5f;
        float above = below;
        for (int j = 0; j < 4; ++j) {
            values.push_back(below);
            values.push_back(above);
            below = std::nextafter(below, -inf);
            above = std::nextafter(above, inf);
        }
    }
    for (float v : values) EXPECT_EQ(detail::roundHalfAway(v), std::lround(v)) << v;
}

} // namespace
} // namespace eng
