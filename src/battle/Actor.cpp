/*
 * Steps, moves and re-states one battlefield actor. A frame runs the AI and then the state update;
 * an event passes through the state machine, whose answer can switch the state and start an
 * action. Movement takes two forms, a whole-number step per frame kept in stepX and an engine move
 * action towards a point. The logical m_posX lives apart from the node's x: arrivePos and
 * setActorShowPos write both, while the move action shifts the node alone.
 */
#include "battle/Actor.h"

#include "battle/ZKCamera.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Numeric.h"

#include <algorithm>
#include <climits>
#include <cmath>

int Actor::totalId = 0;

Actor::~Actor() = default;

void Actor::logic(float dt) {
    (void)dt;
    updateAI();
    if (!m_plotPause) updateState();
}

void Actor::changeState(int state) {
    // Both hooks run while currState still holds the old state.
    exitState(currState);
    enterState(state);
    currState = state;
}

void Actor::switch2NextState(int state, int event) {
    if (!stateMachine) return;
    stateMachine->setCurrTactics(state);
    stateMachine->setCurrEvent(event);
    stateMachine->nextState();
    doFlag(stateMachine->getNextFlag());
    if (stateMachine->getNextAction() == -1) return;
    // A result in the same state skips the exit and enter hooks but still starts the action.
    if (stateMachine->getNextTactics() != currState) changeState(stateMachine->getNextTactics());
    eng::log("-------change action>>>>>>>>");
    changeActionWithName(stateMachine->getNextAction());
    eng::log("<<<<<<<<end action--------");
}

void Actor::startMove() {
    // State 7 takes the walk speed even with m_rush set.
    const float speed = (m_rush && currState != 7) ? rushSpeed : walkSpeed;
    // Held inside +-INT_MAX, so that the turn to the left cannot overflow either.
    stepX = eng::clampedInt(static_cast<float>(eng::clampedInt(speed)) * timeScale, -INT_MAX, INT_MAX, 0);
    if (m_dir & kDirLeft) stepX = -stepX;
    stepY = 0;
}

void Actor::stopMove() {
    stepX = 0;
    stepY = 0;
    m_dir = 0;
}

void Actor::moveStraight(eng::Vec2 point, float speed) {
    m_targetMovePos = point;
    m_dir = point.x > getPositionX() ? kDirRight : kDirLeft;
    // The old move is dropped before the speed check, so a zero speed also halts the actor. With
    // speed 5 and timeScale 1 it covers 300 units a second, so 600 units take 2 seconds.
    stopActionByTag(kMoveTag);
    // Without a speed the move would never end (a division by zero).
    const float perSecond = speed * timeScale * 60.f;
    if (!(perSecond > 0.f)) return;
    const float distance = getPosition().distance(point);
    auto* move = eng::MoveTo::create(distance / perSecond, point);
    move->setTag(kMoveTag);
    runAction(move);
}

void Actor::Move2Target(eng::Vec2 point) { moveStraight(point, walkSpeed); }
void Actor::Run2Target(eng::Vec2 point) { moveStraight(point, rushSpeed); }

bool Actor::arrivePos(eng::Vec2 point) {
    if (getPosition().distance(point) < 4.f) {
        m_posX = point.x;
        setPositionX(point.x);
        return true;
    }
    return false;
}

eng::Vec2 Actor::bonePosition(const char* bone) const {
    if (!m_armature) return {};
    eng::Bone* b = m_armature->getBone(bone);
    return b ? b->getDisplayPosition() : eng::Vec2();
}

eng::Vec2 Actor::calBoneMove() {
    const eng::Vec2 offset = bonePosition("localPoint") - bonePosition("OriginPoint");
    // The change since the last call: an offset of 10 and then 14 gives 4.
    const eng::Vec2 result = offset - m_localBonePoint;
    m_localBonePoint = offset;
    return result;
}

void Actor::setActorShowPos(eng::Vec2 delta) {
    m_posX += delta.x * (m_flipX ? -1.f : 1.f) * timeScale;
    if (ZKCamera* cam = ZKCamera::getInstance()) {
        m_posX = std::min(m_posX, cam->getMapAreaRight());
        m_posX = std::max(m_posX, cam->getMapAreaLeft());
    }
    setPositionX(m_posX);
    if (m_armature) m_armature->setPositionY(std::max(0.f, m_armature->getPositionY() + delta.y * timeScale));
}

void Actor::readyRush() {
    m_rushReady = true;
    auto* seq = eng::Sequence::create(eng::Delay::create(0.3f), eng::Call::create([this] { m_rushReady = false; }));
    seq->setTag(kRushReadyTag);
    runAction(seq);
}

void Actor::setSlowRate(int rate) {
    // A new rate reaches steps and moves begun after it; a move already running keeps its speed.
    timeScale = static_cast<float>(rate);
    if (m_armature) m_armature->getAnimation()->setSpeedScale(static_cast<float>(rate));
}
