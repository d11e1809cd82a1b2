/*
 * Runs an enemy fighter from its data record to its last soul orb. setupData must come first, as
 * it installs the BlackActor record that the values and the state step read. updateState turns the
 * current state, finished movements and distances into at most one posted event for the state
 * machine, while updateAI moves the body and may itself leave an event pending. enterState and
 * exitState start and stop the timers, moves and effects tied to a state. The steps share
 * pendingEvent, where -1 means no event, and m_posX, the horizontal position being worked out.
 */
#include "battle/Monster.h"

#include "battle/ActorLayer.h"
#include "battle/BuffManager.h"
#include "battle/Effect.h"
#include "battle/Guardian.h"
#include "battle/ItemSpirit.h"
#include "battle/PlotCommands.h"
#include "battle/ZKCamera.h"
#include "control/ClientLogic.h"
#include "control/E2LProtocol.h"
#include "services/GameUtils.h"
#include "engine/action/Actions.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

eng::EventDispatcher& dispatcher() { return eng::Director::getInstance().getEventDispatcher(); }

// Draws from 0 to mod - 1, so roll(100) gives 0 to 99. mod must not be zero.
long roll(long mod) { return std::labs(lrand48()) % mod; }

} // namespace

Monster* Monster::create() {
    auto* m = new (std::nothrow) Monster();
    return eng::finishCreate(m, m && m->init());
}

Monster::~Monster() {
    // The dispatcher is reached through the director, so the listeners are only taken off while a
    // director still exists.
    if (eng::Director::peekInstance()) removeHurtListener();
}

// ---- set-up ------------------------------------------------------------------------------------

void Monster::setupData(int monsterId) {
    // The record has to be in place before the rest: the bar count below is read from it.
    initFightData(monsterId);
    initViewRes();
    initFightState();
    addBuffManager();
    m_ghostList.clear();
    BlackActor* r = getBlackActor();
    const int bars = r->getBarCount();
    // A single bar hangs on the monster itself, while several bars use the shared display and
    // announce a warning. A count of zero gets neither.
    if (bars == 1) {
        m_hpLoading = addOwnHpBar();
    } else if (bars > 1) {
        showMonsterHp(*r);
        dispatcher().dispatchCustomEvent("SHOW_WARNING");
    }
    if (m_armature)
        m_armature->getAnimation()->setMovementEventCallFunc(
            [this](eng::Armature* a, eng::MovementEventType t, const std::string& n) { plotAnimationEvent(a, t, n); });
}

void Monster::initFightData(int monsterId) {
    auto record = std::make_unique<BlackActor>();
    // The opponent data goes into the record before readFile runs, so m_opponentFlag and
    // m_oppRobot must be set before setupData is called.
    if (m_opponentFlag) {
        record->setIsOpponent(true);
        record->initOppRobot(m_oppRobot);
    }
    record->readFile(monsterId, BlackActor::kFighterFile);
    record->setAp(0.f);
    record->initSelSkill();
    record->initSelSkillTag();
    record->calSkillDis();
    resetEnemyFight(*record);
    m_viewSize = eng::Size(eng::Director::getInstance().getWinSize().width, 10000.f);
    m_plotActionIdx = -1;
    m_plotActionMission = 0;
    m_plotMoveMission = 0;
    m_plotAction.clear();
    // The actor takes ownership here, once the record is filled. Until this line getBlackActor()
    // still gives the previous record, and afterwards the local pointer is empty.
    setBlackActor(std::move(record));
}

void Monster::onEnter() {
    FightActor::onEnter();
    m_pauseListeners.listen([this] { pauseFight(); }, [this] { resumeFight(); });
}

void Monster::addHurtListener() {
    auto& d = dispatcher();
    // The hasListener tests make a repeated call harmless. A second registration would have each
    // hurt event parsed twice.
    if (!d.hasListener(m_hurtListener))
        m_hurtListener = d.addCustomEventListener("monster_parse_hurt", [this](eng::EventCustom* e) { parseHurtEvent(e); });
    if (!d.hasListener(m_resetListener))
        m_resetListener = d.addCustomEventListener("hero_reset_punchtag", [this](eng::EventCustom* e) { resetPunchTag(e); });
}

void Monster::removeHurtListener() {
    auto& d = dispatcher();
    // The ids are reset after removal so that addHurtListener can register again. The pause
    // listeners go as well, and onEnter is what puts them back.
    for (eng::ListenerId* id : {&m_hurtListener, &m_resetListener}) {
        d.removeEventListener(*id);
        *id = eng::ListenerId();
    }
    m_pauseListeners.remove();
}

void Monster::dispatchResetPunchTag() { dispatcher().dispatchCustomEvent("monster_reset_punchtag", this); }

// ---- values ------------------------------------------------------------------------------------

void Monster::setHp(float hp) {
    BlackActor* r = getBlackActor();
    if (!r) return;
    // Reports the crossing to zero, not every hit below it: 30 to -5 sends the message, a further
    // hit on the dead monster does not. It goes out before the record changes, so a handler that
    // reads the record still finds the old hit points.
    if (r->getHp() > 0.f && hp <= 0.f) {
        __E2L_MONSTER_HP_EMPTY msg;
        msg.teamId = m_teamId;
        msg.monsterId = r->getActorID();
        ClientLogic::instance()->ProcessUIRequest(&msg);
    }
    r->setHp(hp);
    // An opponent reports to its own display and a monster with several bars updates the shared
    // one. A single bar is not touched here, since updateAI refreshes it. The casts cut off
    // fractions, so 0.6 hit points are sent as 0.
    if (m_opponentFlag) {
        __UPDATE_OPPONENT_HP msg{static_cast<std::int32_t>(r->getHp()), static_cast<std::int32_t>(r->getMaxHp())};
        dispatcher().dispatchCustomEvent("UPDATE_OPPONENT_HP", &msg);
    } else if (r->getBarCount() >= 2) {
        updateMonsterHp(*r);
    }
}

void Monster::setMaxHp(float hp) {
    if (getBlackActor()) getBlackActor()->setMaxHp(hp);
}

void Monster::setMp(float mp) {
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp does
    // not allow. A negative maximum therefore gives 0.
    if (BlackActor* r = getBlackActor()) r->setMp(std::clamp(mp, 0.f, std::max(0.f, r->getMaxMp())));
}

void Monster::setGhost(float ghost) {
    if (BlackActor* r = getBlackActor()) r->setGhost(std::clamp(ghost, 0.f, std::max(0.f, r->getMaxGhost())));
}

void Monster::addAv(float av) {
    if (!fillAvGauge(av)) return;
    if (m_opponentFlag) {
        const BlackActor* r = getBlackActor();
        __UPDATE_OPPONENT_AP msg{static_cast<std::int32_t>(r->getAp()), static_cast<std::int32_t>(r->getMaxAp())};
        dispatcher().dispatchCustomEvent("UPDATE_OPPONENT_AP", &msg);
    }
}

void Monster::useAp(float ap) {
    BlackActor* r = getBlackActor();
    if (!r || ap == 0.f) return;
    // A negative amount raises AP, as the opponent's tables have always had it.
    const float left = r->getAp() - ap;
    // The result stops at zero: with 50 AP, a cost of 80 leaves 0, and a cost of -20 leaves 70.
    r->setAp(left > 0.f ? left : 0.f);
    if (m_opponentFlag) {
        __UPDATE_OPPONENT_AP msg{static_cast<std::int32_t>(r->getAp()), static_cast<std::int32_t>(r->getMaxAp())};
        dispatcher().dispatchCustomEvent("UPDATE_OPPONENT_AP", &msg);
    }
}

void Monster::hasFadeIn() {
    // This only leaves the event pending; updateState posts it when the current state allows. The
    // opacity changes at once.
    setEvent("EVENT_FADEIN");
    if (m_armature) m_armature->setOpacity(255);
}

// ---- story commands ----------------------------------------------------------------------------

void Monster::plotMove(float duration, float x, int missionId) {
    startPlotMove(duration, x, missionId, m_plotMoveMission);
}

void Monster::plotMoveEnd() { endPlotMove(m_plotMoveMission); }

void Monster::plotChangeAction(int index, bool flip, int missionId) {
    if (!takePlotAction(index, flip, missionId, m_plotActionIdx, m_plotActionMission)) return;
    m_armature->getAnimation()->stop();
    m_armature->getAnimation()->playWithIndex(index);
}

void Monster::plotAnimationEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& name) {
    (void)name;
    plot::actionEvent(armature, type, m_plotActionIdx, m_plotActionMission);
}

// ---- the actor step ----------------------------------------------------------------------------

void Monster::fall(bool& post) {
    // Shared exit for a monster whose hit points are gone: it asks for a fall rather than for
    // death, which state 10 decides. post is set through the reference, so the caller only has to
    // break.
    setEvent("EVENT_WAISTFELLGROUND");
    stopActionByTag(kMoveTag);
    m_atking = false;
    post = true;
}

bool Monster::slot3Ready() const {
    const BlackActor* r = getBlackActor();
    if (!r) return false;
    const Skill* s = r->getSkill(r->getSelSkill(3));
    // canUseSkill returns 0 for a usable skill, so the comparison is not an inverted test.
    return s && !s->getCooling() && canUseSkill(s->getSkillID()) == 0;
}

void Monster::advancePatrol() {
    const int last = static_cast<int>(m_partolPosVec.size()) - 1;
    // Walks the points back and forth without repeating an end: three points give 0, 1, 2, 1, 0,
    // 1. With a single point the index can step outside the list, which is why enterState(16)
    // tests it before use.
    if (m_partolForward) {
        if (m_partolIndex < last) {
            ++m_partolIndex;
        } else {
            --m_partolIndex;
            m_partolForward = false;
        }
    } else if (m_partolIndex > 0) {
        --m_partolIndex;
    } else {
        m_partolIndex = 1;
        m_partolForward = true;
    }
}

// Each case reads the state the frame began in, may set pendingEvent, and sets post when the event
// should go out now. The common end step does the actual switch, so a case must not change the
// state itself.
void Monster::updateState() {
    const BlackActor* rec = getBlackActor();
    // A missing record counts as dead, so the cases need no null test of their own for the living
    // paths.
    const bool dead = !rec || rec->getHp() <= 0.f;
    bool post = false;
    auto attackOrWait = [&] {
        // Entering state 3 sets m_isValidWait and entering state 19 clears it. After an attack the
        // monster therefore asks to wait, and it asks to attack again once it has been through
        // state 19.
        setEvent(m_isValidWait ? "EVENT_CANWAIT" : "EVENT_CANATTACK");
        post = true;
    };
    // Worked out once before the switch, and only for states that travel to a target; in the
    // others the short circuit skips arrivePos.
    const bool arrived = (currState == 16 || currState == 17 || currState == 18 || currState == 21 ||
                          currState == 26 || currState == 27) &&
                         arrivePos(m_targetMovePos);
    switch (currState) {
    case 0: {
        if (dead) { fall(post); break; }
        // An event that is already pending, such as a hurt, goes out before the monster makes any
        // choice of its own.
        if (pendingEvent != -1) { post = true; break; }
        if (!canFindOpponent()) break;
        const int back = needBack();
        if (back == 1 || back == 2) {
            if (!m_isFix) {
                setEvent(back == 1 ? "EVENT_NEEDRETRACE" : "EVENT_RUSHRETRACE");
                post = true;
            }
            break;
        }
        if (canAttackTarget()) {
            attackOrWait();
            break;
        }
        if (m_isFix) break;
        // A result other than 0, 1 or 3 sets no event. post is still true then, but the end step
        // returns on a pendingEvent of -1.
        const int chase = selChaseMethod();
        if (chase == 1) setEvent("EVENT_SAFECHASE");
        else if (chase == 3) setEvent("EVENT_WAIT");
        else if (chase == 0) setEvent("EVENT_CANCHASE");
        post = true;
        break;
    }
    case 2:
    case 29:
        if (dead) { fall(post); break; }
        if (pendingEvent != -1) { post = true; break; }
        if (complete()) { setEvent("EVENT_ACTIONOVER"); post = true; }
        break;
    case 3:
        // The same as fall() without stopping the move action, because entering state 3 has
        // already called stopMove.
        if (dead) {
            setEvent("EVENT_WAISTFELLGROUND");
            m_atking = false;
            post = true;
            break;
        }
        if (pendingEvent != -1) { post = true; break; }
        if (m_isValidAtk) holdComboFromFrame();
        if (!complete()) break;
        if (const int back = needBack(); back == 1 || back == 2) {
            setEvent(back == 1 ? "EVENT_NEEDRETRACE" : "EVENT_RUSHRETRACE");
        } else if (hurtEvent == -1) {
            setEvent("EVENT_ACTIONOVER");
        } else {
            // An event parked in hurtEvent is delivered once the attack movement has ended and no
            // retreat is due. Clearing it keeps it from being delivered twice.
            pendingEvent = hurtEvent;
            hurtEvent = -1;
        }
        post = true;
        break;
    case 7:
        if (dead) { fall(post); break; }
        if (!complete()) {
            // While the jump movement plays, a landing is the one event let through; others stay
            // pending until the movement completes. updateAI raises the landing.
            if (pendingIs({"EVENT_LANDGROUND"})) post = true;
            break;
        }
        if (pendingEvent == -1) {
            if (currAction == 7) setEvent("EVENT_LANDGROUND");
            else if (currAction == 59) setEvent("EVENT_JUMP_DOWN");
            else if (currAction == 6) setEvent("EVENT_JUMP_TOP");
        }
        post = true;
        break;
    case 9:
        if (pendingIs({"EVENT_HEADHURT"})) {
            // A ready slot 3 skill answers a head hurt with a counter. Clearing hurtEvent drops
            // the parked hurt, so it does not come back after the skill.
            if (slot3Ready()) {
                setEvent("EVENT_SKILLC");
                hurtEvent = -1;
            }
            post = true;
            break;
        }
        if (pendingIs({"EVENT_WAISTHURT", "EVENT_HIT2AIR"})) { post = true; break; }
        if (!complete()) break;
        // takeFellGround has the first claim. Only when it declines does fainting, and then the
        // action that just ended, choose the event.
        if (!takeFellGround()) {
            if (m_isFaint) setEvent("EVENT_FAINT");
            else if (currAction == 2) setEvent("HEADHIT");
            else if (currAction == 3) setEvent("WAISTHIT");
        }
        post = true;
        break;
    case 10:
        if (!complete()) break;
        if (currAction == 11 || currAction == 12 || currAction == 45) {
            // The dead tests elsewhere only ask for a fall; EVENT_DIE is raised here, once the
            // fall movement has played out. The living monster goes on to the event matching its
            // action instead.
            if (dead) {
                setEvent("EVENT_DIE");
                m_dieLie = true;
            } else {
                setEvent(currAction == 11 ? "HEADFELLDOWN" : currAction == 12 ? "WAISTFELLDOWN" : "LIESHOCK");
            }
        } else if (currAction == 1) {
            setEvent(m_isFaint ? "EVENT_FAINT" : "GETUP");
        } else if (currAction == 44) {
            setEvent("LIE");
        }
        post = true;
        break;
    case 12:
        if (dead) { fall(post); break; }
        // Hurts meant for a standing fighter are turned into one air hit, since the body is off
        // the ground. A ready slot 3 skill then takes the place of that air hit.
        if (pendingIs({"EVENT_HIT2AIR", "EVENT_HEADHURT", "EVENT_WAISTHURT", "EVENT_HEADFELLGROUND",
                       "EVENT_WAISTFELLGROUND", "EVENT_FAINT"})) {
            setEvent("EVENT_AIRHIT");
            if (slot3Ready()) setEvent("EVENT_SKILLC");
            post = true;
            break;
        }
        // Action 14 is the falling part, where airMotion applies fallStep. It ends by touching the
        // ground, so its movement completing is ignored.
        if (isLandGround() && currAction == 14) {
            setEvent("EVENT_LANDGROUND");
            post = true;
        } else if (complete() && currAction != 14) {
            pendingEvent = currAction;
            post = true;
        }
        break;
    case 14:
        // complete() can stay true over many frames, and m_dying makes sure the death is reported
        // once. Nothing is posted, so this case does not leave the state.
        if (complete() && !m_dying) {
            m_dying = true;
            __E2L_MONSTER_DIE msg;
            msg.teamId = m_teamId;
            msg.monsterId = rec ? rec->getActorID() : 0;
            ClientLogic::instance()->ProcessUIRequest(&msg);
        }
        break;
    case 16:
        if (dead) { fall(post); break; }
        if (pendingEvent != -1) { post = true; break; }
        // Sighting the opponent does not post by itself. The event stays pending and goes out next
        // step through the test above, unless arriving replaces it now.
        if (canFindOpponent()) setEvent("EVENT_FIND_ENEMY");
        if (!arrived) break;
        advancePatrol();
        // The move action shifts the node directly and updateAI returns early in this state, so
        // the stored position has to be brought up to date by hand.
        m_posX = getPositionX();
        m_posY = getPositionY();
        setEvent("EVENT_ARRIVE_TARGET");
        post = true;
        break;
    case 17:
        if (dead) { fall(post); break; }
        if (pendingEvent != -1) { post = true; break; }
        // Reach is tested before arrival, so a chase turns into an attack as soon as the target is
        // close enough, even short of the destination.
        if (canAttackTarget()) attackOrWait();
        else if (arrived) { setEvent("EVENT_ARRIVE_TARGET"); post = true; }
        break;
    case 18:
        if (dead) { fall(post); break; }
        if (pendingEvent != -1) { post = true; break; }
        if (arrived) { setEvent("EVENT_ARRIVE_TARGET"); post = true; }
        // Tested last, so a sighting replaces an arrival that falls in the same step.
        if (canFindOpponent()) { setEvent("EVENT_FIND_ENEMY"); post = true; }
        break;
    case 19:
        if (dead) { fall(post); break; }
        if (pendingEvent != -1) { post = true; break; }
        // The avoid move is tried only if the event is known, that is, its value is not -1. Of the
        // 100 draws, 0 to 50 turn right, a 51 percent chance. A timeout in the same step is set
        // later and replaces it.
        if (waitNotSafe() && eventVal("EVENT_NEEDAVOID") != -1) {
            setDir(roll(100) < 51 ? kDirRight : kDirLeft);
            setEvent("EVENT_NEEDAVOID");
            post = true;
        }
        if (m_waitTimeOut) { setEvent("EVENT_IDLETIMEOUT"); post = true; }
        break;
    case 21:
    case 27:
        if (dead) { fall(post); break; }
        if (pendingEvent != -1) { post = true; break; }
        if (arrived) { setEvent("EVENT_ARRIVE_TARGET"); post = true; }
        break;
    case 23:
        if (complete()) { setEvent("EVENT_ACTIONOVER"); post = true; }
        break;
    case 24:
        if (complete()) { setEvent("EVENT_KGE"); post = true; }
        break;
    case 25:
        if (currAction == 48) {
            ZKCamera* cam = ZKCamera::getInstance();
            // In action 48 the body may leave the camera window before its movement ends. Leaving
            // wins when both hold, and it clears m_asBomb without waiting for exitState(25).
            if (cam && cam->isOutWindow(getPosition())) {
                setEvent("EVENT_KWG");
                m_asBomb = false;
                post = true;
            } else if (complete()) {
                setEvent("EVENT_ACTIONOVER");
                post = true;
            }
        } else if (complete()) {
            setEvent("EVENT_KWE");
            post = true;
        }
        break;
    case 26:
        if (dead) { fall(post); break; }
        if (pendingEvent != -1) { post = true; break; }
        if (arrived) {
            // The points are taken from the back of the list, and the sneak ends when an arrival
            // finds the list empty.
            if (m_sneakPoints.empty()) {
                setEvent("EVENT_ENDSNEAK");
            } else {
                const eng::Vec2 p = m_sneakPoints.back();
                m_sneakPoints.pop_back();
                Move2Target(p);
                setEvent("EVENT_ARRIVE_TARGET");
            }
            post = true;
        }
        break;
    case 28:
        if (dead) { fall(post); break; }
        if (!m_isFaint) { setEvent("EVENT_CANATTACK"); post = true; }
        break;
    default:
        break;
    }
    // End step: hurt and knock events always post, from the entry state.
    if (pendingEvent == -1) return;
    postHurtFromEntry(post);
    // An event that is not posted is kept, and the pending tests in the cases see it again next
    // step. Only a posted event is cleared, after the switch has used it.
    if (!post) return;
    eng::log("entry state:%d", currState);
    eng::log("%s", stateMachine ? stateMachine->findEventName(pendingEvent).c_str() : "");
    switch2NextState(currState, pendingEvent);
    eng::log("state:%d", currState);
    eng::log("action:%d", currAction);
    pendingEvent = -1;
}

void Monster::doFlag(int flag) {
    if (flag == 2) {
        if (m_armature) m_armature->setPositionY(0.f);
    } else if (flag == 4) {
        eng::log("-------flag selSkill-----");
        const int slot = selValidSkill();
        eng::log("-------end selSkill-----");
        // A negative slot means there is no skill to use, and the next tactics stay as they were.
        // The bounds also keep the index within the ten names below.
        if (slot < 0 || slot > 9 || !stateMachine) return;
        static const char* const kNames[10] = {nullptr,       "EVENT_SKILLA", "EVENT_SKILLB", "EVENT_SKILLC",
                                               "EVENT_SKILLD", "EVENT_HOLY_SWORD", "EVENT_PET", "EVENT_PET",
                                               "EVENT_PET",   "SKILLATK4"};
        // Slot 0 has no event name and keeps this fixed action, so the null entry is never looked
        // up. Other slots translate through the event map: slot 3 takes the number stored for
        // EVENT_SKILLC, or 0 if the map lacks it.
        int action = 16;
        if (slot != 0) {
            const auto& map = stateMachine->getEventMap();
            const auto it = map.find(kNames[slot]);
            action = it == map.end() ? 0 : it->second;
        }
        stateMachine->setNextTactics(3);
        stateMachine->setNextAction(action);
    } else if (flag == 1) {
        addSingleBUff(true, 34, 100);
    }
}

void Monster::enterState(int state) {
    if (m_dir != 0) turnToDir();
    switch (state) {
    case 0: {
        m_idleTimeOut = false;
        // A timer left from an earlier entry would end the new idle period too soon, so it is
        // stopped before the next one starts.
        stopActionByTag(kIdleTimerTag);
        auto* seq = eng::Sequence::create(eng::Delay::create(m_idleTime), eng::Call::create([this] { idleTimeEnough(); }));
        seq->setTag(kIdleTimerTag);
        runAction(seq);
        stopMove();
        break;
    }
    case 3:
        m_isValidWait = true;
        stopMove();
        break;
    case 7:
        startMove();
        break;
    case 9:
    case 12:
        // updateAI pushes the body through m_posX in these two states; a move action still running
        // would pull against the knock-back.
        stopActionByTag(kMoveTag);
        break;
    case 10:
        m_vSpeed = 0.f;
        m_sideAccel = 0.f;
        m_savedVSpeed = 0.f;
        break;
    case 11: {
        eng::ArmatureDataManager::getInstance().addArmatureFileInfo("armature/charge.ExportJson");
        auto* charge = eng::Armature::create("charge");
        charge->getAnimation()->playWithIndex(0);
        // The tag is how exitState finds this effect again, both on leaving state 11 and in its -2
        // case.
        charge->setTag(kChargeEffectTag);
        if (m_frontEffectLayer) m_frontEffectLayer->addChild(charge);
        break;
    }
    case 14:
        if (getBlackActor() && getBlackActor()->getBarCount() > 1) dispatcher().dispatchCustomEvent("HIDE_MONSTER_HP");
        break;
    case 16:
        if (m_partolIndex >= 0 && m_partolIndex < static_cast<int>(m_partolPosVec.size()))
            Move2Target(m_partolPosVec[static_cast<std::size_t>(m_partolIndex)]);
        break;
    case 17:
        setTargetToActor(getTargetActor());
        Move2Target(m_targetMovePos);
        break;
    case 18:
        // Heads for the spot where the patrol was broken off, which exitState(16) stored.
        Move2Target(m_leavePartolPos);
        break;
    case 19:
        m_isValidWait = false;
        startWaitTimer(kWaitTimerTag);
        break;
    case 21:
        calBackTarget();
        Move2Target(m_targetMovePos);
        break;
    case 25:
        m_asBomb = true;
        break;
    case 26: {
        FightActor* target = getTargetActor();
        if (!target) break;
        const float t = target->getPositionX();
        const float x = getPositionX();
        const float y = getPositionY();
        const long d = roll(100);
        // Draws below 10 count as no step back, so about one sneak in ten starts from where the
        // monster stands.
        const float offset = d < 10 ? 0.f : static_cast<float>(d);
        const float s = t < x ? 1.f : -1.f;
        float m = x + s * offset;
        clampToMapArea(m);
        // The monster first backs off to m, then passes the target to a. From x = 500 with the
        // target at 400 and d = 60, m is 560 and a is 560 - (160 + 100) less 0 to 19, so 281 to
        // 300, beyond the target. Both are clamped, m first because a is measured from it.
        const double a0 = static_cast<double>(m) -
                          (static_cast<double>(s) * (static_cast<int>(std::fabs(t - m)) + 100) + static_cast<double>(roll(20)));
        float a = static_cast<float>(a0);
        clampToMapArea(a);
        m_sneakPoints = {eng::Vec2(a, y), eng::Vec2(m, y)};
        Move2Target(eng::Vec2(m, y));
        break;
    }
    case 27: {
        FightActor* target = getTargetActor();
        if (!target) break;
        const float offset = static_cast<float>(roll(40) + 30);
        // Aims 30 to 69 units to the side the target is facing away from: a flipped target looks
        // left, so the offset is added.
        float x = target->getFlipX() ? target->getPositionX() + offset : target->getPositionX() - offset;
        clampToMapArea(x);
        const float y = target->getPositionY() + static_cast<float>(lrand48() % 20);
        Run2Target(eng::Vec2(x, y));
        break;
    }
    default:
        break;
    }
}

void Monster::exitState(int state) {
    switch (state) {
    case 0:
        m_idleTimeOut = true;
        stopActionByTag(kIdleTimerTag);
        break;
    case 10:
        m_currHitDownVal = m_deHitDownVal;
        break;
    case 12:
        m_backInAir = false;
        break;
    case 16:
        stopActionByTag(kMoveTag);
        m_leavePartolPos = getPosition();
        break;
    case 17:
    case 18:
        stopActionByTag(kMoveTag);
        break;
    case 19:
        m_waitTimeOut = true;
        stopActionByTag(kWaitTimerTag);
        break;
    case 25:
        // Leaving state 25 throws the body back the other way. The stored speed is reversed for
        // hits that build on it, and m_backInAir reverses the speeds airMotion works out afresh;
        // exitState(12) clears that flag after the flight.
        m_hurtMoveSpeed = -m_hurtMoveSpeed;
        m_backInAir = true;
        m_asBomb = false;
        break;
    case 11:
        if (m_frontEffectLayer) m_frontEffectLayer->removeChildByTag(kChargeEffectTag);
        break;
    case -2:
        if (m_frontEffectLayer) {
            m_frontEffectLayer->removeChildByTag(kFrontEffectTag);
            m_frontEffectLayer->removeChildByTag(kChargeEffectTag);
        }
        break;
    default:
        break;
    }
}

void Monster::airMotion(float& dx, float& dy) {
    (void)dx;
    if (currAction == 14) dy = fallStep();
    const SkillTag* tag = getAttackerSkillTag();
    if (getAttacker() && tag) {
        liftByAirHit(*tag, dy);
        float f = tag->getAirHitBackSpeed();
        // A rate of 99 means the speed is left unscaled.
        if (tag->gethitFlyRate() != 99.f) f *= tag->gethitFlyRate();
        // The push goes against the facing direction: facing right with f = 4 gives -4, or +4 once
        // m_backInAir is set.
        const float k = (m_dir == kDirRight ? -1.f : 1.f) * (m_backInAir ? -1.f : 1.f);
        // A hit stronger than m_deHitDownVal speeds up from step to step. With f = 6, k = 1 and a
        // side acceleration of 2, the speed is 8, then 8 + 2.5 = 10.5, held at 10. A weaker hit
        // keeps a constant speed.
        if (tag->getHitDownVal() > m_deHitDownVal) {
            if (m_hurtMoveSpeed == 0.f) m_hurtMoveSpeed = f * k;
            m_hurtMoveSpeed += m_sideAccel * k;
            m_sideAccel *= 1.25f;
            m_hurtMoveSpeed = std::clamp(m_hurtMoveSpeed, -10.f, 10.f);
        } else {
            m_hurtMoveSpeed = f * k;
        }
        if (!m_isFix) m_posX = getPositionX() + m_hurtMoveSpeed * timeScale;
    } else {
        // Without an attacker's skill data the body just drifts half a unit a step, backwards from
        // its facing.
        m_posX = getPositionX() - 0.5f * (m_flipX ? -1.f : 1.f) * (m_backInAir ? -1.f : 1.f);
    }
}

void Monster::updateAI() {
    eng::Vec2 d = beginAiStep();
    if (m_dir != 0) turnToDir();
    // A shake only plays in the hurt and air states; anywhere else it ends at once so the
    // paused armature moves again.
    if (m_chatterCount != 0 && pendingEvent == -1 && currState != 9 && currState != 12) endShakeNow(lastHitStiff(false));
    FightActor* target = getTargetActor();
    switch (currState) {
    case 0:
    case 19:
        if (target && pendingEvent == -1) setDir(target->getPositionX() > getPositionX() ? kDirRight : kDirLeft);
        break;
    case 1:
    case 16:
    case 17:
    case 18:
    case 21:
        // The move-to action moves the node; only the orbs still step.
        updateGhostPoint();
        return;
    case 7:
        // Tests the height this step would reach, before it is applied: at height 3 with a step of
        // -5 the result is -2, so the landing is raised now for updateState to post.
        if (m_armature && m_armature->getPositionY() + d.y < 0.f) setEvent("EVENT_LANDGROUND");
        if (m_dir != 0) m_posX = getPositionX() + static_cast<float>(stepX) * timeScale;
        break;
    case 9:
        // The shake comes first; the knock-back moves the body only after the shake count has
        // reached zero.
        if (m_chatterCount != 0) chatterShake(lastHitStiff(false));
        else if (m_hurtStiff && !m_isFix) m_posX = getPositionX() + m_hurtMoveSpeed;
        break;
    case 10:
        if (currAction == 45) m_posX += m_lieShockSpeed;
        break;
    case 12:
        if (m_chatterCount != 0) chatterShake(lastHitStiff(true));
        else airMotion(d.x, d.y);
        break;
    case 24:
        if (getAttacker() && getAttackerSkillTag()) d.y *= getAttackerSkillTag()->getBoundUpRate();
        break;
    case 26:
    case 27:
        if (target) {
            // Keeps the monster turned to its target whatever way it is moving, as a sneak begins
            // by stepping back.
            m_flipX = getPositionX() > target->getPositionX();
            if (m_armature) m_armature->setScaleX(m_flipX ? -getScaleRate() : getScaleRate());
        }
        break;
    default:
        break;
    }
    endAiStep(d);
    updateOwnHpBar(m_hpLoading);
    updateGhostPoint();
}

// ---- soul orbs ---------------------------------------------------------------------------------

void Monster::popItem() {
    ItemSpirit* orb = ItemSpirit::create();
    orb->initPos(getPositionX(), getPositionY() + 135.f);
    // The list holds its own reference, so the orb lives and is stepped even when there is no
    // ghost layer to draw it on.
    m_ghostList.emplace_back(orb);
    auto* layer = dynamic_cast<ActorLayer*>(getParent());
    if (layer && layer->getGhostLayer()) layer->getGhostLayer()->addChild(orb);
    else eng::log("soul orb without a ghost layer");
}

// True means the guardian has the orb in its list and the caller may drop its own reference. On
// false the orb is still the caller's to deal with, though it has already been switched to act 1.
bool Monster::addGhost2Guard(ItemSpirit* orb) {
    if (!orb) return false;
    orb->setAct(1);
    auto* layer = dynamic_cast<ActorLayer*>(getParent());
    FightActor* hero = layer ? layer->getHero() : nullptr;
    auto* guardian = hero ? dynamic_cast<Guardian*>(hero->getGuardian()) : nullptr;
    if (!guardian) return false;
    guardian->add2GhostList(orb);
    return true;
}

void Monster::updateGhostPoint() {
    for (auto it = m_ghostList.begin(); it != m_ghostList.end();) {
        ItemSpirit* orb = it->get();
        orb->updatePos();
        // The outward speed starts at 12 at most and loses 0.5 a frame, so it is used up after 24
        // frames; waiting for a count of 26 hands over an orb that has come to rest.
        if (orb->getAct() == 0 && orb->getCount() > 25 && addGhost2Guard(orb)) it = m_ghostList.erase(it);
        else ++it;
    }
}

void Monster::addAllGhost2Guard() {
    // Moved out first: handing an orb over must not change the list being walked.
    std::vector<eng::RefPtr<ItemSpirit>> orbs;
    orbs.swap(m_ghostList);
    for (const auto& orb : orbs) {
        orb->updatePos();
        if (orb->getAct() == 0 && addGhost2Guard(orb.get())) continue;
        // Orbs that no guardian took leave the scene here, and the last references of this monster
        // go when the local list is destroyed.
        orb->removeFromParent();
    }
}
