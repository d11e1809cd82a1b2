// A short fight on fuzzed content through the battle scene. An input is "<table>\n<JSON>" as for
// fuzz_battle_tables: that battle table is replaced, then the battle scene is put up, loaded as
// the battle logic loads it (the map, the hero, the witness, the first monsters of the fighter
// table next to the hero), shown, and run for three seconds while the monsters and the hero fight
// on their own; then the scene is left for an empty one.
#include "BattleFuzzSupport.h"
#include "battle/GameScene.h"
#include "control/ClientLogic.h"
#include "control/L2EProtocol.h"
#include "control/UIManager.h"
#include "services/GameUtils.h"
#include "services/Singleton.h"

#include <cstdlib>

namespace {

constexpr const char* kMap = "scene/rainwood.tmx";

template <typename T>
void send(T msg) {
    Singleton<UIManager>::instance()->processLogicResponse(&msg);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::setUpEngine();
    // The scene's requests stop at the controller: the battle logic is not under test here.
    ClientLogic::instance()->setForwardHook([](const char*, const void*, std::size_t) { return true; });
    Singleton<ClientLogic>::instance()->setOutgoingHook([](const char*, const void*) { return true; });
    GameUtils::winSize = eng::Director::getInstance().getVisibleSize();
    battlefuzz::loadSampleTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const battlefuzz::SwappedTable table(data, size);
    srand48(7);
    auto& director = eng::Director::getInstance();
    GameScene* scene = GameScene::create();
    if (!scene) return 0;
    director.replaceScene(scene);
    director.mainLoop();
    scene->showLoad();
    director.mainLoop();

    send(__L2E_UPDATE_LOAD_STAGE{.id = 6, .flag = 0, .done = 1, .total = 8});
    send(__L2E_SETUP_TMX_MAP{.id = 7, .mapFile = kMap});
    send(__L2E_SETUP_TMX_MAP_EFFECT{.id = 8, .mapFile = kMap});
    __L2E_SETUP_HERO hero;
    hero.fighterId = 1001;
    hero.mapFile = kMap;
    hero.hp = 1000;
    hero.attack = 50;
    hero.defence = 10;
    send(hero);
    send(__L2E_SETUP_WITNESS{.id = 10, .fighterId = 2301, .mapFile = kMap});
    send(__L2E_PRELOAD_MONSTER_RES{.id = 31, .mapFile = kMap});
    __L2E_SHOW_FIGHT show;
    show.mapFile = kMap;
    show.particleFile = "null";
    show.music = "null";
    show.timeLimit = 100.f;
    show.currWave = 1;
    show.waveCount = 1;
    show.battleType = 1;
    show.stageName = "fuzz";
    show.campaignStage = 1;
    send(show);
    __L2E_SETUP_MONSTER_TEAM team;
    int n = 0;
    for (int id : battlefuzz::firstIds(BlackActor::kFighterFile, "ID", 8)) {
        if (id == 1001 || ++n > 3) continue;
        TeamMate mate;
        mate.monId = id;
        mate.teamId = 1;
        mate.pos = 1 + n % 3;
        team.mates.push_back(mate);
    }
    send(team);
    for (int frame = 0; frame < 180; ++frame) director.mainLoop();

    director.replaceScene(eng::Scene::create());
    director.mainLoop();
    director.mainLoop();
    return 0;
}
