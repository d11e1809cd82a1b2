// Cost of the battle rules on the sample tables: one frame of the actor layer with 50 monsters
// and 200 bullets (removals, steps and every hit test; armatures are not advanced), and the
// settlement of a won campaign stage (E2L 10) on the real models, with every save file it writes
// flushed inside the timing.
#include "app/GameWiring.h"
#include "battle/ActorLayer.h"
#include "battle/BattleRecords.h"
#include "battle/BattleTables.h"
#include "battle/Bullet.h"
#include "battle/GameCore.h"
#include "battle/Hero.h"
#include "battle/Monster.h"
#include "battle/ZKCamera.h"
#include "services/Cipher.h"
#include "control/ClientLogic.h"
#include "control/E2LProtocol.h"
#include "services/Singleton.h"
#include "data/Chapter.h"
#include "data/VIT.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineSandbox.h"
#include "engine/testing/TempDir.h"
#include "rules/ChapterLogic.h"
#include "rules/SystemLogic.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void BM_ActorLayerFrame(benchmark::State& state) {
    wireGame();
    eng::EngineSandbox sandbox;
    purgeBattleTablesForTests();
    srand48(5);
    // The spawn reports go nowhere: no story runs here.
    ClientLogic::instance()->setForwardHook([](const char*, const void*, std::size_t) { return true; });
    auto* cam = ZKCamera::create();
    cam->setMapAreaLeft(0.f);
    cam->setMapAreaRight(4000.f);
    cam->setMapAreaWidth(4000.f);
    sandbox.scene()->addChild(cam);
    ActorLayer* layer = ActorLayer::create();
    sandbox.scene()->addChild(layer);
    layer->fillHitEffect();
    Hero* hero = Hero::create();
    hero->setupData(1001);
    hero->setPosition(1000.f, 120.f);
    hero->setPosX(1000.f);
    layer->addChild(hero, 99);
    layer->setHero(hero);
    const int buffs[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 50; ++i) {
        Monster* m = layer->addMonster(2001, 1, 900.f + static_cast<float>(i % 10) * 20.f, 120.f, buffs, false);
        m->changeState(0);
    }
    // The shots fly within reach of the monsters (their range is tested) but above them, so the
    // world stays the same from one frame to the next.
    auto& events = eng::Director::getInstance().getEventDispatcher();
    for (int i = 0; i < 200; ++i) {
        __CREATE_BULLET shot;
        shot.res = "bullet_arrow";
        shot.scale = 1.f;
        shot.speed = i % 2 ? 10.f : -10.f;
        shot.type = 1;
        shot.skillId = 100200;
        shot.width = 60.f;
        shot.height = 20.f;
        shot.ownerType = i % 4 ? 1 : 0;
        shot.x = 1000.f + static_cast<float>(i % 20) * 10.f;
        shot.y = 400.f;
        events.dispatchCustomEvent("CREATE_BULLET", &shot);
    }
    std::vector<Bullet*> bullets;
    for (const auto* list : {&layer->getHeroBulletList(), &layer->getEnemyBulletList()})
        for (const auto& b : *list) bullets.push_back(b.get());
    int frames = 0;
    for (auto _ : state) {
        layer->update(1.f / 60.f);
        if (++frames == 20) {  // keep the shots near the monsters
            frames = 0;
            state.PauseTiming();
            for (Bullet* b : bullets) b->setPositionX(1000.f);
            state.ResumeTiming();
        }
    }
    state.counters["monsters"] = static_cast<double>(layer->getMonsterList().size());
    state.counters["bullets"] = static_cast<double>(bullets.size());
    purgeBattleTablesForTests();
    ClientLogic::instance()->setForwardHook({});
}
BENCHMARK(BM_ActorLayerFrame);

std::vector<int>& sentIds() {
    static std::vector<int> ids;
    return ids;
}

// A writable directory, the sample tables, every model loaded as game state 1 loads them, and
// chapter 1 entered as the stage screens enter it.
class SettlementEnv {
public:
    SettlementEnv() {
        wireGame();
        m_dir = eng::makeTempDir("varno-bench-battle-rules");
        auto& files = eng::FileUtils::getInstance();
        files.setWritablePath(m_dir.empty() ? "/tmp" : m_dir);
        files.setResourceRoot(eng::sampleResourceRoot());
        coAesSetKey(buildSaveKeyText("bench-device").c_str());
        Singleton<ClientLogic>::instance()->setOutgoingHook([](const char* family, const void* msg) {
            if (std::strcmp(family, "L2E") == 0) {
                std::int32_t id = 0;
                std::memcpy(&id, msg, sizeof id);
                sentIds().push_back(id);
            }
            return true;
        });
        SystemLogic* rules = Singleton<SystemLogic>::instance();
        rules->arrangeLoad();
        for (int i = 0; i < 18; ++i) rules->load();
        Singleton<ChapterLogic>::instance();  // reads the chapter table and "chapter.json"
        Chapter* chapter = Singleton<Chapter>::instance();
        chapter->enterChapter(1);
        chapter->setCurrChapter(1);
        eng::flushPendingWrites();
    }
    ~SettlementEnv() {
        destroyAllSingletons();
        purgeBattleTablesForTests();
        eng::removeTempDir(m_dir);
    }
    SettlementEnv(const SettlementEnv&) = delete;
    SettlementEnv& operator=(const SettlementEnv&) = delete;

private:
    std::string m_dir;
};

SettlementEnv& env() {
    static SettlementEnv e;
    return e;
}

// Stage 1001 won with full hp and time to spare: stars, gold, experience, VIT, missions, the
// chapter's stage file and the next stage.
void BM_SettleCampaignWin(benchmark::State& state) {
    env();
    GameCore* core = Singleton<GameCore>::instance();
    core->setStageId(1001);
    core->changeGameState(FIGHT_STATE_LOADING);
    for (int i = 0; i < 9; ++i) core->logic(0.016f);
    __E2L_FIGHT_STAR report{.id = 10, .heroHp = 900, .heroMaxHp = 1000, .secondsLeft = 150};
    VIT* vit = Singleton<VIT>::instance();
    for (auto _ : state) {
        state.PauseTiming();
        vit->addPlusVIT(5);
        core->setStageResult(1);
        eng::flushPendingWrites();
        sentIds().clear();
        state.ResumeTiming();
        Singleton<ClientLogic>::instance()->ProcessUIRequest(&report);
        eng::flushPendingWrites();
    }
    if (sentIds().size() < 2 || sentIds()[sentIds().size() - 2] != 22 || sentIds().back() != 116)
        state.SkipWithError("the settlement did not answer L2E 22 and 116");
}
BENCHMARK(BM_SettleCampaignWin)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
