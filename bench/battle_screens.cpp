// Cost of the battle screens: building the HUD (three layouts, the buttons, the stick) with the
// layouts parsed before, one HUD frame (the stick decoded and the timer counted down with every
// display live), and building the campaign victory popup.
#include "app/GameWiring.h"
#include "battle/BattleRecords.h"
#include "battle/ui/GameUILayer.h"
#include "battle/ui/ResultLayers.h"
#include "battle/ui/SneakyJoystick.h"
#include "control/ClientLogic.h"
#include "control/L2EProtocol.h"
#include "services/Singleton.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineSandbox.h"

#include <benchmark/benchmark.h>

namespace {

void swallowRequests() {
    wireGame();
    Singleton<ClientLogic>::instance()->setForwardHook([](const char*, const void*, std::size_t) { return true; });
}

void dispatch(const char* name, void* data) {
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent(name, data);
}

void BM_BuildHud(benchmark::State& state) {
    eng::EngineSandbox sandbox;
    swallowRequests();
    { eng::RefPtr<GameUILayer> warm(GameUILayer::create()); }  // parses the layouts once
    sandbox.step();
    for (auto _ : state) {
        eng::RefPtr<GameUILayer> hud(GameUILayer::create());
        benchmark::DoNotOptimize(hud.get());
        state.PauseTiming();
        hud.reset();
        sandbox.step();  // drains the pool
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildHud)->Unit(benchmark::kMicrosecond);

void BM_HudFrame(benchmark::State& state) {
    eng::EngineSandbox sandbox;
    swallowRequests();
    GameUILayer* hud = GameUILayer::create();
    sandbox.scene()->addChild(hud);
    sandbox.step();
    // Every display live: a boss bar, a cool-down sweep, a full gauge, ghosts, a combo, the clock.
    __SHOW_MONSTER_HP boss;
    boss.name = "boss";
    boss.barCount = 5;
    boss.maxHp = 50000;
    boss.hp = 42000;
    dispatch("SHOW_MONSTER_HP", &boss);
    __START_SKILL_CD cd;
    cd.slot = 1;
    cd.seconds = 1e6f;
    dispatch("START_SKILL_CD", &cd);
    __UPDATE_AP ap{3, 3};
    dispatch("UPDATE_AP", &ap);
    __UPDATE_GHOST ghost{3};
    dispatch("UPDATE_GHOST", &ghost);
    __L2E_UPDATE_COMBO combo{27, 12, 2, 10, 2};
    dispatch("UPDATE_COMBO", &combo);
    hud->setupByType(1, true);
    hud->setTime(1e9f);
    const eng::Vec2 stick = hud->getJoyStick()->convertToWorldSpace({60.f, 0.f});
    sandbox.touchDown(1, stick);  // held to the right
    const float dt = 1.f / 60.f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hud->decodeJoyStick(dt));
        hud->countDownTime(dt);
    }
}
BENCHMARK(BM_HudFrame);

void BM_BuildCampaignVictory(benchmark::State& state) {
    eng::EngineSandbox sandbox;
    swallowRequests();
    { eng::RefPtr<GameWinLayer> warm(GameWinLayer::create()); }
    sandbox.step();
    for (auto _ : state) {
        eng::RefPtr<GameWinLayer> win(GameWinLayer::create());
        benchmark::DoNotOptimize(win.get());
        state.PauseTiming();
        win.reset();
        sandbox.step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildCampaignVictory)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
