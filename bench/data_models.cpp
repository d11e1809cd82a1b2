// Player-data models: the cost of one account change (decode, parse, change, serialise, encode,
// write) on the sample save, and the load step of each model with its sample tables and saves.
#include "BuildSettings.h"
#include "core/Cipher.h"
#include "core/GameReader.h"
#include "core/Singleton.h"
#include "data/Account.h"
#include "data/Campaign.h"
#include "data/Chapter.h"
#include "data/Equip.h"
#include "data/Pet.h"
#include "data/Tower.h"
#include "data/VIT.h"
#include "engine/io/FileUtils.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A writable directory of its own and the sample resources, for the whole run.
class BenchEnv {
public:
    BenchEnv() {
        char tmpl[] = "/tmp/varno-bench-data-XXXXXX";
        const char* dir = ::mkdtemp(tmpl);
        m_dir = dir != nullptr ? dir : "/tmp";
        auto& files = eng::FileUtils::getInstance();
        files.setWritablePath(m_dir);
        const char* res = std::getenv("VARNO_RES");
        files.setResourceRoot(res != nullptr && *res != '\0' ? res : build_settings::kResDir);
        coAesSetKey(buildSaveKeyText("bench-device").c_str());
    }
    ~BenchEnv() {
        destroyAllSingletons();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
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

void loadAccount() {
    Account* a = Account::instance();
    a->readUnlockConfigFile();
    a->readJobConfigFile();
    a->readUplevelConfigFile();
    if (!a->readJson()) { a->save2EmptyCoreStr(); a->parseJson(); }
    if (!a->readUnlockJson()) { a->save2EmptyUnlockStr(); a->parseUnlockJson(); }
    if (!a->readJobJson()) { a->save2EmptyJobStr(); a->parseJobJson(); }
}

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

void loadCampaign() {
    Campaign* c = Campaign::instance();
    c->readEverydayConfig();
    c->readActiveMissionConfig();
    c->readActiveBoxConfig();
    c->readBoundMissionConfig();
    c->readBoundPackageConfig();
    if (!c->readCampaignJson()) { c->save2EmptyCampaignJson(); c->parseCampaignJson(); }
    if (!c->readActiveJson()) { c->save2EmptyActiveJson(); c->parseActiveJson(); }
    if (!c->readMissionJson()) { c->save2EmptyMissionJson(); c->parseMissionJson(); }
    c->checkTip();
}

void loadPet() {
    Pet* p = Pet::instance();
    p->readPetConfigFile();
    p->readLevelConfigFile();
    if (!p->readPetJson()) { p->save2EmptyPetStr(); p->parsePetJson(); }
    if (!p->readJson()) { p->save2EmptyCoreStr(); p->parseJson(); }
    p->checkTip();
}

void loadTower() {
    Tower* t = Tower::instance();
    t->readTowerConfigFile();
    Chapter::instance()->readStageConfig(200);
    if (!t->readJson()) { t->save2EmptyCoreStr(); t->parseJson(); }
}

void loadVIT() {
    VIT* v = VIT::instance();
    if (!v->readJson()) { v->save2EmptyCoreStr(); v->parseJson(); }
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
template <void (*Load)()>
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
