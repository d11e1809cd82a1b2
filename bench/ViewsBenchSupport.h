#pragma once
// What the hall screen benchmarks share: a clean engine whose view requests go nowhere (the
// screens alone are measured), the caches a cold opening starts without, and the opening of one
// layer from its record, cold or cached.
#include "app/GameWiring.h"
#include "services/GameUtils.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/studio/LayoutData.h"
#include "engine/testing/EngineSandbox.h"
#include "views/ViewKit.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace viewbench {

struct Bench {
    Bench() {
        wireGame();
        sandbox = std::make_unique<eng::EngineSandbox>();
        GameUtils::winSize = {960.f, 640.f};
        views::setRequestObserver([](const void*, std::size_t) { return true; });
    }
    ~Bench() {
        views::setRequestObserver({});
        sandbox.reset();
    }
    std::unique_ptr<eng::EngineSandbox> sandbox;
};

// Layouts, armature data and unused pictures dropped.
inline void dropCaches() {
    eng::LayoutCache::getInstance().clear();
    eng::ArmatureDataManager::getInstance().clear();
    eng::Director::getInstance().purgeCachedData();
}

// Layer::create() and setupView(record) per iteration; cold drops the caches first (untimed).
template <class Layer, class Record>
void openLayer(benchmark::State& state, const Record& record, bool cold) {
    Bench bench;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            dropCaches();
            state.ResumeTiming();
        }
        Layer* layer = Layer::create();
        layer->setupView(&record);
        benchmark::DoNotOptimize(layer);
        state.PauseTiming();
        bench.sandbox->step();  // the pool lets the layer go
        state.ResumeTiming();
    }
}

}  // namespace viewbench
