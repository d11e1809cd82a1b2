#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineFixture.h"

#include <string>
#include <vector>

namespace {
using namespace eng;

class SchedulerTest : public EngineFixture {
protected:
    std::vector<std::string> order;
};

class Ticker : public Node {
public:
    static Ticker* create(std::vector<std::string>* out, std::string id) {
        auto* t = new Ticker(out, std::move(id));
        return finishCreate(t, t->init());
    }
    void update(float dt) override {
        m_out->push_back(m_id);
        m_dt = dt;
    }
    float m_dt = 0.f;

private:
    Ticker(std::vector<std::string>* out, std::string id) : m_out(out), m_id(std::move(id)) {}
    std::vector<std::string>* m_out;
    std::string m_id;
};

TEST_F(SchedulerTest, UpdatesAndTimersRunInRegistrationOrder) {
    Ticker* sceneLike = Ticker::create(&order, "scene");
    Ticker* actors = Ticker::create(&order, "actors");
    scene()->addChild(actors);
    scene()->addChild(sceneLike);
    sceneLike->scheduleUpdate();
    actors->schedule([&](float) { order.push_back("timer"); }, 0.f);
    actors->scheduleUpdate();
    sceneLike->scheduleUpdate();  // twice is once
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"scene", "timer", "actors"}));
    EXPECT_FLOAT_EQ(actors->m_dt, 1.f / 60.f);
}

TEST_F(SchedulerTest, IntervalDelayAndRepeatCounts) {
    Node* n = Node::create();
    scene()->addChild(n);
    std::vector<int> interval, once, limited;
    int frame = 0;
    n->schedule([&](float) { interval.push_back(frame); }, 0.5f);               // every 30 frames
    n->scheduleOnce([&](float) { once.push_back(frame); }, 0.25f);              // frame 15 only
    n->schedule([&](float) { limited.push_back(frame); }, 0.1f, 3, 1.f, "lim");  // 60, 66, 72
    for (frame = 1; frame <= 120; ++frame) step();
    EXPECT_EQ(interval, (std::vector<int>{30, 60, 90, 120}));
    EXPECT_EQ(once, (std::vector<int>{15}));
    EXPECT_EQ(limited, (std::vector<int>{60, 66, 72}));
    EXPECT_FALSE(n->isScheduled("lim"));
}

TEST_F(SchedulerTest, TwoDelayedCallsOnOneNodeAreIndependent) {
    Node* n = Node::create();
    scene()->addChild(n);
    std::vector<int> fired;
    int frame = 0;
    n->scheduleOnce([&](float) { fired.push_back(1); }, 0.5f);
    step(10);
    n->scheduleOnce([&](float) { fired.push_back(2); }, 0.5f);  // no key: a second schedule
    for (frame = 0; frame < 60; ++frame) step();
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
    // A keyed schedule with the same key replaces the earlier one.
    n->scheduleOnce([&](float) { fired.push_back(3); }, 0.1f, "combo");
    n->scheduleOnce([&](float) { fired.push_back(4); }, 0.1f, "combo");
    step(10);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 4}));
}

TEST_F(SchedulerTest, ACallbackMayUnscheduleItselfOthersAndAddNew) {
    Node* n = Node::create();
    scene()->addChild(n);
    std::vector<std::string> calls;
    n->schedule(
        [&](float) {
            calls.push_back("a");
            n->unschedule("a");
            n->unschedule("b");
            n->schedule([&](float) { calls.push_back("c"); }, 0.f, "c");
        },
        0.f, "a");
    n->schedule([&](float) { calls.push_back("b"); }, 0.f, "b");
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));  // b removed, c waits a frame
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

TEST_F(SchedulerTest, ACallbackMayReleaseItsOwnTarget) {
    struct Buff : Node {
        bool* alive = nullptr;
        ~Buff() override { *alive = false; }
    };
    bool alive = true;
    auto* buff = new Buff();
    buff->alive = &alive;
    scene()->addChild(buff);
    buff->release();  // the scene holds the only reference
    bool after = false;
    buff->scheduleOnce(
        [&](float) {
            buff->removeFromParent();
            // Still alive: the removal is deferred to the frame's end.
            after = alive && buff->getParent() == nullptr;
        },
        0.1f);
    step(6);
    EXPECT_TRUE(after);
    EXPECT_FALSE(alive);

    // A non-node target released by its own callback, with nothing deferring it.
    struct Owner : Ref {
        bool* alive = nullptr;
        ~Owner() override { *alive = false; }
    };
    bool ownerAlive = true;
    auto* owner = new Owner();
    owner->alive = &ownerAlive;
    auto& s = Director::getInstance().getScheduler();
    s.schedule([&](float) {
        s.unscheduleAllForTarget(owner);
        owner->release();
        // The scheduler keeps the target for the callback's duration.
        EXPECT_TRUE(ownerAlive);
    }, owner, 0.f, Scheduler::kForever, -1.f, "tick");
    step();
    EXPECT_FALSE(ownerAlive);
    EXPECT_EQ(s.size(), 0u);
}

TEST_F(SchedulerTest, RemovedNodeStopsItsUpdates) {
    Ticker* t = Ticker::create(&order, "t");
    scene()->addChild(t);
    t->scheduleUpdate();
    step();
    t->removeFromParent();
    step(3);
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(Director::getInstance().getScheduler().size(), 0u);
}

// The pause belongs to the target, not to its entries: it covers entries added later, outlives
// the last one, and only resume or unscheduling everything of the target lifts it.
TEST_F(SchedulerTest, APauseCoversTheTargetsLaterEntriesAndOutlivesThem) {
    Scheduler& s = Director::getInstance().getScheduler();
    RefPtr<Node> a(Node::create()), b(Node::create());  // off the stage: nothing resumes them
    auto tick = [&](const std::string& id) { return [&, id](float) { order.push_back(id); }; };
    s.pauseTarget(a.get());
    s.schedule(tick("a1"), a.get(), 0.f, Scheduler::kForever, -1.f, "a1");
    s.schedule(tick("b1"), b.get(), 0.f, Scheduler::kForever, -1.f, "b1");
    s.schedule(tick("global"), nullptr, 0.f, Scheduler::kForever, -1.f, "global");
    s.pauseTarget(nullptr);  // global schedules have no target to pause
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"b1", "global"}));

    s.unschedule("a1", a.get());
    EXPECT_TRUE(s.isTargetPaused(a.get()));  // no entry left, still paused
    s.schedule(tick("a2"), a.get(), 0.f, Scheduler::kForever, -1.f, "a2");
    s.schedule(tick("b2"), b.get(), 0.f, Scheduler::kForever, -1.f, "b2", true);  // pauses all of b
    order.clear();
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"global"}));

    s.resumeTarget(a.get());
    s.unscheduleAllForTarget(b.get());
    EXPECT_FALSE(s.isTargetPaused(b.get()));
    s.schedule(tick("b3"), b.get(), 0.f, Scheduler::kForever, -1.f, "b3");
    order.clear();
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"global", "a2", "b3"}));
    s.pauseTarget(a.get());
    s.unscheduleAll();
    EXPECT_FALSE(s.isTargetPaused(a.get()));
}

// A pause taken by a callback holds for the entries still to run in the same frame.
TEST_F(SchedulerTest, APauseDuringTheFrameSkipsTheTargetsLaterEntries) {
    Scheduler& s = Director::getInstance().getScheduler();
    RefPtr<Node> n(Node::create());
    s.schedule([&](float) { s.pauseTarget(n.get()); }, nullptr, 0.f, Scheduler::kForever, -1.f, "pauser");
    s.schedule([&](float) { order.push_back("n"); }, n.get(), 0.f, Scheduler::kForever, -1.f, "n");
    step(2);
    EXPECT_TRUE(order.empty());
    s.unscheduleAll();
}

} // namespace
