/*
 * Feeds custom events, touches and key presses to the engine's event dispatcher and compares the
 * callbacks that ran with an exact list. Many listeners append a short text to the shared vector
 * calls, so one comparison shows who was called, in which order, and who was left out. The vector
 * grows until a test clears it, so a later expectation can include earlier entries. Touch tests
 * build a small node tree first, because a bound listener is heard according to its node's place
 * and state there. The last test leaves events aside and checks the cached world transforms behind
 * hit testing.
 */
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/EngineSandbox.h"

#include <string>
#include <vector>

namespace {
using namespace eng;

class EventDispatcherTest : public EngineFixture {
protected:
    EventDispatcher& dispatcher() { return Director::getInstance().getEventDispatcher(); }

    // A one-by-one listener on node that records "<name> <phase>" and claims when told to.
    ListenerId recordTouches(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The callbacks run long after recordTouches has returned, so name and claim are captured
        // by copy; a reference to them would dangle. this is captured for access to calls.
        l->onTouchBegan = [=, this](Touch*, Event*) {
            calls.push_back(name + " began");
            // Returning true claims the touch and brings this listener its later phases. With
            // false, the began entry is the last one the listener records for that touch.
            return claim;
        };
        l->onTouchMoved = [=, this](Touch*, Event*) { calls.push_back(name + " moved"); };
        l->onTouchEnded = [=, this](Touch*, Event*) { calls.push_back(name + " ended"); };
        l->onTouchCancelled = [=, this](Touch*, Event*) { calls.push_back(name + " cancelled"); };
        // The handle matters when one node carries several listeners: the popup test uses it to
        // take off "eater" while the popup's first listener stays.
        return dispatcher().addEventListenerWithSceneGraphPriority(l, node);
    }

    // googletest builds a new fixture object for each test, so the list starts empty without a
    // reset.
    std::vector<std::string> calls;
};

// Lower priority numbers run first, and equal numbers keep their registration order. The adds are
// shuffled to tell the two rules apart: -10 gives first, -1 gives view1 then view2, 1 gives plain1
// then plain2, and 5 gives late, although late was added third.
TEST_F(EventDispatcherTest, CustomListenersRunByPriorityThenRegistration) {
    auto add = [&](const std::string& name, int prio) {
        dispatcher().addCustomEventListener("UPDATE_GOLD", [this, name](EventCustom*) { calls.push_back(name); }, prio);
    };
    add("plain1", 1);
    add("view1", -1);
    add("late", 5);
    add("view2", -1);
    add("plain2", 1);
    add("first", -10);
    // Registered under another name, so a dispatch that ignored names would put "other" into the
    // list compared below.
    dispatcher().addCustomEventListener("OTHER", [this](EventCustom*) { calls.push_back("other"); });
    dispatcher().dispatchCustomEvent("UPDATE_GOLD");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "view1", "view2", "plain1", "plain2", "late"}));
}

TEST_F(EventDispatcherTest, UserDataReachesTheListenerAndTheObserver) {
    int record = 42;
    void* seen = nullptr;
    dispatcher().addCustomEventListener("UPDATE_LOAD", [&](EventCustom* e) { seen = e->getUserData(); }, -1);
    dispatcher().dispatchCustomEvent("UPDATE_LOAD", &record);
    // The payload is handed over as a bare pointer, so the very address must arrive, not a copy of
    // the 42. The pointed-to object has to live for as long as a listener or observer may read it.
    EXPECT_EQ(seen, &record);
    ASSERT_EQ(customEvents().size(), 1u);
    EXPECT_EQ(customEvents()[0].name, "UPDATE_LOAD");
    EXPECT_EQ(customEvents()[0].userData, &record);
    // The fixture's record is independent of listeners: an event that reaches nobody is still
    // noted, after the earlier one.
    dispatcher().dispatchCustomEvent("NOBODY_LISTENS");
    EXPECT_EQ(customEventNames(), (std::vector<std::string>{"UPDATE_LOAD", "NOBODY_LISTENS"}));
}

// The first dispatch of A runs a1, which removes a2, adds a listener and dispatches B before it
// returns; b therefore lands between a1 and a3. This pins down that a dispatch copes with its
// listener list changing under it, at both nesting levels.
TEST_F(EventDispatcherTest, ReentrantDispatchWithListenersAddedAndRemovedMidway) {
    // Declared ahead of the callbacks, which capture them by reference. The values are filled in
    // by the registrations further down, before the dispatch makes a callback read them.
    ListenerId second, third;
    dispatcher().addCustomEventListener("A", [&](EventCustom*) {
        calls.push_back("a1");
        // Removing a later listener: it is not called; adding one: not called by this dispatch.
        dispatcher().removeEventListener(second);
        dispatcher().addCustomEventListener("A", [&](EventCustom*) { calls.push_back("added"); }, -1);
        dispatcher().dispatchCustomEvent("B");  // nested dispatch
    }, -1);
    second = dispatcher().addCustomEventListener("A", [&](EventCustom*) { calls.push_back("a2"); }, -1);
    third = dispatcher().addCustomEventListener("A", [&](EventCustom*) {
        calls.push_back("a3");
        dispatcher().removeEventListener(third);  // its own handle, mid-call
    }, -1);
    // This listener removes every B listener, itself included, while the nested dispatch is still
    // running it.
    dispatcher().addCustomEventListener("B", [&](EventCustom*) {
        calls.push_back("b");
        dispatcher().removeCustomEventListeners("B");
    });
    dispatcher().dispatchCustomEvent("A");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b", "a3"}));
    calls.clear();
    dispatcher().dispatchCustomEvent("A");
    // In the second round a1 removes the stale handle second again, which does nothing, and adds
    // another copy of the listener. The copy from round one now answers and the new one waits,
    // hence a single "added". B has no listeners left and a3 took itself off in round one.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "added"}));
    EXPECT_EQ(dispatcher().customListenerCount("B"), 0u);
}

// Handles may outlive their listeners. Removing one twice, after removeAllEventListeners, or in
// its empty default form must change nothing, so owners can drop a handle without first asking
// whether it is still valid.
TEST_F(EventDispatcherTest, RemovalByHandleIsIdempotentAlsoAfterRemoveAll) {
    ListenerId a = dispatcher().addCustomEventListener("X", [&](EventCustom*) { calls.push_back("a"); });
    ListenerId b = dispatcher().addCustomEventListener("X", [&](EventCustom*) { calls.push_back("b"); });
    dispatcher().removeEventListener(a);
    dispatcher().removeEventListener(a);
    dispatcher().dispatchCustomEvent("X");
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    dispatcher().removeAllEventListeners();
    dispatcher().removeEventListener(b);  // stale
    dispatcher().removeEventListener(ListenerId{});
    ListenerId c = dispatcher().addCustomEventListener("X", [&](EventCustom*) { calls.push_back("c"); });
    dispatcher().removeEventListener(b);  // a stale handle never hits a newer listener
    dispatcher().dispatchCustomEvent("X");
    // calls was not cleared in between: "b" comes from the first dispatch and "c" from the second.
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(dispatcher().hasListener(c));
    EXPECT_FALSE(dispatcher().hasListener(b));
}

// The callback drops the scene's hold on the panel while the panel's own listener is still
// running. The panel must survive until the callback is over and be destroyed by the next frame
// step.
TEST_F(EventDispatcherTest, ANodeMayRemoveItselfFromItsOwnListener) {
    struct Panel : Layer {
        bool* alive = nullptr;
        ListenerId id;
        // The listener below has a fixed priority and is not bound to the node, so node cleanup
        // does not cover it. The destructor has to remove it by handle, or a later HIDE_VIP would
        // run a callback holding a pointer to a destroyed panel.
        ~Panel() override {
            *alive = false;
            Director::getInstance().getEventDispatcher().removeEventListener(id);
        }
    };
    bool alive = true;
    auto* panel = new Panel();
    panel->init();
    // The destructor writes through this pointer without a null check, so it must be set before
    // the panel can be destroyed.
    panel->alive = &alive;
    scene()->addChild(panel);
    // Gives up the reference that came with new, leaving the scene as the panel's owner. Without
    // this, removeFromParent would not lead to its destruction and alive would stay true.
    panel->release();
    bool stillAlive = false;
    panel->id = dispatcher().addCustomEventListener("HIDE_VIP", [&, panel](EventCustom*) {
        panel->removeFromParent();
        // alive is tested first, so the name is not read from a panel whose destructor has already
        // run.
        stillAlive = alive && panel->getName().empty();  // members still readable
    }, -1);
    dispatcher().dispatchCustomEvent("HIDE_VIP");
    EXPECT_TRUE(stillAlive);
    step();
    EXPECT_FALSE(alive);
    dispatcher().dispatchCustomEvent("HIDE_VIP");  // its listener left with it
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

TEST_F(EventDispatcherTest, TouchesGoTopMostFirstAndSwallowingStopsThem) {
    // Layer below, popup above with a button inside; equal z: later on top.
    Layer* layer = Layer::create();
    Layer* popup = Layer::create();
    Node* button = Node::create();
    button->setContentSize({100.f, 50.f});
    scene()->addChild(layer);
    scene()->addChild(popup);
    popup->addChild(button);
    // These callbacks do not look at the touch position; the order comes from the tree alone. The
    // button is a child of the popup and so lies above it, and the popup was added after the
    // layer.
    recordTouches(layer, "layer", true, true);
    recordTouches(popup, "popup", true, false);
    recordTouches(button, "button", true, false);
    tapAt({10.f, 10.f});
    // Not swallowing: everyone down to the swallowing layer hears it; claimed touches end too.
    EXPECT_EQ(calls, (std::vector<std::string>{"button began", "popup began", "layer began", "button ended",
                                               "popup ended", "layer ended"}));

    calls.clear();
    ListenerId eater = recordTouches(popup, "eater", true, true);  // a swallow-all popup listener
    tapAt({10.f, 10.f});
    // Two listeners on one node run in registration order, so "popup" precedes "eater". The eater
    // claims and swallows, so the layer below gets neither began nor ended.
    EXPECT_EQ(calls, (std::vector<std::string>{"button began", "popup began", "eater began", "button ended",
                                               "popup ended", "eater ended"}));

    calls.clear();
    dispatcher().removeEventListener(eater);
    // The button moves down together with its parent. The layer is now on top and swallows, so
    // both the popup and the button stay silent.
    popup->setLocalZOrder(-1);  // now under the layer
    tapAt({10.f, 10.f});
    EXPECT_EQ(calls, (std::vector<std::string>{"layer began", "layer ended"}));
}

// Two fingers are down at once, and each one is claimed by a different listener. The hud was added
// later and hears each began first; since it does not swallow, the stick hears finger 2 as well,
// but refuses it.
TEST_F(EventDispatcherTest, UnclaimedTouchesGetNoMoveOrEndAndIdsStayApart) {
    Layer* stick = Layer::create();
    Layer* hud = Layer::create();
    scene()->addChild(stick);
    scene()->addChild(hud);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        calls.push_back("hud began " + std::to_string(t->getId()));
        return t->getId() == 2;  // the attack finger only
    };
    l->onTouchEnded = [&](Touch* t, Event*) { calls.push_back("hud ended " + std::to_string(t->getId())); };
    dispatcher().addEventListenerWithSceneGraphPriority(l, hud);
    auto* s = EventListenerTouchOneByOne::create();
    s->onTouchBegan = [&](Touch* t, Event*) {
        calls.push_back("stick began " + std::to_string(t->getId()));
        return t->getId() == 1;
    };
    s->onTouchMoved = [&](Touch* t, Event*) {
        // The delta is the distance since the previous position of the same touch: 130 - 100 = 30.
        // Finger 2 going down at x 800 in between must not disturb it.
        calls.push_back("stick moved " + std::to_string(t->getId()) + " dx " + std::to_string(int(t->getDelta().x)));
    };
    s->onTouchEnded = [&](Touch* t, Event*) { calls.push_back("stick ended " + std::to_string(t->getId())); };
    dispatcher().addEventListenerWithSceneGraphPriority(s, stick);

    touchDown(1, {100.f, 100.f});
    touchDown(2, {800.f, 100.f});
    touchMove(1, {130.f, 100.f});
    touchUp(2, {800.f, 100.f});
    touchUp(1, {130.f, 100.f});
    EXPECT_EQ(calls, (std::vector<std::string>{"hud began 1", "stick began 1", "hud began 2", "stick began 2",
                                               "stick moved 1 dx 30", "hud ended 2", "stick ended 1"}));
}

TEST_F(EventDispatcherTest, HiddenPausedAndOffStageNodesHearNothing) {
    Layer* a = Layer::create();
    Layer* b = Layer::create();
    Node* inner = Node::create();
    scene()->addChild(a);
    scene()->addChild(b);
    b->addChild(inner);
    recordTouches(a, "a", true, false);
    recordTouches(inner, "inner", true, false);
    b->setVisible(false);  // a hidden ancestor hides the inner node too
    tapAt({1.f, 1.f});
    EXPECT_EQ(calls, (std::vector<std::string>{"a began", "a ended"}));
    calls.clear();
    b->setVisible(true);
    // a stays paused through the next checks. That is why the tap after b has left the stage finds
    // nobody: one node is paused and the other is out of the tree.
    a->pause();
    tapAt({1.f, 1.f});
    EXPECT_EQ(calls, (std::vector<std::string>{"inner began", "inner ended"}));
    calls.clear();
    b->removeFromParent(false);  // kept, off the stage
    b->retain();
    tapAt({1.f, 1.f});
    EXPECT_TRUE(calls.empty());
    b->release();

    // Custom listeners bound to a node follow the same rule.
    dispatcher().addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("E", [&](EventCustom*) { calls.push_back("custom"); }), a);
    dispatcher().dispatchCustomEvent("E");
    EXPECT_TRUE(calls.empty());
    // The same listener, not registered again, answers once its node resumes: pausing mutes a
    // listener and does not remove it.
    a->resume();
    dispatcher().dispatchCustomEvent("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"custom"}));
}

// A listener that claimed a touch is owed an ending. When its node is hidden halfway, it gets one
// cancelled in place of moved and ended, so state set up in began can still be undone.
TEST_F(EventDispatcherTest, AClaimedTouchOfANodeHiddenMeanwhileEndsAsCancelled) {
    Layer* popup = Layer::create();
    scene()->addChild(popup);
    recordTouches(popup, "button", true, true);
    touchDown(0, {5.f, 5.f});
    popup->setVisible(false);
    touchMove(0, {6.f, 5.f});
    touchUp(0, {6.f, 5.f});
    EXPECT_EQ(calls, (std::vector<std::string>{"button began", "button cancelled"}));
}

TEST_F(EventDispatcherTest, SceneGraphPriorityCoversTheWholeTree) {
    // A deep child of an early layer is below every node of a later sibling layer.
    Layer* first = Layer::create();
    Layer* second = Layer::create();
    Node* deep = Node::create();
    Node* deeper = Node::create();
    scene()->addChild(first);
    scene()->addChild(second);
    // The z order of 100 ranks deep among the children of first. It does not lift it above second,
    // which is a sibling of first.
    first->addChild(deep, 100);
    deep->addChild(deeper);
    // The registration order differs from the expected order on purpose, so the result can only
    // come from the tree.
    recordTouches(deeper, "deeper", true, false);
    recordTouches(first, "first", true, false);
    recordTouches(second, "second", true, false);
    recordTouches(deep, "deep", true, false);
    tapAt({1.f, 1.f});
    ASSERT_GE(calls.size(), 4u);
    // Compares the four began entries and leaves out the ended ones that follow them.
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
              (std::vector<std::string>{"second began", "deeper began", "deep began", "first began"}));
}

TEST_F(EventDispatcherTest, AllAtOnceGetsWhatOneByOneLeft) {
    Layer* top = Layer::create();
    scene()->addChild(top);
    auto* one = EventListenerTouchOneByOne::create();
    one->setSwallowTouches(true);
    // Swallowing is switched on but applies to claimed touches. Touch 1 is claimed and goes no
    // further; touch 2 is refused and passes on to the all-at-once listener, so began holds just
    // 2.
    one->onTouchBegan = [](Touch* t, Event*) { return t->getId() == 1; };
    dispatcher().addEventListenerWithSceneGraphPriority(one, top);
    auto* all = EventListenerTouchAllAtOnce::create();
    std::vector<int> began;
    all->onTouchesBegan = [&](const std::vector<Touch*>& ts, Event*) {
        for (Touch* t : ts) began.push_back(t->getId());
    };
    dispatcher().addEventListenerWithFixedPriority(all, 1);
    touchDown(1, {1.f, 1.f});
    touchDown(2, {1.f, 1.f});
    EXPECT_EQ(began, (std::vector<int>{2}));
    // Lifts both fingers so that no touch is left open when the test ends.
    touchUp(1, {1.f, 1.f});
    touchUp(2, {1.f, 1.f});
}

TEST_F(EventDispatcherTest, BackKeyReachesKeyboardListeners) {
    Layer* hall = Layer::create();
    scene()->addChild(hall);
    auto* kb = EventListenerKeyboard::create();
    std::vector<int> released;
    kb->onKeyReleased = [&](KeyCode k, Event*) { released.push_back(static_cast<int>(k)); };
    kb->onKeyPressed = [&](KeyCode, Event*) { calls.push_back("pressed"); };
    dispatcher().addEventListenerWithSceneGraphPriority(kb, hall);
    pressBack();
    // The key is compared as a plain integer, so renumbering KeyCode fails here. One pressBack
    // call delivers both the press and the release.
    EXPECT_EQ(released, (std::vector<int>{6}));
    EXPECT_EQ(calls, (std::vector<std::string>{"pressed"}));
}

TEST_F(EventDispatcherTest, NodeCleanupRemovesItsListenersAndDisabledOnesAreSkipped) {
    Layer* l = Layer::create();
    scene()->addChild(l);
    auto* custom = EventListenerCustom::create("E", [&](EventCustom*) { calls.push_back("node"); });
    ListenerId bound = dispatcher().addEventListenerWithSceneGraphPriority(custom, l);
    auto* off = EventListenerCustom::create("E", [&](EventCustom*) { calls.push_back("disabled"); });
    off->setEnabled(false);
    dispatcher().addEventListenerWithFixedPriority(off, 1);
    // A listener object can be registered once. The second attempt yields an empty handle, which
    // tests as false, and does not move the listener to priority 2.
    EXPECT_FALSE(dispatcher().addEventListenerWithFixedPriority(off, 2));  // the same object twice
    dispatcher().dispatchCustomEvent("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"node"}));
    // Called without an argument, the removal cleans the node up and its listeners go with it.
    // Compare removeFromParent(false) in the next test, after which they still work.
    l->removeFromParent();
    EXPECT_FALSE(dispatcher().hasListener(bound));
}

} // namespace

namespace {
using namespace eng;

// The dispatch order is kept between touches: each change to the tree that can change it must
// be seen by the next touch, with no listener added or removed in between.
TEST_F(EventDispatcherTest, TheKeptOrderFollowsEveryTreeChangeBetweenTouches) {
    Layer* a = Layer::create();
    Layer* b = Layer::create();
    scene()->addChild(a);
    scene()->addChild(b);
    recordTouches(a, "a", false, false);
    recordTouches(b, "b", false, false);
    // Clears the record and taps once. Both listeners refuse the touch, so each audible node adds
    // exactly one entry.
    auto tap = [&] {
        calls.clear();
        tapAt({5.f, 5.f});
        return calls;
    };
    using Calls = std::vector<std::string>;
    EXPECT_EQ(tap(), (Calls{"b began", "a began"}));
    a->setLocalZOrder(5);
    EXPECT_EQ(tap(), (Calls{"a began", "b began"}));
    a->setVisible(false);
    EXPECT_EQ(tap(), (Calls{"b began"}));
    a->setVisible(true);
    EXPECT_EQ(tap(), (Calls{"a began", "b began"}));
    // Global order outranks local order: b at global 1 goes ahead of a, which still has local
    // order 5.
    b->setGlobalZOrder(1.f);
    EXPECT_EQ(tap(), (Calls{"b began", "a began"}));
    b->setGlobalZOrder(0.f);
    // The parent's reference may be the last one, so the test takes its own before the removal and
    // returns it once b holds the node.
    a->retain();
    a->removeFromParent(false);  // kept, listeners and all
    EXPECT_EQ(tap(), (Calls{"b began"}));
    // A child with a negative order lies beneath its own parent, so b is heard first. With an
    // order of 0 or more, a would come first, as the button does above its popup.
    b->addChild(a, -1);  // under b now
    a->release();
    EXPECT_EQ(tap(), (Calls{"b began", "a began"}));
}

// World transforms are kept between changes: moving, scaling or reparenting a node, or moving
// one of its ancestors, is seen by the next hit test.
TEST(NodeTransform, AKeptWorldTransformFollowsEveryChange) {
    EngineSandbox sandbox;
    Node* parent = Node::create();
    Node* child = Node::create();
    child->setContentSize({10.f, 10.f});
    parent->addChild(child);
    sandbox.scene()->addChild(parent);
    EXPECT_TRUE(child->hitTest({5.f, 5.f}));
    parent->setPosition({100.f, 0.f});
    EXPECT_FALSE(child->hitTest({5.f, 5.f}));
    EXPECT_TRUE(child->hitTest({105.f, 5.f}));
    // The two offsets cancel out, 100 - 100 = 0, so the child is back over the first point.
    child->setPosition({-100.f, 0.f});
    EXPECT_TRUE(child->hitTest({5.f, 5.f}));
    parent->setScale(2.f);
    EXPECT_TRUE(child->hitTest({-95.f, 15.f}));  // 100 + 2 * (-100 + 2.5), 2 * 7.5
    child->setContentSize({1.f, 1.f});
    EXPECT_FALSE(child->hitTest({-95.f, 15.f}));
    parent->setRotation(180.f);
    // Half a turn flips the sign: x is 100 - 2 * (-100 + 0.5) = 299 and y is -2 * 0.5 = -1, the
    // middle of the child, now 1 by 1.
    EXPECT_TRUE(child->hitTest({299.f, -1.f}));
    child->retain();
    child->removeFromParent(false);
    // Without the parent's shift, scale and turn, only the child's own position counts: -100 + 0.5
    // = -99.5.
    EXPECT_TRUE(child->hitTest({-99.5f, 0.5f}));  // on its own again
    sandbox.scene()->addChild(child);
    child->release();
    EXPECT_TRUE(child->hitTest({-99.5f, 0.5f}));
    EXPECT_FALSE(child->hitTest({299.f, -1.f}));
}

} // namespace
