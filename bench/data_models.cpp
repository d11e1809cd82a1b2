// Player-data models: the cost of one account change (decode, parse, change, serialise, encode,
// write) on the sample save, and the load step of each model with its sample tables and saves.
#include "services/Cipher.h"
#include "services/GameReader.h"
#include "services/Singleton.h"
#include "data/Account.h"
#include "data/Campaign.h"
#include "data/Chapter.h"
#include "data/Equip.h"
#include "data/Pet.h"
#include "data/Tower.h"
#include "data/VIT.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/TempDir.h"
#include "../tests/data/ModelLoadSteps.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A writable directory of its own and the sample resources, for the whole run.
class BenchEnv {
public:
    BenchEnv() {
        m_dir = eng::makeTempDir("varno-bench-data");
        auto& files = eng::FileUtils::getInstance();
        // Without a directory of its own the run writes to /tmp, which must then not be removed.
        files.setWritablePath(m_dir.empty() ? "/tmp" : m_dir);
        files.setResourceRoot(eng::sampleResourceRoot());
        coAesSetKey(buildSaveKeyText("bench-device").c_str());
    }
    ~BenchEnv() {
        destroyAllSingletons();
        eng::removeTempDir(m_dir);
    }
    BenchEnv(const BenchEnv&) = delete;
    BenchEnv& operator=(const BenchEnv&) = delete;

private:
    std::string m_dir;
};

BenchEnv& env() {
    static BenchEnv e;
    return e;
}

using datatest::loadAccount;
using datatest::loadCampaign;
using datatest::loadPet;
using datatest::loadVIT;

void loadEquip() {
    Equip* e = Equip::instance();
    e->readEquipItemConfigFile();
    e->readEquipLevelConfigFile();
    e->readEquipConfigFile();
    if (!e->readItemJson()) { e->save2EmptyItemStr(); e->parseItemJson(); }
    if (!e->readJson()) { e->save2EmptyCoreStr(); e->parseJson(); }
    e->checkTip(1);
}

void loadChapter() {
    Chapter* c = Chapter::instance();
    c->readConfigFile();
    if (!c->readJson()) { c->save2EmptyCoreStr(); c->parseJson(); }
    c->enterChapter(1);
}

void loadTower() {
    Tower* t = Tower::instance();
    t->readTowerConfigFile();
    Chapter::instance()->readStageConfig(200);
    if (!t->readJson()) { t->save2EmptyCoreStr(); t->parseJson(); }
}

void BM_AccountChangeGold(benchmark::State& state) {
    env();
    destroyAllSingletons();
    loadAccount();
    Account* a = Account::instance();
    int delta = 1;
    for (auto _ : state) {
        a->changeGold(delta);
        delta = -delta;
    }
    benchmark::DoNotOptimize(a->getData().gold);
}
BENCHMARK(BM_AccountChangeGold);

// One load step as the hall rules run it at launch: tables already parsed by an earlier step
// (the reader caches them), save files present from an earlier session.
template <auto Load>
void BM_Load(benchmark::State& state) {
    env();
    destroyAllSingletons();
    Load();  // first session: defaults written
    for (auto _ : state) {
        destroyAllSingletons();
        Load();
    }
}
BENCHMARK(BM_Load<loadAccount>)->Name("BM_LoadAccount");
BENCHMARK(BM_Load<loadEquip>)->Name("BM_LoadEquip");
BENCHMARK(BM_Load<loadChapter>)->Name("BM_LoadChapter");
BENCHMARK(BM_Load<loadCampaign>)->Name("BM_LoadCampaign");
BENCHMARK(BM_Load<loadPet>)->Name("BM_LoadPet");
BENCHMARK(BM_Load<loadTower>)->Name("BM_LoadTower");
BENCHMARK(BM_Load<loadVIT>)->Name("BM_LoadVIT");

} // namespace

BENCHMARK_MAIN();
