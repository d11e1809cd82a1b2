/*
 * Drives the player's fighter: keys and stick, battle values, hit and combo listeners, story
 * commands and the per-frame step. Input calls store what was pressed in m_currKey, m_keyCommand
 * and m_joyCommand; updateState turns that into at most one event, hands it to switch2NextState
 * and then clears the keys and the event. Movement is separate: updateAI works out the position
 * for the current state. Value setters write the record, and several of them announce the result
 * through dispatcher events. setupData has to come first, as it installs the record that the other
 * parts work on.
 */
#include "battle/Hero.h"

#include "battle/BattleRecords.h"
#include "battle/BuffManager.h"
#include "battle/Effect.h"
#include "battle/Guardian.h"
#include "battle/PlotCommands.h"
#include "control/ClientLogic.h"
#include "control/E2LProtocol.h"
#include "control/L2EProtocol.h"
#include "engine/action/Actions.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <new>

namespace {

eng::EventDispatcher& dispatcher() { return eng::Director::getInstance().getEventDispatcher(); }

constexpr float kGroundY = 120.f;


} // namespace

Hero* Hero::create() {
    auto* h = new (std::nothrow) Hero();
    return eng::finishCreate(h, h && h->init());
}

Hero::~Hero() {
    // FULL_HERO_HP is not among the listeners that removeHurtListener takes off, so it is removed
    // here as well. The callbacks capture this and must not outlive the hero; without a director
    // there is no dispatcher to ask.
    if (eng::Director::peekInstance()) {
        removeHurtListener();
        dispatcher().removeEventListener(m_fullHpListener);
    }
}

// ---- set-up ------------------------------------------------------------------------------------

void Hero::setupData(int fighterId) {
    initFightData(fighterId);
    setWeaponId(6);
    initViewRes();
    initFightState();
    addBuffManager();
    setDir(0);
    if (m_armature)
        m_armature->getAnimation()->setMovementEventCallFunc(
            [this](eng::Armature* a, eng::MovementEventType t, const std::string& n) { animEvent(a, t, n); });
}

void Hero::initFightData(int fighterId) {
    auto record = std::make_unique<BlackActor>();
    record->readFile(fighterId, BlackActor::kFighterFile);
    m_attacker.reset();
    m_attackerSkill.reset();
    m_attackerTag.reset();
    m_flipX = false;
    m_frameCommand = 0;
    m_currKey = 0;
    m_isValidAtk = true;
    m_rush = false;
    m_rushReady = false;
    m_rushAtkReady = false;
    m_deHitDownVal = record->getDeHitDownVal();
    m_currHitDownVal = record->getDeHitDownVal();
    walkSpeed = record->getMoveSpeed();
    rushSpeed = record->getRushSpeed();
    timeScale = 1.f;
    m_hurtStiff = false;
    m_atkStiff = false;
    m_localBonePoint = eng::Vec2();
    m_hurtMoveSpeed = 0.f;
    m_backInAir = false;
    m_comboNum = 0;
    m_maxCombo = 0;
    m_showCombo = false;
    m_target.reset();
    m_punchTags.clear();
    m_bHero = true;
    m_dying = false;
    m_dieLie = false;
    m_keyCommand = -1;
    m_plotActionIdx = -1;
    m_plotActionMission = 0;
    m_plotMoveMission = 0;
    setBlackActor(std::move(record));  // current skill and segment none
}

// Needs the record from setupData, which is used unchecked. HP and max HP take the same number, so
// the hero starts full. The values go straight to the record, past Hero::setHp and its
// UPDATE_HERO_HP event.
void Hero::setupValues(int hp, int attack, int defence, int crit, int tenacity) {
    BlackActor* r = getBlackActor();
    r->setHp(static_cast<float>(hp));
    r->setMaxHp(static_cast<float>(hp));
    r->setAttack(static_cast<float>(attack));
    r->setDefence(static_cast<float>(defence));
    r->setCritRatio(static_cast<float>(crit));
    r->setTenacity(static_cast<float>(tenacity));
}

void Hero::onEnter() {
    FightActor::onEnter();
    auto& d = dispatcher();
    m_pauseListeners.listen([this] { pauseFight(); }, [this] { resumeFight(); });
    if (!d.hasListener(m_fullHpListener))
        m_fullHpListener = d.addCustomEventListener("FULL_HERO_HP", [this](eng::EventCustom*) { fullHp(); }, -1);
    addHurtListener();
}

void Hero::addHurtListener() {
    auto& d = dispatcher();
    // Each id is tested first, so that calling this again, for example on a second onEnter, does
    // not register a callback twice.
    if (!d.hasListener(m_hurtListener))
        m_hurtListener = d.addCustomEventListener("hero_parse_hurt", [this](eng::EventCustom* e) { parseHurtEvent(e); });
    if (!d.hasListener(m_resetListener))
        m_resetListener =
            d.addCustomEventListener("monster_reset_punchtag", [this](eng::EventCustom* e) { resetPunchTag(e); });
    if (!d.hasListener(m_comboListener))
        m_comboListener =
            d.addCustomEventListener("UPDATE_COMBO", [this](eng::EventCustom* e) { updateComboFactor(e); }, -1);
    if (!d.hasListener(m_clearComboListener))
        m_clearComboListener = d.addCustomEventListener("CLEAR_COMBO", [this](eng::EventCustom*) { clearComboFactor(); }, -1);
}

void Hero::removeHurtListener() {
    auto& d = dispatcher();
    for (eng::ListenerId* id : {&m_hurtListener, &m_resetListener, &m_comboListener, &m_clearComboListener}) {
        d.removeEventListener(*id);
        *id = eng::ListenerId();
    }
    m_pauseListeners.remove();
    // Buffs go as well, so this does more than undo addHurtListener: calling it on a living hero
    // also strips his buffs.
    if (getBuffManager()) getBuffManager()->removeAllBuff();
}

// ---- per-frame inputs --------------------------------------------------------------------------

void Hero::resetWalkOrRush(int command, int dir) {
    (void)dir;
    if (command == KEY_STOP || command == KEY_WALK) {
        m_rush = false;
    } else if (command == KEY_RUSH) {
        m_rush = true;
        readyRushAtk();
    }
    m_joyCommand = command;
}

bool Hero::setCurrKey(int key) {
    // The first key of a frame wins: a second one is refused until updateState calls clearKey. The
    // guardian receives accepted keys only.
    if (m_currKey != 0) return false;
    m_currKey = key;
    // The guardian answers the pet button itself.
    if (auto* guardian = dynamic_cast<Guardian*>(getGuardian())) guardian->setCurrKey(key);
    return true;
}

int Hero::petSlot() const {
    const BlackActor* r = getBlackActor();
    // The slot rises as the pet count falls: a maximum of 3 with a count of 3 gives slot 6, and a
    // count of 2 gives 7.
    return r ? r->getMaxPetCount() - r->getPetCount() + 6 : 6;
}

int Hero::slotOfKey(int key) const {
    switch (key) {
    case herokey::kSkill1: return 1;
    case herokey::kSkill2: return 2;
    case herokey::kGhostSkill: return 3;
    case herokey::kSlot4: return 4;
    case herokey::kHolySword: return 5;
    case herokey::kPet: return petSlot();
    default: return -1;
    }
}

// A skill whose xuli id is -1 goes straight into m_keyCommand for the next updateState. For the
// others a timer of getXuliDur() starts, and EVENT_XULI follows only if endXuli does not stop it
// first. Unknown keys and slots with an id below 1 are ignored.
void Hero::startXuli(int key) {
    const int slot = slotOfKey(key);
    if (slot < 0 || !getBlackActor()) return;
    const int id = getBlackActor()->getSelSkill(slot);
    if (id < 1) return;
    const Skill* skill = getBlackActor()->getSkill(id);
    if (!skill || skill->getXuliId() == -1) {
        m_keyCommand = key;
        return;
    }
    m_isXuliEnough = false;
    stopActionByTag(kXuliTag);
    auto* seq = eng::Sequence::create(eng::Delay::create(skill->getXuliDur()), eng::Call::create([this] { xuliEnough(); }));
    seq->setTag(kXuliTag);
    runAction(seq);
}

void Hero::xuliEnough() {
    m_isXuliEnough = true;
    setPendingEventName("EVENT_XULI");
}

// Returns 0 when there is nothing to release, otherwise the xuli id plus 1, so id 205 returns 206.
// The timer is stopped before any check, so an early return never leaves it running.
int Hero::endXuli(int key) {
    stopActionByTag(kXuliTag);
    const int slot = slotOfKey(key);
    if (slot < 0 || !getBlackActor()) return 0;
    const Skill* skill = getBlackActor()->getSkill(getBlackActor()->getSelSkill(slot));
    if (!skill || skill->getXuliId() == -1 || !getBlackActor()->getSkill(skill->getXuliId())) return 0;
    m_keyCommand = key;
    m_isXuliEnough = false;
    return skill->getXuliId() + 1;
}

void Hero::clearKey() {
    m_currKey = 0;
    m_keyCommand = -1;
}

void Hero::readyRushAtk() {
    m_rushAtkReady = true;
    // Restarting the action gives a full 0.3 s again; a leftover timer would close the new window
    // early.
    stopActionByTag(kRushAtkTag);
    auto* seq = eng::Sequence::create(eng::Delay::create(0.3f), eng::Call::create([this] { m_rushAtkReady = false; }));
    seq->setTag(kRushAtkTag);
    runAction(seq);
}

// ---- values ------------------------------------------------------------------------------------

void Hero::setHp(float hp) {
    BlackActor* r = getBlackActor();
    if (!r) return;
    r->setHp(hp);
    // The record is read back after the write, so listeners get the value it kept; the cast drops
    // fractions, 99.7 becoming 99. msg lives on the stack, so a listener must not keep the
    // pointer.
    __UPDATE_HERO_HP msg{static_cast<std::int32_t>(r->getHp()), static_cast<std::int32_t>(r->getMaxHp())};
    dispatcher().dispatchCustomEvent("UPDATE_HERO_HP", &msg);
}

void Hero::fullHp() {
    if (getBlackActor()) setHp(getBlackActor()->getMaxHp());
}

void Hero::setMaxHp(float hp) {
    if (getBlackActor()) getBlackActor()->setMaxHp(hp);
}

void Hero::setMp(float mp) {
    // The inner max turns a negative maximum into the range 0 to 0, as std::clamp needs a lower
    // bound that is not above the upper one. Unlike setHp, this sends no event.
    if (BlackActor* r = getBlackActor()) r->setMp(std::clamp(mp, 0.f, std::max(0.f, r->getMaxMp())));
}

void Hero::addAv(float av) {
    if (!fillAvGauge(av)) return;
    const BlackActor* r = getBlackActor();
    __UPDATE_AP msg{static_cast<std::int32_t>(r->getAp()), static_cast<std::int32_t>(r->getMaxAp())};
    dispatcher().dispatchCustomEvent("UPDATE_AP", &msg);
}

void Hero::useAp(float ap) {
    BlackActor* r = getBlackActor();
    if (!r || ap <= 0.f) return;
    // Spending more than there is empties the gauge instead of failing: 2 minus 3 gives 0, and the
    // caller is not told.
    const float left = r->getAp() - ap;
    r->setAp(left > 0.f ? left : 0.f);
    __UPDATE_AP msg{static_cast<std::int32_t>(r->getAp()), static_cast<std::int32_t>(r->getMaxAp())};
    dispatcher().dispatchCustomEvent("UPDATE_AP", &msg);
}

void Hero::setGhost(float ghost) {
    BlackActor* r = getBlackActor();
    if (!r) return;
    r->setGhost(std::clamp(ghost, 0.f, std::max(0.f, r->getMaxGhost())));
    __UPDATE_GHOST msg{static_cast<std::int32_t>(r->getGhost())};
    dispatcher().dispatchCustomEvent("UPDATE_GHOST", &msg);
}

void Hero::updateComboFactor(eng::EventCustom* event) {
    const auto* words = event ? static_cast<const std::int32_t*>(event->getUserData()) : nullptr;
    // The combo factor is the fifth 32-bit word of the event data, so a sender must pass at least
    // five of them.
    if (words) setComboFactor(words[4]);
}

void Hero::dispatchResetPunchTag() { dispatcher().dispatchCustomEvent("hero_reset_punchtag", this); }

// ---- other operations --------------------------------------------------------------------------

void Hero::revive() {
    fullHp();
    setDeathFall(false);
    // State 14 flips the visibility on every step, so the hero may be hidden at the moment he is
    // revived.
    if (m_armature) m_armature->setVisible(true);
    // The guardian checks this flag through getDieLie; left set, it would go on treating the hero
    // as lost.
    m_dieLie = false;
    m_dying = false;
    changeState(23);
    changeActionWithName(61);
    if (stateMachine) stateMachine->changeState(23, 61);
    addSingleBUff(true, 34, 100);
}

void Hero::backSkillAtkBase() {
    BlackActor* r = getBlackActor();
    if (!r) return;
    if (const Skill* s = r->getSkill(r->getSelSkill(0))) r->setAtkSkillID(static_cast<int>(s->getBaseSkillID()));
}

void Hero::animEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& name) {
    (void)armature;
    // Only a finished animation in state 4 matters here: a direction held during a skill takes
    // effect when one of its animations ends.
    if (type != eng::MovementEventType::Complete || currState != 4) return;
    eng::log("animation end:%s", name.c_str());
    if (m_dir != 0) {
        eng::log("enter skill run");
        reverseIfMad();
        turnToDir();
    }
}

// ---- story commands ----------------------------------------------------------------------------

void Hero::plotMove(float duration, float x, int missionId) {
    startPlotMove(duration, x, missionId, m_plotMoveMission);
}

void Hero::plotMoveEnd() { endPlotMove(m_plotMoveMission); }

void Hero::plotChangeAction(int index, bool flip, int missionId) {
    if (!takePlotAction(index, flip, missionId, m_plotActionIdx, m_plotActionMission)) return;
    m_armature->getAnimation()->playWithIndex(index);
    m_armature->getAnimation()->setMovementEventCallFunc(
        [this](eng::Armature* a, eng::MovementEventType t, const std::string& n) { plotAnimationEvent(a, t, n); });
}

void Hero::plotAnimationEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& name) {
    (void)name;
    plot::actionEvent(armature, type, m_plotActionIdx, m_plotActionMission);
}

void Hero::startPlot(const __L2E_START_PLOT* event) {
    if (!event) return;
    if (event->type == 15) {
        if (getBlackActor()) getBlackActor()->setPlotProtect(true);
    } else if (event->type == 16) {
        if (getBlackActor()) getBlackActor()->setAp(3.f);
    } else {
        // Other types return without sendDone, so completion is reported only for 15 and 16.
        return;
    }
    plot::sendDone(event->missionId);
}

// ---- the actor step ----------------------------------------------------------------------------

bool Hero::slotUsable(int slot) const {
    const BlackActor* r = getBlackActor();
    // 0 is the answer that permits a skill, here and in the direct canUseSkill calls below.
    // Without a record no slot is usable.
    return r && canUseSkill(r->getSelSkill(slot)) == 0;
}

// Calling it again in the same frame overwrites the earlier event, so in the input states the last
// matching test wins.
void Hero::setEvent(const char* name, bool& post) {
    pendingEvent = eventVal(name);
    post = true;
}

// Picks at most one event from the state, the animation and the keys, then switches once at the
// end. A break leaves only the switch statement, so the hurt and victory checks after it still run
// for every state.
void Hero::updateState() {
    bool post = false;
    static constexpr std::initializer_list<const char*> kHurt = {"EVENT_HEADHURT",        "EVENT_WAISTHURT",
                                                                 "EVENT_HEADFELLGROUND",  "EVENT_WAISTFELLGROUND",
                                                                 "EVENT_HIT2AIR",         "EVENT_AIRHIT"};
    const BlackActor* rec = getBlackActor();
    const float hp = rec ? rec->getHp() : 0.f;
    // The skill keys that walking and running share, in their order.
    auto skillKeys = [&] {
        // m_keyCommand holds a single value, so at most one of these five tests can match and none
        // of them overrides another.
        if (m_keyCommand == herokey::kSlot4 && slotUsable(4)) setEvent("EVENT_SKILLD", post);
        if (m_keyCommand == herokey::kSkill1 && slotUsable(1)) setEvent("EVENT_SKILLA", post);
        if (m_keyCommand == herokey::kSkill2 && slotUsable(2)) setEvent("EVENT_SKILLB", post);
        if (m_keyCommand == herokey::kHolySword && slotUsable(5)) setEvent("EVENT_HOLY_SWORD", post);
        if (m_keyCommand == herokey::kPet && slotUsable(petSlot())) setEvent("EVENT_PET", post);
    };
    switch (currState) {
    case 0:
        if (complete() && currAction == 64) {
            setEvent("WIN", post);
            break;
        }
        // An event that is already pending, such as a hit, is posted unchanged, and the keys of
        // this frame are lost.
        if (pendingEvent != -1) {
            post = true;
            break;
        }
        if (m_joyCommand == KEY_WALK) setEvent("EVENT_MOVE", post);
        if (m_joyCommand == KEY_RUSH) setEvent("EVENT_RUSH", post);
        if (m_keyCommand == herokey::kJump) setEvent("EVENT_JUMP", post);
        // These tests are not exclusive: with the stick at KEY_WALK and the attack key down,
        // EVENT_MOVE is replaced by EVENT_ATTACK1, and a usable skill in m_keyCommand replaces
        // that in turn.
        if (m_currKey == herokey::kAttack) setEvent("EVENT_ATTACK1", post);
        if (m_currKey == herokey::kSpecial && slotUsable(9)) setEvent("EVENT_SKILL4", post);
        if (m_keyCommand == herokey::kSkill1 && slotUsable(1)) setEvent("EVENT_SKILLA", post);
        if (m_keyCommand == herokey::kSkill2 && slotUsable(2)) setEvent("EVENT_SKILLB", post);
        if (m_keyCommand == herokey::kHolySword && slotUsable(5)) setEvent("EVENT_HOLY_SWORD", post);
        if (m_keyCommand == herokey::kPet && slotUsable(petSlot())) setEvent("EVENT_PET", post);
        if (m_keyCommand == herokey::kSlot4 && slotUsable(4)) setEvent("EVENT_SKILLD", post);
        break;
    case 1:
        if (pendingEvent != -1) {
            post = true;
            break;
        }
        if (m_joyCommand == KEY_STOP) setEvent("EVENT_STOPMOVE", post);
        if (m_joyCommand == KEY_RUSH) setEvent("EVENT_RUSH", post);
        if (m_keyCommand == herokey::kJump) setEvent("EVENT_JUMP", post);
        if (m_currKey == herokey::kAttack) setEvent("EVENT_ATTACK1", post);
        if (m_currKey == herokey::kSpecial && slotUsable(9)) setEvent("EVENT_SKILL4", post);
        skillKeys();
        break;
    case 2:
        if (pendingEvent != -1) {
            post = true;
            break;
        }
        if (m_joyCommand == KEY_STOP) setEvent("EVENT_STOPMOVE", post);
        if (m_joyCommand == KEY_WALK) setEvent("EVENT_MOVE", post);
        if (m_currKey == herokey::kSpecial && slotUsable(9)) setEvent("EVENT_SKILL4", post);
        skillKeys();
        if (m_currKey == herokey::kAttack && rec) {
            if (m_rushAtkReady) {
                // The window is used up by this attempt even if the skill turns out to be
                // unusable, so the next attack takes the second branch unless KEY_RUSH reopens it.
                m_rushAtkReady = false;
                if (canUseSkill(rec->getRunAttack1ID()) == 0) setEvent("EVENT_RUNATTACK1", post);
                else post = true;
            } else if (canUseSkill(rec->getRunAttack2ID()) == 0) {
                setEvent("EVENT_RUNATTACK2", post);
            } else {
                post = true;
            }
        }
        break;
    case 3:
        if (pendingIs(kHurt)) {
            // Moving to -2 first makes the hurt transition start from the entry state, whatever
            // attack the hero was in.
            currState = -2;
            post = true;
            break;
        }
        // hurtEvent serves here as the store for a follow-up swing. A press is considered only
        // while it is empty, and a stored attack 2, 3 or 4 is posted when the current animation
        // completes.
        if (m_currKey == herokey::kAttack && hurtEvent == -1) holdComboFromFrame();
        if (!complete()) break;
        if (hurtEvent != -1 && (isEventNamed(hurtEvent, "EVENT_ATTACK2") || isEventNamed(hurtEvent, "EVENT_ATTACK3") ||
                                isEventNamed(hurtEvent, "EVENT_ATTACK4"))) {
            pendingEvent = hurtEvent;
            hurtEvent = -1;
        } else if (currAction == 16) {
            pendingEvent = eventVal("ATTACKPART1");
        } else {
            pendingEvent = eventVal("EVENT_ACTIONOVER");
        }
        // A held direction is applied after the swing, so this step does not turn the hero in the
        // middle of one.
        if (m_dir != 0) {
            reverseIfMad();
            turnToDir();
        }
        post = true;
        break;
    case 4: {
        if (pendingIs(kHurt)) {
            currState = -2;
            post = true;
            break;
        }
        // The end of the step clears pendingEvent, so these choices count only in a frame in which
        // the animation is complete.
        if (m_keyCommand == herokey::kSkill1) pendingEvent = eventVal("EVENT_SKILLA");
        if (m_keyCommand == herokey::kSkill2) pendingEvent = eventVal("EVENT_SKILLB");
        if (m_keyCommand == herokey::kSlot4) pendingEvent = eventVal("EVENT_SKILLD");
        if (m_currKey == herokey::kAttack) {
            // Dropping the command makes the two tests below fail, so the attack beats a skill
            // command of the same frame.
            m_keyCommand = -1;
            pendingEvent = eventVal("EVENT_ATTACK1");
        }
        if (m_keyCommand == herokey::kHolySword) pendingEvent = eventVal("EVENT_HOLY_SWORD");
        if (m_keyCommand == herokey::kPet) pendingEvent = eventVal("EVENT_PET");
        if (!complete()) break;
        eng::log("event active: %d", pendingEvent);
        if (pendingEvent == -1) {
            pendingEvent = eventVal("EVENT_ACTIONOVER");
            if (currAction == 27 && !isLandGround()) {
                setEvent("EVENT_AIR_SKILL", post);
                break;
            }
        }
        static constexpr std::pair<const char*, int> kSkillSlots[] = {
            {"EVENT_SKILLA", 1}, {"EVENT_SKILLB", 2}, {"EVENT_SKILLC", 3}, {"EVENT_SKILLD", 4}, {"EVENT_HOLY_SWORD", 5}};
        // -2 marks an event that is no skill and is posted as it is. EVENT_SKILLB gives slot 2; if
        // canUseSkill refuses that skill, the event becomes EVENT_ACTIONOVER. The pet slot is
        // computed at run time and so is not in the table.
        int slot = -2;
        for (const auto& [name, s] : kSkillSlots)
            if (isEventNamed(pendingEvent, name)) slot = s;
        if (isEventNamed(pendingEvent, "EVENT_PET")) slot = petSlot();
        if (slot == -2) {
            post = true;
            break;
        }
        const int id = rec ? rec->getSelSkill(slot) : -1;
        if (id == -1 || canUseSkill(id) == 0) post = true;
        else setEvent("EVENT_ACTIONOVER", post);
        break;
    }
    case 6:
        // A linked skill follows on a press in the frame that completes the animation; a link id
        // of -1 means there is none.
        if (m_currKey == herokey::kAttack && m_currSkill && m_currSkill->getLinkID() != -1 &&
            canUseSkill(m_currSkill->getLinkID()) == 0)
            pendingEvent = eventVal("EVENT_RUNATTACK");
        if (!complete()) break;
        if (pendingEvent != -1) post = true;
        else setEvent("EVENT_ACTIONOVER", post);
        break;
    case 7:
        if (!complete()) {
            // updateAI raises EVENT_LANDGROUND when the fall reaches the floor, and that may cut
            // the jump animation short. Otherwise the phases are chained as each one completes:
            // action 6 leads to EVENT_JUMP_TOP, 59 to EVENT_JUMP_DOWN and 7 to EVENT_LANDGROUND.
            if (pendingIs({"EVENT_LANDGROUND"})) post = true;
            break;
        }
        if (pendingEvent != -1) post = true;
        else if (currAction == 7) setEvent("EVENT_LANDGROUND", post);
        else if (currAction == 59) setEvent("EVENT_JUMP_DOWN", post);
        else if (currAction == 6) setEvent("EVENT_JUMP_TOP", post);
        else post = true;
        break;
    case 9:
        if (m_currKey == herokey::kSpecial && slotUsable(9)) setEvent("EVENT_SKILL4", post);
        if (m_keyCommand == herokey::kGhostSkill && slotUsable(3)) {
            // This overwrites a hit that is pending, so the slot-3 skill breaks the hero out of
            // being hurt and the end step no longer sees the hit.
            setEvent("EVENT_SKILLC", post);
            break;
        }
        if (pendingIs({"EVENT_HEADHURT", "EVENT_WAISTHURT", "EVENT_HIT2AIR"})) {
            post = true;
            break;
        }
        if (!complete()) break;
        if (takeFellGround()) {
            post = true;
        } else if (getIsFaint()) {
            setEvent("EVENT_FAINT", post);
        } else if (currAction == 2) {
            setEvent("HEADHIT", post);
        } else if (currAction == 3) {
            setEvent("WAISTHIT", post);
        } else {
            post = true;
        }
        break;
    case 10:
        if (pendingIs({"EVENT_KG"})) {
            post = true;
            break;
        }
        if (!complete()) break;
        if (currAction == 11 || currAction == 12 || currAction == 45) {
            // Death is decided when the fall has played out, not when HP reaches 0. Action 12 with
            // HP left gives WAISTFELLDOWN; with 0 HP it gives EVENT_DIE.
            if (hp <= 0.f) {
                pendingEvent = eventVal("EVENT_DIE");
                m_dieLie = true;
            } else {
                pendingEvent = eventVal(currAction == 11 ? "HEADFELLDOWN" : currAction == 12 ? "WAISTFELLDOWN" : "LIESHOCK");
            }
        } else if (currAction == 1) {
            pendingEvent = eventVal(getIsFaint() ? "EVENT_FAINT" : "GETUP");
        } else if (currAction == 44) {
            pendingEvent = eventVal("LIE");
        }
        post = true;
        break;
    case 11: {
        if (pendingEvent != -1) {
            post = true;
            break;
        }
        int taken = 0;
        if (m_keyCommand == herokey::kSkill1) {
            setEvent("EVENT_SKILLA", post);
            taken = 1;
        } else if (m_keyCommand == herokey::kSkill2) {
            setEvent("EVENT_SKILLB", post);
            taken = 2;
        } else if (m_keyCommand == herokey::kSlot4) {
            setEvent("EVENT_SKILLD", post);
            taken = 4;
        }
        if (m_keyCommand == herokey::kHolySword && slotUsable(5)) setEvent("EVENT_HOLY_SWORD", post);
        if (m_keyCommand == herokey::kPet && slotUsable(petSlot())) setEvent("EVENT_PET", post);
        if (taken != 0 && rec) {
            const Skill* s = rec->getSkill(rec->getSelSkill(taken));
            // If the slot's xuli skill can be used, EVENT_ACTIONOVER replaces the event chosen
            // above: for kSkill2, EVENT_SKILLB is set first and then swapped.
            if (s && canUseSkill(s->getXuliId()) == 0) pendingEvent = eventVal("EVENT_ACTIONOVER");
        }
        break;
    }
    case 12:
        if (m_keyCommand == herokey::kGhostSkill && slotUsable(3)) {
            setEvent("EVENT_SKILLC", post);
            break;
        }
        // A pending air hit is not turned again: landing in the same frame wins over it.
        if (pendingIs({"EVENT_HIT2AIR", "EVENT_HEADHURT", "EVENT_WAISTHURT", "EVENT_HEADFELLGROUND",
                       "EVENT_WAISTFELLGROUND"})) {
            // The hurt events listed above are folded into EVENT_AIRHIT, which the end step then
            // posts from the entry state.
            setEvent("EVENT_AIRHIT", post);
            break;
        }
        if (isLandGround() && currAction == 14) setEvent("EVENT_LANDGROUND", post);
        if (isLandGround() && currAction == 60) setEvent("EVENT_LAND_CACHE", post);
        if (complete() && currAction != 14 && currAction != 60) {
            // The number of the finished action itself serves as the event here.
            pendingEvent = currAction;
            post = true;
        }
        break;
    case 13:
        if (pendingEvent != -1) post = true;
        else if (complete()) setEvent("EVENT_ACTIONOVER", post);
        break;
    case 14:
        // Set only once the death animation has ended. This state posts no event of its own, so
        // the hero stays down until something like revive moves him.
        if (complete()) m_dying = true;
        break;
    case 23:
        if (complete()) setEvent("EVENT_ACTIONOVER", post);
        break;
    case 24:
        if (complete()) setEvent("EVENT_KGE", post);
        break;
    case 28:
        // Fainting ends with its flag, not with the animation.
        if (!getIsFaint()) setEvent("EVENT_ACTIONOVER", post);
        break;
    default:
        break;
    }
    // End step: hurt and victory always post, from the entry state.
    if (pendingIs(kHurt)) {
        currState = -2;
        post = true;
    }
    if (pendingIs({"EVENT_VICTORY"})) {
        currState = -2;
        setDir(0);
        post = true;
    }
    // Keys live for one step, whether they were used or not. The stick command is kept, so walking
    // or running goes on until another command arrives.
    clearKey();
    if (post) switch2NextState(currState, pendingEvent);
    pendingEvent = -1;
    m_keyCommand = -1;
}

void Hero::airMotion(float& dx, float& dy) {
    (void)dx;
    if (currAction == 14 || currAction == 60) {
        dy = fallStep();
        if (currAction == 60) return;
    }
    const SkillTag* tag = getAttackerSkillTag();
    if (getAttacker() && tag) {
        liftByAirHit(*tag, dy);
        float s = tag->getAirHitBackSpeed();
        if (tag->gethitFlyRate() != 99.f) {
            // The sideways speed grows from step to step: with a back speed of 4, a fly rate of
            // 1.5 and m_sideAccel at 2 it is 8; m_sideAccel then becomes 2.5 and the next step
            // gives 8.5, until the cap of 10. A rate of 99 skips scaling, growth and cap.
            s = s * tag->gethitFlyRate() + m_sideAccel;
            m_sideAccel *= 1.25f;
            s = std::min(s, 10.f);
        }
        m_hurtMoveSpeed = m_dir == kDirRight ? -s : s;
        m_posX = getPositionX() + m_hurtMoveSpeed;
    } else {
        m_posX = getPositionX() + (m_flipX ? 0.5f : -0.5f);
    }
}

void Hero::updateAI() {
    eng::Vec2 d = calBoneMove();
    updateFrontEffect();
    updateBackEffect();
    // A shake only plays in the hurt and air states; anywhere else it ends at once so the
    // paused armature moves again.
    if (m_chatterCount != 0 && pendingEvent == -1 && currState != 9 && currState != 12) endShakeNow(lastHitStiff(false));
    switch (currState) {
    case 1:
    case 7:
        // Looks one move ahead: a height of 3 with d.y at -5 would end at -2, so landing is
        // reported before the armature sinks below 0.
        if (currState == 7 && m_armature && m_armature->getPositionY() + d.y < 0.f) setPendingEventName("EVENT_LANDGROUND");
        if (m_dir != 0) {
            reverseIfMad();
            turnToDir();
            m_posX = getPositionX() + static_cast<float>(stepX) * timeScale;
            m_posY = getPositionY() + static_cast<float>(stepY) * timeScale;
        }
        break;
    case 2:
        if (m_dir != 0) {
            reverseIfMad();
            turnToDir();
        }
        break;
    case 9:
        // While a shake is running it takes the place of the knock-back, which moves the hero only
        // once the count is 0.
        if (m_chatterCount != 0) chatterShake(lastHitStiff(false));
        else if (m_hurtStiff) m_posX = getPositionX() + m_hurtMoveSpeed;
        break;
    case 10:
        if (currAction == 45) m_posX = getPositionX() + m_lieShockSpeed;
        break;
    case 12:
        if (m_chatterCount != 0) chatterShake(lastHitStiff(false));
        else airMotion(d.x, d.y);
        break;
    case 14:
        if (m_armature) m_armature->setVisible(!m_armature->isVisible());
        break;
    default:
        break;
    }
    endAiStep(d);
}

void Hero::doFlag(int flag) {
    if (flag == 1) {
        addSingleBUff(true, 34, 100);
    } else if (flag == 2) {
        if (m_dir != 0 && stateMachine) {
            stateMachine->setNextTactics(1);
            stateMachine->setNextAction(4);
        }
        m_posY = kGroundY;
        setPositionY(kGroundY);
        if (m_armature) m_armature->setPositionY(0.f);
    }
}

void Hero::enterState(int state) {
    switch (state) {
    case 0:
    case 4:
        m_rush = false;
        stopMove();
        break;
    case 3:
        stopMove();
        break;
    case 11: {
        eng::ArmatureDataManager::getInstance().addArmatureFileInfo("armature/charge.ExportJson");
        auto* effect = Effect::create();
        effect->initWithArmature("charge", 1.f);
        effect->setTag(kChargeEffectTag);
        effect->setFollowY(false);
        if (getFrontEffectLayer()) getFrontEffectLayer()->addChild(effect);
        break;
    }
    case 14:
        if (getBlackActor() && getBlackActor()->getHp() <= 0.f) {
            E2LRequest msg{7};
            ClientLogic::instance()->ProcessUIRequest(&msg);
        }
        break;
    default:
        break;
    }
}

void Hero::exitState(int state) {
    if (state == 10) {
        // Leaving state 10 restores the full hit-down value, so damage to it from before the fall
        // does not carry over.
        m_currHitDownVal = m_deHitDownVal;
    } else if (state == 11) {
        if (getFrontEffectLayer()) getFrontEffectLayer()->removeChildByTag(kChargeEffectTag);
    } else if (state == -2) {
        if (getFrontEffectLayer()) {
            // A hit during state 11 sets currState to -2 before the switch, so the charge effect
            // has to be removed on this path as well.
            getFrontEffectLayer()->removeChildByTag(kFrontEffectTag);
            getFrontEffectLayer()->removeChildByTag(kChargeEffectTag);
        }
    }
}
