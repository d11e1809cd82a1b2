// One frame of a tree of 1000 nodes, each running actions and some a scheduled update.
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineSandbox.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
