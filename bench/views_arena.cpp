// The arena, tower and proving screens: opening the proving ground (fifty stands, each with its
// own timeline, and ten fighters) and the arena (twenty rows), each cold (layouts, armatures and
// pictures to load) and cached; and one hall frame with the tower and its sweep popup counting
// down.
#include "app/AppDelegate.h"
#include "control/ClientLogic.h"
#include "services/GameUtils.h"
#include "control/L2EProtocol.h"
#include "services/Singleton.h"
#include "control/UIManager.h"
#include "engine/core/Director.h"
#include "views/HallArenaLayer.h"
#include "views/HallProvLayer.h"
#include "views/HallScene.h"
#include "views/ViewKit.h"

#include "bench/ViewsBenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using viewbench::Bench;
using viewbench::openLayer;

// Fills a proving record whose values differ by index, so the stands and fighters don't all show
// the same thing. stageIcons is appended to rather than indexed, so the stand count comes entirely
// from the loop that fills it.
__L2E_SHOW_HALL_PROV provRecord() {
    __L2E_SHOW_HALL_PROV r;
    r.tickets = 5;
    r.resets = 2;
    for (int i = 0; i < kProvFighters; ++i) {
        r.fighterPetId[i] = i + 1;
        r.fighterIcon[i] = GameUtils::format("icon%d.png", i + 1);
        // Fighters at index 0 to 5 are open and those from index 6 on are locked, so the screen
        // has both kinds to build.
        r.locked[i] = i >= 6 ? 1 : 0;
        r.alive[i] = 1;
    }
    r.stage = 12;
    r.guardHp = 900;
    r.guardMaxHp = 1200;
    r.guardIcon = "guard1.png";
    r.guardLevel = 3;
    r.dropGold = 500;
    r.dropStone = 2;
    // The pictures cycle through five names: k = 1 gives stage2.png, k = 4 gives stage5.png and k
    // = 5 wraps to stage1.png. A cold opening therefore meets five different stage pictures,
    // however many stands there are.
    for (int k = 1; k <= ProvLayer::kStands; ++k) r.stageIcons.push_back(GameUtils::format("stage%d.png", k % 5 + 1));
    return r;
}

__L2E_SHOW_HALL_ARENA arenaRecord() {
    __L2E_SHOW_HALL_ARENA r;
    r.place = 7;
    r.score = 1230;
    r.force = 4500;
    r.divisionIcon = "division3.png";
    r.divisionIcon2 = "division3_2.png";
    for (int k = 0; k < 3; ++k) {
        r.petIcon[k] = GameUtils::format("icon%d.png", k + 1);
        r.petLevel[k] = k + 2;
    }
    r.swordIcon = "sword1.png";
    r.tickets = 3;
    r.maxTickets = 5;
    for (int i = 0; i < kArenaHubRows; ++i) {
        r.rowPlace[i] = i + 1;
        // Falls by one a row, so it stays positive only while there are fewer than 30 rows; with
        // twenty, the last row gets 11.
        r.rowLevel[i] = 30 - i;
        r.rowJobIcon[i] = "head1.png";
        r.rowName[i] = GameUtils::format("Rival %d", i + 1);
        r.rowScore[i] = 3000 - 10 * i;
        r.rowForce[i] = 9000 - 100 * i;
        for (int k = 0; k < 3; ++k) {
            r.rowPetIcon[i][k] = GameUtils::format("icon%d.png", k + 1);
            // Runs through 0 to 5 and wraps: row 4 gets 4, 5 and 0 for its three pets.
            r.rowPetLevel[i][k] = (i + k) % 6;
        }
        r.rowSwordIcon[i] = "sword1.png";
    }
    return r;
}

void BM_ProvOpenCold(benchmark::State& state) { openLayer<ProvLayer>(state, provRecord(), true); }
void BM_ProvOpenCached(benchmark::State& state) { openLayer<ProvLayer>(state, provRecord(), false); }
void BM_ArenaOpenCold(benchmark::State& state) { openLayer<HallArenaLayer>(state, arenaRecord(), true); }
void BM_ArenaOpenCached(benchmark::State& state) { openLayer<HallArenaLayer>(state, arenaRecord(), false); }

// Drives the screens through the router instead of creating the layer directly, so the scenes must
// be registered before the hall state is entered. The benchmark library may call this function
// several times while it settles on an iteration count, so the whole setup has to be repeatable.
void BM_HallFrameWithTowerSweeping(benchmark::State& state) {
    Bench bench;
    AppDelegate::registerScenes();
    Singleton<ClientLogic>::instance()->setForwardHook([](const char*, const void*, std::size_t) { return true; });
    Singleton<ClientLogic>::instance()->ChangeState(GAME_STATE_HALL);
    __L2E_SHOW_HALL snapshot;
    snapshot.level = 20;
    snapshot.name = "Lorne";
    snapshot.vit = 40;
    snapshot.vitCap = 60;
    Singleton<UIManager>::instance()->processLogicResponse(&snapshot);
    // The hall gets sixty frames of its own before the tower record is handed over.
    bench.sandbox->step(60);
    __L2E_SHOW_HALL_TOWER tower;
    tower.floors = 10;
    tower.openCount = 9;
    tower.currentFloor = 9;
    tower.name = "Floor monster";
    tower.animation = "tower_floor1";
    tower.gemIcon = "gem1.png";
    tower.sweepState = 1;
    tower.sweepSeconds = 100000;  // counting down for the whole run
    tower.speedupPrice = 40;
    tower.sweepRewards = {{"drop-16.png", 900}, {"gem1.png", 4}};
    Singleton<UIManager>::instance()->processLogicResponse(&tower);
    bench.sandbox->step(60);  // the screen and its popup opened
    // Only these steps are timed; the setup above runs before the loop starts the clock.
    for (auto _ : state) bench.sandbox->step();
    UIManager::clearSceneFactories();
}

}  // namespace

BENCHMARK(BM_ProvOpenCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProvOpenCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArenaOpenCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArenaOpenCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HallFrameWithTowerSweeping)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
