/*
 * Moves a companion between standing near the hero, following him and striking beside him. Setup
 * runs from record to view to state machine, because the view and the machine take their file
 * names from the record. A strike starts in selColSkills, which fills slot 1 and leaves an event
 * pending; updateState delivers it, and enterState places the colossus.
 */
#include "battle/Colossus.h"

#include "battle/Guardian.h"
#include "engine/base/Log.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace {
long percentRoll() { return std::labs(lrand48() % 100); }
} // namespace

Colossus* Colossus::create() {
    auto* c = new (std::nothrow) Colossus();
    return eng::finishCreate(c, c && c->init());
}

Colossus::~Colossus() = default;

void Colossus::onExit() {
    // The hero holds its colossus: let go of him so neither keeps the other alive.
    m_man.reset();
    FightActor::onExit();
}

void Colossus::setupData(int id) {
    initFightData(id);
    initViewRes();
    initFightState();
    // Zero means no direction, so updateAI leaves the facing alone until a strike sets one.
    m_dir = 0;
}

// The colossus rows are read first because initClsSelSkill takes slot 1 from them; the reset comes
// last because it copies the speeds of the record just set.
void Colossus::initFightData(int id) {
    m_blackCol = std::make_unique<BlackColossus>();
    m_blackCol->readColossus(id, kClsSkillFile);
    auto record = std::make_unique<BlackActor>();
    record->readFile(id, BlackActor::kFighterFile);
    record->initClsSelSkill(*m_blackCol);
    record->initSelSkillTag();
    setBlackActor(std::move(record));
    resetCompanionFight();
}

void Colossus::dispatchResetPunchTag() { companion::resetPunchTags(*this); }

bool Colossus::lostHero() const { return companion::lostHero(m_man.get()); }
bool Colossus::farFromHero() const { return companion::farFromHero(*this, m_man.get()); }

void Colossus::selColSkills(const SkillTag* tag) {
    if (currState == 4 || !tag || !m_blackCol || !getBlackActor()) return;
    const auto& rows = m_blackCol->getSkills();
    std::vector<const ClsSkill*> listed;
    for (int id : tag->getColSkills()) {
        auto it = rows.find(id);
        if (it == rows.end()) {
            eng::log("colossus has no skill %d", id);
            continue;
        }
        listed.push_back(&it->second);
    }
    if (listed.empty()) return;
    // With a first rate of 30, a roll of 45 ends here and a roll of 20 goes on.
    if (static_cast<float>(percentRoll()) > listed.front()->getRate()) return;
    setPendingEventName("EVENT_SKILLA");
    const ClsSkill* chosen = listed.front();
    // Each skill gets a fresh roll in list order. With rates 30 and 60, rolls of 50 and 40 choose
    // the second, while 50 and 80 fall back on the first.
    for (const ClsSkill* c : listed) {
        if (static_cast<float>(percentRoll()) <= c->getRate()) {
            chosen = c;
            break;
        }
    }
    getBlackActor()->setSelSkill(1, chosen->getSkillId());
}

// ---- the actor step ----------------------------------------------------------------------------

void Colossus::post(int event) {
    // The event is cleared after the switch, so the next step does not post it again.
    pendingEvent = event;
    switch2NextState(currState, pendingEvent);
    pendingEvent = -1;
}

void Colossus::updateState() {
    switch (currState) {
    case 4:
        if (m_armature && m_armature->getAnimation()->isComplete()) {
            // changeSkill has already put the follow-up in slot 1, so the same event carries the
            // chain on.
            const bool linked = m_currSkill && m_currSkill->getLinkID() != -1;
            post(eventVal(linked ? "EVENT_SKILLA" : "EVENT_ACTIONOVER"));
        }
        break;
    case 17:
        // A waiting strike goes before arrival, so it can break off the walk to the hero.
        if (pendingEvent != -1) post(pendingEvent);
        else if (arrivePos(m_targetMovePos)) post(eventVal("EVENT_ARRIVE_TARGET"));
        break;
    case 0:
        // A pending event here is the strike selColSkills chose.
        if (pendingEvent != -1) post(pendingEvent);
        else if (lostHero()) post(eventVal("EVENT_LOSTHERO"));
        else if (farFromHero()) post(eventVal("EVENT_LOSTTARGET"));
        break;
    default:
        break;
    }
}

void Colossus::enterState(int state) {
    if (!m_man) return;
    if (state == 4) {
        // It appears beside the hero to strike, facing his way.
        m_posX = m_man->getPosX();
        m_posY = m_man->getPosY();
        setPosition(companion::besideX(getPositionX(), m_man->getPositionX()), m_man->getPositionY());
        m_dir = m_man->getFlipX() ? kDirLeft : kDirRight;
    } else if (state == 17) {
        companion::follow(*this, m_man.get());
    }
}

void Colossus::exitState(int state) {
    // A move still running under this tag would otherwise go on into the next state.
    if (state == 17) stopActionByTag(kMoveTag);
}

void Colossus::updateAI() {
    const eng::Vec2 d = beginAiStep();
    // m_flipX is true when facing left, so the armature is turned just when the direction and the
    // flag disagree.
    if (m_dir != 0 && ((m_dir & kDirLeft) != 0) != m_flipX) {
        m_flipX = !m_flipX;
        if (m_armature) m_armature->setScaleX(m_flipX ? -1.f : 1.f);
    }
    setActorShowPos(d);
}
