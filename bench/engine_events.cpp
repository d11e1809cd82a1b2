// Cost of a custom-event dispatch against the number of listeners of that event.
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineSandbox.h"
#include "engine/ui/Button.h"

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

// A touch that begins where none of N touchable buttons is, so every button's listener hears it
// (what a tap on an empty spot of a full screen costs): per listener, the dispatch walks the
// ordered listeners and each button tests the point. The scene is as the hall builds it, a layer
// of panels of buttons.
void BM_TouchDispatch(benchmark::State& state) {
    eng::EngineSandbox sandbox;
    auto& dispatcher = eng::Director::getInstance().getEventDispatcher();
    dispatcher.setCustomEventObserver(nullptr);
    eng::Layer* layer = eng::Layer::create();
    sandbox.scene()->addChild(layer);
    const auto n = static_cast<int>(state.range(0));
    for (int p = 0; p < n / 10; ++p) {
        eng::Node* panel = eng::Node::create();
        layer->addChild(panel);
        for (int b = 0; b < 10; ++b) {
            eng::ui::Button* button = eng::ui::Button::create();
            button->setContentSize({20.f, 20.f});
            button->setPosition({static_cast<float>(30 * b), static_cast<float>(p % 20) * 30.f});
            panel->addChild(button);
        }
    }
    sandbox.step();
    eng::Touch touch(0, {-500.f, -500.f});
    std::vector<eng::Touch*> touches{&touch};
    for (auto _ : state) {
        eng::EventTouch began(eng::TouchPhase::Began, touches);
        dispatcher.dispatchTouchEvent(&began);
        eng::EventTouch ended(eng::TouchPhase::Ended, touches);
        dispatcher.dispatchTouchEvent(&ended);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Seconds per listener for the touch (down and up), printed with its prefix ("20n").
    state.counters["per_listener"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TouchDispatch)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
