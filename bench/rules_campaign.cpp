// Hall rules of the campaign road, the abyss, the stamina and the story: one request each, as the
// controller dispatches it, with every save-file write it causes (the queued writes are flushed
// inside the timing). The answers are swallowed before the view router; the last iteration's
// are checked. Whatever a request uses up is put back between iterations, outside the timing,
// so every iteration does the same work.
#include "app/GameWiring.h"
#include "services/Cipher.h"
#include "control/ClientLogic.h"
#include "control/E2LProtocol.h"
#include "services/GameReader.h"
#include "control/L2EProtocol.h"
#include "services/Singleton.h"
#include "control/T2LProtocol.h"
#include "data/Abyss.h"
#include "data/Account.h"
#include "data/Chapter.h"
#include "data/PlotMission.h"
#include "data/VIT.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/TempDir.h"
#include "rules/SystemLogic.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Two story missions, each completed by one opened layer (6 or 7) and starting a plot whose
// first step is a dialogue; the iterations alternate between them so that the plot and
// dialogue cursors load afresh each time.
constexpr const char* kMissions = R"([
  {"id": 1, "type": 2, "open": 1, "trigger_count": 1, "trigger1_type": 1, "trigger1_param1": 6,
   "plot_bin": 1, "plot_id": 1, "flow_type": 1, "save_mission_id": 1},
  {"id": 2, "type": 2, "open": 1, "trigger_count": 1, "trigger1_type": 1, "trigger1_param1": 7,
   "plot_bin": 1, "plot_id": 2, "flow_type": 1, "save_mission_id": 2}
])";
constexpr const char* kPlot = R"([
  {"id": 1, "seg": 1, "type": 1, "syn": 0, "param1": 1, "param2": 1},
  {"id": 2, "seg": 2, "type": 1, "syn": 0, "param1": 2, "param2": 1}
])";

// {id, second word} of every L2E record sent since the last refill.
std::vector<std::pair<int, int>>& sent() {
    static std::vector<std::pair<int, int>> s;
    return s;
}

// A writable directory, a copy of the sample tables with the story above, and every model
// loaded as game state 1 loads them.
class BenchEnv {
public:
    BenchEnv() {
        wireGame();
        m_dir = eng::makeTempDir("varno-bench-rules");
        m_res = eng::makeTempDir("varno-bench-rules-res");
        auto& files = eng::FileUtils::getInstance();
        files.setWritablePath(m_dir.empty() ? "/tmp" : m_dir);
        if (!m_res.empty()) {
            std::filesystem::copy(eng::sampleResourceRoot() + "/data", m_res + "/data",
                                  std::filesystem::copy_options::recursive);
            std::ofstream(m_res + "/data/system_plot_mission.json") << kMissions;
            std::ofstream(m_res + "/data/plot_plot1.json") << kPlot;
            files.setResourceRoot(m_res);
        } else {
            files.setResourceRoot(eng::sampleResourceRoot());
        }
        coAesSetKey(buildSaveKeyText("bench-device").c_str());
        Singleton<ClientLogic>::instance()->setOutgoingHook([](const char* family, const void* msg) {
            if (std::strcmp(family, "L2E") == 0) {
                std::int32_t words[2] = {};
                std::memcpy(words, msg, sizeof words);
                sent().emplace_back(words[0], words[1]);
            }
            return true;
        });
        SystemLogic* rules = Singleton<SystemLogic>::instance();
        rules->arrangeLoad();
        for (int i = 0; i < 18; ++i) rules->load();
    }
    ~BenchEnv() {
        destroyAllSingletons();
        eng::removeTempDir(m_dir);
        eng::removeTempDir(m_res);
    }
    BenchEnv(const BenchEnv&) = delete;
    BenchEnv& operator=(const BenchEnv&) = delete;

private:
    std::string m_dir;
    std::string m_res;
};

BenchEnv& env() {
    static BenchEnv e;
    return e;
}

template <class Record>
void request(Record msg) {
    Singleton<ClientLogic>::instance()->ProcessUIRequest(&msg);
}

void setDiamonds(int n) {
    Account* a = Singleton<Account>::instance();
    a->changeDiamond(n - a->getData().diamond);
}

// Runs one request per iteration and writes what it queued; `refill` puts back what it used,
// untimed. The last iteration must have answered `expected` (ids; a result word of 0 where the
// record has one).
template <class Request, class Refill>
void run(benchmark::State& state, const std::vector<int>& expected, Request&& req, Refill&& refill) {
    for (auto _ : state) {
        state.PauseTiming();
        refill();
        eng::flushPendingWrites();
        sent().clear();
        state.ResumeTiming();
        req();
        eng::flushPendingWrites();
    }
    std::vector<int> ids;
    bool refused = false;
    for (const auto& [id, word] : sent()) {
        ids.push_back(id);
        refused = refused || ((id == 96 || id == 98 || id == 122) && word != 0);
    }
    if (ids != expected || refused) {
        std::string got;
        for (const int id : ids) got += std::to_string(id) + " ";
        state.SkipWithError(("the request did not answer as expected: " + got).c_str());
    }
}

void BM_ShowChapter(benchmark::State& state) {
    env();
    run(state, {35}, [] { request(__E2L_SHOW_CHAPTER{.id = 19, .chapterId = 1}); }, [] {});
}
BENCHMARK(BM_ShowChapter);

void BM_ShowStage(benchmark::State& state) {
    env();
    request(__E2L_SHOW_CHAPTER{.id = 19, .chapterId = 1});
    run(state, {36}, [] { request(__E2L_SHOW_STAGE{.id = 20, .stageId = 1001}); }, [] {});
}
BENCHMARK(BM_ShowStage);

// Box 1 of chapter 3: gold, VIT and diamonds, each granted and announced.
void BM_OpenStarBox(benchmark::State& state) {
    env();
    request(__E2L_SHOW_CHAPTER{.id = 19, .chapterId = 3});
    Chapter* chapter = Singleton<Chapter>::instance();
    // The saved chapters with box 1 available, taken once (the function runs once per
    // repetition) and put back before every iteration.
    std::string path = eng::FileUtils::getInstance().getWritablePath();
    if (!path.empty() && path.back() != '/') path += '/';
    path += "chapter.json";
    static const std::string available = [&] {
        chapter->enableStarBox(3, 1);
        eng::flushPendingWrites();
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    run(state, {113, 115, 114, 124, 38}, [] { request(__E2L_UPDATE_ONE_VALUE{.id = 29, .value = 1}); },
        [chapter, &path] {
            std::ofstream(path, std::ios::binary) << available;
            chapter->readJson();
            setDiamonds(0);
        });
}
BENCHMARK(BM_OpenStarBox);

void BM_CheckStartAbyss(benchmark::State& state) {
    env();
    request(L2EMessage{.id = 37});
    Abyss* abyss = Singleton<Abyss>::instance();
    run(state, {96}, [] { request(__E2L_UPDATE_ONE_VALUE{.id = 83, .value = 1}); }, [abyss] { abyss->refreshAbyss(); });
}
BENCHMARK(BM_CheckStartAbyss);

void BM_ResetAbyss(benchmark::State& state) {
    env();
    Abyss* abyss = Singleton<Abyss>::instance();
    if (abyss->getAbyssData().max_reset_count < 1) abyss->addMaxResetCount(1);
    run(state, {98, 114}, [] { request(__E2L_UPDATE_ONE_VALUE{.id = 86, .value = 1}); },
        [abyss] {
            abyss->refreshAbyss();
            setDiamonds(10);
        });
}
BENCHMARK(BM_ResetAbyss);

void BM_BuyVIT(benchmark::State& state) {
    env();
    VIT* vit = Singleton<VIT>::instance();
    run(state, {122, 114, 115}, [] { request(L2EMessage{.id = 103}); },
        [vit] {
            vit->resetBuyCount();
            setDiamonds(50);
        });
}
BENCHMARK(BM_BuyVIT);

void BM_RestoreVIT(benchmark::State& state) {
    env();
    VIT* vit = Singleton<VIT>::instance();
    run(state, {115},
        [] {
            __T2L_COMMON msg{.id = 0, .value = 250};
            Singleton<ClientLogic>::instance()->ProcessTimeResponse(&msg);
        },
        [vit] {
            vit->restoreVIT(100);
            vit->useVIT(vit->getTotalVIT() - 40);
        });
}
BENCHMARK(BM_RestoreVIT);

// One opened layer that completes a mission, starts its plot and opens the dialogue.
void BM_TriggerOpenLayerStartsDialogue(benchmark::State& state) {
    env();
    PlotMission* missions = Singleton<PlotMission>::instance();
    int layer = 7;
    run(state, {126}, [&layer] { request(__E2L_TRIGGER_OPEN_LAYER{.id = 106, .layerId = layer}); },
        [missions, &layer] {
            missions->deleteJson();
            missions->save2EmptyCoreStr();
            missions->parseJson();
            layer = layer == 6 ? 7 : 6;
        });
}
BENCHMARK(BM_TriggerOpenLayerStartsDialogue);

} // namespace

BENCHMARK_MAIN();
