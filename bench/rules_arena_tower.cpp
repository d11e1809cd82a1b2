// One hall request of the tower, the arena, the pet work offers and the proving ground, each with
// the save writes it causes (the queued files are flushed inside the timed region). What a
// request needs to do its work again (a ticket, a finished sweep, a dead guard) is put back with
// the timer paused.
#include "services/Cipher.h"
#include "control/ClientLogic.h"
#include "control/E2LProtocol.h"
#include "services/GameUtils.h"
#include "control/L2EProtocol.h"
#include "services/Singleton.h"
#include "data/Account.h"
#include "data/Arena.h"
#include "data/Pet.h"
#include "data/PetOffer.h"
#include "data/Proving.h"
#include "data/Tower.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/EngineSandbox.h"
#include "rules/ChapterLogic.h"
#include "rules/SystemLogic.h"
#include "RulesBenchHall.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

// Every model loaded on a save with pets 1 to 3 owned, the tower screen opened once.
class Hall : public BenchHall {
public:
    // The base class runs writePets during its own construction, before any part of Hall exists,
    // which is why that function is static and works through the BenchHall reference it is given.
    Hall() : BenchHall(writePets) {
        Singleton<ChapterLogic>::instance()->showTower();
        // Writes out what opening the tower screen queued, so that this setup work is not left
        // over for a later measurement.
        eng::flushPendingWrites();
    }

private:
    static void writePets(BenchHall& hall) {
        std::string pets = "[";
        // Builds one JSON array with a row for each pet from 1 to 10. Only the first row goes
        // without a leading comma, so the text starts
        // {"pet_id":1,"level":1,"fragment_count":0},{"pet_id":2, and so on. Pets 4 to 10 get level
        // 0, which marks them as not owned.
        for (int id = 1; id <= 10; ++id) {
            pets += GameUtils::format(R"(%s{"pet_id":%d,"level":%d,"fragment_count":0})", id == 1 ? "" : ",", id,
                                      id <= 3 ? 1 : 0);
        }
        hall.write("pets.json", pets + "]");
    }
};

Account* account() { return Singleton<Account>::instance(); }
Tower* tower() { return Singleton<Tower>::instance(); }
Arena* arena() { return Singleton<Arena>::instance(); }
PetOffer* offers() { return Singleton<PetOffer>::instance(); }
Proving* proving() { return Singleton<Proving>::instance(); }

// Adds to the balance instead of setting it, so the diamonds pile up over the iterations and a
// purchase does not run short.
void richer() { account()->changeDiamond(100000); }

// The tower back to floor 1 of ten opened, idle, with resets to spare.
void towerIdle() {
    // A snapshot, good for the first check only. Ending a running sweep can change the state, so
    // the next line reads it again: a tower in state 1 is ended first and then checked for a
    // reward to take, one in state 2 goes straight to the reward, and one in state 0 passes both
    // checks.
    const __TOWER_INFO info = tower()->getTowerData();
    if (info.sweep_state == 1) tower()->endSweepTower();
    if (tower()->getTowerData().sweep_state == 2) tower()->takeSweepReward();
    // Raised before every reset, so that hundreds of preparations in a row do not use up the
    // allowed resets.
    tower()->addMaxResetCount(1);
    tower()->resetTower();
}

// Leaves the Hall to the caller, so that a benchmark can write its own save file and reload a
// model before the loop starts.
void bench(benchmark::State& state, const std::function<void()>& prepare, const std::function<void()>& run) {
    benchPrepared(state, prepare, run);
}

void BM_TowerStartSweep(benchmark::State& state) {
    Hall hall;
    hall.write("tower_info.json", R"({"curr_tower":1,"open_count":11,"reset_count":2,"max_reset_count":2,"sweep_state":0})");
    // The models were already loaded when the Hall was built, so the file written above takes
    // effect only once the tower reads it again.
    tower()->readJson();
    bench(state, towerIdle, [] { Hall::request(88); });
}
// A fixed iteration count makes the library skip its search for one, so the body, with its costly
// Hall, is not run several times over to calibrate.
BENCHMARK(BM_TowerStartSweep)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_TowerTakeReward(benchmark::State& state) {
    Hall hall;
    hall.write("tower_info.json", R"({"curr_tower":1,"open_count":11,"reset_count":2,"max_reset_count":2,"sweep_state":0})");
    tower()->readJson();
    bench(
        state,
        [] {
            // Runs a whole sweep untimed: the tower is made idle, a sweep starts and is ended at
            // once, which leaves a reward waiting for request 91.
            towerIdle();
            tower()->startSweepTower();
            tower()->endSweepTower();
        },
        [] { Hall::request(91); });
}
BENCHMARK(BM_TowerTakeReward)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_TowerSpeedUp(benchmark::State& state) {
    Hall hall;
    hall.write("tower_info.json", R"({"curr_tower":1,"open_count":11,"reset_count":2,"max_reset_count":2,"sweep_state":0})");
    tower()->readJson();
    bench(
        state,
        [] {
            // Unlike the reward benchmark, the sweep is started but not ended, because request 92
            // needs one still running. The diamonds are there to pay for it.
            towerIdle();
            tower()->startSweepTower();
            richer();
        },
        [] { Hall::request(92); });
}
BENCHMARK(BM_TowerSpeedUp)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_ArenaStartMatch(benchmark::State& state) {
    Hall hall;
    // One ticket goes in for each match started, so the stock does not shrink over the iterations.
    bench(state, [] { arena()->addTicket(1); }, [] { Hall::request(96); });
}
BENCHMARK(BM_ArenaStartMatch)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_ArenaBuyTicket(benchmark::State& state) {
    Hall hall;
    bench(
        state,
        [] {
            // The fight and the diamonds belong to the paused part, so the timed region holds the
            // ticket purchase alone.
            arena()->startFight();
            richer();
        },
        [] { Hall::request(100); });
}
BENCHMARK(BM_ArenaBuyTicket)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The first board slot that is open, after a fresh deal with every work slot free.
int openBoardWithFreeWork() {
    for (int slot = 1; slot <= 3; ++slot) offers()->takeReward(slot);
    offers()->refreshBoardOffers();
    return 1;
}

void BM_OfferTake(benchmark::State& state) {
    Hall hall;
    // Shared by both lambdas through reference captures: the preparation stores the slot here and
    // the timed request reads it.
    int slot = 1;
    bench(state, [&] { slot = openBoardWithFreeWork(); },
          [&] {
              // This request carries a board slot and three pets, so the record is filled in by
              // hand. Pets 1, 2 and 3 are the ones the save marks as owned. The flush below keeps
              // the save writes inside the timing.
              __E2L_TAKE_BOARD_OFFER msg{.id = 63, .boardSlot = slot, .pets = {1, 2, 3}};
              Singleton<ClientLogic>::instance()->ProcessUIRequest(&msg);
              eng::flushPendingWrites();
          });
}
BENCHMARK(BM_OfferTake)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_OfferCollect(benchmark::State& state) {
    Hall hall;
    bench(
        state,
        [] {
            openBoardWithFreeWork();
            const int pets[3] = {1, 2, 3};
            // The offer has to be taken before overWork can act on it; together they leave slot 1
            // ready for the timed request 64.
            offers()->takeOffer(1, pets);
            offers()->overWork(1);
        },
        [] { Hall::request(64, 1); });
}
BENCHMARK(BM_OfferCollect)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_ProvingWinningBlow(benchmark::State& state) {
    Hall hall;
    Hall::request(36);
    bench(
        state,
        [&] {
            // Comes before request 81, which starts the proving ground over and would otherwise
            // run out of resets after a few iterations.
            proving()->addMaxResetCount(1);
            Hall::request(81);  // a new stage 1, so the win pays again
            // Written after request 81 and read back at once, so that these values replace
            // whatever that request left in the model. In the opposite order the restart would
            // undo them.
            hall.write("prov_info.json", R"({"proving_stage":1,"max_reset_count":3,"reset_count":3,)"
                                         R"("sweep_ticket_count":5,"pet_hp":0,"pet_attack":10,"pet_max_hp":300,)"
                                         R"("attack_direct":1})");
            proving()->readCoreJson();
        },
        [] { Hall::request(78); });
}
BENCHMARK(BM_ProvingWinningBlow)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_ProvingBuyTickets(benchmark::State& state) {
    Hall hall;
    bench(state, richer, [] { Hall::request(82, 3); });
}
BENCHMARK(BM_ProvingBuyTickets)->Unit(benchmark::kMicrosecond)->Iterations(300);

// Reported beside the others: one fighter write per pet, the saved list rewritten, a match.
void BM_ProvingOpen(benchmark::State& state) {
    Hall hall;
    // Nothing is used up here, so the loop needs no preparation and never pauses the timer.
    for (auto _ : state) Hall::request(36);
}
BENCHMARK(BM_ProvingOpen)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_ArenaOpen(benchmark::State& state) {
    Hall hall;
    // Replaces the arena's saved state with a fixed one, so that each run opens the same score,
    // division and place. The model has to read it again to see it.
    hall.write("arena_info.json", R"({"score":100,"division":1,"place":5,"ticket_count":6,"max_ticket_count":6,"reward_state":1})");
    arena()->readJson();
    for (auto _ : state) Hall::request(39);
}
BENCHMARK(BM_ArenaOpen)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_ArenaMatchRobot(benchmark::State& state) {
    Hall hall;
    for (auto _ : state) Hall::request(98);
}
BENCHMARK(BM_ArenaMatchRobot)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

// Supplies main(), so it stands outside the unnamed namespace.
BENCHMARK_MAIN();
