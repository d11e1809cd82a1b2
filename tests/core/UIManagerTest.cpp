// The view router: the 157 named events, the five scene changes and what it drops.
#include "control/UIManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "control/ClientLogic.h"
#include "control/L2EProtocol.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace {

// One row of the routing table: a message id and the exact event name expected for it. Names are
// compared as strings, so the spelling here has to match the router's letter for letter.
struct EventCase {
    int id;
    const char* name;
};

// The event each L2E id dispatches, spelled as the listeners use it.
const EventCase kEvents[] = {
    {2, "UPDATE_NET_STATE"},
    {4, "UPDATE_LOAD"},
    {6, "UPDATE_LOAD_STAGE"},
    {7, "SETUP_TMX_MAP"},
    {8, "SETUP_TMX_MAP_EFFECT"},
    {9, "SETUP_HERO"},
    {10, "SETUP_WITNESS"},
    {11, "SETUP_OPPONENT"},
    {12, "SETUP_MONSTER_TEAM"},
    {13, "SHOW_FIGHT"},
    {14, "READY_VICTORY"},
    {15, "STAGE_VICTORY"},
    {16, "SHOW_REVIVE"},
    {17, "FIGHT_REVIVE"},
    {18, "STAGE_FAIL"},
    {19, "ARENA_VICTORY"},
    {20, "ARENA_FAIL"},
    {21, "STAGE_TIME_OVER"},
    {22, "STAGE_STAR"},
    {23, "STAGE_UPDATE_WAVE_COUNT"},
    {24, "UNLOCK_VIEW"},
    {25, "FULL_HERO_HP"},
    {26, "UPDATE_HP_BOTTLE_PRICE"},
    {27, "UPDATE_COMBO"},
    {28, "CLEAR_COMBO"},
    {29, "PAUSE_FIGHT"},
    {30, "RESUME_FIGHT"},
    {31, "PRELOAD_MONSTER_RES"},
    {32, "SHOW_BATTLE_CHAPTERS"},
    {33, "SHOW_BATTLE_CHAPTERS"},
    {34, "SHOW_CHAPTER_NAME"},
    {35, "SHOW_CHAPTER"},
    {36, "SHOW_STAGE"},
    {37, "START_STAGE"},
    {38, "OPEN_STAR_BOX"},
    {39, "SHOW_STAR_BOUNDS"},
    {41, "SHOW_HALL_HERO"},
    {42, "SHOW_HALL_PET"},
    {43, "SHOW_HALL_PET_OFFER"},
    {44, "SHOW_HALL_HOLY_SWORD"},
    {45, "SHOW_HALL_ARMS"},
    {46, "SHOW_HALL_PROV"},
    {47, "SHOW_HALL_ABYSS"},
    {48, "SHOW_HALL_TOWER"},
    {49, "SHOW_HALL_ARENA"},
    {50, "SHOW_HALL_CASTLE"},
    {51, "SHOW_HALL_EVERYDAY"},
    {52, "SHOW_HALL_LUCKY"},
    {53, "SHOW_HALL_SHOP"},
    {54, "SHOW_HALL_NOVICE"},
    {55, "SHOW_HALL_VIP"},
    {56, "SHOW_HALL_DISCOUNT"},
    {57, "SEL_EQUIP_POS"},
    {58, "UPDATE_EQUIP_LEVEL"},
    {59, "UPDATE_EQUIP_STAR"},
    {60, "UPDATE_ITEM_COUNT"},
    {61, "SHOW_ITEM_WAY"},
    {62, "SHOW_ITEM_SWEEP"},
    {63, "SWEEP_ITEM"},
    {64, "UPDATE_EQUIP_TIP"},
    {65, "SEL_PET_POS"},
    {66, "UPDATE_PET_LEVEL"},
    {67, "UPDATE_FIGHT_PET"},
    {68, "UPDATE_PET_TIP"},
    {69, "UPDATE_HALL_OFFER_ALL_CD"},
    {70, "UPDATE_PET_BOARD_OFFER"},
    {71, "OPEN_PET_BOARD_OFFER"},
    {72, "ADD_OFFER_PET"},
    {73, "REMOVE_OFFER_PET"},
    {74, "TAKE_BOARD_OFFER"},
    {75, "WORK_OFFER_OVER"},
    {76, "TAKE_OFFER_REWARD"},
    {77, "SHOW_BUY_OFFER"},
    {78, "BUY_OFFER"},
    {79, "UPDATE_SWORD"},
    {80, "UPDATE_FIGHT_SWORD"},
    {81, "UPDATE_SWORD_LEVEL"},
    {82, "UPDATE_ARMS"},
    {83, "UPDATE_ARMS_LEVEL"},
    {84, "UPDATE_GEM_COUNT"},
    {85, "UPDATE_ARMS_GEM"},
    {86, "SHOW_FILL_GEM"},
    {87, "UPDATE_ARMS_TIP"},
    {88, "CONFIRM_PROV_STAGE"},
    {89, "CONFIRM_PROV_FIGHTER"},
    {90, "PROV_FIGHT"},
    {91, "PROV_WIN"},
    {92, "PROV_LOSE"},
    {93, "PROV_RESET"},
    {94, "PROV_ADD_TICKET"},
    {95, "PROV_REFRESH_RESET"},
    {96, "CHECK_START_ABYSS"},
    {97, "SHOW_RESET_ABYSS"},
    {98, "RESET_ABYSS"},
    {99, "SHOW_TOWER_SWEEP"},
    {100, "RESET_TOWER"},
    {101, "START_TOWER_SWEEP"},
    {102, "COMPLETE_TOWER_SWEEP"},
    {103, "TOWER_TAKE_REWARD"},
    {104, "SPEEDUP_TOWER_SWEEP"},
    {105, "UPDATE_TOWER_SWEEP_SEC"},
    {106, "SHOW_ARENA_DIVISION"},
    {107, "ARENA_START_MATCH_OPP"},
    {108, "ARENA_SHOW_ROBOT"},
    {109, "UPDATE_ARENA_TICKET"},
    {110, "BUY_ARENA_TICKET"},
    {111, "UPDATE_ARENA_TICKET_CD"},
    {112, "SHOW_ARENA_REWARD"},
    {113, "UPDATE_GOLD"},
    {114, "UPDATE_DIAMOND"},
    {115, "UPDATE_VIT"},
    {116, "UPDATE_EXP"},
    {117, "UPDATE_FORCE"},
    {118, "UPDATE_HALL_TIP"},
    {119, "UPDATE_VIT_CD"},
    {120, "SHOW_HALL_BUY_VIT"},
    {121, "SHOW_BUY_VIT"},
    {122, "BUY_VIT"},
    {123, "UPDATE_VIT_BUY_COUNT"},
    {124, "SHOW_GET_TIP"},
    {125, "START_PLOT"},
    {126, "SHOW_DIALOG"},
    {127, "UPDATE_DIALOG"},
    {128, "COMPLETE_DIALOG"},
    {129, "COMPLETE_PLOT"},
    {130, "ADD_NPC"},
    {131, "REMOVE_NPC"},
    {132, "UNLOCK_FUNC"},
    {133, "SHOW_CASTLE_JOB"},
    {134, "CHANGE_JOB"},
    {135, "ACTIVE_JOB"},
    {136, "UPDATE_NAME"},
    {137, "SHOW_EVERYDAY"},
    {138, "SHOW_DRAW_NORMAL_ONE"},
    {139, "SHOW_DRAW_SPECIAL_ONE"},
    {140, "SHOW_DRAW_SPECIAL_TEN"},
    {141, "UPDATE_FREE_NORMAL"},
    {142, "UPDATE_FREE_SPECIAL"},
    {143, "UPDATE_LUCKY_CD"},
    {144, "UPDATE_SPECIAL_TICKET"},
    {146, "UPDATE_FIRST_RECHARGE"},
    {147, "HIDE_CAMPAIGN"},
    {148, "SHOW_CAMPAIGN_ACTIVE"},
    {149, "UPDATE_CAMPAIGN_MISSION_BOUND"},
    {150, "UPDATE_CAMPAIGN_ACTIVE_BOX"},
    {151, "UPDATE_CAMPAIGN_ACTIVE"},
    {152, "UPDATE_FREE_DIAMOND"},
    {153, "SHOW_CAMPAIGN_BOUND_MISSION"},
    {154, "UPDATE_CAMPAIGN_TIP"},
    {155, "JUMP_LOCKED"},
    {156, "SHOW_SHOP"},
    {157, "SHOW_PACKAGE_DEATIL"},
    {158, "SHOW_PACKAGE_RESULT"},
    {159, "TAKE_VIP_BOUND"},
    {160, "SHOW_VIP_DETAIL"},
    {161, "HIDE_VIP"},
    {162, "UPDATE_DISCOUNT_STATE"},
};

// Records what the router does on two sides: the observer fills seen with the events dispatched,
// and the registered factories fill built and setups with the scenes made. A test sends a message
// through router and then compares these records. Director, router and factories are shared by the
// whole process, so SetUp and TearDown both reset the Director and the factories.
class UIManagerTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The old Director has to go before the observer is set below, since the observer is
        // attached to the dispatcher reached through the new one. A fresh Director also has no
        // running scene, which several tests count on.
        eng::Director::destroyInstance();
        UIManager::clearSceneFactories();
        router = Singleton<UIManager>::instance();
        // The observer sees events of every name, whether or not a listener exists, so a stray
        // event shows up in seen as well.
        dispatcher().setCustomEventObserver([this](const std::string& name, void* data) {
            seen.push_back({name, data});
        });
    }
    void TearDown() override {
        // The factories hold a pointer to this fixture and must not outlive it.
        UIManager::clearSceneFactories();
        eng::Director::destroyInstance();
        CoreTest::TearDown();
    }
    // Looked up on each call instead of being kept, because the Director behind it is replaced in
    // SetUp.
    static eng::EventDispatcher& dispatcher() { return eng::Director::getInstance().getEventDispatcher(); }

    // Registers a factory that builds a plain scene and remembers the setup calls.
    void registerScene(UIManager::SceneKind kind, bool fails = false) {
        UIManager::setSceneFactory(kind, UIManager::SceneFactory{
            .create = [this, kind, fails]() -> eng::Scene* {
                // Returning here leaves built untouched, so a failed build adds no entry to it.
                if (fails) return nullptr;
                eng::Scene* s = eng::Scene::create();
                built[kind] = s;
                return s;
            },
            .setup = [this, kind](eng::Scene* s, void* msg) { setups.push_back({kind, s, msg}); },
        });
    }

    struct Setup {
        UIManager::SceneKind kind;
        eng::Scene* scene;
        // Kept only to compare addresses. The record usually lives on the stack of the test that
        // sent it.
        void* msg;
    };
    UIManager* router = nullptr;
    std::vector<std::pair<std::string, void*>> seen;
    // Plain pointers that own nothing. A second scene of the same kind replaces the first entry.
    std::map<UIManager::SceneKind, eng::Scene*> built;
    std::vector<Setup> setups;
};

}  // namespace

TEST_F(UIManagerTest, EveryEventIdDispatchesItsNameWithTheRecord) {
    // Ids 0 to 162 make 163 values. Taking away the five scene ids 0, 1, 3, 5 and 40 and the
    // unused 145 leaves 157, so a row lost from the table is noticed here.
    ASSERT_EQ(std::size(kEvents), 157u);
    for (const auto& c : kEvents) {
        SCOPED_TRACE(c.id);
        int heard = 0;
        void* data = nullptr;
        const auto listener = dispatcher().addCustomEventListener(c.name, [&](eng::EventCustom* e) {
            ++heard;
            data = e->getUserData();
        });
        seen.clear();
        L2EMessage msg{.id = c.id};
        router->processLogicResponse(&msg);
        EXPECT_EQ(heard, 1) << c.name << " must be heard before the call returns";
        // The event carries the address of the message itself, not of a copy. Here it points to a
        // local variable, so a listener may use it only during the call.
        EXPECT_EQ(data, static_cast<void*>(&msg));
        ASSERT_EQ(seen.size(), 1u) << "exactly one event per message";
        EXPECT_EQ(seen[0].first, c.name);
        // The listener refers to heard and data, which end with this pass of the loop. Ids 32 and
        // 33 share a name, so a listener left from 32 would be called again for 33 and write to
        // variables that are gone.
        dispatcher().removeEventListener(listener);
    }
}

TEST_F(UIManagerTest, BattleChapterAnswersShareOneName) {
    L2EMessage show{.id = 32};
    L2EMessage back{.id = 33};
    router->processLogicResponse(&show);
    router->processLogicResponse(&back);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "SHOW_BATTLE_CHAPTERS");
    EXPECT_EQ(seen[1].first, "SHOW_BATTLE_CHAPTERS");
}

// All five factories are registered first, so an empty built shows that no scene was asked for and
// not merely that none could be made.
TEST_F(UIManagerTest, DropsNullEmptyAndOutOfRange) {
    for (auto kind : {UIManager::SceneKind::Splash, UIManager::SceneKind::Login, UIManager::SceneKind::SystemLoad,
                      UIManager::SceneKind::LoadStage, UIManager::SceneKind::Hall})
        registerScene(kind);
    // 145 is the gap inside the range, 163 is one past the last id and -1 one below the first. The
    // two extremes catch arithmetic or a table lookup done before the range check.
    for (int id : {145, 163, -1, INT_MAX, INT_MIN}) {
        L2EMessage msg{.id = id};
        router->processLogicResponse(&msg);
    }
    router->processLogicResponse(nullptr);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(built.empty());
    EXPECT_EQ(eng::Director::getInstance().getRunningScene(), nullptr);
}

namespace {
struct SceneCase {
    int id;
    UIManager::SceneKind kind;
};
// These five ids are missing from the event table above because they change the scene instead of
// dispatching an event.
const SceneCase kScenes[] = {
    {0, UIManager::SceneKind::Splash},     {1, UIManager::SceneKind::Login},
    {3, UIManager::SceneKind::SystemLoad}, {5, UIManager::SceneKind::LoadStage},
    {40, UIManager::SceneKind::Hall},
};
}  // namespace

TEST_F(UIManagerTest, SceneIdsChangeTheSceneAtTheNextFrame) {
    auto& director = eng::Director::getInstance();
    // A scene must already be running, since without one the router's first scene starts at once,
    // as the next test shows.
    director.runWithScene(eng::Scene::create());
    for (const auto& c : kScenes) {
        SCOPED_TRACE(c.id);
        registerScene(c.kind);
        eng::Scene* before = director.getRunningScene();
        // Cleared on each pass so that the count below covers this message alone. seen is not
        // cleared, so its check covers all the ids sent so far.
        setups.clear();
        __L2E_SHOW_HALL hall;  // the biggest record; its id is set per case
        hall.id = c.id;
        router->processLogicResponse(&hall);
        // Indexing the map adds a null entry for a kind that was never built, so a missing scene
        // stops the test here.
        ASSERT_NE(built[c.kind], nullptr);
        EXPECT_EQ(director.getRunningScene(), before) << "the running scene stays for this frame";
        EXPECT_EQ(director.getNextScene(), built[c.kind]);
        ASSERT_EQ(setups.size(), 1u);
        EXPECT_EQ(setups[0].scene, built[c.kind]);
        EXPECT_EQ(setups[0].msg, static_cast<void*>(&hall)) << "the record is read inside the call";
        // One frame is enough for the waiting scene to take over from the running one.
        director.mainLoop(1.f / 60);
        EXPECT_EQ(director.getRunningScene(), built[c.kind]);
        EXPECT_TRUE(seen.empty()) << "a scene change dispatches no event";
    }
}

TEST_F(UIManagerTest, FirstSceneStartsTheDirector) {
    registerScene(UIManager::SceneKind::Login);
    L2EMessage login{.id = 1};
    router->processLogicResponse(&login);
    // No frame has been run: with nothing to replace, the scene is running as soon as the call
    // returns.
    EXPECT_EQ(eng::Director::getInstance().getRunningScene(), built[UIManager::SceneKind::Login]);
}

// Covers two ways to end up without a scene: a factory that returns null and a kind with no
// factory. In both the router must leave the Director alone and skip setup, which would otherwise
// be given a null scene.
TEST_F(UIManagerTest, SceneThatFailsToBuildIsNeverHandedOver) {
    auto& director = eng::Director::getInstance();
    eng::Scene* running = eng::Scene::create();
    director.runWithScene(running);
    registerScene(UIManager::SceneKind::Hall, /*fails=*/true);
    __L2E_SHOW_HALL hall;
    router->processLogicResponse(&hall);
    L2EMessage splash{.id = 0};  // no factory registered at all
    router->processLogicResponse(&splash);
    EXPECT_EQ(director.getNextScene(), nullptr);
    EXPECT_TRUE(setups.empty()) << "no setup without a scene";
    // A frame is run because a scene change takes effect only then. The old scene still running
    // afterwards shows that nothing was queued.
    director.mainLoop(1.f / 60);
    EXPECT_EQ(director.getRunningScene(), running);
}

TEST_F(UIManagerTest, LoopRunsTheControllersFrame) {
    // The first call to loop() is what brings the controller into being, so its absence is checked
    // before.
    EXPECT_FALSE(Singleton<ClientLogic>::exists());
    router->loop(0.5f);
    ASSERT_TRUE(Singleton<ClientLogic>::exists());
    ClientLogic* logic = Singleton<ClientLogic>::instance();
    std::vector<std::string> calls;
    // The hook notes the name of each forwarded call.
    logic->setForwardHook([&](const char* target, const void*, std::size_t) {
        calls.emplace_back(target);
        return true;
    });
    logic->ChangeState(GAME_STATE_SYSTEM_LOAD);
    // Drops whatever the state change itself forwarded, so the comparison below holds only what
    // one loop() call causes.
    calls.clear();
    router->loop(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"SystemLogic::load"}));
}
