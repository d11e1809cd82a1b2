// Opening the pet work offer screen with a full board (three offers of three rewards each) and
// three running work slots, cold (layouts and unused pictures dropped first) and cached.
#include "services/GameUtils.h"
#include "control/L2EProtocol.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/studio/LayoutData.h"
#include "engine/testing/EngineSandbox.h"
#include "views/HallPetOfferLayer.h"
#include "views/ViewKit.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Fills every work slot and every reward of every offer, so the layer has no empty place to skip.
__L2E_SHOW_HALL_PET_OFFER fullOffer() {
    __L2E_SHOW_HALL_PET_OFFER r;
    for (int c = 0; c < kOfferSlots; ++c) {
        r.workType[c] = c + 1;
        r.workState[c] = 1;
        // Runs against workType: slots 0, 1 and 2 get board types 3, 2 and 1 but work types 1, 2
        // and 3.
        r.boardType[c] = 3 - c;
        r.boardHours[c] = 2 + c;
        for (int k = 0; k < kOfferRewards; ++k) {
            // The middle reward is the pet one; its picture here and its type 2 below hang on the
            // same test, k == 1, and must change together.
            r.rewardIcon[c][k] = k == 1 ? "pet2.png" : "drop-16.png";
            r.rewardCount[c][k] = 100 * (k + 1);
            r.rewardType[c][k] = k == 1 ? 2 : 1;
        }
    }
    return r;
}

// Sets up its own sandbox, window size and request observer before the first layer is created,
// since it doesn't use the shared bench support.
void openOffers(benchmark::State& state, bool cold) {
    auto sandbox = std::make_unique<eng::EngineSandbox>();
    GameUtils::winSize = {960.f, 640.f};
    views::setRequestObserver([](const void*, std::size_t) { return true; });
    const __L2E_SHOW_HALL_PET_OFFER record = fullOffer();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            eng::LayoutCache::getInstance().clear();
            eng::ArmatureDataManager::getInstance().clear();
            // By now the step that ended the previous pass has let the old layer go, so its
            // pictures no longer count as in use.
            eng::Director::getInstance().purgeCachedData();
            state.ResumeTiming();
        }
        HallPetOfferLayer* offers = HallPetOfferLayer::create();
        offers->setupView(&record);
        benchmark::DoNotOptimize(offers);
        state.PauseTiming();
        sandbox->step();  // the pool lets the layer go
        state.ResumeTiming();
    }
    // The observer is not tied to the sandbox, so an empty one is put back before the next
    // benchmark runs.
    views::setRequestObserver({});
}
void BM_PetOfferOpenCold(benchmark::State& state) { openOffers(state, true); }
void BM_PetOfferOpenCached(benchmark::State& state) { openOffers(state, false); }

}  // namespace

BENCHMARK(BM_PetOfferOpenCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PetOfferOpenCached)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
