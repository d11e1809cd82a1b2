// The shop family of hall screens: the daily campaign panel filled with the most activity
// missions its record holds, and the shop with a tab of ten items, each cold (layouts, armatures
// and pictures to load) and cached; and one hall frame with the lucky draw and a ten-result popup.
#include "ViewsBenchSupport.h"
#include "app/AppDelegate.h"
#include "control/ClientLogic.h"
#include "services/GameUtils.h"
#include "control/L2EProtocol.h"
#include "services/Singleton.h"
#include "control/UIManager.h"
#include "engine/core/Director.h"
#include "engine/ui/ListView.h"
#include "views/CampaignPanel.h"
#include "views/HallScene.h"
#include "views/HallShopLayer.h"
#include "views/ViewKit.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The activity page holds one row per activity mission; the sample table has fewer, so the
// benchmark fills as many as the bound-mission page may hold.
constexpr int kMissions = kBoundMissionsShown;

__L2E_SHOW_EVERYDAY signIn() {
    __L2E_SHOW_EVERYDAY r;
    r.day = 3;
    r.state = 1;
    for (int i = 0; i < kEverydayDays; ++i) {
        r.icon[i] = "gold.png";
        r.name[i] = "Gold";
        r.count[i] = 1000;
    }
    return r;
}

__L2E_SHOW_CAMPAIGN_ACTIVE fullActivity() {
    __L2E_SHOW_CAMPAIGN_ACTIVE r;
    r.totalActive = 55;
    r.missionCount = kMissions;
    for (int i = 0; i < kMissions; ++i) {
        r.ids.push_back(i + 1);
        r.descripts.push_back("Win three stages");
        r.doneCounts.push_back(i % 3);
        r.requiredCounts.push_back(3);
        r.points.push_back(10);
        r.rewardAmounts.push_back(50);
        r.states.push_back(i % 3);
    }
    return r;
}

__L2E_SHOW_HALL_SHOP tenItems() {
    __L2E_SHOW_HALL_SHOP r;
    r.type = 2;
    r.count = kShopTabItems;
    for (int i = 0; i < kShopTabItems; ++i) {
        r.itemId[i] = 200 + i;
        r.name[i] = "Package";
        r.icon[i] = "package1.png";
        r.price[i] = 6.5f;
        r.amount[i] = 1;
    }
    return r;
}

// The shared bench, with the router's screens registered: records reach the screens' events.
struct Bench : viewbench::Bench {
    Bench() {
        AppDelegate::registerScenes();
        sandbox->scene();
        sandbox->step();  // the scene is on the stage: layers added to it listen at once
    }
    ~Bench() { UIManager::clearSceneFactories(); }
};

// Opens the layer on the record, then hands the second record to the router (the panel's page).
template <class Open>
void measure(benchmark::State& state, bool cold, Open open) {
    Bench bench;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            viewbench::dropCaches();
            state.ResumeTiming();
        }
        eng::Node* layer = open(bench.sandbox->scene());
        benchmark::DoNotOptimize(layer);
        state.PauseTiming();
        if (layer != nullptr) layer->removeFromParent();
        bench.sandbox->step();  // the pool lets the layer go
        state.ResumeTiming();
    }
}

eng::Node* openCampaign(eng::Node* scene) {
    static const __L2E_SHOW_EVERYDAY first = signIn();
    static __L2E_SHOW_CAMPAIGN_ACTIVE activity = fullActivity();
    CampaignLayer* panel = CampaignLayer::create();
    scene->addChild(panel);  // its listeners are on
    panel->setupView(&first);
    Singleton<UIManager>::instance()->processLogicResponse(&activity);
    return panel;
}

void BM_CampaignActivityCold(benchmark::State& state) {
    measure(state, true, openCampaign);
    // The figure counts only when the page was filled.
    Bench bench;
    auto* panel = static_cast<CampaignLayer*>(openCampaign(bench.sandbox->scene()));
    auto* list = panel->root()->getChildByPath<eng::ui::ListView>("bg_img/everyday_mission_img/active_mission_list");
    if (list == nullptr || list->getItems().size() != static_cast<std::size_t>(kMissions))
        state.SkipWithError("the activity page was not filled");
}
void BM_CampaignActivityCached(benchmark::State& state) { measure(state, false, openCampaign); }
void BM_ShopTenItemsCold(benchmark::State& state) { viewbench::openLayer<HallShopLayer>(state, tenItems(), true); }
void BM_ShopTenItemsCached(benchmark::State& state) { viewbench::openLayer<HallShopLayer>(state, tenItems(), false); }

void BM_HallFrameWithLuckyAndTenResults(benchmark::State& state) {
    Bench bench;
    AppDelegate::registerScenes();
    Singleton<ClientLogic>::instance()->setForwardHook([](const char*, const void*, std::size_t) { return true; });
    Singleton<ClientLogic>::instance()->ChangeState(GAME_STATE_HALL);
    __L2E_SHOW_HALL snapshot;
    snapshot.level = 5;
    snapshot.vit = 40;
    snapshot.vitCap = 60;
    Singleton<UIManager>::instance()->processLogicResponse(&snapshot);
    bench.sandbox->step(60);
    __L2E_SHOW_HALL_LUCKY lucky;
    lucky.specialTicket = 10;
    Singleton<UIManager>::instance()->processLogicResponse(&lucky);
    bench.sandbox->step(60);
    __L2E_UPDATE_LUCKY_CD cd;
    cd.normalSeconds = 43200;
    cd.specialSeconds = 172800;
    Singleton<UIManager>::instance()->processLogicResponse(&cd);
    __L2E_DRAW_TEN ten;
    for (int i = 0; i < kDrawTen; ++i) {
        ten.icon[i] = "ui/common/gold.png";
        ten.name[i] = "Gold";
        ten.count[i] = 100;
        ten.fragment[i] = i % 4 == 0;
    }
    Singleton<UIManager>::instance()->processLogicResponse(&ten);
    bench.sandbox->step(60);  // its "play" has ended; it waits for a touch
    for (auto _ : state) bench.sandbox->step();
    UIManager::clearSceneFactories();
}

}  // namespace

BENCHMARK(BM_CampaignActivityCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CampaignActivityCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopTenItemsCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopTenItemsCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HallFrameWithLuckyAndTenResults)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
