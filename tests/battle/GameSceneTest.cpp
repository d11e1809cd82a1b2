// The battle scene, built and run on the sample game's tables and layouts with small fixture maps
// (tests/fixtures/battle/scene): the loading records arrive through the router as the battle
// logic sends them, and the requests the scene sends are caught before the controller.
#include "BattleTestSupport.h"
#include "battle/ActorLayer.h"
#include "battle/BattleTables.h"
#include "battle/Bullet.h"
#include "battle/Gear.h"
#include "battle/GameScene.h"
#include "battle/Hero.h"
#include "battle/ZKCamera.h"
#include "battle/ui/GameUILayer.h"
#include "battle/ui/ResultLayers.h"
#include "battle/ui/SneakyJoystick.h"
#include "widgets/StoryOverlays.h"
#include "control/ClientLogic.h"
#include "control/E2LProtocol.h"
#include "services/GameUtils.h"
#include "control/L2EProtocol.h"
#include "services/TimeUtil.h"
#include "control/UIManager.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/map/TmxMap.h"
#include "engine/map/TmxMapNode.h"
#include "engine/scene/Layer.h"
#include "engine/ui/LoadingBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

// Fixture maps are named by their place below the test data directory, unlike the sample game's
// own maps, which are given relative to the resource root, such as "scene/ashen_fort.tmx".
std::string mapPath(const std::string& name) { return std::string(VARNO_TEST_DATA) + "/battle/scene/" + name; }

// Looks at the direct children, not at deeper nodes, and keeps their order. The match is a
// dynamic_cast, so an object of a derived class counts for its base as well. The pointers stay
// owned by the scene tree and must not be used once the parent has dropped the child.
template <typename T>
std::vector<T*> childrenOf(const eng::Node* parent) {
    std::vector<T*> out;
    for (eng::Node* n : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
    return out;
}

// A monster-list member that only reports its steps; the test decides what a step does.
class Prober : public FightActor {
public:
    // Two-phase creation: the nothrow new may give null, so init() runs behind the null check, and
    // finishCreate receives the pointer together with whether init succeeded.
    static Prober* create() {
        auto* p = new (std::nothrow) Prober();
        return eng::finishCreate(p, p && p->init());
    }
    // Takes the place of the actor's own step. The count goes up before the callback runs, so a
    // callback that reads steps sees the current step included. An empty std::function would throw
    // when called, hence the check.
    void updateAI() override {
        ++steps;
        if (onStep) onStep();
    }
    int steps = 0;
    // May capture locals of the test by reference, so those locals must live for as long as frames
    // are run with this actor in the list.
    std::function<void()> onStep;

private:
    Prober() = default;
};

// The battle fixture's engine and captured requests, on the sample game's content.
class GameSceneTest : public battletest::BattleTest {
protected:
    // The base fixture sets the engine up first; the resource root and the window size follow
    // before a test creates its scene. The positions expected below, such as (480, 320), are half
    // of a 960 x 640 window.
    void SetUp() override {
        BattleTest::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(eng::sampleResourceRoot());
        GameUtils::winSize = eng::Director::getInstance().getVisibleSize();
    }

    // Takes the record by value, so the router gets the address of a local that is gone after the
    // call. The tests check the effect right after send() without running a frame, so a record has
    // to be handled inside this call. Its id must be set, by the caller or by the record's
    // default.
    template <typename T>
    static void send(T msg) {
        Singleton<UIManager>::instance()->processLogicResponse(&msg);
    }
    // For ids whose handling needs nothing but the id, such as 24, 29, 30 and 129. A record with
    // further fields has to go through send() with its own type, since a bare L2EMessage has no
    // room for them.
    static void sendId(int id) { send(L2EMessage{.id = id}); }

    // The scene as the router puts it up, on the stage.
    GameScene* open() {
        // The scene is running before showLoad() is called, and one frame passes before a test
        // sees it. The pointer is borrowed: the next open() puts another scene on the stage, after
        // which this one must not be used.
        GameScene* s = GameScene::create();
        eng::Director::getInstance().runWithScene(s);
        s->showLoad();
        step();
        return s;
    }
    // Every loading record of a battle on the map, in the logic's order.
    GameScene* load(const std::string& map, bool arena = false) {
        GameScene* s = open();
        const std::string file = mapPath(map);
        send(__L2E_UPDATE_LOAD_STAGE{.id = 6, .flag = 0, .done = 1, .total = 8});
        send(__L2E_SETUP_TMX_MAP{.id = 7, .mapFile = file});
        send(__L2E_SETUP_TMX_MAP_EFFECT{.id = 8, .mapFile = file});
        __L2E_SETUP_HERO hero;
        hero.fighterId = 1001;
        hero.mapFile = file;
        hero.hp = 1000;
        hero.attack = 50;
        hero.defence = 10;
        send(hero);
        send(__L2E_SETUP_WITNESS{.id = 10, .fighterId = 2301, .mapFile = file});
        // The opponent goes out before the preload record 31, because what 31 loads depends on it:
        // with an opponent known, the armatures of the map's waves are left out.
        if (arena) {
            __L2E_SETUP_OPPONENT opponent;
            opponent.name = "Rival";
            opponent.job = 2;
            opponent.fighterId = 1102;
            opponent.hp = 900;
            send(opponent);
        }
        send(__L2E_PRELOAD_MONSTER_RES{.id = 31, .mapFile = file});
        return s;
    }
    // A record with no weather and no music that tests alter field by field before sending. The
    // time limit of 100 is the figure that the timer checks and the win screen's remaining seconds
    // are measured against.
    static __L2E_SHOW_FIGHT showRecord(const std::string& map) {
        __L2E_SHOW_FIGHT show;
        show.mapFile = mapPath(map);
        show.particleFile = "null";
        show.music = "null";
        show.timeLimit = 100.f;
        show.currWave = 1;
        show.waveCount = 2;
        show.battleType = 1;
        show.stageName = "Rainwood Edge";
        show.campaignStage = 1;
        return show;
    }
    // Runs no frame after the fight is shown, so the battle timer still stands at its full 100
    // when this returns. The default map has camera locks; tests that move the camera freely pass
    // "plain.tmx".
    GameScene* fight(const std::string& map = "field.tmx") {
        GameScene* s = load(map);
        send(showRecord(map));
        return s;
    }

    [[nodiscard]] int requestCount(const std::string& target) const {
        return static_cast<int>(std::count(forwarded.begin(), forwarded.end(), target));
    }
    // Leaves out "GameCore::logic" so that a test can compare the whole list, order included, with
    // the requests it expects.
    [[nodiscard]] std::vector<std::string> requestTargets() const {
        std::vector<std::string> out;
        for (const std::string& t : forwarded)
            if (t != "GameCore::logic") out.push_back(t);
        return out;
    }
    // Both lists are emptied together, so that the last forwarded value still belongs to a request
    // made after this point.
    void clearRequests() {
        forwarded.clear();
        forwardedValues.clear();
    }

    // The arguments a1 to a4 become param[0] to param[3], whose meaning depends on the kind:
    // plot(6, 1015, 20) pans the camera to x 1015 at 20 a frame. The mission number is what a
    // later answer refers to.
    static void plot(int kind, int a1 = 0, int a2 = 0, int a3 = 0, int a4 = 0, int mission = 7) {
        __L2E_START_PLOT p;
        p.missionId = mission;
        p.type = kind;
        p.param[0] = a1;
        p.param[1] = a2;
        p.param[2] = a3;
        p.param[3] = a4;
        send(p);
    }

};

// ---- building ---------------------------------------------------------------------------------

TEST_F(GameSceneTest, BuildsItsLayersInOrderUnderACoverThatLoadingFills) {
    GameScene* s = open();
    const auto& children = s->getChildren();
    const std::vector<eng::Node*> expected = {s->getBackLayer(),  s->getMidLayer(),    s->getFlashLayer(),
                                              s->getActorLayer(), s->getscrFrtLayer(), s->getFrontLayer(),
                                              s->getWeatherLayer(), s->getUILayer()};
    // At least, not exactly, as many: the cover, the tip and the bullet manager are children of
    // the scene too. The assertion also keeps the loop below from indexing past the end.
    ASSERT_GE(children.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(children[i], expected[i]) << "layer " << i;
    EXPECT_EQ(s->getLoadingCover()->getParent(), s);
    EXPECT_EQ(s->getPlotTip()->getParent(), s);
    EXPECT_EQ(s->getLoadingCover()->getLocalZOrder(), 999);
    EXPECT_FALSE(s->getFlashLayer()->isVisible());
    EXPECT_FALSE(s->getPlotTip()->isVisible());
    EXPECT_EQ(s->getscrFrtLayer()->getPosition(), eng::Vec2(480.f, 320.f));

    EXPECT_EQ(s->getSceneState(), GameScene::kStateLoading);
    EXPECT_TRUE(s->getLoadingCover()->isVisible());
    // The destruction test at the end relies on the same number, so a listener added to or taken
    // from the scene changes both places.
    EXPECT_EQ(s->getListenerCount(), 23u);
    EXPECT_EQ(childrenOf<BulletManager>(s).size(), 1u);

    // The tip is drawn right after the reseed from the game's clock.
    srand48(static_cast<long>(TimeUtil::get_system_tick_s()));
    // Seeding with the same tick repeats the scene's first draw, and the remainder by 20 gives a
    // tip from 0 to 19. This needs the clock's tick to be the one the scene read in open(), and no
    // other draw between the seed and this line.
    EXPECT_EQ(s->getTipNumber(), static_cast<int>(std::labs(lrand48()) % 20));

    ASSERT_NE(s->getLoadingBar(), nullptr);
    // Three of eight steps is 3 / 8 * 100 = 37.5 percent; the bar has the value as soon as the
    // record is handled, with no frame run.
    send(__L2E_UPDATE_LOAD_STAGE{.id = 6, .flag = 0, .done = 3, .total = 8});
    EXPECT_FLOAT_EQ(s->getLoadingBar()->getPercent(), 37.5f);
}

TEST_F(GameSceneTest, MapImagesAndEffectsGoToTheirLayers) {
    GameScene* s = load("field.tmx");
    ASSERT_NE(s->getBackImage(), nullptr);
    ASSERT_NE(s->getMidImage(), nullptr);
    ASSERT_NE(s->getFrontImage(), nullptr);
    EXPECT_EQ(s->getBackImage()->getParent(), s->getBackLayer());
    // The picture is found as "scene/field_back.png" under the resource root, although the map
    // file itself lies in the fixture directory.
    EXPECT_EQ(s->getBackImage()->getTexturePath(), "scene/field_back.png");
    // With the anchor and the position both at the lower left corner, the layer's own position is
    // the scroll offset of the picture.
    EXPECT_EQ(s->getBackImage()->getAnchorPoint(), eng::Vec2(0.f, 0.f));
    EXPECT_EQ(s->getBackImage()->getPosition(), eng::Vec2(0.f, 0.f));
    EXPECT_EQ(s->getFrontImage()->getParent(), s->getFrontLayer());

    // The effect particle moves with its layer; a 100 x 75 armature at (10, 20) sits at (60, 131).
    const auto particles = childrenOf<eng::ParticleSystem>(s->getBackLayer());
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_EQ(particles[0]->getPositionType(), eng::ParticleSystem::PositionType::Grouped);
    const auto effects = childrenOf<eng::Armature>(s->getMidLayer());
    ASSERT_EQ(effects.size(), 1u) << "the unknown effect type adds nothing";
    EXPECT_EQ(effects[0]->getArmatureName(), "logo");
    EXPECT_EQ(effects[0]->getPosition(), eng::Vec2(60.f, 131.f));
}

// A map with tile layers shows them in the mid layer, over its picture and under its effects; its
// picture objects stay the scene's own sprites, not drawn a second time by the map.
TEST_F(GameSceneTest, TheMapsGroundAndWallsLieBetweenTheMidPictureAndItsEffects) {
    // Uses open() and the two map records instead of load(), so neither hero nor witness is built
    // and the mid layer holds just what the map put there.
    GameScene* s = open();
    const std::string file = "scene/ashen_fort.tmx";
    send(__L2E_SETUP_TMX_MAP{.id = 7, .mapFile = file});
    send(__L2E_SETUP_TMX_MAP_EFFECT{.id = 8, .mapFile = file});
    const auto maps = childrenOf<eng::TmxMapNode>(s->getMidLayer());
    ASSERT_EQ(maps.size(), 1u);
    ASSERT_NE(maps[0]->getMap(), nullptr);
    EXPECT_NE(maps[0]->getMap()->tileLayer("ground"), nullptr);
    EXPECT_NE(maps[0]->getMap()->tileLayer("walls"), nullptr);
    EXPECT_FALSE(maps[0]->drawsObjects());
    const auto& kids = s->getMidLayer()->getChildren();
    // Gives a node's index in the child list, which decides what lies over what. A node that is
    // not a child gets the list's size, an index behind all others, so the lookups below are
    // preceded by checks that the nodes exist.
    const auto at = [&](const eng::Node* n) { return std::find(kids.begin(), kids.end(), n) - kids.begin(); };
    ASSERT_NE(s->getMidImage(), nullptr);
    const auto effects = childrenOf<eng::Armature>(s->getMidLayer());
    ASSERT_FALSE(effects.empty());
    EXPECT_LT(at(s->getMidImage()), at(maps[0]));
    EXPECT_LT(at(maps[0]), at(effects[0]));
}

// The counterpart of the test above: a map node is added for tile layers, and this map has none to
// show.
TEST_F(GameSceneTest, AMapOfPicturesOnlyAddsNoMapNode) {
    GameScene* s = load("field.tmx");
    EXPECT_TRUE(childrenOf<eng::TmxMapNode>(s->getMidLayer()).empty());
}

TEST_F(GameSceneTest, TheHeroIsBornWithItsAfterimagesTrapsAndWitness) {
    GameScene* s = load("field.tmx");
    Hero* hero = s->getHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getParent(), s->getActorLayer());
    EXPECT_EQ(s->getActorLayer()->getHero(), hero);
    EXPECT_EQ(hero->getPosition(), eng::Vec2(400.f, 120.f));
    EXPECT_EQ(hero->getLocalZOrder(), 99);
    EXPECT_FLOAT_EQ(hero->getBlackActor()->getMaxHp(), 1000.f);
    // The history is filled with the birth place from the start, so a copy that looks several
    // frames back in the first frames finds a real position and does not jump in from the origin.
    for (const auto& step : s->getHeroHistory()) EXPECT_EQ(step.pos, eng::Vec2(400.f, 120.f));
    for (int i = 0; i < 2; ++i) {
        // The copies lie right behind the hero, whose z order is 99, and the one further behind in
        // time is both lower and fainter.
        eng::Armature* copy = s->getAfterimage(i);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getLocalZOrder(), i == 0 ? 98 : 97);
        EXPECT_EQ(copy->getOpacity(), i == 0 ? 180 : 100);
        EXPECT_EQ(copy->getColor(), (eng::Color3B{106, 113, 209}));
    }
    // The hero's birth is reported once per scene; a map that builds no hero must not send this,
    // as a later test checks.
    EXPECT_EQ(requestCount("SystemLogic::triggerSetupHero"), 1);
    ASSERT_EQ(s->getActorLayer()->getGearList().size(), 1u);
    EXPECT_EQ(s->getActorLayer()->getGearList()[0]->getPosition(), eng::Vec2(900.f, 120.f)) << "where the map says";

    // "guard" builds the witness on the ground, "door" gives it its goal.
    ASSERT_NE(s->getWitness(), nullptr);
    EXPECT_EQ(s->getWitness()->getPosition(), eng::Vec2(600.f, 120.f));
    // The guard and its goal share the ground height 120, so the way to the door is a walk along x
    // from 600 to 1700.
    EXPECT_EQ(s->getWitness()->getTargetMovePos(), eng::Vec2(1700.f, 120.f));
    EXPECT_EQ(s->getActorLayer()->getWitness(), s->getWitness());
}

TEST_F(GameSceneTest, MonsterArmaturesArePreloadedFromTheWavesOrTheArenaOpponentAlone) {
    auto& armatures = eng::ArmatureDataManager::getInstance();
    load("field.tmx");
    EXPECT_TRUE(armatures.hasFile("actor/boss2101.ExportJson"));
    EXPECT_TRUE(armatures.hasFile("actor/boss2102.ExportJson"));
    // The armature cache is a singleton that outlives the loading. Without this call the boss
    // files of the first load would still be there, and the checks for the arena could not tell
    // whether it had loaded them again.
    armatures.clear();

    GameScene* arena = load("field.tmx", true);
    EXPECT_EQ(arena->getActorLayer()->getOppRobot().fighterId, 1102);
    EXPECT_TRUE(armatures.hasFile("actor/hero_ranger.ExportJson"));
    EXPECT_FALSE(armatures.hasFile("actor/boss2101.ExportJson"));
    EXPECT_FALSE(armatures.hasFile("actor/boss2102.ExportJson"));
}

// ---- showing the fight ------------------------------------------------------------------------

TEST_F(GameSceneTest, LocksAreWidenedToAWindowAndSortedByTheirTrigger) {
    const auto map = eng::TmxMap::open(mapPath("field.tmx"));
    ASSERT_NE(map, nullptr);
    const auto areas = GameScene::lockAreas(*map->objectGroup("lock"), 960.f);
    // Has to stop the test on a wrong count, because the loop below indexes the three expected
    // rows by the number of areas found.
    ASSERT_EQ(areas.size(), 3u);
    struct Expect {
        float x, left, right;
    };
    // The second area runs from 1000 - 960 = 40 to 1000, exactly one window. The first ends at
    // 500, where the same sum is negative, and its left edge is 0. The third is 1080 wide, more
    // than a window. The rows are in order of the trigger, not of the map's objects.
    const Expect expected[] = {{350.f, 0.f, 500.f}, {850.f, 40.f, 1000.f}, {2000.f, 1520.f, 2600.f}};
    for (std::size_t i = 0; i < areas.size(); ++i) {
        EXPECT_FLOAT_EQ(areas[i].triggerX, expected[i].x) << i;
        EXPECT_FLOAT_EQ(areas[i].left, expected[i].left) << i;
        EXPECT_FLOAT_EQ(areas[i].right, expected[i].right) << i;
    }

    // The camera gets them under indices 0, 1, 2 in that order.
    GameScene* s = fight();
    ZKCamera* camera = s->getCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getLockCount(), 3);
    EXPECT_FLOAT_EQ(camera->getMapAreaWidth(), 2880.f);
    // Locks are started by index, so the sorting matters: index 1 has to be the area with the
    // second trigger from the left, 850.
    camera->startLock(1);
    EXPECT_FLOAT_EQ(camera->getMapAreaLeft(), 40.f);
    EXPECT_FLOAT_EQ(camera->getMapAreaRight(), 1000.f);
}

TEST_F(GameSceneTest, ALockHoldsUntilItsWaveIsClearedAndTheLogicUnlocksTheView) {
    GameScene* s = fight();
    ZKCamera* camera = s->getCamera();
    // Moving the centre to 400 passes the trigger at 350, which is enough to start the lock; its
    // area 0 to 500 then replaces the whole map as the camera's range.
    camera->setCameraCenter({400.f, 120.f}, 0.f, true);  // past the first trigger (350)
    ASSERT_TRUE(camera->getLocking());
    EXPECT_FLOAT_EQ(camera->getMapAreaRight(), 500.f);
    step(3);
    EXPECT_TRUE(camera->getLocking()) << "walking on does not release it";
    sendId(24);  // the wave fought in it is cleared
    EXPECT_FALSE(camera->getLocking());
    // Opening the lock gives the camera the full map back, 0 to 2880, not the range of the next
    // lock, which waits for its own trigger.
    EXPECT_FLOAT_EQ(camera->getMapAreaLeft(), 0.f);
    EXPECT_FLOAT_EQ(camera->getMapAreaRight(), 2880.f);
}

TEST_F(GameSceneTest, ShowingTheFightStartsItAndSetsUpTheHud) {
    GameScene* s = load("field.tmx");
    // Loading has already sent requests, the hero's setup among them. They are dropped here so
    // that the exact list below holds just what showing the fight sends.
    clearRequests();
    send(showRecord("field.tmx"));
    // The cover is removed and its pointer set to null, so code that runs after the fight is shown
    // must not count on it.
    EXPECT_EQ(s->getLoadingCover(), nullptr);
    EXPECT_EQ(s->getSceneState(), GameScene::kStateFighting);
    EXPECT_EQ(s->getSavedState(), GameScene::kStateFighting);
    EXPECT_EQ(s->getBattleType(), 1);
    EXPECT_TRUE(eng::Director::getInstance().getScheduler().isUpdateScheduled(s->getActorLayer()));
    EXPECT_FLOAT_EQ(s->getUILayer()->getStageTime(), 100.f);
    EXPECT_EQ(requestTargets(), (std::vector<std::string>{"GameCore::startFight", "SystemLogic::triggerOpenLayer"}));
    ASSERT_FALSE(forwardedValues.empty());
    EXPECT_EQ(forwardedValues.back(), 5) << "E2L 106 {106, 5}";
}

TEST_F(GameSceneTest, NullWeatherAndMusicAddNothingWhileNamedOnesPlay) {
    struct Case {
        std::string particle, music;
        std::size_t particles;
        std::string played;
    };
    const Case cases[] = {{"null", "null", 0, ""}, {"null", "", 0, ""}, {"Particle/rain.plist", "battle1.mp3", 1, "sound/battle1.mp3"}};
    for (const Case& c : cases) {
        GameScene* s = load("field.tmx");
        // Cleared after the loading, so the list holds just the music started by the show record.
        // The bare name "battle1.mp3" is expected back with "sound/" in front.
        eng::Audio::getInstance().clearCalls();
        __L2E_SHOW_FIGHT show = showRecord("field.tmx");
        show.particleFile = c.particle;
        show.music = c.music;
        send(show);
        EXPECT_EQ(childrenOf<eng::ParticleSystem>(s->getWeatherLayer()).size(), c.particles) << c.particle;
        const auto played = eng::Audio::getInstance().musicPlayed();
        if (c.played.empty()) {
            EXPECT_TRUE(played.empty()) << c.music;
        } else {
            EXPECT_EQ(played, std::vector<std::string>{c.played});
            EXPECT_TRUE(eng::Audio::getInstance().isBackgroundMusicPlaying());
        }
    }
}

// ---- the frame --------------------------------------------------------------------------------

TEST_F(GameSceneTest, TheSceneFrameRunsBeforeTheActorLayersFrame) {
    GameScene* s = fight();
    Prober* prober = Prober::create();
    s->getActorLayer()->addChild(prober);
    // Both calls are needed: addChild gives the node a parent that keeps it, and appendMonster
    // puts it in the list whose members are stepped each frame.
    s->getActorLayer()->appendMonster(prober);
    // The starting value is also below 100 and would pass the last check by itself; the assertion
    // that one step was made is what shows the callback really stored a time.
    float seen = -1.f;
    prober->onStep = [&] { seen = s->getUILayer()->getStageTime(); };
    step();
    ASSERT_EQ(prober->steps, 1);
    EXPECT_LT(seen, 100.f) << "the battle timer had already counted this frame";
}

TEST_F(GameSceneTest, TheHudsFingersSteerTheHeroEachFrame) {
    GameScene* s = fight("plain.tmx");
    GameUILayer* hud = s->getUILayer();
    Hero* hero = s->getHero();
    step(30);  // the hero stands up first
    const float startX = hero->getPositionX();

    // The stick held to the right walks the hero right.
    const eng::Vec2 stick = hud->getJoyStick()->convertToWorldSpace({0.f, 0.f});
    // Touches are given in world coordinates, so the stick's centre is converted first and the
    // finger put 60 to the right of it. Finger 7 holds the stick and finger 1 the button; each
    // stays down until a touchUp with the same number.
    touchDown(7, {stick.x + 60.f, stick.y});
    step(30);
    EXPECT_GT(hero->getPositionX(), startX + 10.f);
    touchUp(7, stick);
    step(10);

    // A held attack button makes the hero attack.
    touchDown(1, hud->getAtkSprite()->getWorldCenter());
    EXPECT_EQ(hud->getCurrKey(), herokey::kAttack);
    step(2);
    ASSERT_NE(hero->getArmature(), nullptr);
    // rfind with position 0 equal to 0 means "begins with", so any movement whose name starts with
    // "attack" is accepted, whatever follows.
    EXPECT_EQ(hero->getArmature()->getAnimation()->getCurrentMovementID().rfind("attack", 0), 0u)
        << hero->getArmature()->getAnimation()->getCurrentMovementID();
    touchUp(1, hud->getAtkSprite()->getWorldCenter());
    // Gives the attack time to end, so that the walk started next is not held back by it.
    step(60);

    // Once the HUD waits for the result, the hero's keys are cleared and it stops.
    touchDown(7, {stick.x + 60.f, stick.y});
    // The finger is still on the stick here and is not lifted afterwards. The key must read 0 all
    // the same, which shows that the waiting HUD overrides a held control.
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("READY_VICTORY", nullptr);
    step(2);
    EXPECT_EQ(hero->getCurrKey(), 0);
    const float stoppedX = hero->getPositionX();
    step(20);
    EXPECT_FLOAT_EQ(hero->getPositionX(), stoppedX);
}

TEST_F(GameSceneTest, TheHistoryFeedsTheAfterimagesTwoAndFiveFramesBehind) {
    GameScene* s = fight();
    Hero* hero = s->getHero();
    // The hero moves 10 a frame, so frame i is at 400 + 10 * i. After six frames the newest entry
    // is 460, the first copy shows frame 3 at 430 and the second still shows 400.
    for (int i = 1; i <= 6; ++i) {
        const float x = 400.f + 10.f * static_cast<float>(i);
        hero->setPosX(x);
        hero->setPosition(x, 120.f);
        step();
    }
    // Entries recorded in a frame include the armature's offset inside the hero, while the birth
    // place was filled in without it; hence the second copy's expected x has no ax.
    const float ax = hero->getArmature() ? hero->getArmature()->getPositionX() : 0.f;
    // The copies move before the frame is recorded: to the frames 3 and 6 back, the latter
    // still the birth place.
    EXPECT_FLOAT_EQ(s->getHeroHistory()[0].pos.x, hero->getPositionX() + ax);
    EXPECT_FLOAT_EQ(s->getAfterimage(0)->getPositionX(), 430.f + ax);
    EXPECT_FLOAT_EQ(s->getAfterimage(1)->getPositionX(), 400.f);
}

TEST_F(GameSceneTest, TheViewWindowFollowsTheCameraAndItsShake) {
    GameScene* s = fight();
    ZKCamera* camera = s->getCamera();
    camera->setPosition(1000.f, 0.f);
    // Set by hand because the parallax is worked out from this width. With the camera at 1000 the
    // world layers move by 480 - 1000 = -520, and the back layer gets 0.75 of that back: -520 +
    // 390 = -130.
    s->getBackImage()->setContentSize({1440.f, 640.f});  // the picture's size (no pixels here)
    s->setViewWindow();
    EXPECT_EQ(s->getMidLayer()->getPosition(), eng::Vec2(-520.f, 0.f));
    EXPECT_EQ(s->getActorLayer()->getPosition(), eng::Vec2(-520.f, 0.f));
    EXPECT_EQ(s->getFrontLayer()->getPosition(), eng::Vec2(-520.f, 0.f));
    // The back image is 1440 wide on a 2880 map: it gives back (2880 - 1440) / (2880 - 960) of the scroll.
    EXPECT_FLOAT_EQ(s->getBackLayer()->getPositionX(), -520.f + 520.f * 0.75f);
    // This layer belongs to the window and not to the world, so it stays at the centre while the
    // others scroll.
    EXPECT_EQ(s->getscrFrtLayer()->getPosition(), eng::Vec2(480.f, 320.f));

    // A shake: the layers take its offsets, 12 then 0 (the range halves) and so on, not the camera's y.
    ZKCamera::bShake = true;
    // The shake's state is static and shared by all scenes, so the test sets each part itself.
    // Every call of setViewWindow() uses up one step: the offset is applied, then 0, then the
    // range halves from 12 to 6 to 3.
    ZKCamera::shakeRange = 12.f;
    ZKCamera::shakeDuration = 0;
    const float expected[] = {-12.f, 0.f, -6.f, 0.f, -3.f, 0.f};
    for (float y : expected) {
        s->setViewWindow();
        EXPECT_FLOAT_EQ(s->getMidLayer()->getPositionY(), y);
    }
    s->setViewWindow();
    EXPECT_FALSE(ZKCamera::bShake) << "the seventh call ends the shake";
}

TEST_F(GameSceneTest, AFlashAlternatesTheWorldLayersWithTheGreyLayer) {
    GameScene* s = fight();
    // Another static counter, taken down by one with each call: at 2 the grey layer replaces the
    // world, at 1 the world comes back, and at 0 nothing changes any more.
    ZKCamera::flashCount = 2;
    s->setViewWindow();
    EXPECT_FALSE(s->getMidLayer()->isVisible());
    EXPECT_TRUE(s->getFlashLayer()->isVisible());
    s->setViewWindow();
    EXPECT_TRUE(s->getBackLayer()->isVisible());
    EXPECT_FALSE(s->getFlashLayer()->isVisible());
    EXPECT_EQ(ZKCamera::flashCount, 0);
}

// The back layer's parallax: a map area no wider than the window has nothing to scroll.
TEST(GameSceneParallax, FactorIsZeroWhenTheAreaIsNotWiderThanTheWindow) {
    struct Case {
        float area, back, window, factor;
    };
    // The first row is (2880 - 1440) / (2880 - 960) = 0.75. A picture as wide as the area or wider
    // gives 0, not a negative factor: 1920 - 2400 is below zero. The last three rows have an area
    // no wider than the window, where the divisor would be 0 or negative.
    const Case cases[] = {
        {2880.f, 1440.f, 960.f, 0.75f}, {1920.f, 1920.f, 960.f, 0.f}, {1920.f, 2400.f, 960.f, 0.f},
        {960.f, 500.f, 960.f, 0.f},     {800.f, 500.f, 960.f, 0.f},   {960.f, 0.f, 960.f, 0.f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GameScene::parallaxFactor(c.area, c.back, c.window), c.factor)
            << c.area << " " << c.back << " " << c.window;
}

TEST_F(GameSceneTest, AMapOneWindowWideKeepsTheBackLayerInPlace) {
    GameScene* s = fight("onewindow.tmx");
    step(3);
    const eng::Vec2 p = s->getBackLayer()->getPosition();
    // Checked before the value because a division by a scroll range of 0 gives infinity or NaN,
    // and such a position would spread to whatever is drawn in the layer.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_FLOAT_EQ(p.x, 0.f);
}

// ---- story ------------------------------------------------------------------------------------

TEST_F(GameSceneTest, APanFasterThanTheDistanceLeftEndsInThatFrameWithOneAnswer) {
    GameScene* s = fight("plain.tmx");  // no lock in the way
    ZKCamera* camera = s->getCamera();
    camera->setPosition(1000.f, 0.f);
    // 15 are left and the speed is 20, so a full step would overshoot to 1020. The pan has to end
    // exactly on 1015 and answer in the same frame.
    plot(6, 1015, 20);
    EXPECT_EQ(s->getSceneState(), GameScene::kStatePlot);
    EXPECT_TRUE(s->getPlotPan().active);
    clearRequests();
    step();
    EXPECT_FALSE(s->getPlotPan().active);
    EXPECT_FLOAT_EQ(camera->getPositionX(), 1015.f);
    EXPECT_EQ(requestCount("SystemLogic::plotComplete"), 1);
    // More frames after the end show that a finished pan does not answer again; the story would
    // take a second answer for a step that is already done.
    step(3);
    EXPECT_EQ(requestCount("SystemLogic::plotComplete"), 1);
}

TEST_F(GameSceneTest, ASlowPanStepsTowardItsTarget) {
    GameScene* s = fight("plain.tmx");  // no lock in the way
    ZKCamera* camera = s->getCamera();
    camera->setPosition(1000.f, 0.f);
    plot(6, 1100, 20);
    clearRequests();
    step();
    EXPECT_FLOAT_EQ(camera->getPositionX(), 1020.f);
    EXPECT_EQ(requestCount("SystemLogic::plotComplete"), 0);
    // The distance of 100 at 20 a frame takes five steps, and with the one above six frames have
    // run. The camera rests on the target and there is still one answer.
    step(5);
    EXPECT_FLOAT_EQ(camera->getPositionX(), 1100.f);
    EXPECT_EQ(requestCount("SystemLogic::plotComplete"), 1);
}

TEST_F(GameSceneTest, PlotKindsDispatchedAsRecords) {
    GameScene* s = fight("plain.tmx");  // no lock in the way
    // A pan of speed 0 focuses at once.
    clearRequests();
    // Speed 0 could never cover the distance step by step, so it is handled as a jump: the camera
    // is there and the answer sent before a frame has run.
    plot(6, 1500, 0);
    EXPECT_FALSE(s->getPlotPan().active);
    EXPECT_FLOAT_EQ(s->getCamera()->getPositionX(), 1500.f);
    EXPECT_EQ(requestCount("SystemLogic::plotComplete"), 1);

    // The guide tip shows with its text and hides again, each answered.
    clearRequests();
    // The second parameter switches the tip: 1 shows it, 0 hides it. Hiding is a story step of its
    // own and needs its own answer, which makes two.
    plot(11, 3, 1);
    EXPECT_TRUE(s->getPlotTip()->isVisible());
    plot(11, 3, 0);
    EXPECT_FALSE(s->getPlotTip()->isVisible());
    EXPECT_EQ(requestCount("SystemLogic::plotComplete"), 2);

    // The hero's own steps.
    clearRequests();
    plot(15);
    EXPECT_TRUE(s->getHero()->getBlackActor()->getPlotProtect());
    plot(16);
    EXPECT_FLOAT_EQ(s->getHero()->getBlackActor()->getAp(), 3.f);
    // The hero keeps the mission number of a move and of an action in separate fields. The
    // distinct numbers 9 and 11 would show one being stored in the other's place.
    plot(4, 1, 0, 1, 700, 9);
    EXPECT_EQ(s->getHero()->getPlotMoveMission(), 9);
    plot(5, 1, 0, 2, 1, 11);
    EXPECT_EQ(s->getHero()->getPlotActionMission(), 11);

    // A video plays on a layer of its own; an unknown kind only holds the plot state.
    plot(10, 1);
    EXPECT_EQ(childrenOf<PlotVideoLayer>(s).size(), 1u);
    // No answer comes from a kind the scene does not know, so the story keeps the fight held until
    // record 129 ends it.
    plot(99);
    EXPECT_EQ(s->getSceneState(), GameScene::kStatePlot);
    EXPECT_TRUE(s->getActorLayer()->getPlotPause());
    sendId(129);
    EXPECT_EQ(s->getSceneState(), GameScene::kStateFighting);
    EXPECT_FALSE(s->getActorLayer()->getPlotPause());
}

TEST_F(GameSceneTest, APlotDuringADialogueKeepsTheFirstSavedState) {
    GameScene* s = fight();
    __L2E_SHOW_DIALOG dialog;
    dialog.name = "Maren";
    dialog.text = "Hold the line.";
    send(dialog);
    EXPECT_EQ(s->getSceneState(), GameScene::kStatePlot);
    EXPECT_EQ(childrenOf<DialogLayer>(s).size(), 1u);
    // The scene is already in the plot state here. Saving the current state a second time would
    // overwrite "fighting" with "plot", and record 129 would then return to the plot and leave the
    // fight held.
    plot(99);
    EXPECT_EQ(s->getSavedState(), GameScene::kStateFighting);
    sendId(129);
    EXPECT_EQ(s->getSceneState(), GameScene::kStateFighting);
}

TEST_F(GameSceneTest, ResumeReturnsToThePlotItPaused) {
    GameScene* s = fight("plain.tmx");  // no lock in the way
    s->getCamera()->setPosition(1000.f, 0.f);
    plot(6, 1100, 20);
    // A pause inside a story needs its own memory of where it came from: record 30 leads back to
    // the plot, and the state saved by the plot must survive for record 129 to return to the
    // fight.
    sendId(29);
    EXPECT_EQ(s->getSceneState(), GameScene::kStatePaused);
    EXPECT_TRUE(s->getActorLayer()->getPause());
    step(2);
    EXPECT_FLOAT_EQ(s->getCamera()->getPositionX(), 1000.f) << "no pan while paused";
    sendId(30);
    EXPECT_EQ(s->getSceneState(), GameScene::kStatePlot);
    EXPECT_FALSE(s->getActorLayer()->getPause());
    clearRequests();
    // The pan was stopped before its first step, so the whole 100 at 20 a frame is still ahead;
    // six frames are enough for it to end.
    step(6);
    EXPECT_EQ(requestCount("SystemLogic::plotComplete"), 1) << "the pan ends and answers";
    sendId(129);
    EXPECT_EQ(s->getSceneState(), GameScene::kStateFighting);

    // A pause in the fight comes back to the fight.
    sendId(29);
    sendId(30);
    EXPECT_EQ(s->getSceneState(), GameScene::kStateFighting);
}

// ---- results ----------------------------------------------------------------------------------

TEST_F(GameSceneTest, VictoryStopsTheWorldAndDefeatDoesNot) {
    {
        GameScene* s = fight();
        send(__L2E_STAGE_VICTORY{.id = 15, .kind = 1});
        EXPECT_EQ(s->getSceneState(), GameScene::kStateWon);
        EXPECT_FALSE(eng::Director::getInstance().getScheduler().isUpdateScheduled(s->getActorLayer()));
        const auto wins = childrenOf<GameWinLayer>(s);
        ASSERT_EQ(wins.size(), 1u);
        // No frame has run since fight(), so the screen gets the full time limit of 100 and the
        // 1000 hp from the hero's loading record.
        EXPECT_EQ(wins[0]->getLeftSecond(), 100);
        EXPECT_EQ(wins[0]->getHeroHp(), 1000);
    }
    {
        // This fight() replaces the scene of the block above, whose pointers are invalid from here
        // on; the separate blocks keep them out of reach.
        GameScene* s = fight();
        sendId(18);
        EXPECT_EQ(s->getSceneState(), GameScene::kStateLost);
        // After a defeat the actors go on moving behind the result layer, while a victory takes
        // the actor layer's update off the scheduler.
        EXPECT_TRUE(eng::Director::getInstance().getScheduler().isUpdateScheduled(s->getActorLayer()));
        EXPECT_EQ(childrenOf<GameFailLayer>(s).size(), 1u);
    }
}

TEST_F(GameSceneTest, VictoryKindsPickTheirScreens) {
    GameScene* s = fight();
    send(__L2E_STAGE_VICTORY{.id = 15, .kind = 2});
    EXPECT_EQ(childrenOf<TowerWinLayer>(s).size(), 1u);
    send(__L2E_STAGE_VICTORY{.id = 15, .kind = 0});
    // A tower screen also matches the cast to AbyssWinLayer. With one screen of each kind open the
    // counts are 2 and 1, and their difference is the one plain abyss screen.
    EXPECT_EQ(childrenOf<AbyssWinLayer>(s).size() - childrenOf<TowerWinLayer>(s).size(), 1u);
}

TEST_F(GameSceneTest, VictoryFromInsideTheActorLayersFrameStopsItSafely) {
    GameScene* s = fight();
    Prober* killer = Prober::create();
    Prober* after = Prober::create();
    for (Prober* p : {killer, after}) {
        s->getActorLayer()->addChild(p);
        s->getActorLayer()->appendMonster(p);
    }
    // The last monster's death ends the fight in the middle of the world's walk.
    killer->onStep = [] { send(__L2E_STAGE_VICTORY{.id = 15, .kind = 1}); };
    step();
    EXPECT_EQ(s->getSceneState(), GameScene::kStateWon);
    EXPECT_EQ(childrenOf<GameWinLayer>(s).size(), 1u);
    // The counts are taken after the frame of the victory, so the test does not fix whether the
    // second prober still gets its step in that frame, just that neither gets one later.
    const int killerSteps = killer->steps;
    const int afterSteps = after->steps;
    step(3);
    EXPECT_EQ(killer->steps, killerSteps) << "the world stays stopped";
    EXPECT_EQ(after->steps, afterSteps);
    EXPECT_EQ(childrenOf<GameWinLayer>(s).size(), 1u);
}

TEST_F(GameSceneTest, TimeOverWithoutABossShowsZeroOfAHundred) {
    GameScene* s = fight();
    // No monster of team 5 is on the field, so there is no hp to read for it; 0 of 100 gives a
    // valid share of 0 percent with a maximum that is not 0.
    send(__L2E_STAGE_TIME_OVER{.id = 21, .bossTeamId = 5});
    const auto overs = childrenOf<GameTimeOverLayer>(s);
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_EQ(overs[0]->getOpponentHp(), 0);
    EXPECT_EQ(overs[0]->getMaxOpponentHp(), 100);
    EXPECT_EQ(overs[0]->getHeroHp(), 1000);
    EXPECT_EQ(overs[0]->getMaxHeroHp(), 1000);
}

TEST_F(GameSceneTest, ReviveAndEffectsGoOnTheScene) {
    GameScene* s = fight();
    sendId(16);
    EXPECT_EQ(childrenOf<ReviveLayer>(s).size(), 1u);
    // Taken to 0 first, so that the hp above 0 checked below can come from the revive alone.
    s->getHero()->setHp(0.f);
    sendId(17);
    EXPECT_EQ(s->getHero()->getCurrState(), 23);
    EXPECT_GT(s->getHero()->getBlackActor()->getHp(), 0.f);

    // Taken with the revive layer already on the scene, so the differences below count just the
    // level-up banner and then the warning.
    const std::size_t before = s->getChildrenCount();
    __L2E_UPDATE_EXP exp;
    exp.level = 3;
    exp.levelUp = 0;
    send(exp);
    EXPECT_EQ(s->getChildrenCount(), before) << "no level-up, no banner";
    exp.levelUp = 1;
    send(exp);
    EXPECT_EQ(s->getChildrenCount(), before + 1);
    // The warning comes as a custom event from the dispatcher, not as a record through the router.
    // It is the newest child, which is why its position is read from the back of the list.
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("SHOW_WARNING", nullptr);
    EXPECT_EQ(s->getChildrenCount(), before + 2);
    EXPECT_EQ(s->getChildren().back()->getPosition(), eng::Vec2(480.f, 320.f));
}

// ---- a map without exactly one "born" ---------------------------------------------------------

TEST_F(GameSceneTest, AMapWithoutExactlyOneBornBuildsNoHeroAndRunsOn) {
    for (const char* map : {"noborn.tmx", "twoborns.tmx"}) {
        // The log and the requests collect over the whole test, so both are cleared for each map;
        // otherwise the second map would be judged by what the first one left.
        clearLog();
        clearRequests();
        GameScene* s = fight(map);
        EXPECT_EQ(s->getHero(), nullptr) << map;
        EXPECT_EQ(s->getActorLayer()->getHero(), nullptr);
        EXPECT_EQ(logCount(""), 0u);
        int named = 0;
        for (const std::string& line : logLines()) named += line.find(map) != std::string::npos ? 1 : 0;
        EXPECT_EQ(named, 1) << "one line names the map";
        EXPECT_EQ(requestCount("SystemLogic::triggerSetupHero"), 0);
        EXPECT_TRUE(s->getActorLayer()->getGearList().empty()) << "no traps without a hero";
        EXPECT_EQ(s->getSceneState(), GameScene::kStateFighting);
        // The timer belongs to the HUD and runs without a hero, so a battle on such a map does not
        // hang.
        step(10);
        EXPECT_LT(s->getUILayer()->getStageTime(), 100.f) << "the fight still ends by its time";
        // This and the next two records address the hero directly: the revive, a protection and a
        // move. Without one they must pass without touching a null pointer, and the time-over
        // screen then reports 0 hp.
        sendId(17);
        plot(15);
        plot(4, 1, 0, 1, 700);
        send(__L2E_STAGE_TIME_OVER{.id = 21, .bossTeamId = 0});
        EXPECT_EQ(childrenOf<GameTimeOverLayer>(s)[0]->getHeroHp(), 0);
    }
}

// ---- destruction ------------------------------------------------------------------------------

TEST_F(GameSceneTest, LeavingTheBattleRemovesItsListenersAndCaches) {
    auto& dispatcher = eng::Director::getInstance().getEventDispatcher();
    fight();
    EXPECT_NE(FightActor::screenFrontLayer(), nullptr);
    // A precondition: the check after the scene is gone says something only if the file was in the
    // cache while the scene lived.
    ASSERT_TRUE(eng::ArmatureDataManager::getInstance().hasFile("actor/boss2101.ExportJson"));
    const std::size_t withScene = dispatcher.listenerCount();
    eng::Director::getInstance().replaceScene(eng::Scene::create());
    // The old scene is gone once this frame has run, so the checks below have to come after it.
    step();
    // The 23 is added on the left because the counts are unsigned and a subtraction could wrap. It
    // is a lower bound: the scene's layers may take listeners of their own with them.
    EXPECT_LE(dispatcher.listenerCount() + 23, withScene);
    EXPECT_FALSE(eng::ArmatureDataManager::getInstance().hasFile("actor/boss2101.ExportJson"));
    // The pointer is static and outlives the scene, so it has to be reset with it; otherwise an
    // actor of the next battle could reach a layer that no longer exists.
    EXPECT_EQ(FightActor::screenFrontLayer(), nullptr);
    sendId(15);  // a late record reaches nobody
}

} // namespace
