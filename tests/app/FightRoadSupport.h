#pragma once
// Fights through the game's own launch for the road tests: the hall's start requests of each
// kind of battle, the saves those starts check, the battle world found in the running scene, and
// a simple pilot that plays the HUD with touches (the stick toward the nearest enemy, the attack
// button when it is close).
#include "tests/app/RoadTestSupport.h"

#include "battle/ActorLayer.h"
#include "battle/BlackActor.h"
#include "battle/FightActor.h"
#include "battle/ui/GameUILayer.h"
#include "battle/ui/ResultLayers.h"
#include "widgets/StoryOverlays.h"
#include "control/ClientLogic.h"
#include "data/Abyss.h"
#include "data/Account.h"
#include "data/Tower.h"
#include "data/VIT.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "views/ViewKit.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace apptest {

// ---- the hall's start requests -----------------------------------------------------------------

// A campaign stage as the chapter list, the chapter's stages and the stage card start it.
inline void requestStage(int stageId) {
    views::sendValue(19, stageId / 1000);
    views::sendValue(20, stageId);
    views::sendId(21);
}
// An abyss fight: the abyss screen, the start check, the start after the "start" animation.
inline void requestAbyss(int abyssId) {
    views::sendId(37);
    views::sendValue(83, abyssId);
    views::sendId(84);
}
// The tower's current floor: the tower screen, then its fight.
inline void requestTower() {
    views::sendId(38);
    views::sendId(89);
}
// The arena: a ticket spent on the matching, the opponent matched, the fight when the bars are full.
inline void requestArena() {
    views::sendId(96);
    views::sendId(98);
    views::sendId(99);
}

// The battle a stage id of the battle table belongs to, started by its own requests.
inline void requestBattle(int stageId) {
    if (stageId >= 50000) {
        requestArena();
    } else if (stageId >= 20001) {
        requestTower();
    } else if (stageId >= 10001) {
        requestAbyss(stageId - 10000);
    } else {
        requestStage(stageId);
    }
}

// ---- saves the starts check ---------------------------------------------------------------------

// Hit points, attack and defence far above any sample monster's, and stamina for many stages.
inline void strengthen() {
    Account* account = Singleton<Account>::instance();
    account->changeHp(200000);
    account->changeAttack(20000);
    account->changeDefence(5000);
    Singleton<VIT>::instance()->addPlusVIT(500);
}

// The first `count` abyss stages open (a won stage opens the next one).
inline void openAbyss(int count) {
    Abyss* abyss = Singleton<Abyss>::instance();
    for (int a = 1; a < count; ++a) abyss->win(a);
}

// The tower climbed up to `floor` (the floors below won).
inline void climbTower(int floor) {
    Tower* tower = Singleton<Tower>::instance();
    for (int f = 1; f < floor; ++f) tower->win(f);
}

// What a stage's start needs on top of the open hall: its abyss stage or tower floor reached.
inline void prepareStart(int stageId) {
    if (stageId >= 50000) return;  // tickets are full on a new save
    if (stageId >= 20001) {
        climbTower(stageId - 20000);
    } else if (stageId >= 10001) {
        openAbyss(stageId - 10000);
    }
}

// ---- the battle world ----------------------------------------------------------------------------

// The first child of the running scene of that type (the battle scene's layers are its children).
template <typename T>
T* sceneChild() {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    for (eng::Node* child : scene->getChildren()) {
        if (auto* t = dynamic_cast<T*>(child)) return t;
    }
    return nullptr;
}

inline ActorLayer* actorLayer() { return sceneChild<ActorLayer>(); }

// The hero's hit points, or -1 without a hero.
inline float heroHp() {
    ActorLayer* layer = actorLayer();
    FightActor* hero = layer ? layer->getHero() : nullptr;
    const BlackActor* record = hero ? hero->getBlackActor() : nullptr;
    return record ? record->getHp() : -1.f;
}

// The hero and the living enemies as text (x and state of each), for failure messages.
inline std::string describeWorld() {
    ActorLayer* layer = actorLayer();
    FightActor* hero = layer ? layer->getHero() : nullptr;
    if (!hero) return "no hero";
    std::string out = "hero at " + std::to_string(static_cast<int>(hero->getPositionX())) + " state " +
                      std::to_string(hero->getCurrState()) + "; enemies:";
    for (FightActor* e : layer->findEnemies(hero)) {
        out += " " + std::to_string(static_cast<int>(e->getPositionX())) + "/" + std::to_string(e->getCurrState());
    }
    return out;
}

// Whether the running scene shows a popup of that type waiting for its tap.
template <typename T>
bool popupWaiting() {
    auto* popup = sceneChild<T>();
    return popup && popup->isWaitingForTap();
}

// ---- the pilot ---------------------------------------------------------------------------------

// Plays the HUD as a simple player: holds the stick toward the nearest living enemy (to the
// right when there is none, where the maps lead), and close to it lets the stick go and taps the
// attack button. Dialogue boxes are tapped through. Each call runs one frame.
class Pilot {
public:
    static constexpr int kStick = 1;
    static constexpr int kButton = 2;
    static constexpr float kReach = 90.f;
    static constexpr float kOverlap = 20.f;
    static constexpr int kIdleHeld = 5;  // frames

    explicit Pilot(eng::EngineSandbox& sandbox) : m_box(sandbox) {}

    void step() {
        ++m_frame;
        ActorLayer* layer = actorLayer();
        FightActor* hero = layer ? layer->getHero() : nullptr;
        if (sceneChild<DialogLayer>()) {
            letGo();
            if (m_frame % 20 == 0) {
                m_box.tapAt({480.f, 320.f});
                return;
            }
            m_box.step();
            return;
        }
        if (!hero || !sceneChild<GameUILayer>()) {
            letGo();
            m_box.step();
            return;
        }
        const float x = hero->getPositionX();
        float target = x + 300.f;
        float best = std::numeric_limits<float>::max();
        for (FightActor* enemy : layer->findEnemies(hero)) {
            const float d = std::fabs(enemy->getPositionX() - x);
            if (d < best) {
                best = d;
                target = enemy->getPositionX();
            }
        }
        const int side = target >= x ? 1 : -1;
        const int facing = hero->getFlipX() ? -1 : 1;
        // Close up the body boxes overlap whichever way the hero faces: no turning on the spot.
        const float gap = std::fabs(target - x);
        if (gap > kReach || (side != facing && gap > kOverlap)) {
            releaseButton();
            // A walk cut short (a blow took the hero) does not start again while the stick stays
            // held: let go, the next frame presses anew.
            m_idleHeld = m_stickSide == side && hero->getCurrState() == 0 ? m_idleHeld + 1 : 0;
            if (m_idleHeld > kIdleHeld) {
                releaseStick();
                return;
            }
            if (m_stickSide != side) {
                holdStick(side);
                return;
            }
            m_box.step();
            return;
        }
        if (m_stickSide != 0) {
            releaseStick();
            return;
        }
        if (m_buttonDown) {
            releaseButton();
            return;
        }
        if (!pressAttack()) m_box.step();
    }

    // Lets go of every touch (a frame for each one held).
    void letGo() {
        releaseStick();
        releaseButton();
    }

private:
    static eng::Vec2 nodeCentre(const std::string& path) {
        eng::Scene* scene = eng::Director::getInstance().getRunningScene();
        eng::Node* n = scene ? scene->findVisibleByPath(path) : nullptr;
        return n ? n->getWorldCenter() : eng::Vec2{-1.f, -1.f};
    }
    void holdStick(int side) {
        const eng::Vec2 origin = nodeCentre("joystick");
        if (origin.x < 0.f) {
            m_box.step();
            return;
        }
        const eng::Vec2 at{origin.x + 60.f * static_cast<float>(side), origin.y};
        if (m_stickSide == 0) {
            m_box.touchDown(kStick, at);
        } else {
            m_box.touchMove(kStick, at);
        }
        m_stickSide = side;
    }
    void releaseStick() {
        if (m_stickSide == 0) return;
        m_box.touchUp(kStick, nodeCentre("joystick"));
        m_stickSide = 0;
    }
    bool pressAttack() {
        const eng::Vec2 at = nodeCentre("atk_bg/atk_icon_image");
        if (at.x < 0.f) return false;
        m_box.touchDown(kButton, at);
        m_buttonAt = at;
        m_buttonDown = true;
        return true;
    }
    void releaseButton() {
        if (!m_buttonDown) return;
        m_box.touchUp(kButton, m_buttonAt);
        m_buttonDown = false;
    }

    eng::EngineSandbox& m_box;
    int m_frame = 0;
    int m_stickSide = 0;  // -1 left, 1 right, 0 let go
    int m_idleHeld = 0;   // frames the hero stood while the stick was held his way
    bool m_buttonDown = false;
    eng::Vec2 m_buttonAt;
};

// ---- runs ----------------------------------------------------------------------------------------

// Launches the game on the save directory up to the hall (the tap of the login).
inline bool launchToHall(GameRun& run) {
    if (!run.stepUntil(GAME_STATE_LOGIN, 130)) return false;
    run.step(90);
    run.tap();
    return run.stepUntil(GAME_STATE_HALL, 600);
}

// Taps the popup until the game is back in the hall.
inline bool tapBackToHall(GameRun& run) {
    for (int f = 0; f < 600 && state() != GAME_STATE_HALL; f += 10) {
        run.tap();
        run.step(9);
    }
    return run.stepUntil(GAME_STATE_HALL, 120);
}

// Whether the log holds `wanted` in that order (others may come between).
inline bool inOrder(const std::vector<Message>& seen, const std::vector<Message>& wanted) {
    auto it = seen.begin();
    for (const Message& m : wanted) {
        it = std::find_if(it, seen.end(), [&](const Message& s) {
            return s.toView == m.toView && s.id == m.id && (m.value == 0 || s.value == m.value);
        });
        if (it == seen.end()) return false;
        ++it;
    }
    return true;
}

// The log as text ("L2E 13", "E2L 106 5"), for failure messages.
inline std::string describe(const std::vector<Message>& log) {
    std::string out;
    for (const Message& m : log) {
        out += (m.toView ? "L2E " : "E2L ") + std::to_string(m.id);
        if (m.value != 0) out += " " + std::to_string(m.value);
        out += ", ";
    }
    return out;
}

inline Message l2e(int id, int value = 0) { return {true, id, value}; }
inline Message e2l(int id, int value = 0) { return {false, id, value}; }

// Position of the first message like `m` in the log (its index), or -1.
inline int indexOf(const std::vector<Message>& seen, const Message& m, int from = 0) {
    for (int i = from; i < static_cast<int>(seen.size()); ++i) {
        const Message& s = seen[static_cast<std::size_t>(i)];
        if (s.toView == m.toView && s.id == m.id && (m.value == 0 || s.value == m.value)) return i;
    }
    return -1;
}

inline int countOf(const std::vector<Message>& seen, const Message& m) {
    return static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](const Message& s) {
        return s.toView == m.toView && s.id == m.id && (m.value == 0 || s.value == m.value);
    }));
}

// Log lines that name a content fault: a missing map, armature, movement or layout.
inline std::vector<std::string> contentErrors(const std::vector<std::string>& log) {
    static const char* const kMarks[] = {"TmxMap:", "ArmatureDataManager:", "Armature ", "Armature:", "StudioLoader:",
                                         "has no", "no born", "missing"};
    std::vector<std::string> out;
    for (const std::string& line : log) {
        if (line.find("TextureCache") != std::string::npos || line.find("Audio") != std::string::npos) continue;
        for (const char* mark : kMarks) {
            if (line.find(mark) != std::string::npos) {
                out.push_back(line);
                break;
            }
        }
    }
    return out;
}

} // namespace apptest
