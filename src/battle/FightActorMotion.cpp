/*
 * Drives a fighting actor's motion and display: facing, hit shake, falling, its own health bar,
 * pausing and story moves. beginAiStep and endAiStep bracket a step: the first copies the node's
 * position into m_posX and m_posY and returns the bone displacement, the second scales that
 * displacement and passes it to setActorShowPos. Hurt events wait in hurtEvent and move to
 * pendingEvent, and -1 in either means none. The armature may be null, so calls on it are guarded.
 */
#include "battle/FightActor.h"

#include "battle/PlotCommands.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"

#include <algorithm>

void FightActor::turnToDir() {
    const bool left = (m_dir & kDirLeft) != 0;
    // m_flipX holds the facing last applied, so asking for the same side again leaves the scale
    // alone.
    if (left == m_flipX) return;
    m_flipX = !m_flipX;
    if (m_armature) m_armature->setScaleX(m_flipX ? -getScaleRate() : getScaleRate());
}

void FightActor::reverseIfMad() {
    if (!getReverseMove()) return;
    // Flips bits 1 and 3 together, so a direction of 2 becomes 8 and 8 becomes 2, while the other
    // bits stay. stepX is negated with it to keep movement and direction in agreement.
    m_dir ^= 0xa;
    stepX = -stepX;
}

float FightActor::lastHitStiff(bool air) const {
    const SkillTag* tag = getAttackerSkillTag();
    if (!getAttacker() || !tag) return 0.1f;
    return air ? tag->getAirHitStiffDur() : tag->getHitStiffDur();
}

void FightActor::endShakeNow(float stiff) {
    m_chatterCount = 0;
    startHurtStiff(stiff);
}

void FightActor::chatterShake(float stiff) {
    if (m_armature) m_armature->getAnimation()->pause();
    // The step runs 0, 1, 2 and then drops back to 1, using up one of m_chatterCount at each drop.
    // Starting at step 0 with a count of 2, the calls use offsets 0, 1, 2, 1, 2 and the fifth ends
    // the shake.
    const int step = std::clamp(m_chatterStep, 0, 2);
    // The shake moves the logical x: the frame's end puts the node back on it.
    m_posX = getPositionX() + m_chatterOffsets[step] * (m_flipX ? -1.f : 1.f);
    ++m_chatterStep;
    if (m_chatterStep > 2) {
        --m_chatterCount;
        m_chatterStep = 1;
        if (m_chatterCount == 0) endShakeNow(stiff);
    }
}

// The bar is a child of its background, so moving the background carries both. The caller keeps
// the returned bar and passes it to updateOwnHpBar; without an armature to measure from, nothing
// is created.
eng::ui::LoadingBar* FightActor::addOwnHpBar() {
    if (!m_armature) return nullptr;
    m_hpBarBg = eng::Sprite::create("ui/battle/monster_hp.png");
    m_hpBarBg->setAnchorPoint({0.5f, 0.f});
    m_hpBarBg->setPosition(m_armature->getPositionX(), m_armature->getPositionY() + bonePosition("HeadHurtPoint").y + 50.f);
    addChild(m_hpBarBg, 11);
    auto* bar = eng::ui::LoadingBar::create("ui/battle/monster_hp2.png");
    bar->setAnchorPoint({0.5f, 0.5f});
    const eng::Size s = m_hpBarBg->getContentSize();
    bar->setPosition(s.width / 2.f, s.height / 2.f);
    m_hpBarBg->addChild(bar);
    updateOwnHpBar(bar);
    return bar;
}

void FightActor::updateOwnHpBar(eng::ui::LoadingBar* bar) {
    if (!m_hpBarBg || !m_blackActor) return;
    if (m_armature) m_hpBarBg->setPositionY(m_armature->getPositionY() + bonePosition("HeadHurtPoint").y + 50.f);
    const float max = m_blackActor->getMaxHp();
    // 30 hp of 120 gives 25; a maximum of 0 gives an empty bar instead of a division by zero.
    if (bar) bar->setPercent(max > 0.f ? m_blackActor->getHp() / max * 100.f : 0.f);
}

eng::Vec2 FightActor::beginAiStep() {
    m_posX = getPositionX();
    m_posY = getPositionY();
    const eng::Vec2 d = calBoneMove();
    updateFrontEffect();
    updateBackEffect();
    return d;
}

void FightActor::endAiStep(eng::Vec2 d) {
    if (getIsInvincible() && m_armature) m_armature->setOpacity(128);
    // A rate of 99 means the tag sets none, so the displacement passes unscaled. Only the
    // horizontal part is scaled.
    if (const SkillTag* tag = getAttackerSkillTag(); tag && tag->gethitFlyRate() != 99.f) d.x *= tag->gethitFlyRate();
    setActorShowPos(d);
}

void FightActor::holdComboFromFrame() {
    // Later bits win: a command of 6 ends as EVENT_ATTACK3. With none of the three bits set,
    // hurtEvent keeps its value.
    if (m_frameCommand & 2) hurtEvent = eventVal("EVENT_ATTACK2");
    if (m_frameCommand & 4) hurtEvent = eventVal("EVENT_ATTACK3");
    if (m_frameCommand & 8) hurtEvent = eventVal("EVENT_ATTACK4");
}

void FightActor::startWaitTimer(int tag) {
    m_waitTimeOut = false;
    // An earlier timer under this tag is stopped first, or it would end the new wait too soon.
    stopActionByTag(tag);
    const float wait = getBlackActor() ? getBlackActor()->getWaitTime() : 0.f;
    auto* seq = eng::Sequence::create(eng::Delay::create(wait), eng::Call::create([this] { waitTimeEnough(); }));
    seq->setTag(tag);
    runAction(seq);
}

void FightActor::pauseFight() {
    if (m_armature) m_armature->getAnimation()->pause();
    pause();
}

void FightActor::resumeFight() {
    if (m_armature) m_armature->getAnimation()->resume();
    resume();
}

bool FightActor::complete() const { return m_armature && m_armature->getAnimation()->isComplete(); }

bool FightActor::pendingIs(std::initializer_list<const char*> names) const {
    if (pendingEvent == -1 || !stateMachine) return false;
    const std::string& n = stateMachine->findEventName(pendingEvent);
    for (const char* x : names)
        if (n == x) return true;
    return false;
}

void FightActor::postHurtFromEntry(bool& post) {
    if (pendingIs({"EVENT_HEADHURT", "EVENT_WAISTHURT", "EVENT_HEADFELLGROUND", "EVENT_WAISTFELLGROUND",
                   "EVENT_HIT2AIR", "EVENT_AIRHIT", "EVENT_KW", "EVENT_KG"})) {
        // post is raised here but never lowered, so the caller must initialise it.
        currState = -2;
        post = true;
    }
}

bool FightActor::takeFellGround() {
    if (hurtEvent == -1 ||
        !(isEventNamed(hurtEvent, "EVENT_HEADFELLGROUND") || isEventNamed(hurtEvent, "EVENT_WAISTFELLGROUND")))
        return false;
    // Moves the event instead of copying it, so one fall is taken once; other hurt events stay in
    // hurtEvent.
    pendingEvent = hurtEvent;
    hurtEvent = -1;
    return true;
}

float FightActor::fallStep() {
    // Speed grows before gravity does. From speed 0 and gravity 2 at time scale 1, the steps are
    // -2 and then -4.3, as gravity has become 2.3. The cap of 30 applies to the speed, not to
    // gravity.
    m_vSpeed += m_gravity;
    m_gravity *= 1.15f;
    m_vSpeed = std::min(m_vSpeed, 30.f);
    return -m_vSpeed * timeScale;
}

void FightActor::liftByAirHit(const SkillTag& tag, float& dy) const {
    // Action 15 replaces dy, whereas action 13 scales the value passed in, with 99 again meaning
    // no rate.
    if (currAction == 15) dy = tag.getAirAtkUpVal();
    if (currAction == 13 && tag.getFloatRate() != 99.f) dy *= tag.getFloatRate();
}

void FightActor::startPlotMove(float duration, float x, int missionId, int& mission) {
    // The callback holds mission by reference, so the caller's variable must outlive the move.
    mission = missionId;
    plot::moveTo(*this, duration, x, [this, &mission] { endPlotMove(mission); });
}

bool FightActor::takePlotAction(int index, bool flip, int missionId, int& actionIdx, int& actionMission) {
    // State, direction and mission are set even without an armature; false tells the caller there
    // is nothing to animate.
    changeState(0);
    setDir(0);
    actionIdx = index;
    actionMission = missionId;
    if (!m_armature) return false;
    m_armature->setScaleX(flip ? -1.f : 1.f);
    return true;
}

void FightActor::endPlotMove(int& mission) {
    m_posX = getPositionX();
    m_posY = 120.f;  // the ground line the story move ends on
    plot::sendDone(mission);
    mission = 0;
}
