// Cost of the fighters on the sample tables: 50 monsters with the hero in reach stepped one frame
// (AI and state update, armatures not advanced), 200 flying bullets stepped one frame, and the
// spawn of one monster.
#include "battle/ActorLayer.h"
#include "battle/BattleRecords.h"
#include "battle/BattleTables.h"
#include "battle/Bullet.h"
#include "battle/Hero.h"
#include "battle/Monster.h"
#include "battle/ZKCamera.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineSandbox.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

// One battle scene per benchmark, with a camera, an actor layer and a hero, all children of the
// sandbox's scene, so the raw pointers are valid only while the sandbox lives. The sandbox is the
// first member, so it exists before the nodes are made and outlasts the purge in the destructor.
struct Field {
    eng::EngineSandbox sandbox;
    ActorLayer* layer = nullptr;
    Hero* hero = nullptr;

    Field() {
        purgeBattleTablesForTests();
        // A fixed seed makes the drand48 family repeat its sequence for each Field.
        srand48(5);
        auto* cam = ZKCamera::create();
        cam->setMapAreaLeft(0.f);
        cam->setMapAreaRight(4000.f);
        cam->setMapAreaWidth(4000.f);
        sandbox.scene()->addChild(cam);
        layer = ActorLayer::create();
        sandbox.scene()->addChild(layer);
        hero = Hero::create();
        hero->setupData(1001);
        hero->getBlackActor()->initPlayerData();
        hero->getBlackActor()->calSkillDis();
        hero->setPosition(1000.f, 120.f);
        layer->addChild(hero);
        layer->setHero(hero);
    }
    ~Field() { purgeBattleTablesForTests(); }

    // Gives back a monster already in the layer's tree and its monster list, its hurt listener
    // attached. A caller that drops it detaches the listener before removing the node, as
    // BM_SpawnOneMonster does.
    Monster* spawn(float x) {
        Monster* m = Monster::create();
        layer->addChild(m);
        m->setTeamId(1);
        m->setupData(2001);
        m->addHurtListener();
        m->setPosition(x, 120.f);
        m->setPartolPosVec({eng::Vec2(1700.f, 120.f), eng::Vec2(1000.f, 120.f)});
        layer->appendMonster(m);
        return m;
    }
};

void BM_FiftyMonstersOneFrame(benchmark::State& state) {
    Field f;
    std::vector<Monster*> monsters;
    // Ten columns 20 apart with five monsters in each: i = 13 lands at 960, and the farthest from
    // the hero at 1000 is 100 away.
    for (int i = 0; i < 50; ++i) monsters.push_back(f.spawn(900.f + static_cast<float>(i % 10) * 20.f));
    for (Monster* m : monsters) m->changeState(0);
    for (auto _ : state) {
        for (Monster* m : monsters) {
            m->updateAI();
            m->updateState();
        }
    }
}
BENCHMARK(BM_FiftyMonstersOneFrame);

void BM_TwoHundredBulletsOneFrame(benchmark::State& state) {
    Field f;
    std::vector<Bullet*> bullets;
    for (int i = 0; i < 200; ++i) {
        __CREATE_BULLET shot;
        shot.res = "bullet_arrow";
        shot.scale = 1.f;
        shot.speed = i % 2 ? 10.f : -10.f;
        shot.type = 1;
        shot.skillId = 100200;
        shot.width = 60.f;
        shot.height = 20.f;
        shot.x = 2000.f;
        shot.y = 170.f;
        Bullet* b = Bullet::create();
        f.layer->addChild(b);
        b->setupData(shot);
        bullets.push_back(b);
    }
    int frames = 0;
    for (auto _ : state) {
        for (Bullet* b : bullets) b->Logic(0.f);
        // If a step moves a bullet by its speed of 10, 150 steps cover 1500, so the shots end at
        // 500 or 3500, inside the map's 0 to 4000.
        if (++frames == 150) {  // keep them on the map
            frames = 0;
            state.PauseTiming();
            for (Bullet* b : bullets) b->setPositionX(2000.f);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_TwoHundredBulletsOneFrame);

void BM_SpawnOneMonster(benchmark::State& state) {
    Field f;
    for (auto _ : state) {
        Monster* m = f.spawn(1200.f);
        state.PauseTiming();
        m->removeHurtListener();
        m->removeFromParent();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpawnOneMonster);

} // namespace

BENCHMARK_MAIN();
