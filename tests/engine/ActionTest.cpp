/*
 * Puts nodes on a stage scene, gives them actions, advances the game loop with step() and checks
 * node state, running counts and the order of calls. Time is counted in frames at 60 a second, so
 * a 0.5 second action has to end on frame 30. An action begins with runAction() and leaves the
 * node's running count when it finishes, is stopped or its node leaves the stage. Later tests make
 * nodes and actions vanish during a step and check that the rest keep their order. Nodes are
 * reference counted, so a raw pointer holds only while the scene or a retain() keeps the node.
 */
#include "engine/action/ActionManager.h"
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {
using namespace eng;

class ActionTest : public EngineFixture {
protected:
    // The scene keeps the node alive, so the returned pointer is borrowed and must not be released
    // by the caller.
    Node* onStage() {
        Node* n = Node::create();
        scene()->addChild(n);
        return n;
    }
};

// One row of the table below. The action comes from a factory, so it is built only when its row
// runs, after the node has been prepared.
struct EndState {
    const char* name;
    std::function<Action*()> make;
    // Duration times 60, for example 0.8 s gives 48. Instant actions such as Hide still need one
    // frame, because they act in a step and not in runAction().
    int frames;                                   // frames until the end state
    std::function<void(Node*)> prepare;           // optional start state
    std::function<bool(Node*)> atEnd;             // the end state
};

// The tolerance is absolute, 0.001, which leaves room for the rounding of summed frame times. A
// NaN on either side compares false and so fails the check.
bool near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

TEST_F(ActionTest, EveryKindReachesItsEndStateAfterTheRightFrames) {
    // Rows with a start state show which actions are relative. ScaleBy multiplies, so a scale of 2
    // with factors 3 and 0.5 ends at 6 and 1. RotateTo from 10 to 350 may turn by -20 and end at
    // -10, so its check adds 360 and takes the remainder, which gives 350 for either form.
    const std::vector<EndState> cases = {
        {"MoveTo", [] { return MoveTo::create(1.f, {60.f, 30.f}); }, 60, nullptr,
         [](Node* n) { return near(n->getPositionX(), 60.f) && near(n->getPositionY(), 30.f); }},
        {"MoveBy", [] { return MoveBy::create(0.8f, {0.f, 100.f}); }, 48, [](Node* n) { n->setPosition(5.f, 5.f); },
         [](Node* n) { return near(n->getPositionX(), 5.f) && near(n->getPositionY(), 105.f); }},
        {"JumpBy lands", [] { return JumpBy::create(0.5f, {30.f, 0.f}, 40.f, 2); }, 30, nullptr,
         [](Node* n) { return near(n->getPositionX(), 30.f) && near(n->getPositionY(), 0.f); }},
        {"ScaleTo", [] { return ScaleTo::create(0.5f, 2.f); }, 30, nullptr, [](Node* n) { return near(n->getScaleX(), 2.f); }},
        {"ScaleBy", [] { return ScaleBy::create(0.5f, 3.f, 0.5f); }, 30, [](Node* n) { n->setScale(2.f); },
         [](Node* n) { return near(n->getScaleX(), 6.f) && near(n->getScaleY(), 1.f); }},
        {"RotateTo short way", [] { return RotateTo::create(0.5f, 350.f); }, 30, [](Node* n) { n->setRotation(10.f); },
         [](Node* n) { return near(std::fmod(n->getRotation() + 360.f, 360.f), 350.f); }},
        {"RotateBy", [] { return RotateBy::create(1.f, 720.f); }, 60, nullptr, [](Node* n) { return near(n->getRotation(), 720.f); }},
        {"FadeOut", [] { return FadeOut::create(0.5f); }, 30, nullptr, [](Node* n) { return n->getOpacity() == 0; }},
        {"FadeIn", [] { return FadeIn::create(0.2f); }, 12, [](Node* n) { n->setOpacity(0); },
         [](Node* n) { return n->getOpacity() == 255; }},
        {"FadeTo", [] { return FadeTo::create(0.5f, 128); }, 30, nullptr, [](Node* n) { return n->getOpacity() == 128; }},
        {"TintTo", [] { return TintTo::create(0.5f, {106, 113, 209}); }, 30, nullptr,
         [](Node* n) { return n->getColor() == Color3B{106, 113, 209}; }},
        {"Blink restores", [] { return Blink::create(0.5f, 3); }, 30, nullptr, [](Node* n) { return n->isVisible(); }},
        {"Hide", [] { return Hide::create(); }, 1, nullptr, [](Node* n) { return !n->isVisible(); }},
        {"Show", [] { return Show::create(); }, 1, [](Node* n) { n->setVisible(false); }, [](Node* n) { return n->isVisible(); }},
        {"Delay then move", [] { return Sequence::create(Delay::create(1.f), MoveTo::create(0.5f, {10.f, 0.f})); }, 90,
         nullptr, [](Node* n) { return near(n->getPositionX(), 10.f); }},
        {"Spawn", [] { return Spawn::create(ScaleTo::create(0.5f, 2.f), FadeOut::create(1.f)); }, 60, nullptr,
         [](Node* n) { return near(n->getScale(), 2.f) && n->getOpacity() == 0; }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.25f, {10.f, 0.f}), 4); }, 60, nullptr,
         [](Node* n) { return near(n->getPositionX(), 40.f); }},
        {"Ease exponential out", [] { return easeExponentialOut(MoveBy::create(0.8f, {0.f, 100.f})); }, 48, nullptr,
         [](Node* n) { return near(n->getPositionY(), 100.f); }},
        {"Ease sine in-out", [] { return Ease::create(ScaleTo::create(0.5f, 0.5f), EaseType::SineInOut); }, 30, nullptr,
         [](Node* n) { return near(n->getScale(), 0.5f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = onStage();
        if (c.prepare) c.prepare(n);
        n->runAction(c.make());
        // Stopping one frame short catches an action that ends too early; the single step after it
        // catches one that ends too late. For one-frame rows this is step(0), and the action must
        // still be pending.
        step(c.frames - 1);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << "ended a frame early";
        step();
        EXPECT_TRUE(c.atEnd(n));
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

TEST_F(ActionTest, EasesKeepTheirEndsAndShape) {
    for (EaseType t : {EaseType::In, EaseType::Out, EaseType::InOut, EaseType::ExponentialIn, EaseType::ExponentialOut,
                       EaseType::ExponentialInOut, EaseType::SineIn, EaseType::SineOut, EaseType::SineInOut,
                       EaseType::BackIn, EaseType::BackOut, EaseType::BackInOut}) {
        // Both ends have to hold for every listed curve, the Back ones included: an eased action
        // that did not map 1 to 1 would miss its target value.
        EXPECT_FLOAT_EQ(easeValue(t, 0.f), 0.f);
        EXPECT_FLOAT_EQ(easeValue(t, 1.f), 1.f);
    }
    // The usual curve 1 - 2^(-10t) gives 0.75 at 0.2, and its mirror 2^(10(t-1)) gives about
    // 0.004, so the bounds tell the two apart.
    EXPECT_GT(easeValue(EaseType::ExponentialOut, 0.2f), 0.7f);  // fast start
    EXPECT_LT(easeValue(EaseType::ExponentialIn, 0.2f), 0.01f);
    EXPECT_LT(easeValue(EaseType::BackIn, 0.2f), 0.f);           // pulls back first
}

TEST_F(ActionTest, ProgressActionsDriveAProgressTimer) {
    ProgressTimer* bar = ProgressTimer::create(nullptr);
    scene()->addChild(bar);
    bar->runAction(ProgressTo::create(0.5f, 40.f));
    // Fifteen of the 30 frames are half the way from 0 to 40, hence 20.
    step(15);
    EXPECT_NEAR(bar->getPercentage(), 20.f, 1e-3);
    step(15);
    EXPECT_NEAR(bar->getPercentage(), 40.f, 1e-3);
    // A cool-down: jumps to 100 at once, then runs down to 0.
    bar->runAction(ProgressFromTo::create(1.f, 100.f, 0.f));
    // The jump to the start value and the first frame's progress fall in the same step, so the bar
    // reads 100 - 100/60, about 98.33, and not 100.
    step();
    EXPECT_NEAR(bar->getPercentage(), 100.f - 100.f / 60.f, 1e-2);
    step(59);
    EXPECT_NEAR(bar->getPercentage(), 0.f, 1e-3);
    // The setter keeps the percentage in 0 to 100: NaN reads back as 0, and 250 is cut to 100.
    bar->setPercentage(std::nanf(""));
    EXPECT_EQ(bar->getPercentage(), 0.f);
    bar->setPercentage(250.f);
    EXPECT_EQ(bar->getPercentage(), 100.f);
}

TEST_F(ActionTest, ACallMayRemoveItsOwnTargetMidSequence) {
    // The destructor reports through a flag outside the node, so the test can ask whether the node
    // is gone without touching freed memory.
    struct Pop : Node {
        bool* alive = nullptr;
        ~Pop() override { *alive = false; }
    };
    bool alive = true;
    auto* pop = new Pop();
    pop->alive = &alive;
    scene()->addChild(pop);
    // Drops the reference that came with new. From here the scene's reference is the one that
    // keeps the node, so removing it from its parent can really destroy it.
    pop->release();
    bool insideAlive = false;
    int after = 0;
    // The delay takes 6 frames, so the call runs in the sixth. It reads the node after removing
    // it, which works only if destruction waits until the step is over.
    pop->runAction(Sequence::create(Delay::create(0.1f), Call::create([&] {
                                        pop->removeFromParent();
                                        insideAlive = alive && pop->getNumberOfRunningActions() == 0;
                                    }),
                                    Call::create([&] { ++after; })));
    pop->runAction(RepeatForever::create(MoveBy::create(0.1f, {1.f, 0.f})));
    step(6);
    EXPECT_TRUE(insideAlive);  // cleanup stopped every action, the node itself lives on
    EXPECT_EQ(after, 0);       // the rest of the sequence never runs
    EXPECT_FALSE(alive);       // gone at the end of that frame
    step(10);
}

TEST_F(ActionTest, RemoveSelfEndsASequence) {
    Node* n = onStage();
    n->runAction(Sequence::create(ScaleTo::create(0.1f, 2.f), FadeOut::create(0.1f), RemoveSelf::create()));
    // Six frames of scaling and six of fading. RemoveSelf takes no time, so it has to run in the
    // twelfth frame together with the end of the fade.
    step(12);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(ActionTest, TagsStopOneOrAllAndACallMayStopOthers) {
    Node* n = onStage();
    Action* a = MoveBy::create(1.f, {60.f, 0.f});
    a->setTag(1001);
    n->runAction(a);
    Action* b = MoveBy::create(1.f, {0.f, 60.f});
    b->setTag(1001);
    n->runAction(b);
    Action* c = RotateBy::create(1.f, 60.f);
    c->setTag(10005);
    n->runAction(c);
    EXPECT_EQ(n->getActionByTag(1001), a);
    n->stopActionByTag(1001);  // the first one only
    EXPECT_EQ(n->getActionByTag(1001), b);
    // The first move was stopped before any step, so x stays 0, while the second has covered 30 of
    // its 60 units after half its second.
    step(30);
    EXPECT_NEAR(n->getPositionX(), 0.f, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 30.f, 1e-3);

    // A link timer stops the other by tag from inside its own call.
    Action* stopper = Sequence::create(Delay::create(0.1f), Call::create([n] { n->stopAllActionsByTag(1001); }));
    n->runAction(stopper);
    // The second move has run 36 of its 60 frames by now, so its absence comes from the stop by
    // tag and not from reaching its end.
    step(6);
    EXPECT_EQ(n->getActionByTag(1001), nullptr);
    EXPECT_NE(n->getActionByTag(10005), nullptr);
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(n->getActionByTag(10005), nullptr);
}

// The two sequences start 15 frames apart and wait 30 frames each, so they fire on frames 30 and
// 45. Starting the second must neither replace nor restart the first.
TEST_F(ActionTest, TwoIndependentDelayedCallsOnOneNode) {
    Node* n = onStage();
    std::vector<int> fired;
    n->runAction(Sequence::create(Delay::create(0.5f), Call::create([&] { fired.push_back(1); })));
    step(15);
    n->runAction(Sequence::create(Delay::create(0.5f), Call::create([&] { fired.push_back(2); })));
    step(15);
    EXPECT_EQ(fired, (std::vector<int>{1}));
    step(15);
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
}

TEST_F(ActionTest, RepeatForeverRunsUntilStoppedAndZeroLengthRunsOncePerFrame) {
    Node* n = onStage();
    int calls = 0;
    n->runAction(RepeatForever::create(Sequence::create(Delay::create(0.25f), Call::create([&] { ++calls; }))));
    // A round lasts 15 frames, so 60 frames hold four. The time left over at the end of a round
    // must not be lost, or the count would drift.
    step(60);
    EXPECT_EQ(calls, 4);
    n->stopAllActions();
    step(60);
    EXPECT_EQ(calls, 4);
    int instant = 0;
    // A call uses up no time, so repeating it until the frame's time is spent would never end. The
    // rule is one round per frame: five steps, five calls.
    n->runAction(RepeatForever::create(Call::create([&] { ++instant; })));
    step(5);
    EXPECT_EQ(instant, 5);
}

TEST_F(ActionTest, CloneRunsTheSameDescriptionOnAnotherNode) {
    Node* a = onStage();
    Node* b = onStage();
    auto* seq = Sequence::create(MoveBy::create(0.5f, {10.f, 0.f}), ScaleTo::create(0.5f, 2.f));
    a->runAction(seq);
    // The clone is taken when the original is already running on the first node, and must still
    // run from its own start on the second.
    b->runAction(seq->clone());
    step(60);
    EXPECT_NEAR(a->getPositionX(), 10.f, 1e-3);
    EXPECT_NEAR(b->getPositionX(), 10.f, 1e-3);
    EXPECT_NEAR(b->getScale(), 2.f, 1e-3);
}

} // namespace

// Nodes with an action, a schedule and a listener each, some removed (one by its own action, one
// put back and started again): the others keep running in their order, and the books balance.
TEST_F(ActionTest, RemovingNodesLeavesTheOthersRunningInOrder) {
    auto& director = Director::getInstance();
    std::vector<std::string> log;
    std::vector<Node*> nodes;
    // Registers one action, one schedule and one listener for a node. The tag is captured by value
    // because the callbacks outlive this call; the log is shared by reference.
    auto start = [&](Node* n, int i) {
        const std::string tag = std::to_string(i);
        n->runAction(RepeatForever::create(Call::create([&log, tag] { log.push_back("a" + tag); })));
        director.getScheduler().schedule([&log, tag](float) { log.push_back("s" + tag); }, n, 0.f,
                                         Scheduler::kForever, 0.f, "tick");
        director.getEventDispatcher().addEventListenerWithSceneGraphPriority(
            EventListenerCustom::create("ping", [&log, tag](EventCustom*) { log.push_back("l" + tag); }), n);
    };
    for (int i = 0; i < 6; ++i) {
        nodes.push_back(onStage());
        nodes.back()->retain();  // kept for the re-add below
        start(nodes.back(), i);
    }
    // Node 2 removes itself from inside its own action's step.
    nodes[2]->runAction(Call::create([&] { nodes[2]->removeFromParent(); }));
    step();
    nodes[1]->removeFromParent();
    nodes[4]->removeFromParent();
    scene()->addChild(nodes[4]);  // back on stage: its cleanup stopped everything, so start again
    start(nodes[4], 4);

    // Nodes 0, 3, 5 and the restarted 4 remain, with one entry each in the three registries. A
    // higher count would mean that a removed node left something behind.
    EXPECT_EQ(director.getScheduler().size(), 4u);
    EXPECT_EQ(director.getActionManager().getNumberOfRunningActions(), 4u);
    EXPECT_EQ(director.getEventDispatcher().listenerCount(), 4u);
    // The earlier step has logged too, and its entries would spoil the exact comparison below.
    log.clear();
    step();
    director.getEventDispatcher().dispatchCustomEvent("ping");
    // Schedules and actions in registration order (node 4 now last); listeners by the scene
    // graph, top-most (last drawn) first.
    EXPECT_EQ(log, (std::vector<std::string>{"s0", "s3", "s5", "s4", "a0", "a3", "a5", "a4", "l4", "l5", "l3", "l0"}));
    // Balances the retain() in the loop above, for the removed nodes as well.
    for (Node* n : nodes) n->release();
}

// Many targets leaving, oldest first and in between, some coming back with new actions and
// some stopping from inside a step: every frame steps the ones left in the order of their
// (latest) first action, and the emptied order list is reused without mixing them up.
TEST_F(ActionTest, TargetsStepInFirstActionOrderThroughManyRemovals) {
    auto& actions = Director::getInstance().getActionManager();
    std::vector<int> stepped;
    std::vector<Node*> nodes;
    auto start = [&](int i) {
        nodes[static_cast<std::size_t>(i)]->runAction(
            RepeatForever::create(Call::create([&stepped, i] { stepped.push_back(i); })));
    };
    for (int i = 0; i < 40; ++i) {
        nodes.push_back(onStage());
        start(i);
    }
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i) expected.push_back(i);
    // The index must still be in the expected list, since erasing at end() is undefined. The
    // callers take it from that list, and it is passed by value, so the erase cannot change it
    // midway.
    auto drop = [&](int i) {
        nodes[static_cast<std::size_t>(i)]->stopAllActions();
        expected.erase(std::find(expected.begin(), expected.end(), i));
    };
    // Does nothing for a target that is still running; a second repeating call would log its index
    // twice per frame.
    auto restart = [&](int i) {
        if (std::find(expected.begin(), expected.end(), i) != expected.end()) return;
        start(i);
        expected.push_back(i);
    };
    // In round 0 this drops 0 to 3, then 22 from the middle and 39 from the end, and puts 0 and 2
    // back at the tail. Each round removes six and returns two, so 40 targets shrink to 16.
    for (int round = 0; round < 6; ++round) {
        // The oldest few, one from the middle, one of the newest.
        for (int k = 0; k < 4 && !expected.empty(); ++k) drop(expected.front());
        if (expected.size() > 2) drop(expected[expected.size() / 2]);
        if (!expected.empty()) drop(expected.back());
        // Some of the gone come back and go last; one runs a second action (no new place).
        restart(round * 4);
        restart(round * 4 + 2);
        nodes[static_cast<std::size_t>(expected.front())]->runAction(Delay::create(10.f));
        stepped.clear();
        step();
        EXPECT_EQ(stepped, expected) << "round " << round;
        // The extra one is the long delay on the front target. It never piles up, because that
        // target is the first to be dropped in the next round.
        EXPECT_EQ(actions.getNumberOfRunningActions(), expected.size() + 1);
    }
    // A target stopping itself and the next one from inside its step.
    const int first = expected[0];
    const int second = expected[1];
    // The first target loses the very action being stepped, and the second loses its actions
    // before its turn comes, so the walk must cope with both.
    nodes[static_cast<std::size_t>(first)]->runAction(Call::create([&] {
        nodes[static_cast<std::size_t>(first)]->stopAllActions();
        nodes[static_cast<std::size_t>(second)]->stopAllActions();
    }));
    step();
    expected.erase(expected.begin(), expected.begin() + 2);
    // Cleared between the two steps, because the first target may already have logged in the frame
    // that stopped it.
    stepped.clear();
    step();
    EXPECT_EQ(stepped, expected);
    actions.removeAllActions();
    stepped.clear();
    step();
    EXPECT_TRUE(stepped.empty());
    EXPECT_EQ(actions.getNumberOfRunningActions(), 0u);
}
