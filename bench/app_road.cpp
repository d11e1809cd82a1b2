// The road from the launch to the hall as the headless program plays it (splash, login intro and
// network check, a tap, 17 loading steps, the hall), and one frame of the hall state with the
// timer running. Each road iteration starts from no save files, as a first launch does.
#include "bench/RoadBenchSupport.h"

#include "app/AppDelegate.h"
#include "control/ClientLogic.h"
#include "services/Singleton.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/EngineSandbox.h"
#include "rules/SystemLogic.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

namespace {

using benchroad::playToHall;

void BM_RoadFromLaunchToHall(benchmark::State& state) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    int frames = 0;
    for (auto _ : state) {
        auto sandbox = std::make_unique<eng::EngineSandbox>();  // a fresh, empty save directory
        AppDelegate app;
        frames = playToHall(*sandbox, app);
        if (frames < 0) {
            state.SkipWithError("the road did not reach the hall");
            break;
        }
        state.PauseTiming();
        sandbox.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_RoadFromLaunchToHall)->Unit(benchmark::kMillisecond);

// The hall running for the measures below; false (and the benchmark skipped) when not reached.
bool enterHall(benchmark::State& state, eng::EngineSandbox& sandbox, AppDelegate& app) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    if (playToHall(sandbox, app) >= 0) return true;
    state.SkipWithError("the road did not reach the hall");
    return false;
}

void BM_HallFrameWithTimer(benchmark::State& state) {
    eng::EngineSandbox sandbox;
    AppDelegate app;
    if (!enterHall(state, sandbox, app)) return;
    auto& director = eng::Director::getInstance();
    for (auto _ : state) director.mainLoop();
}
BENCHMARK(BM_HallFrameWithTimer);

// One hall request with its model change: 100 gold granted (the account's save text rebuilt,
// the file marked dirty, the gold answer sent to the hall). The file itself is written at the
// end of the frame: BM_HallRequestAndItsFrame adds that frame, with the write of the file.
template <bool WithFrame>
void BM_HallRequest(benchmark::State& state) {
    eng::EngineSandbox sandbox;
    AppDelegate app;
    if (!enterHall(state, sandbox, app)) return;
    auto* rules = Singleton<SystemLogic>::instance();
    auto& director = eng::Director::getInstance();
    for (auto _ : state) {
        __L2E_SHOW_GET got{};
        rules->grantBoundByType(1, 0, 100, got, 0);
        if constexpr (WithFrame) {
            director.mainLoop();
        } else {
            state.PauseTiming();
            director.mainLoop();  // the frame's end writes the file, outside the measure
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_HallRequest<false>)->Name("BM_HallRequest")->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HallRequest<true>)->Name("BM_HallRequestAndItsFrame")->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
