// The campaign panel's daily requests and the VIP reward: one request each, as the controller
// dispatches it, with the save writes it causes (the queued files are flushed inside the timed
// region). What a request uses up is put back with the timer paused.
#include "RulesBenchHall.h"
#include "data/Campaign.h"
#include "data/VIP.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using Hall = BenchHall;

Campaign* campaign() { return Singleton<Campaign>::instance(); }

void bench(benchmark::State& state, const std::function<void()>& prepare, const std::function<void()>& run) {
    Hall hall;
    benchPrepared(state, prepare, run);
}

void BM_SignIn(benchmark::State& state) {
    bench(state, [] { campaign()->enableEveryday(); }, [] { Hall::request(121); });
}
BENCHMARK(BM_SignIn)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_FreeDiamond(benchmark::State& state) {
    bench(
        state,
        [] {
            if (campaign()->getCoreData().free_diamond_state == 2) campaign()->resetFreeDiamond();
            campaign()->enableFreeDiamond();
        },
        [] { Hall::request(136); });
}
BENCHMARK(BM_FreeDiamond)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_VipReward(benchmark::State& state) {
    bench(state, [] { Singleton<VIP>::instance()->enableBound(); }, [] { Hall::request(144); });
}
BENCHMARK(BM_VipReward)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The lucky-draw mission done again (10 points, box 1 ready).
void oneMissionDone() {
    campaign()->resetActive();
    campaign()->activeMission(1, 0);
}

void BM_ActivityReward(benchmark::State& state) {
    bench(state, oneMissionDone, [] { Hall::request(133, 1); });
}
BENCHMARK(BM_ActivityReward)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_ActivityBox(benchmark::State& state) {
    bench(state, oneMissionDone, [] { Hall::request(134, 1); });
}
BENCHMARK(BM_ActivityBox)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
