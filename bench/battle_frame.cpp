// One frame of a fight (Director::mainLoop on the battle scene, no render hook): stage 1001
// entered from the hall with a hero too strong to fall, the waves held, the given number of
// monsters and 200 bullets alive (100 each side, crossing the map slowly). What the frame
// removes or kills is put back between iterations, outside the measure. BM_BattleFrame formats
// the log lines and drops them; BM_BattleFrameLog writes them to the log sink as the program does,
// beside the frame with logging off.
#include "bench/RoadBenchSupport.h"

#include "battle/BattleRecords.h"
#include "battle/FightActor.h"
#include "battle/Bullet.h"
#include "battle/MonsterWave.h"
#include "data/Account.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/testing/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

constexpr int kBullets = 200;
constexpr int kMonster = 2001;
constexpr int kTeam = 99;  // no wave's team: its deaths never end a wave

// Monsters spread over the window around the hero, up to `count`.
void fillMonsters(ActorLayer* layer, int count) {
    const int buffs[5] = {};
    const float heroX = layer->getHero()->getPositionX();
    for (int i = static_cast<int>(layer->getMonsterList().size()); i < count; ++i) {
        layer->addMonster(kMonster, kTeam, heroX - 400.f + static_cast<float>((i * 37) % 800), 120.f, buffs, false);
    }
}

// Bullets that fly slowly and hit nothing (no skill of theirs has a tag), half of each side.
void fillBullets(ActorLayer* layer) {
    auto& dispatcher = eng::Director::getInstance().getEventDispatcher();
    const float heroX = layer->getHero()->getPositionX();
    int i = static_cast<int>(layer->getHeroBulletList().size() + layer->getEnemyBulletList().size());
    for (; i < kBullets; ++i) {
        __CREATE_BULLET shot;
        shot.res = "bullet_arrow";
        shot.scale = 1.f;
        shot.speed = i % 2 == 0 ? 0.25f : -0.25f;
        shot.type = 1;
        shot.width = 60.f;
        shot.height = 20.f;
        shot.attack = 1;
        shot.ownerType = i < kBullets / 2 ? 1 : 2;
        shot.x = heroX - 300.f + static_cast<float>((i * 13) % 600);
        shot.y = 160.f;
        dispatcher.dispatchCustomEvent("CREATE_BULLET", &shot);
    }
}

// The fight of stage 1001 with `monsters` monsters and the bullets, ready for frames; null (and
// the benchmark skipped) when the road or the fight did not come up.
ActorLayer* crowdedFight(benchmark::State& state, eng::EngineSandbox& sandbox, AppDelegate& app, int monsters) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    if (benchroad::playToHall(sandbox, app) < 0) {
        state.SkipWithError("the road did not reach the hall");
        return nullptr;
    }
    Account* account = Singleton<Account>::instance();
    account->changeHp(10'000'000);
    account->changeDefence(100'000);
    ActorLayer* layer = benchroad::enterStage(sandbox, 1001);
    if (!layer) {
        state.SkipWithError("the fight of stage 1001 did not start");
        return nullptr;
    }
    Singleton<MonsterWave>::instance()->setPlotStop(0);  // no wave spawns beside ours
    fillMonsters(layer, monsters);
    fillBullets(layer);
    // The sandbox keeps every log line and custom event for tests to read; neither capture is
    // the frame's work.
    eng::setLogSink({});
    eng::Director::getInstance().getEventDispatcher().setCustomEventObserver({});
    return layer;
}

void runFrames(benchmark::State& state, ActorLayer* layer, int monsters) {
    auto& director = eng::Director::getInstance();
    for (auto _ : state) {
        director.mainLoop();
        state.PauseTiming();
        fillMonsters(layer, monsters);
        fillBullets(layer);
        state.ResumeTiming();
    }
    state.counters["monsters"] = static_cast<double>(layer->getMonsterList().size());
    state.counters["bullets"] =
        static_cast<double>(layer->getHeroBulletList().size() + layer->getEnemyBulletList().size());
}

// The frame with its log lines formatted and dropped.
void BM_BattleFrame(benchmark::State& state) {
    const int monsters = static_cast<int>(state.range(0));
    auto sandbox = std::make_unique<eng::EngineSandbox>();
    AppDelegate app;
    ActorLayer* layer = crowdedFight(state, *sandbox, app, monsters);
    if (!layer) return;
    eng::setLogSink([](const std::string&) {});
    runFrames(state, layer, monsters);
    eng::setLogSink({});
}
BENCHMARK(BM_BattleFrame)
    ->Arg(50)
    ->Arg(100)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// The frame as the program runs it, its lines going to the log sink (buffered, the whole log
// written to a file at the frame's end, the terminal showing problems only), against the same
// frame with logging off (lines not even formatted). Second argument: 1 the sink, 0 off.
void BM_BattleFrameLog(benchmark::State& state) {
    const int monsters = static_cast<int>(state.range(0));
    const bool logging = state.range(1) != 0;
    auto sandbox = std::make_unique<eng::EngineSandbox>();
    AppDelegate app;
    ActorLayer* layer = crowdedFight(state, *sandbox, app, monsters);
    if (!layer) return;
    // Untimed: how many lines a frame writes, over two seconds of the fight.
    constexpr int kCounted = 120;
    std::size_t lines = 0;
    eng::setLogSink([&lines](const std::string&) { ++lines; });
    for (int i = 0; i < kCounted; ++i) {
        eng::Director::getInstance().mainLoop();
        fillMonsters(layer, monsters);
        fillBullets(layer);
    }
    eng::setLogSink({});
    state.counters["lines"] = static_cast<double>(lines) / kCounted;
    const eng::TempDir dir("varno-bench-log");
    std::string error;
    if (logging && !eng::openLog({.filePath = dir.file("varno.log"), .terminal = eng::LogTerminal::Problems}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    eng::setLogEnabled(logging);
    runFrames(state, layer, monsters);
    eng::setLogEnabled(true);
    eng::closeLog();
    eng::setLogSink([](const std::string&) {});  // the teardown's lines
}
BENCHMARK(BM_BattleFrameLog)
    ->Args({50, 0})
    ->Args({50, 1})
    ->Iterations(2000)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
