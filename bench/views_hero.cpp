// The hero screen: opening it (the job's armature, six positions, the selected piece with its
// items) cold (layouts, armature data and unused pictures dropped first) and cached; and one hall
// frame with the hero screen and the sweep popup filling its result rows.
#include "app/AppDelegate.h"
#include "control/ClientLogic.h"
#include "services/GameUtils.h"
#include "control/L2EProtocol.h"
#include "services/Singleton.h"
#include "control/UIManager.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/studio/LayoutData.h"
#include "engine/testing/EngineSandbox.h"
#include "views/HallHeroLayer.h"
#include "views/HallScene.h"
#include "views/ItemSweepLayer.h"
#include "views/ViewKit.h"

#include "bench/ViewsBenchSupport.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

using namespace viewbench;

__L2E_SHOW_HALL_HERO heroRecord() {
    __L2E_SHOW_HALL_HERO r;
    r.playerLevel = 20;
    r.expProgress = 40;
    r.expSpan = 300;
    r.force = 2400;
    r.armature = "hero_knight";
    r.gold = 250000;
    for (int i = 0; i < kEquipPositions; ++i) {
        r.equipId[i] = i + 1;
        r.pieceIcon[i] = GameUtils::format("equip%d.png", i + 1);
        r.pieceLevel[i] = 10 + i;
        r.pieceStar[i] = i % 4;
        r.itemIcon[i] = GameUtils::format("item%d.png", i + 1);
        r.itemNeeded[i] = 4;
        r.itemOwned[i] = i;
    }
    r.pos = 1;
    r.icon = "equip1.png";
    r.name = "Long sword";
    r.anyTips.assign(kEquipPositions, true);
    r.uplevelTips.assign(kEquipPositions, true);
    r.starTips.assign(kEquipPositions, false);
    return r;
}

void BM_HeroOpenCold(benchmark::State& state) { openLayer<HallHeroLayer>(state, heroRecord(), true); }
void BM_HeroOpenCached(benchmark::State& state) { openLayer<HallHeroLayer>(state, heroRecord(), false); }

template <class T>
T* findIn(eng::Node* n) {
    if (auto* t = dynamic_cast<T*>(n)) return t;
    for (eng::Node* c : n->getChildren())
        if (T* t = findIn<T>(c)) return t;
    return nullptr;
}

// Frames of the hall with the hero screen and the sweep popup while ten result rows appear (one
// a second); a finished list is started again outside the timing.
void BM_HallFrameWithHeroAndSweepRows(benchmark::State& state) {
    Bench bench;
    AppDelegate::registerScenes();
    Singleton<ClientLogic>::instance()->setForwardHook([](const char*, const void*, std::size_t) { return true; });
    Singleton<ClientLogic>::instance()->ChangeState(GAME_STATE_HALL);
    UIManager* router = Singleton<UIManager>::instance();
    __L2E_SHOW_HALL snapshot;
    snapshot.level = 20;
    snapshot.name = "Lorne";
    router->processLogicResponse(&snapshot);
    bench.sandbox->step(60);
    __L2E_SHOW_HALL_HERO hero = heroRecord();
    router->processLogicResponse(&hero);
    __L2E_SHOW_ITEM_SWEEP sweep;
    sweep.slot = 1;
    sweep.sweepGold = 150;
    sweep.sweepExp = 20;
    sweep.sweepCount = 1;
    sweep.icon = "item1.png";
    sweep.missing = 4;
    sweep.vit = 60;
    sweep.vitCap = 60;
    router->processLogicResponse(&sweep);
    bench.sandbox->step(60);  // both opened
    ItemSweepLayer* popup = findIn<ItemSweepLayer>(eng::Director::getInstance().getRunningScene());
    if (popup == nullptr) {
        state.SkipWithError("the sweep popup did not open");
        return;
    }
    __L2E_SWEEP_ITEM swept;
    swept.runs = kSweepRunsMax;
    for (int i = 0; i < kSweepRunsMax; i += 2) swept.drop[i] = true;
    for (auto _ : state) {
        if (!popup->isBusy()) {
            state.PauseTiming();
            router->processLogicResponse(&swept);
            state.ResumeTiming();
        }
        bench.sandbox->step();
    }
    UIManager::clearSceneFactories();
}

}  // namespace

BENCHMARK(BM_HeroOpenCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeroOpenCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HallFrameWithHeroAndSweepRows)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
