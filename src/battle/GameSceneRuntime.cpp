// The running battle scene: the frame that drives the game, the afterimages, the view window,
// the story steps, pause and resume, revive and the result screens.
//
// Index: frame | afterimages and history | view window | plots | pause, revive, view | results
#include "battle/GameScene.h"

#include "battle/ActorLayer.h"
#include "battle/BlackActor.h"
#include "battle/Bullet.h"
#include "battle/Gear.h"
#include "battle/Hero.h"
#include "battle/Monster.h"
#include "battle/PlotCommands.h"
#include "battle/ZKCamera.h"
#include "battle/ui/GameUILayer.h"
#include "battle/ui/ResultLayers.h"
#include "widgets/StoryOverlays.h"
#include "widgets/EffectNode.h"
#include "services/GameUtils.h"
#include "control/L2EProtocol.h"
#include "services/StringData.h"
#include "control/UIManager.h"
#include "engine/anim/Armature.h"
#include "engine/event/Event.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/base/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Reads an event's user data as the record type the handler expects. The cast is unchecked, so T
// must be the type the sender attached; a null event, or one without data, gives null, and the
// handlers test for that.
template <typename T>
const T* recordOf(eng::EventCustom* event) {
    return event ? static_cast<const T*>(event->getUserData()) : nullptr;
}

// Values of a plot record's type, as startPlot switches on them. A type not listed here falls to
// the default branch, which still leaves the scene in the plot state.
enum PlotKind { kPlotMove = 4, kPlotAction = 5, kPlotPan = 6, kPlotVideo = 10, kPlotTipStep = 11, kPlotProtect = 15,
                kPlotAnger = 16 };
// Who a move or action step applies to, taken from the record's first parameter.
enum PlotTarget { kTargetHero = 1, kTargetMonster = 2, kTargetNpc = 3 };

} // namespace

// ---- frame ------------------------------------------------------------------------------------

void GameScene::update(float dt) {
    // The controller first: what it sends this frame is handled before the world moves.
    Singleton<UIManager>::instance()->loop(dt);

    // The state is read after the controller has run, so a change it makes counts in this same
    // frame. In the loading, won, lost and paused states neither branch applies: hero, volleys,
    // witness and clock all stand still.
    if (m_state == kStateFighting) {
        heroInput(dt);
        afterimageMovements();
        if (m_hero) {
            m_hero->logic(dt);
            m_hero->adjustHurtEffectPos();
            m_hero->skillCDClock(dt);
        }
        // Positions are taken before recordHistory shifts the slots, so both afterimage passes of
        // a frame read the same steps.
        afterimagePositions();
        recordHistory();
        if (m_bulletManager) m_bulletManager->update(dt);
        if (m_witness && !m_actorLayer->getPlotPause()) m_witness->logic(dt);
        followHero();
        // Without a hero the clock still runs, so such a fight ends by its time.
        if (!m_hero || m_hero->getBlackActor() == nullptr || m_hero->getBlackActor()->getHp() > 0.f)
            m_uiLayer->countDownTime(dt);
    } else if (m_state == kStatePlot) {
        // During a plot the hero's logic, the volleys and the clock are not driven from here, but
        // the history keeps filling, so the afterimages still trail a hero that the story moves.
        afterimageMovements();
        afterimagePositions();
        recordHistory();
        plotFrame();
    }
}

void GameScene::heroInput(float dt) {
    if (!m_hero) return;
    // Once the fight waits for its result, input is dropped every frame: held keys are cleared and
    // the hero is told to stop, so a key still down cannot keep it going.
    if (m_uiLayer->getWaitResult()) {
        m_hero->clearKey();
        m_hero->resetWalkOrRush(KEY_STOP, -1);
        return;
    }
    // Decoded each frame even when the stick is not pressed, because a changed rush command below
    // needs the direction too.
    const int dir = m_uiLayer->decodeJoyStick(dt);
    if (m_uiLayer->getPressJoy1()) {
        m_hero->setDir(dir);
        m_hero->startMove();
    }
    // Acts on the change only. The last command is stored at once, so a rush held over many frames
    // reaches the hero a single time.
    if (m_uiLayer->getRushCmd() != m_uiLayer->getLastRushCmd()) {
        m_uiLayer->setLastRushCmd(m_uiLayer->getRushCmd());
        m_hero->resetWalkOrRush(m_uiLayer->getRushCmd(), dir);
    }
    m_hero->setKeyCommand(m_uiLayer->getKeyCmd());
    m_hero->setCurrKey(m_uiLayer->getCurrKey());
    m_hero->startXuli(m_uiLayer->getCurrKey());
}

void GameScene::followHero() {
    if (!m_camera) return;
    if (m_hero) {
        // The armature has its own offset inside the hero node; adding it makes the camera follow
        // the height of the drawn figure and not just that of the node.
        const float armatureY = m_hero->getArmature() ? m_hero->getArmature()->getPositionY() : 0.f;
        m_camera->setCameraCenter({m_hero->getPositionX(), m_hero->getPositionY() + armatureY}, 0.f, true);
    }
    setViewWindow();
}

// ---- afterimages and history ------------------------------------------------------------------

void GameScene::afterimageMovements() {
    if (!m_hero) return;
    for (std::size_t i = 0; i < m_afterimages.size(); ++i) {
        eng::Armature* copy = m_afterimages[i];
        if (!copy) continue;
        // Slot 0 still holds the previous frame here, since this frame is recorded later. Slot 2
        // is therefore three frames behind the hero and slot 5 six frames, which is why the
        // history needs exactly six slots.
        const HeroStep& step = m_history[i == 0 ? 2 : 5];
        // Play is called only when the movement differs, so a running one is not started afresh
        // each frame. An empty name means the slot was not filled yet or the hero had no armature;
        // the copy then keeps what it has.
        if (!step.movement.empty() && copy->getAnimation()->getCurrentMovementID() != step.movement)
            copy->getAnimation()->play(step.movement);
        const float scale = m_hero->getScaleRate();
        copy->setScaleX(step.flipped ? -scale : scale);
    }
}

void GameScene::afterimagePositions() {
    if (!m_hero) return;
    for (std::size_t i = 0; i < m_afterimages.size(); ++i) {
        eng::Armature* copy = m_afterimages[i];
        if (!copy) continue;
        const HeroStep& step = m_history[i == 0 ? 2 : 5];
        copy->setPosition(step.pos);
        // Runs after afterimageMovements, so a copy that has just begun a new movement is still
        // frozen in the same frame if the recorded step was paused.
        if (step.paused) copy->getAnimation()->pause();
        else copy->getAnimation()->resume();
    }
}

void GameScene::recordHistory() {
    if (!m_hero) return;
    eng::Armature* armature = m_hero->getArmature();
    // Shifts from the oldest slot down: 4 goes to 5, then 3 to 4, and so on. Going upwards would
    // spread slot 0 over the whole history. Stopping at 1 also keeps the unsigned index from
    // wrapping below zero.
    for (std::size_t k = kHistorySteps - 1; k >= 1; --k) m_history[k] = m_history[k - 1];
    HeroStep& now = m_history[0];
    now.pos = m_hero->getPosition() + (armature ? armature->getPosition() : eng::Vec2());
    now.flipped = m_hero->getFlipX();
    now.paused = armature && armature->getAnimation()->isPaused();
    now.movement = armature ? armature->getAnimation()->getCurrentMovementID() : std::string();
}

// ---- view window ------------------------------------------------------------------------------

float GameScene::parallaxFactor(float areaWidth, float backWidth, float windowWidth) {
    // A map area no wider than the window never scrolls: nothing to share out.
    if (areaWidth <= windowWidth) return 0.f;
    // With an area of 3000, a back image of 2000 and a window of 1000 this is 1000 / 2000 = 0.5.
    // At the full scroll of 2000 the back layer has moved only 1000, so its right edge meets the
    // window's. A back image as wide as the area or wider gives 0 and scrolls along fully.
    return std::max(0.f, areaWidth - backWidth) / (areaWidth - windowWidth);
}

// Turns the camera's position into layer offsets. It must run after the camera has moved, as
// followHero, plotFrame and finishPan do, or the layers lag behind it.
void GameScene::setViewWindow() {
    if (!m_camera) return;
    const float W = GameUtils::winSize.width;
    const double cx = m_camera->getPositionX();
    // Left edge of the view, held inside the map. With a window of 1000 and a right bound of 3000,
    // a camera at 300 gives 0, one at 1700 gives 1200, and one at 2900 gives 2000.
    const float x = static_cast<float>(
        std::min(std::max(0.0, cx - W / 2.0), static_cast<double>(m_camera->getMapAreaRight()) - W));
    const float y = ZKCamera::bShake ? m_camera->vShake() : m_camera->getPositionY();

    if (m_backImage) {
        const float backWidth = m_backImage->getContentSize().width;
        const float factor = parallaxFactor(m_camera->getMapAreaWidth(), backWidth, W);
        m_backLayer->setPosition(-x + x * factor, -y);
    }
    m_midLayer->setPosition(-x, -y);
    m_actorLayer->setPosition(-x, -y);
    m_frontLayer->setPosition(-x, -y);

    // Alternates the picture with the flash layer, one count per call. From 4 the calls see 4, 3,
    // 2, 1: flash, picture, flash, picture. The last count is odd, so the flash ends with the
    // layers visible. The actor layer is never hidden.
    if (ZKCamera::flashCount > 0) {
        const bool odd = ZKCamera::flashCount % 2 != 0;
        for (eng::Node* layer : {static_cast<eng::Node*>(m_backLayer), static_cast<eng::Node*>(m_midLayer),
                                 static_cast<eng::Node*>(m_frontLayer)})
            layer->setVisible(odd);
        m_flashLayer->setVisible(!odd);
        --ZKCamera::flashCount;
    }
}

// ---- plots ------------------------------------------------------------------------------------

void GameScene::plotFrame() {
    if (!m_pan.active || !m_camera) return;
    // Both values are cut to whole units. With speed 8 and the target at 1400, a camera at 1000
    // moves on, while one at 1394 is less than a step away, so finishPan puts it exactly on the
    // target instead of letting it overshoot.
    const int d = static_cast<int>(m_camera->getPositionX() - m_pan.targetX);
    const int s = static_cast<int>(m_pan.speed);
    if (std::abs(d) < std::abs(s)) {
        finishPan(m_pan.targetX, m_pan.missionId);
        return;
    }
    m_camera->setCameraCenter({m_pan.targetX, kGroundY}, m_pan.speed, false);
    setViewWindow();
}

// Ends a pan, or makes the jump of a step without speed. The mission is reported even when there
// is no camera.
void GameScene::finishPan(float targetX, int missionId) {
    if (m_camera) {
        m_camera->focusPos({targetX, kGroundY});
        setViewWindow();
    }
    // Cleared before the report, so a new pan set while the report is handled would not be wiped.
    // The arguments are copies and outlive the reset.
    m_pan = PlotPan{};
    plot::sendDone(missionId);
}

void GameScene::enterPlot() {
    // From fighting, state 2 is saved. A second step arriving while the plot runs leaves that 2
    // alone; saving again would store the plot state itself, and completePlot could not get back
    // to the fight.
    if (m_state != kStatePlot) {
        m_savedState = m_state;
        m_state = kStatePlot;
    }
    m_actorLayer->setPlotPause(true);
}

// Runs one story step. A tip and a pan without speed report completion right here; a pan with
// speed reports from plotFrame on arrival, and the other kinds hand the mission id to whoever
// carries them out.
void GameScene::startPlot(eng::EventCustom* event) {
    const auto* msg = recordOf<__L2E_START_PLOT>(event);
    if (!msg) return;
    enterPlot();
    const int a1 = msg->param[0];
    const int a2 = msg->param[1];
    const int a3 = msg->param[2];
    const int a4 = msg->param[3];
    switch (msg->type) {
    case kPlotVideo:
        if (PlotVideoLayer* video = PlotVideoLayer::create()) {
            video->showVideo(a1, msg->missionId);
            addChild(video);
        }
        break;
    case kPlotProtect:
    case kPlotAnger:
        if (m_hero) m_hero->startPlot(msg);
        break;
    case kPlotPan:
        // The second parameter is the pan's speed. Zero would never bring the camera nearer, so it
        // means a jump to the target.
        if (a2 != 0) {
            m_pan = PlotPan{true, static_cast<float>(a1), static_cast<float>(a2), msg->missionId};
            break;
        }
        finishPan(static_cast<float>(a1), msg->missionId);
        break;
    case kPlotMove:
        // The second parameter goes along only for NPCs and monsters; for the hero just the last
        // two are used.
        if (a1 == kTargetNpc) m_actorLayer->moveNPC(a2, a3, a4, msg->missionId);
        else if (a1 == kTargetMonster) m_actorLayer->moveMonster(a2, a3, a4, msg->missionId);
        else if (a1 == kTargetHero && m_hero)
            m_hero->plotMove(static_cast<float>(a3), static_cast<float>(a4), msg->missionId);
        break;
    case kPlotAction:
        if (a1 == kTargetNpc) m_actorLayer->changeNPCAction(a2, a3, a4 == 1, msg->missionId);
        else if (a1 == kTargetMonster) m_actorLayer->changeMonsterAction(a2, a3, a4 == 1, msg->missionId);
        else if (a1 == kTargetHero && m_hero) m_hero->plotChangeAction(a3, a4 != 0, msg->missionId);
        break;
    case kPlotTipStep:
        // A non-zero second parameter shows the tip, so a first parameter of 3 looks up
        // "guide_tip3"; zero hides it. As the step reports at once, a shown tip stays up during
        // later steps until one hides it.
        if (a2 != 0) {
            m_plotTip->setupText(StringData::shared()->stringFromKey(GameUtils::format("guide_tip%d", a1)));
            m_plotTip->setVisible(true);
        } else {
            m_plotTip->setVisible(false);
        }
        plot::sendDone(msg->missionId);
        break;
    default:
        break;
    }
}

void GameScene::completePlot(eng::EventCustom*) {
    m_state = m_savedState;
    m_actorLayer->setPlotPause(false);
}

void GameScene::showDialog(eng::EventCustom* event) {
    // Shares the plot state with startPlot, so completePlot ends a dialog in the same way.
    enterPlot();
    if (DialogLayer* dialog = DialogLayer::create()) {
        dialog->setupView(event);
        addChild(dialog);
    }
}

// ---- pause, revive, view ----------------------------------------------------------------------

void GameScene::pauseFight(eng::EventCustom*) {
    // The pause button is live during pans and story moves: remember what to come back to.
    if (m_state != kStatePaused) m_pauseState = m_state;
    m_state = kStatePaused;
    // The scene's state stops only what update drives; the actor layer has an update of its own
    // and must be paused separately.
    m_actorLayer->setPause(true);
}

void GameScene::resumtFight(eng::EventCustom*) {
    // Restores the state only if the scene is still paused, so a result reached in the meantime is
    // not overwritten. The actor layer is released either way.
    if (m_state == kStatePaused) m_state = m_pauseState;
    m_actorLayer->setPause(false);
}

void GameScene::revive(eng::EventCustom*) {
    if (m_hero) m_hero->revive();
}

void GameScene::unlockViewWindow(eng::EventCustom*) {
    if (m_camera) m_camera->unlock();
}

// ---- results ----------------------------------------------------------------------------------

int GameScene::heroHp() const {
    // Without a hero or its record the result is 0; otherwise the fraction is cut, so 37.9 becomes
    // 37.
    const BlackActor* r = m_hero ? m_hero->getBlackActor() : nullptr;
    return r ? static_cast<int>(r->getHp()) : 0;
}

int GameScene::heroMaxHp() const {
    const BlackActor* r = m_hero ? m_hero->getBlackActor() : nullptr;
    return r ? static_cast<int>(r->getMaxHp()) : 0;
}

void GameScene::addPopup(eng::Node* popup) {
    // Accepts null, so callers can pass the result of create() straight on.
    if (popup) addChild(popup);
}

void GameScene::stageVictory(eng::EventCustom* event) {
    const auto* msg = recordOf<__L2E_STAGE_VICTORY>(event);
    m_state = kStateWon;
    // Often called from inside the actor layer's own frame (a monster's death ends the fight):
    // the scheduler lets an update unschedule itself, and the layer walks its lists by index.
    m_actorLayer->unscheduleUpdate();
    // A missing record counts as kind 0, which like any kind other than 1 and 2 ends in the abyss
    // screen.
    const int kind = msg ? msg->kind : 0;
    if (kind == 1) {
        GameWinLayer* win = GameWinLayer::create();
        if (win) {
            win->setLeftSecond(eng::clampedInt(m_uiLayer->getStageTime()));
            win->setHeroHp(heroHp());
            win->setHeroMaxHp(heroMaxHp());
        }
        addPopup(win);
    } else if (kind == 2) {
        addPopup(TowerWinLayer::create());
    } else {
        addPopup(AbyssWinLayer::create());
    }
}

void GameScene::arenaVictory(eng::EventCustom* event) {
    m_state = kStateWon;
    // Stops the actor layer's frame as stageVictory does; the two failure handlers leave it
    // scheduled.
    m_actorLayer->unscheduleUpdate();
    ArenaWinLayer* win = ArenaWinLayer::create();
    if (win) win->setupView(event);
    addPopup(win);
}

void GameScene::stageFail(eng::EventCustom*) {
    m_state = kStateLost;
    addPopup(GameFailLayer::create());
}

void GameScene::arenaFail(eng::EventCustom* event) {
    m_state = kStateLost;
    ArenaFailLayer* fail = ArenaFailLayer::create();
    if (fail) fail->setupView(event);
    addPopup(fail);
}

void GameScene::stageTimeOver(eng::EventCustom* event) {
    const auto* msg = recordOf<__L2E_STAGE_TIME_OVER>(event);
    GameTimeOverLayer* over = GameTimeOverLayer::create();
    if (!over) return;
    over->setHeroHp(heroHp());
    over->setMaxHeroHp(heroMaxHp());
    const Monster* boss = msg ? m_actorLayer->getMonsterWithTeamId(msg->bossTeamId) : nullptr;
    const BlackActor* record = boss ? boss->getBlackActor() : nullptr;
    // When the record or the boss cannot be found, the opponent shows as 0 of 100, an empty share
    // with a maximum that is not zero.
    over->setOpponentHp(record ? static_cast<int>(record->getHp()) : 0);
    over->setMaxOpponentHp(record ? static_cast<int>(record->getMaxHp()) : 100);
    addPopup(over);
}

void GameScene::showRevive(eng::EventCustom*) { addPopup(ReviveLayer::create()); }

// ---- other ------------------------------------------------------------------------------------

void GameScene::updateExp(eng::EventCustom* event) {
    const auto* msg = recordOf<__L2E_UPDATE_EXP>(event);
    // Plain experience gains pass without a banner; only a level-up shows one.
    if (!msg || msg->levelUp == 0) return;
    EffectNode* banner = EffectNode::create();
    if (!banner) return;
    banner->initUplevel(msg->level);
    addChild(banner);
}

void GameScene::showWarning(eng::EventCustom*) {
    EffectNode* warning = EffectNode::create();
    if (!warning) return;
    warning->initWithRes("csb/za/warning.csb");
    warning->setAnchorPoint({0.5f, 0.5f});
    warning->setPosition(GameUtils::winSize.width / 2.f, GameUtils::winSize.height / 2.f);
    addChild(warning);
}
