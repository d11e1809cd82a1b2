// The hall screens: building and filling the hall (every entry locked, so every lock animation
// is built), opening the abyss (ten stands, three bosses), each cold (layouts, armatures and
// pictures to load) and cached; and one hall frame with the abyss and its VIT popup open.
#include "app/AppDelegate.h"
#include "control/ClientLogic.h"
#include "services/GameUtils.h"
#include "control/L2EProtocol.h"
#include "services/Singleton.h"
#include "control/UIManager.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/scene/TextureCache.h"
#include "engine/studio/LayoutData.h"
#include "engine/testing/EngineSandbox.h"
#include "views/CampaignLayers.h"
#include "views/HallScene.h"
#include "views/ViewKit.h"

#include "bench/ViewsBenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace viewbench;

// Shared by the build benchmark and the frame benchmark, so both show the same hall. Every
// function gets the same unlock state, and the loop covers the full kHallFunctionCount.
__L2E_SHOW_HALL lockedHall() {
    __L2E_SHOW_HALL s;
    s.force = 1200;
    s.level = 5;
    s.headIcon = "job1.png";
    s.name = "Lorne";
    s.gold = 250000;
    s.vit = 40;
    s.vitCap = 60;
    for (int f = 0; f < kHallFunctionCount; ++f) {
        s.unlockState[f] = 1;
        // Cycles through 1, 2 and 3: function 0 gets 1, function 2 gets 3 and function 3 gets 1
        // again.
        s.unlockEffect[f] = 1 + f % 3;
    }
    s.freeDiamondSec = 600.f;
    return s;
}

__L2E_SHOW_HALL_ABYSS abyssRecord() {
    __L2E_SHOW_HALL_ABYSS a;
    for (int k = 0; k < kAbyssStages; ++k) {
        a.abyssId[k] = k + 1;
        a.stageIcon[k] = "abyss_icon.png";
        // The number is padded to two digits: k = 0 gives boss2101 and k = 9 gives boss2110. Each
        // stand thus names an animation of its own, while the stage and pet pictures are shared.
        a.animation[k] = GameUtils::format("boss21%02d", k + 1);
        a.petIcon[k] = "icon1.png";
        a.fragmentCount[k] = 1;
        a.gold[k] = 600;
        a.exp[k] = 120;
        a.fightCount[k] = 3;
    }
    a.openStageCount = 3;
    a.vit = 40;
    a.vitCap = 60;
    return a;
}

// Times create plus setupView on a new scene in each pass. Cache dropping and teardown happen with
// the clock paused, so neither counts towards the figure.
void buildHall(benchmark::State& state, bool cold) {
    Bench bench;
    const __L2E_SHOW_HALL snapshot = lockedHall();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            // Needed in each pass, because the build that follows fills the caches again; dropping
            // them once would leave only the first pass cold.
            dropCaches();
            state.ResumeTiming();
        }
        HallScene* hall = HallScene::create();
        hall->setupView(&snapshot);
        benchmark::DoNotOptimize(hall);
        state.PauseTiming();
        // The step belongs inside the loop: without it the scenes of earlier passes would pile up
        // until the end of the run.
        bench.sandbox->step();  // the pool lets the scene go
        state.ResumeTiming();
    }
}
void BM_HallBuildCold(benchmark::State& state) { buildHall(state, true); }
void BM_HallBuildCached(benchmark::State& state) { buildHall(state, false); }

void BM_AbyssOpenCold(benchmark::State& state) { openLayer<HallAbyssLayer>(state, abyssRecord(), true); }
void BM_AbyssOpenCached(benchmark::State& state) { openLayer<HallAbyssLayer>(state, abyssRecord(), false); }

// Sends three records through the router in order: the hall, then the abyss, then the VIT popup.
// The last two go in back to back and share one stretch of sixty frames to open.
void BM_HallFrameWithAbyssAndVitPopup(benchmark::State& state) {
    Bench bench;
    AppDelegate::registerScenes();
    Singleton<ClientLogic>::instance()->setForwardHook([](const char*, const void*, std::size_t) { return true; });
    Singleton<ClientLogic>::instance()->ChangeState(GAME_STATE_HALL);
    const __L2E_SHOW_HALL snapshot = lockedHall();
    // The const is cast away only to fit the router's parameter. The record itself is a const
    // object, so nothing may write through this pointer.
    Singleton<UIManager>::instance()->processLogicResponse(const_cast<__L2E_SHOW_HALL*>(&snapshot));
    bench.sandbox->step(60);
    __L2E_SHOW_HALL_ABYSS abyss = abyssRecord();
    Singleton<UIManager>::instance()->processLogicResponse(&abyss);
    __L2E_SHOW_BUY_VIT vit;
    vit.buyCount = 3;
    vit.price = 50;
    Singleton<UIManager>::instance()->processLogicResponse(&vit);
    bench.sandbox->step(60);  // both opened
    for (auto _ : state) bench.sandbox->step();
    UIManager::clearSceneFactories();
}

}  // namespace

BENCHMARK(BM_HallBuildCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HallBuildCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AbyssOpenCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AbyssOpenCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HallFrameWithAbyssAndVitPopup)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
