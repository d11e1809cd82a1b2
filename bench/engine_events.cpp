// Cost of a custom-event dispatch against the number of listeners of that event.
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/testing/EngineSandbox.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CustomEventDispatch(benchmark::State& state) {
    eng::EngineSandbox sandbox;
    auto& dispatcher = eng::Director::getInstance().getEventDispatcher();
    dispatcher.setCustomEventObserver(nullptr);  // measure the dispatch, not the test capture
    long sum = 0;
    for (int64_t i = 0; i < state.range(0); ++i)
        dispatcher.addCustomEventListener("UPDATE_GOLD", [&sum](eng::EventCustom* e) { sum += *static_cast<int*>(e->getUserData()); }, -1);
    // Listeners of other events must not slow this one down.
    for (int i = 0; i < 100; ++i) dispatcher.addCustomEventListener("OTHER", [](eng::EventCustom*) {}, -1);
    int gold = 1;
    for (auto _ : state) {
        dispatcher.dispatchCustomEvent("UPDATE_GOLD", &gold);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CustomEventDispatch)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
