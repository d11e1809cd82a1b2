// Hero development requests, each as one request through the controller with the file writes it
// causes: equipment level-up (E2L 48), star upgrade (49), item purchase (51), sweep of one run
// and of ten (53), pet level-up (55), holy sword level-up (68), arms level-up (70), gem fill and
// removal (72, 73) and a job purchase (119). Whatever keeps the request succeeding (currency,
// items, a fresh player once a feature is at its top) is prepared with the timer paused.
#include "app/GameWiring.h"
#include "control/ClientLogic.h"
#include "services/Cipher.h"
#include "control/E2LProtocol.h"
#include "services/GameReader.h"
#include "services/Singleton.h"
#include "services/StringData.h"
#include "data/Account.h"
#include "data/Arms.h"
#include "data/Equip.h"
#include "data/HolySword.h"
#include "data/Pet.h"
#include "data/VIT.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/TempDir.h"
#include "rules/SystemLogic.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A writable directory of its own, the sample resources and a loaded player.
class World {
public:
    World() {
        // Touches the singleton registry first, so that it outlives this static object.
        destroyAllSingletons();
        wireGame();
        m_dir = eng::makeTempDir("varno-bench-rules");
        auto& files = eng::FileUtils::getInstance();
        files.setWritablePath(m_dir.empty() ? "/tmp/varno-bench-rules-fallback" : m_dir);
        files.setResourceRoot(eng::sampleResourceRoot());
        // The key and the two paths are set once, here. fresh() does not repeat them, so they must
        // be in place before the first player is loaded.
        coAesSetKey(buildSaveKeyText("bench-device").c_str());
    }
    // The order matters: queued writes go out while the directory still exists, then the models
    // go, and the directory is removed last.
    ~World() {
        eng::flushPendingWrites();
        destroyAllSingletons();
        eng::removeTempDir(m_dir);
    }
    // A copy would remove the same directory a second time, and the outgoing hook keeps a pointer
    // to this one object.
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A first launch: no save files, all models loaded, every answer swallowed.
    void fresh() {
        // Flushed before the files are deleted, so that a write still queued for the old player
        // cannot land in the new player's empty directory.
        eng::flushPendingWrites();
        destroyAllSingletons();
        if (!m_dir.empty()) {
            // Empties the directory but keeps the directory itself, since the writable path still
            // points to it.
            for (const auto& entry : std::filesystem::directory_iterator(m_dir)) std::filesystem::remove_all(entry);
        }
        // The hook lives in ClientLogic, which has just been destroyed with the other singletons,
        // so it is installed anew for each player, and before loading starts.
        Singleton<ClientLogic>::instance()->setOutgoingHook([this](const char* family, const void* msg) {
            if (std::string_view(family) == "L2E") {
                // The message arrives as an untyped pointer; copying its first two words reads
                // them without assuming a type or an alignment.
                std::int32_t words[2] = {};
                std::memcpy(words, msg, sizeof words);
                m_sent.emplace_back(words[0], words[1]);
            }
            return true;
        });
        SystemLogic* rules = Singleton<SystemLogic>::instance();
        rules->arrangeLoad();
        for (int i = 0; i < 17; ++i) rules->load();
    }

    // The L2E records of the last request: id and the word after it (the result, where the
    // record has one).
    std::vector<std::pair<int, int>> m_sent;

private:
    // Empty when no temporary directory could be made; fresh() then deletes nothing.
    std::string m_dir;
};

// Built on first use and shared by all benchmarks in the program, so each of them has to call
// fresh() to get rid of its predecessor's player.
World& world() {
    static World w;
    return w;
}

// Takes the record by value, so the controller gets a pointer to a local copy that lives until the
// call returns.
template <class Msg>
void request(Msg msg) {
    Singleton<ClientLogic>::instance()->ProcessUIRequest(&msg);
}
// For a call such as request(31) both this overload and the template fit; the plain function wins,
// so the number is wrapped in a proper record and not sent as a bare int.
void request(int id, int value = 0) { request(__E2L_UPDATE_ONE_VALUE{.id = id, .value = value}); }

Account* account() { return Singleton<Account>::instance(); }

void atLeastGold(int n) {
    if (account()->getData().gold < n) account()->changeGold(n);
}
void atLeastFame(int n) {
    if (account()->getData().fame < n) account()->changeFame(n);
}
// Adds the full n when the balance is below it, so the result may exceed n: with 400 diamonds,
// atLeastDiamonds(1000) leaves 1400. A balance already at n or more is not touched.
void atLeastDiamonds(int n) {
    if (account()->getData().diamond < n) account()->changeDiamond(n);
}
// The map is ordered by key, so its last entry holds the highest threshold. Granting that much
// experience lifts the hero well clear of the level that caps equipment.
void topHero() { account()->addExp(account()->uplevelConfigMap.rbegin()->second.exp_thres); }

// Runs `act` once per iteration and writes the files it queued; `prepare` runs before it with
// the timer paused. The last request must have sent `answer` with result 0.
template <class Prepare, class Act>
void measure(benchmark::State& state, int answer, Prepare prepare, Act act) {
    // The benchmark body runs once per repetition, so each repetition starts with a new player, in
    // step with the caller's counters that start again as well.
    world().fresh();
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        eng::flushPendingWrites();
        // Preparations send requests of their own, and their answers must not count. Clearing here
        // also means that after the loop only the last timed request's records are left.
        world().m_sent.clear();
        state.ResumeTiming();
        act();
        eng::flushPendingWrites();
    }
    const auto& sent = world().m_sent;
    // Other records may accompany the answer. For answer 58, the pair 58 and 0 passes wherever it
    // stands in the list, while 58 with any other second word does not.
    const bool done = std::any_of(sent.begin(), sent.end(), [answer](const auto& r) { return r.first == answer && r.second == 0; });
    if (!done) state.SkipWithError(("no L2E " + std::to_string(answer) + " with result 0").c_str());
}

void BM_EquipLevelUp(benchmark::State& state) {
    int pos = 1;
    measure(state, 58,
            [&] {
                Equip* e = Singleton<Equip>::instance();
                while (pos <= 6 && (e->isMaxLevel(pos) || e->wearDataMap.at(pos).level >= account()->getData().level)) ++pos;
                // The level test catches a new hero, whose equipment has no room to rise, on the
                // first pass; the position test catches the point where all six pieces are done.
                // Both lead to a new player with a raised hero. The pointer e is stale after that
                // and is not used again.
                if (pos > 6 || account()->getData().level < 2) {
                    world().fresh();
                    topHero();
                    pos = 1;
                }
                // Request 48 carries no position, so the piece has to be selected first.
                request(__E2L_SEL_EQUIP_POS{.id = 47, .pos = pos});
                atLeastGold(1'000'000);
            },
            [] { request(48); });
}

void BM_EquipStarUpgrade(benchmark::State& state) {
    int pos = 1;
    measure(state, 59,
            [&] {
                // Fetched in each preparation, because fresh() replaces the model.
                Equip* e = Singleton<Equip>::instance();
                while (pos <= 6 && e->isMaxGrade(pos)) ++pos;
                if (pos > 6) {
                    world().fresh();
                    pos = 1;
                    e = Singleton<Equip>::instance();  // the old model went with the old world
                }
                request(__E2L_SEL_EQUIP_POS{.id = 47, .pos = pos});
                // The upgrade cost depends on the item now worn at this position, and a successful
                // upgrade may change it, so the row is looked up each time.
                const __EQUIP_CONFIG row = e->equipConfigMap.at(e->wearDataMap.at(pos).equip_id);
                for (int i = 0; i < 6; ++i) {
                    // An item id below 1 marks an unused cost slot and is skipped before the
                    // lookup, which would throw for an unknown id. With 3 of an item in stock and
                    // 5 needed, 1000 more are added.
                    if (row.star_item[i] >= 1 && e->itemDataMap.at(row.star_item[i]).count < row.star_item_count[i])
                        e->addItem(row.star_item[i], 1000);
                }
            },
            [] { request(49); });
}

void BM_EquipItemPurchase(benchmark::State& state) {
    measure(state, 60,
            [] {
                // The timed purchase names a slot and a count but no item, so request 31 is sent
                // ahead of it in every preparation.
                request(31);
                atLeastDiamonds(100'000);
            },
            [] { request(__E2L_BUY_EQUIP_ITEM{.id = 51, .count = 1, .slot = 1}); });
}

// One body for both sweep sizes, which share the same answer id. The VIT is topped up before every
// iteration, so that the sweeps do not drain it.
void sweep(benchmark::State& state, int runs) {
    measure(state, 63,
            [] {
                request(31);
                Singleton<VIT>::instance()->addPlusVIT(50);
            },
            [runs] { request(__E2L_START_ITEM_SWEEP{.id = 53, .times = runs, .slot = 1}); });
}
void BM_EquipSweepOneRun(benchmark::State& state) { sweep(state, 1); }
void BM_EquipSweepTenRuns(benchmark::State& state) { sweep(state, 10); }

void BM_PetLevelUp(benchmark::State& state) {
    // Stays on one pet until it reaches its top level, then moves to the next. After pet 10 a new
    // player starts again at pet 1.
    int petId = 1;
    measure(state, 66,
            [&] {
                Pet* p = Singleton<Pet>::instance();
                while (petId <= 10 && p->isMaxLevel(petId)) ++petId;
                if (petId > 10) {
                    world().fresh();
                    petId = 1;
                    p = Singleton<Pet>::instance();  // the old model went with the old world
                }
                request(54, petId);
                // Refills rarely: a pet with 999 fragments gets 10,000 more, and one with 1000 is
                // left alone until it has spent some.
                if (p->petDataMap.at(petId).fragment_count < 1000) p->addFragment(petId, 10'000);
            },
            [] { request(55); });
}

void BM_HolySwordLevelUp(benchmark::State& state) {
    int sword = 1;
    measure(state, 81,
            [&] {
                HolySword* h = Singleton<HolySword>::instance();
                while (sword <= 5 && h->isMaxLevel(sword)) ++sword;
                if (sword > 5) {
                    world().fresh();
                    sword = 1;
                    h = Singleton<HolySword>::instance();  // the old model went with the old world
                }
                request(34);
                // Picks the sword that request 68, which has no argument, will raise.
                request(66, sword);
                atLeastGold(10'000'000);
                if (h->getInfo().stone_count < 1000) h->addStone(10'000);
            },
            [] { request(68); });
}

void BM_ArmsLevelUp(benchmark::State& state) {
    // Works through arms 1 to 5 as each reaches its top, so one player serves many iterations
    // before a new one has to be loaded.
    int armsId = 1;
    measure(state, 83,
            [&] {
                Arms* a = Singleton<Arms>::instance();
                while (armsId <= 5 && a->isMaxLevel(armsId)) ++armsId;
                if (armsId > 5) {
                    world().fresh();
                    armsId = 1;
                    a = Singleton<Arms>::instance();  // the old model went with the old world
                }
                request(69, armsId);
                atLeastFame(10'000'000);
            },
            [] { request(70); });
}

// Finds the gem id through the level map that filterGems fills for kind 1, so no id is written
// into the benchmarks. A level without a gem makes at() throw.
int hpGem(int level) {
    std::map<int, int> byLevel;
    Singleton<Arms>::instance()->filterGems(1, byLevel);
    return byLevel.at(level);
}

void BM_GemFill(benchmark::State& state) {
    measure(state, 85,
            [] {
                request(35);
                Arms* a = Singleton<Arms>::instance();
                // From the second iteration on, the gem filled last time is still in the first
                // slot; it is taken out untimed so that the fill has an empty slot to work on.
                if (a->armsDataMap.at(1).gem_id[0] != 0) request(73, 1);
                a->addGem(hpGem(2), 1);
            },
            [] { request(72, 2); });
}

void BM_GemRemoval(benchmark::State& state) {
    measure(state, 85,
            [] {
                request(35);
                Arms* a = Singleton<Arms>::instance();
                // The mirror image of the fill: the timed removal leaves the slot empty, so a gem
                // is added to the stock and then set, in that order. Both benchmarks wait for
                // answer 85.
                if (a->armsDataMap.at(1).gem_id[0] == 0) {
                    a->addGem(hpGem(2), 1);
                    request(72, 2);
                }
            },
            [] { request(73, 1); });
}

void BM_JobPurchase(benchmark::State& state) {
    // Starts past the last job, so that the first preparation takes the reset branch. Jobs 2, 3
    // and 4 are then bought in turn, and the next preparation, finding 5, loads a new player who
    // owns none of them.
    int job = 5;
    measure(state, 135,
            [&] {
                if (job > 4) {
                    world().fresh();
                    job = 2;
                }
                atLeastDiamonds(1000);
            },
            [&] { request(119, job++); });
}

} // namespace

// Five repetitions of 300 iterations each, with only the statistics over the five printed. The
// fixed count also bounds how often the costly preparation runs.
BENCHMARK(BM_EquipLevelUp)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_EquipStarUpgrade)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_EquipItemPurchase)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_EquipSweepOneRun)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_EquipSweepTenRuns)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_PetLevelUp)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_HolySwordLevelUp)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_ArmsLevelUp)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_GemFill)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_GemRemoval)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_JobPurchase)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->Iterations(300);

BENCHMARK_MAIN();
