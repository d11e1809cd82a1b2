// One frame of a tree of 1000 nodes, each running actions and some a scheduled update.
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineSandbox.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Mover : public eng::Node {
public:
    static Mover* create() {
        auto* m = new Mover();
        return eng::finishCreate(m, m->init());
    }
    void update(float dt) override { setRotation(getRotation() + dt); }
};

void BM_FrameOf1000Nodes(benchmark::State& state) {
    eng::EngineSandbox sandbox;
    eng::Scene* scene = sandbox.scene();
    // 100 layers of 10 nodes: a realistic depth for the hall and the battle.
    for (int layer = 0; layer < 100; ++layer) {
        eng::Node* parent = eng::Node::create();
        scene->addChild(parent, layer % 3);
        for (int i = 0; i < 9; ++i) {
            Mover* n = Mover::create();
            parent->addChild(n, i % 2);
            n->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::MoveBy::create(0.5f, {10.f, 0.f}), eng::MoveBy::create(0.5f, {-10.f, 0.f}))));
            n->runAction(eng::RepeatForever::create(eng::Sequence::create(eng::FadeTo::create(1.f, 100),
                                                                          eng::FadeTo::create(1.f, 255))));
            if (i % 3 == 0) n->scheduleUpdate();
        }
    }
    auto& director = eng::Director::getInstance();
    director.mainLoop();
    for (auto _ : state) director.mainLoop();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameOf1000Nodes);

// A node as the battle makes them: an action, a schedule and a touch listener of its own.
eng::Node* busyNode(eng::Node* parent) {
    eng::Node* n = eng::Node::create();
    parent->addChild(n);
    n->runAction(eng::RepeatForever::create(eng::MoveBy::create(0.5f, {1.f, 0.f})));
    auto& director = eng::Director::getInstance();
    director.getScheduler().schedule([](float) {}, n, 0.f, eng::Scheduler::kForever, 0.f, "tick");
    auto* touch = eng::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [](eng::Touch*, eng::Event*) { return false; };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, n);
    return n;
}

// Removing N such nodes, spread over 100 layers (each removeFromParent, oldest first, then the
// frame that frees them). The sibling list itself is a vector: one layer of 10,000 children
// would spend most of the time moving it.
void BM_Teardown(benchmark::State& state) {
    eng::EngineSandbox sandbox;
    eng::Scene* scene = sandbox.scene();
    auto& director = eng::Director::getInstance();
    std::vector<eng::Node*> layers;
    for (int i = 0; i < 100; ++i) {
        layers.push_back(eng::Node::create());
        scene->addChild(layers.back());
    }
    std::vector<eng::Node*> nodes;
    for (auto _ : state) {
        state.PauseTiming();
        nodes.clear();
        for (int64_t i = 0; i < state.range(0); ++i) nodes.push_back(busyNode(layers[static_cast<std::size_t>(i % 100)]));
        director.mainLoop();
        state.ResumeTiming();
        for (eng::Node* n : nodes) n->removeFromParent();
        director.mainLoop();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Teardown)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One frame of a 500-node scene that creates and removes 200 short-lived nodes a second (bullets,
// hit numbers): at 60 frames a second, a few born and a few gone in each frame.
void BM_ChurnFrame(benchmark::State& state) {
    eng::EngineSandbox sandbox;
    eng::Scene* scene = sandbox.scene();
    auto& director = eng::Director::getInstance();
    for (int i = 0; i < 500; ++i) busyNode(scene);
    std::vector<eng::Node*> alive;
    int frame = 0;
    auto churn = [&] {
        // 200 a second: 3 or 4 a frame, each living 30 frames.
        const int born = (frame % 3 == 0) ? 4 : 3;
        for (int i = 0; i < born; ++i) alive.push_back(busyNode(scene));
        while (alive.size() > 100) {
            alive.front()->removeFromParent();
            alive.erase(alive.begin());
        }
        ++frame;
        director.mainLoop();
    };
    for (int i = 0; i < 60; ++i) churn();  // steady state
    for (auto _ : state) churn();
}
BENCHMARK(BM_ChurnFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
