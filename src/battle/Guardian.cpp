/*
 * Steps the guardian that accompanies the hero: it idles, walks to a place beside him and casts
 * when its ghost points cover the cost. Orbs in m_ghostList feed those points through
 * updateGhostPoint and setGhost, and pressSkill compares them with the slot-1 cost. The free
 * functions hold the distance and follow rules and accept a null hero. setMan has to be called
 * before it can follow or cast, and onExit lets him go again.
 */
#include "battle/Guardian.h"

#include "battle/ItemSpirit.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <new>

namespace companion {

bool lostHero(const FightActor* man) { return man && man->getDieLie(); }

bool farFromHero(const eng::Node& self, const FightActor* man) {
    // Both sides are cut to whole pixels: 130.9 becomes 130 and still counts as near, while 131 is
    // far.
    return man && static_cast<int>(self.getPosition().distance(man->getPosition())) > static_cast<int>(kFarDistance);
}

// An own x of 100 and a man at 400 give 290; with 400 and 100 the result is 210, so the companion
// stops on its own side of him.
float besideX(float ownX, float manX) { return manX >= ownX ? manX - kFollowOffset : manX + kFollowOffset; }

void follow(FightActor& self, FightActor* man) {
    if (!man) return;
    // This comes first because the y used below is read from the target position afterwards.
    self.setTargetToActor(man);
    self.Move2Target({besideX(self.getPositionX(), man->getPositionX()), self.getTargetMovePos().y});
}

void resetPunchTags(FightActor& self) {
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("hero_reset_punchtag", &self);
}

} // namespace companion

Guardian* Guardian::create() {
    auto* g = new (std::nothrow) Guardian();
    return eng::finishCreate(g, g && g->init());
}

Guardian::~Guardian() = default;

void Guardian::onExit() {
    // The hero holds its guardian: let go of him so neither keeps the other alive.
    m_man.reset();
    FightActor::onExit();
}

// ---- set-up and values -------------------------------------------------------------------------

void Guardian::setupData(int id) {
    initFightData(id);
    initViewRes();
    initFightState();
    m_dir = 0;
}

void Guardian::initFightData(int id) {
    auto record = std::make_unique<BlackActor>();
    record->readFile(id, BlackActor::kFighterFile);
    record->initSelSkill();
    record->initSelSkillTag();
    record->setGhost(0.f);
    const auto& skills = record->getSkills();
    record->setMaxGhost(skills.empty() ? 0.f : skills.begin()->second->getConsumeGhost());
    setBlackActor(std::move(record));
    resetCompanionFight();
}

bool Guardian::slot1Cost(float& cost) const {
    const BlackActor* r = getBlackActor();
    const Skill* s = r ? r->getSkill(r->getSelSkill(1)) : nullptr;
    cost = s ? s->getConsumeGhost() : 0.f;
    return s != nullptr;
}

void Guardian::setGhost(float ghost) {
    BlackActor* r = getBlackActor();
    if (!r) return;
    float cost = 0.f;
    slot1Cost(cost);
    // The cap equals the cost that pressSkill tests, so a full guardian can pay: with a cost of 5,
    // a value of 7 is stored as 5. The inner max keeps the upper bound from falling below 0, which
    // std::clamp does not allow.
    r->setGhost(std::clamp(ghost, 0.f, std::max(0.f, cost)));
}

void Guardian::dispatchResetPunchTag() { companion::resetPunchTags(*this); }

void Guardian::add2GhostList(ItemSpirit* orb) {
    if (orb) m_ghostList.emplace_back(orb);
}

bool Guardian::pressSkill() const {
    float cost = 0.f;
    if (m_currKey != kPetKey || !m_man || !slot1Cost(cost)) return false;
    return getBlackActor()->getGhost() >= cost;
}

// ---- the actor step ----------------------------------------------------------------------------

void Guardian::post(const char* event) {
    pendingEvent = eventVal(event);
    switch2NextState(currState, pendingEvent);
    pendingEvent = -1;
}

void Guardian::updateState() {
    switch (currState) {
    case 4:
        if (m_armature && m_armature->getAnimation()->isComplete()) post("EVENT_ACTIONOVER");
        break;
    case 17:
        // The pet button is tested before arrival, so a cast can start in mid-walk.
        if (pressSkill()) post("EVENT_SKILLA");
        else if (arrivePos(m_targetMovePos)) post("EVENT_ARRIVE_TARGET");
        break;
    case 0:
        if (pressSkill()) post("EVENT_SKILLA");
        else if (lostHero()) post("EVENT_LOSTHERO");
        else if (farFromHero()) post("EVENT_LOSTTARGET");
        break;
    default:
        break;
    }
    m_currKey = 0;
}

void Guardian::enterState(int state) {
    if (state == 4) {
        // It casts facing the way the hero faces.
        m_dir = m_man && m_man->getFlipX() ? kDirLeft : kDirRight;
    } else if (state == 17) {
        // The destination is fixed on entering the walk; a hero who moves on meanwhile is noticed
        // again from idle, once he is far.
        companion::follow(*this, m_man.get());
    }
}

void Guardian::exitState(int state) {
    if (state == 17) stopActionByTag(kMoveTag);
}

void Guardian::updateAI() {
    const eng::Vec2 d = beginAiStep();
    if (m_dir != 0) turnToDir();
    setActorShowPos(d);
    updateGhostPoint();
}

void Guardian::updateGhostPoint() {
    for (auto it = m_ghostList.begin(); it != m_ghostList.end();) {
        ItemSpirit* orb = it->get();
        orb->updatePos();
        if (orb->getAct() != 1) {
            ++it;
            continue;
        }
        // The spiral closes on the guardian's chest wherever it walks.
        orb->setOriginPos(getPositionX(), getPositionY() + 80.f);
        if (!orb->hit()) {
            ++it;
            continue;
        }
        if (m_man && getBlackActor()) setGhost(getBlackActor()->getGhost() + 1.f);
        // The list's reference keeps the orb alive after it leaves its parent; erase then gives it
        // up and returns the next position.
        orb->removeFromParent();
        it = m_ghostList.erase(it);
    }
}
