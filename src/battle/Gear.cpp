/*
 * Runs three kinds of battle figure: a trap, an escorted witness and a story character. The two
 * fighters load a record and then step a state machine: updateState picks an event for the current
 * state and hands it to switch2NextState, while enterState and exitState hold the side effects.
 * pendingEvent links these parts, with -1 meaning that nothing is waiting. The story character has
 * no state machine; it plays what the plot asks for and reports back with mission ids.
 */
#include "battle/Gear.h"

#include "battle/BattleRecords.h"
#include "battle/BuffManager.h"
#include "battle/PlotCommands.h"
#include "control/ClientLogic.h"
#include "control/E2LProtocol.h"
#include "services/GameUtils.h"
#include "engine/action/Actions.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"

#include <new>

namespace {

eng::EventDispatcher& dispatcher() { return eng::Director::getInstance().getEventDispatcher(); }



} // namespace

// ---- Gear ----------------------------------------------------------------------------------------

Gear* Gear::create() {
    // The nothrow new yields null when memory runs out, so init() runs only on a real object and
    // finishCreate receives the pointer together with the outcome.
    auto* g = new (std::nothrow) Gear();
    return eng::finishCreate(g, g && g->init());
}

void Gear::setupData(int id) {
    initFightData(id);
    initViewRes();
    initFightState();
}

void Gear::initFightData(int id) {
    auto record = std::make_unique<BlackActor>();
    record->readFile(id, BlackActor::kFighterFile);
    record->initSelSkill();
    record->initSelSkillTag();
    m_attacker.reset();
    m_attackerSkill.reset();
    m_attackerTag.reset();
    m_target.reset();
    // The record has to be read before setBlackActor at the end, because the move leaves this
    // local pointer empty.
    m_deHitDownVal = record->getDeHitDownVal();
    m_currHitDownVal = record->getDeHitDownVal();
    m_hurtStiff = false;
    m_atkStiff = false;
    m_hurtMoveSpeed = 0.f;
    m_backInAir = false;
    m_viewSize = eng::Size(eng::Director::getInstance().getWinSize().width, 10000.f);
    m_punchTags.clear();
    m_bHero = false;
    m_dying = false;
    m_dieLie = false;
    m_waitTimeOut = true;  // the first strike may come at once
    setBlackActor(std::move(record));
}

void Gear::dispatchResetPunchTag() { dispatcher().dispatchCustomEvent("monster_reset_punchtag", this); }

// Idle (0) strikes once an opponent is found and the wait is over; state 3 waits for its animation
// to finish. An event set from elsewhere does not cause a switch by itself, because post is set
// only in these two branches.
void Gear::updateState() {
    bool post = false;
    if (currState == 0) {
        if (canFindOpponent() && m_waitTimeOut) {
            setPendingEventName("EVENT_CANATTACK");
            post = true;
        }
    } else if (currState == 3) {
        if (m_armature && m_armature->getAnimation()->isComplete()) {
            setPendingEventName("EVENT_ACTIONOVER");
            post = true;
        }
    }
    if (!post || pendingEvent == -1) return;
    switch2NextState(currState, pendingEvent);
    pendingEvent = -1;
}

// The wait begins when the strike is left, not when it starts, so the strike's own length is not
// part of the pause.
void Gear::exitState(int state) {
    if (state != 3) return;
    startWaitTimer(kWaitTimerTag);
}

// ---- ProtectNPC ----------------------------------------------------------------------------------

ProtectNPC* ProtectNPC::create() {
    auto* p = new (std::nothrow) ProtectNPC();
    return eng::finishCreate(p, p && p->init());
}

ProtectNPC::~ProtectNPC() {
    // The listeners capture this, so they must be gone before the object is. The dispatcher is
    // reached through the director, so nothing is removed when no director exists.
    if (eng::Director::peekInstance()) removeHurtListener();
}

void ProtectNPC::setupData(int id) {
    initFightData(id);
    initViewRes();
    initFightState();
    changeState(23);
    changeActionWithName(0);
    addBuffManager();
    BlackActor* r = getBlackActor();
    // One bar gives the witness a small bar of its own, two or more use the monster HP display
    // that setHp updates, and zero shows none.
    if (r->getBarCount() == 1) {
        m_hpLoading = addOwnHpBar();
    } else if (r->getBarCount() >= 2) {
        showMonsterHp(*r);
    }
}

void ProtectNPC::initFightData(int id) {
    auto record = std::make_unique<BlackActor>();
    record->readFile(id, BlackActor::kFighterFile);
    record->initSelSkill();
    record->initSelSkillTag();
    record->calSkillDis();
    resetEnemyFight(*record);
    setBlackActor(std::move(record));
}

void ProtectNPC::onEnter() {
    FightActor::onEnter();
    m_pauseListeners.listen([this] { pauseFight(); }, [this] { resumeFight(); });
}

void ProtectNPC::addHurtListener() {
    auto& d = dispatcher();
    // hasListener makes a repeated call harmless; without the test one hit would be parsed twice.
    if (!d.hasListener(m_hurtListener))
        m_hurtListener = d.addCustomEventListener("witness_parse_hurt", [this](eng::EventCustom* e) { parseHurtEvent(e); });
    if (!d.hasListener(m_resetListener))
        m_resetListener =
            d.addCustomEventListener("monster_reset_punchtag", [this](eng::EventCustom* e) { resetPunchTag(e); });
}

void ProtectNPC::removeHurtListener() {
    auto& d = dispatcher();
    d.removeEventListener(m_hurtListener);
    d.removeEventListener(m_resetListener);
    m_hurtListener = eng::ListenerId();
    m_resetListener = eng::ListenerId();
    m_pauseListeners.remove();
}

void ProtectNPC::dispatchResetPunchTag() { dispatcher().dispatchCustomEvent("monster_reset_punchtag", this); }

void ProtectNPC::setHp(float hp) {
    BlackActor* r = getBlackActor();
    if (!r) return;
    r->setHp(hp);
    // A single bar is not touched here, as updateAI refreshes it on every step.
    if (r->getBarCount() >= 2) updateMonsterHp(*r);
}

void ProtectNPC::setMaxHp(float hp) {
    if (getBlackActor()) getBlackActor()->setMaxHp(hp);
}

// Runs at the end of the blink begun on entering state 23. The event it leaves is what lets
// updateState move on, since 23 only waits for something to be pending.
void ProtectNPC::hasFadeIn() {
    setPendingEventName("EVENT_FADEIN");
    if (m_armature) m_armature->setOpacity(255);
}

void ProtectNPC::doFlag(int flag) {
    if (flag == 1) addSingleBUff(true, 34, 100);
    else if (flag == 2 && m_armature) m_armature->setPositionY(0.f);
}

void ProtectNPC::updateState() {
    bool post = false;
    const bool dead = !getBlackActor() || getBlackActor()->getHp() <= 0.f;
    // A finished hurt action leads to death instead of its usual follow-up when HP is gone: after
    // action 2, 40 HP gives HEADHIT, while 0 HP gives EVENT_DIE and sets m_dieLie. A witness
    // without a record counts as dead.
    auto dieOr = [&](const char* name) {
        if (dead) {
            setPendingEventName("EVENT_DIE");
            m_dieLie = true;
        } else {
            setPendingEventName(name);
        }
    };
    switch (currState) {
    case 3:
        if (pendingEvent != -1) post = true;
        else if (complete()) { setPendingEventName("EVENT_ACTIONOVER"); post = true; }
        break;
    case 9:
        // A fresh hit cuts the running hurt animation short; the checks below wait until it is
        // complete.
        if (pendingIs({"EVENT_HEADHURT", "EVENT_WAISTHURT", "EVENT_HIT2AIR"})) { post = true; break; }
        if (!complete()) break;
        if (takeFellGround()) {
            if (dead) dieOr("");
        } else if (m_isFaint) {
            setPendingEventName("EVENT_FAINT");
        } else if (currAction == 2) {
            dieOr("HEADHIT");
        } else if (currAction == 3) {
            dieOr("WAISTHIT");
        }
        post = true;
        break;
    case 14:
        if (complete()) m_dying = true;
        break;
    case 17:
        if (pendingEvent != -1) post = true;
        else if (arrivePos(m_targetMovePos)) { setPendingEventName("EVENT_ARRIVE_TARGET"); post = true; }
        break;
    case 19:
        if (complete()) { setPendingEventName("EVENT_ACTIONOVER"); post = true; }
        break;
    case 23:
        if (pendingEvent != -1) post = true;
        break;
    default:
        break;
    }
    if (pendingEvent == -1) return;
    postHurtFromEntry(post);
    // An event that is not posted stays pending for a later step, since it is cleared only after a
    // switch.
    if (!post) return;
    switch2NextState(currState, pendingEvent);
    pendingEvent = -1;
}

void ProtectNPC::enterState(int state) {
    switch (state) {
    case 0:
        m_idleTimeOut = false;
        [[fallthrough]];
    case 19:
        stopMove();
        stopActionByTag(kMoveTag);
        break;
    case 9:
        stopMove();
        stopActionByTag(kMoveTag);
        eng::log("hurt");
        break;
    case 14:
        stopMove();
        stopActionByTag(kMoveTag);
        if (getBlackActor() && getBlackActor()->getBarCount() > 1) dispatcher().dispatchCustomEvent("HIDE_MONSTER_HP");
        // Death is reported only with HP at or below zero, so entering state 14 with HP left sends
        // no request.
        if (getBlackActor() && getBlackActor()->getHp() <= 0.f) {
            E2LRequest msg{6};
            ClientLogic::instance()->ProcessUIRequest(&msg);
        }
        break;
    case 17:
        Move2Target(m_targetMovePos);
        break;
    case 21: {
        E2LRequest msg{11};
        ClientLogic::instance()->ProcessUIRequest(&msg);
        break;
    }
    case 23:
        if (m_armature) {
            m_armature->setOpacity(122);
            // The callback comes last in the sequence, so the witness becomes opaque and gets
            // EVENT_FADEIN only after the blinking.
            m_armature->runAction(eng::Sequence::create(eng::Blink::create(0.5f, 3), eng::Call::create([this] { hasFadeIn(); })));
        }
        break;
    default:
        break;
    }
}

void ProtectNPC::exitState(int state) {
    if (state == 0) {
        m_idleTimeOut = true;
        stopActionByTag(kIdleTimerTag);
    } else if (state == -2 && m_frontEffectLayer) {
        m_frontEffectLayer->removeChildByTag(kFrontEffectTag);
    }
}

void ProtectNPC::updateAI() {
    const eng::Vec2 d = beginAiStep();
    // The witness never plays a shake: a pending one ends at once so its armature moves again.
    if (m_chatterCount != 0 && pendingEvent == -1) endShakeNow(lastHitStiff(false));
    setActorShowPos(d);
    // m_hpLoading stays null unless the record has exactly one bar.
    updateOwnHpBar(m_hpLoading);
    adjustHurtEffectPos();
}

// ---- NPC -----------------------------------------------------------------------------------------

NPC* NPC::create() {
    auto* n = new (std::nothrow) NPC();
    return eng::finishCreate(n, n && n->init());
}

void NPC::setupArmature(int npcId, const std::string& name) {
    m_npcId = npcId;
    m_shadow = eng::Sprite::create("ui/battle/shadow.png");
    m_shadow->setAnchorPoint({0.5f, 0.5f});
    m_shadow->setPosition(0.f, 0.f);
    addChild(m_shadow);
    // The export file has to be registered before Armature::create can find the name.
    eng::ArmatureDataManager::getInstance().addArmatureFileInfo(GameUtils::format("actor/%s.ExportJson", name.c_str()));
    m_armature = eng::Armature::create(name);  // an unknown name gives an empty armature
    addChild(m_armature, 10);
    m_armature->getAnimation()->playWithIndex(0);
}

void NPC::setDir(int dir) {
    if (m_armature) m_armature->setScaleX(dir == 1 ? -1.f : 1.f);
}

void NPC::changeAction(int index, bool flip, int missionId) {
    // Both values are stored before playback because animationEvent reads them when a movement
    // event arrives; they are kept even without an armature.
    m_plotActionIdx = index;
    m_plotActionMission = missionId;
    if (!m_armature) return;
    m_armature->setScaleX(flip ? -1.f : 1.f);
    m_armature->getAnimation()->playWithIndex(index);
    m_armature->getAnimation()->setMovementEventCallFunc(
        [this](eng::Armature* a, eng::MovementEventType t, const std::string& n) { animationEvent(a, t, n); });
}

void NPC::animationEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& name) {
    (void)name;
    plot::actionEvent(armature, type, m_plotActionIdx, m_plotActionMission);
}

void NPC::plotMove(float duration, float x, int missionId) {
    // plotMoveEnd reads this id when the move finishes, so a second plotMove started before then
    // replaces the first one's id.
    m_plotMoveMission = missionId;
    plot::moveTo(*this, duration, x, [this] { plotMoveEnd(); });
}

void NPC::plotMoveEnd() {
    plot::sendDone(m_plotMoveMission);
    m_plotMoveMission = 0;
}

void NPC::passNpc(float heroX) {
    // Fires once. An NPC at x 500 ignores a hero at 499 and reports one at 500; the flag is set
    // before the request, so a call arriving during it is turned away.
    if (m_colActive || heroX < getPositionX()) return;
    m_colActive = true;
    __E2L_TRIGGER_PASS_NPC msg;
    msg.npcId = m_npcId;
    ClientLogic::instance()->ProcessUIRequest(&msg);
}
