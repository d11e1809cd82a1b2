// Cost of the battle rules on the sample tables: one frame of the actor layer with 50 monsters
// and 200 bullets (removals, steps and every hit test; armatures are not advanced).
#include "battle/ActorLayer.h"
#include "battle/BattleRecords.h"
#include "battle/BattleTables.h"
#include "battle/Bullet.h"
#include "battle/Hero.h"
#include "battle/Monster.h"
#include "battle/ZKCamera.h"
#include "core/ClientLogic.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineSandbox.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

void BM_ActorLayerFrame(benchmark::State& state) {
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

} // namespace

BENCHMARK_MAIN();
