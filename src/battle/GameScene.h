#pragma once
// The scene of one battle. The router creates it on L2E 5; it then builds the world piece by
// piece as the battle logic's loading records arrive (map images, map effects, the hero, the
// witness, the opponent, the monsters' armatures), shows the fight on L2E 13 and from then on
// its frame update drives the whole game: the controller first, then the hero, its
// afterimages, the volleys, the witness, the camera and the layers that scroll after it. It
// also plays the story steps inside the fight, pauses and resumes, and puts up the results.
#include "battle/BattleRecords.h"
#include "engine/base/Geometry.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Scene.h"

#include <array>
#include <string>
#include <vector>

class ActorLayer;
class BulletManager;
class GameUILayer;
class Hero;
class PlotTip;
class ProtectNPC;
class ZKCamera;
struct __L2E_SETUP_HERO;

namespace eng {
class Armature;
class EventCustom;
class Layer;
class LayerColor;
class Sprite;
struct TmxObjectGroup;
namespace ui {
class LoadingBar;
}
}

class GameScene : public eng::Scene {
public:
    // Scene states.
    static constexpr int kStateNone = 0;
    static constexpr int kStateFighting = 2;
    static constexpr int kStateLoading = 3;
    static constexpr int kStateWon = 4;
    static constexpr int kStateLost = 5;
    static constexpr int kStatePaused = 6;
    static constexpr int kStatePlot = 7;

    static constexpr int kHistorySteps = 6;
    static constexpr int kListenerCount = 23;
    static constexpr float kGroundY = 120.f;

    // One frame of the hero as its afterimages replay it.
    struct HeroStep {
        eng::Vec2 pos;
        bool flipped = false;
        std::string movement;
        bool paused = false;
    };

    // The story's camera pan, run by the plot frames.
    struct PlotPan {
        bool active = false;
        float targetX = 0.f;
        float speed = 0.f;
        int missionId = 0;
    };

    // Allocates without throwing and initialises; nullptr when either fails. The scene belongs
    // to the engine's reference counting.
    static GameScene* create();
    // Removes the listeners, forgets the screen-front layer and purges the armature data and the
    // engine's caches.
    ~GameScene() override;

    bool init() override;
    // The listeners go on the first time the scene enters the stage.
    void onEnter() override;
    void update(float dt) override;

    // Right after creation: the loading cover up, the bar at 0 %, the music stopped.
    void showLoad();

    // ---- building (loading records) ----
    void updateLoad(eng::EventCustom* event);
    void setupTmxMap(eng::EventCustom* event);
    void setupTmxEffect(eng::EventCustom* event);
    void setupHero(eng::EventCustom* event);
    void setupWitness(eng::EventCustom* event);
    void setupOpponent(eng::EventCustom* event);
    void preloadMonsterRes(eng::EventCustom* event);
    void showFight(eng::EventCustom* event);

    // ---- running ----
    void setViewWindow();
    void unlockViewWindow(eng::EventCustom* event);
    void stageVictory(eng::EventCustom* event);
    void stageFail(eng::EventCustom* event);
    void showRevive(eng::EventCustom* event);
    void revive(eng::EventCustom* event);
    void stageTimeOver(eng::EventCustom* event);
    void pauseFight(eng::EventCustom* event);
    void resumtFight(eng::EventCustom* event);
    void arenaVictory(eng::EventCustom* event);
    void arenaFail(eng::EventCustom* event);
    void startPlot(eng::EventCustom* event);
    void showDialog(eng::EventCustom* event);
    void completePlot(eng::EventCustom* event);
    void updateExp(eng::EventCustom* event);
    void showWarning(eng::EventCustom* event);

    // ---- virtual operations added, in slot order ----
    [[nodiscard]] virtual eng::Node* getscrFrtLayer() const;
    [[nodiscard]] virtual int getBattleType() const { return m_battleType; }
    [[nodiscard]] virtual int getBossTeamId() const { return m_bossTeamId; }

    // The back layer's share of the camera's scroll that it gives back, so a narrower back image
    // scrolls slower: (areaW - backW) / (areaW - W) with the surplus clamped at 0, and 0 for a map
    // area not wider than the window.
    [[nodiscard]] static float parallaxFactor(float areaWidth, float backWidth, float windowWidth);
    // The lock objects as the camera takes them: each widened to a window where it is narrower
    // (left clamped at 0), ordered by their trigger x.
    [[nodiscard]] static std::vector<__LOCK_AREA_DATA> lockAreas(const eng::TmxObjectGroup& group, float windowWidth);

    // ---- read access (the HUD, the road and the tests) ----
    [[nodiscard]] int getSceneState() const { return m_state; }
    [[nodiscard]] int getSavedState() const { return m_savedState; }
    [[nodiscard]] eng::Layer* getBackLayer() const { return m_backLayer; }
    [[nodiscard]] eng::Layer* getMidLayer() const { return m_midLayer; }
    [[nodiscard]] eng::LayerColor* getFlashLayer() const { return m_flashLayer; }
    [[nodiscard]] ActorLayer* getActorLayer() const { return m_actorLayer; }
    [[nodiscard]] eng::Layer* getFrontLayer() const { return m_frontLayer; }
    [[nodiscard]] eng::Layer* getWeatherLayer() const { return m_weatherLayer; }
    [[nodiscard]] GameUILayer* getUILayer() const { return m_uiLayer; }
    // Null once the fight is shown.
    [[nodiscard]] eng::LayerColor* getLoadingCover() const { return m_loadCover; }
    [[nodiscard]] eng::ui::LoadingBar* getLoadingBar() const { return m_loadingBar; }
    [[nodiscard]] PlotTip* getPlotTip() const { return m_plotTip; }
    [[nodiscard]] eng::Sprite* getBackImage() const { return m_backImage; }
    [[nodiscard]] eng::Sprite* getMidImage() const { return m_midImage; }
    [[nodiscard]] eng::Sprite* getFrontImage() const { return m_frontImage; }
    [[nodiscard]] Hero* getHero() const { return m_hero; }
    [[nodiscard]] ProtectNPC* getWitness() const { return m_witness; }
    [[nodiscard]] eng::Armature* getAfterimage(int i) const { return m_afterimages[static_cast<std::size_t>(i)]; }
    [[nodiscard]] ZKCamera* getCamera() const { return m_camera; }
    [[nodiscard]] BulletManager* getBulletManager() const { return m_bulletManager; }
    [[nodiscard]] const std::array<HeroStep, kHistorySteps>& getHeroHistory() const { return m_history; }
    [[nodiscard]] const PlotPan& getPlotPan() const { return m_pan; }
    [[nodiscard]] int getTipNumber() const { return m_tipNumber; }
    [[nodiscard]] std::size_t getListenerCount() const { return m_listeners.size(); }

protected:
    GameScene() = default;

private:
    void buildLoadingCover();
    void registerListeners();
    // The frame's steps.
    void heroInput(float dt);
    void afterimageMovements();
    void afterimagePositions();
    void recordHistory();
    void followHero();
    void plotFrame();
    void finishPan(float targetX, int missionId);
    // Enters the plot state, keeping the state to return to unless a plot already runs.
    void enterPlot();
    // The hero's companions, E2L 107 and the traps: what follows the hero on the map.
    void setupCompanions();
    void setupTraps(const std::string& mapFile);
    void buildHero(const __L2E_SETUP_HERO& msg, float bornX);
    void addPopup(eng::Node* popup);
    [[nodiscard]] int heroHp() const;
    [[nodiscard]] int heroMaxHp() const;

    int m_state = kStateNone;
    int m_savedState = kStateNone;
    int m_pauseState = kStateNone;  // what RESUME_FIGHT returns to

    eng::Layer* m_backLayer = nullptr;       // children of the scene, all of them
    eng::Layer* m_midLayer = nullptr;
    eng::LayerColor* m_flashLayer = nullptr;
    ActorLayer* m_actorLayer = nullptr;
    eng::Layer* m_screenFrontLayer = nullptr;
    eng::Layer* m_frontLayer = nullptr;
    eng::Layer* m_weatherLayer = nullptr;
    GameUILayer* m_uiLayer = nullptr;
    eng::LayerColor* m_loadCover = nullptr;
    PlotTip* m_plotTip = nullptr;
    eng::ui::LoadingBar* m_loadingBar = nullptr;  // inside the cover

    eng::Sprite* m_backImage = nullptr;   // children of their layers
    eng::Sprite* m_midImage = nullptr;
    eng::Sprite* m_frontImage = nullptr;

    Hero* m_hero = nullptr;                    // children of the actor layer
    ProtectNPC* m_witness = nullptr;
    std::array<eng::Armature*, 2> m_afterimages{};
    ZKCamera* m_camera = nullptr;              // children of the scene
    BulletManager* m_bulletManager = nullptr;

    std::array<HeroStep, kHistorySteps> m_history{};
    PlotPan m_pan;
    int m_battleType = 0;
    int m_bossTeamId = 0;
    int m_tipNumber = 0;
    std::vector<eng::ListenerId> m_listeners;
};
