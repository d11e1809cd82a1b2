// The road from the launch to the hall as the headless program plays it (splash, login intro and
// network check, a tap, 17 loading steps, the hall), and one frame of the hall state with the
// timer running. Each road iteration starts from no save files, as a first launch does.
#include "app/AppDelegate.h"
#include "core/ClientLogic.h"
#include "core/Singleton.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/EngineSandbox.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

namespace {

E_GAME_STATE state() { return Singleton<ClientLogic>::instance()->getCurrState(); }

// Frames until the hall runs; -1 when it was not reached within the limit.
int playToHall(eng::EngineSandbox& sandbox, AppDelegate& app) {
    app.setupContextAttrs();
    app.onLaunched();
    int frames = 0;
    while (state() != GAME_STATE_LOGIN && frames < 300) {
        sandbox.step();
        ++frames;
    }
    sandbox.step(90);  // the intro and the network answer
    frames += 90;
    sandbox.tapAt({480.f, 320.f});
    ++frames;
    while (state() != GAME_STATE_HALL && frames < 600) {
        sandbox.step();
        ++frames;
    }
    sandbox.step();  // the hall scene swaps in
    ++frames;
    return state() == GAME_STATE_HALL ? frames : -1;
}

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

void BM_HallFrameWithTimer(benchmark::State& state) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    eng::EngineSandbox sandbox;
    AppDelegate app;
    if (playToHall(sandbox, app) < 0) {
        state.SkipWithError("the road did not reach the hall");
        return;
    }
    auto& director = eng::Director::getInstance();
    for (auto _ : state) director.mainLoop();
}
BENCHMARK(BM_HallFrameWithTimer);

} // namespace

BENCHMARK_MAIN();
