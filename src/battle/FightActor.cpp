/*
 * Carries what the fighters share: record, armature with effect layers, skill choice and cost, and
 * the AI's questions about its target. An action request goes through changeActionWithName, which
 * lets changeSkill pick and pay for a skill and then plays the movement. Frame events of that
 * movement open the attack window, change the current segment and send out bullets and effects.
 * The record must be set before the view and state machine are built, and the current skill and
 * segment point into it.
 */
#include "battle/FightActor.h"

#include "battle/ActorLayer.h"
#include "battle/BattleRecords.h"
#include "battle/BuffManager.h"
#include "battle/Effect.h"
#include "battle/HitEffectLayer.h"
#include "battle/ZKCamera.h"
#include "services/GameUtils.h"
#include "engine/action/Actions.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Numeric.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string_view>

// One source for all fighters. While it is empty, "screenFrontEffect" frame events show nothing.
std::function<eng::Node*()> FightActor::s_screenFrontLayer;

namespace {

eng::EventDispatcher& dispatcher() { return eng::Director::getInstance().getEventDispatcher(); }

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The text "null" counts as no resource, just like an empty name.
bool usableName(const std::string& s) { return !s.empty() && s != "null"; }

constexpr int kFrameNumberReach = 1000000;  // past any number a frame event or movement name holds

// The number written right after prefix in text (0 when none).
int numberAfter(const std::string& text, std::size_t pos) { return eng::leadingInt(text.c_str() + pos); }

// Tells a bare event name from a numbered one, which numberAfter cannot do because it gives 0 for
// both no number and "0". The cast is needed because isdigit is undefined for negative char
// values.
bool hasNumberAfter(const std::string& text, std::size_t pos) {
    return pos < text.size() && (std::isdigit(static_cast<unsigned char>(text[pos])) != 0);
}

} // namespace

void FightActor::setScreenFrontLayerSource(std::function<eng::Node*()> source) { s_screenFrontLayer = std::move(source); }

FightActor::FightActor() {
    walkSpeed = 8.f;
    rushSpeed = 16.f;
    timeScale = 1.f;
    hurtEvent = -1;
    m_idleTime = 3.f;
    m_plotPause = false;
    // The index is the buff type, 1 to 36, and this table and the next must keep the same order:
    // type 19 is applied by buffFaintState and undone by removeFaintBuff. Index 0 is a filler so
    // that types can be used directly.
    const BuffMember apply[37] = {nullptr,
        &FightActor::buffChangeMaxHp, &FightActor::buffChangeHp, &FightActor::buffChangeHpRecover,
        &FightActor::buffChangeMaxMp, &FightActor::buffChangeMp, &FightActor::buffChangeMpRecover,
        &FightActor::buffChangeMaxAp, &FightActor::buffChangeAp, &FightActor::buffChangeApRecover,
        &FightActor::buffChangeAttack, &FightActor::buffChangeDefence, &FightActor::buffChangeHitRatio,
        &FightActor::buffChangeDodgeRatio, &FightActor::buffChangeCritRatio, &FightActor::buffChangeTenacity,
        &FightActor::buffChangeMoveSpeed, &FightActor::buffChangeDeFloat, &FightActor::buffChangeDeHitDown,
        &FightActor::buffFaintState, &FightActor::buffFixState, &FightActor::buffFrozenState,
        &FightActor::buffChangeIceResist, &FightActor::buffChangeFireResist, &FightActor::buffChangeThunderResist,
        &FightActor::buffChangeWindResist, &FightActor::buffChangeLightResist, &FightActor::buffChangeDarkResist,
        &FightActor::buffImmuAll, &FightActor::buffImmuFaint, &FightActor::buffImmuFix,
        &FightActor::buffImmuFrozen, &FightActor::buffInvincible, &FightActor::buffPA,
        &FightActor::buffDisableSkill, &FightActor::buffReverseMove, &FightActor::buffMad};
    const BuffMember remove[37] = {nullptr,
        &FightActor::removeMaxHpBuff, &FightActor::removeCurrHpBuff, &FightActor::removeHpRecoverBuff,
        &FightActor::removeMaxMpBuff, &FightActor::removeCurrMpBuff, &FightActor::removeMpRecoverBuff,
        &FightActor::removeMaxApBuff, &FightActor::removeCurrApBuff, &FightActor::removeApRecoverBuff,
        &FightActor::removeAttackBuff, &FightActor::removeDefenceBuff, &FightActor::removeHitRatioBuff,
        &FightActor::removeDodgeRatioBuff, &FightActor::removeCritRatioBuff, &FightActor::removeTenacityBuff,
        &FightActor::removeMoveSpeedBuff, &FightActor::removeDefloatBuff, &FightActor::removeDehitDownBuff,
        &FightActor::removeFaintBuff, &FightActor::removeFixBuff, &FightActor::removeFrozenBuff,
        &FightActor::removeIceResistBuff, &FightActor::removeFireResistBuff, &FightActor::removeThunderResistBuff,
        &FightActor::removeWindResistBuff, &FightActor::removeLightResistBuff, &FightActor::removeDarkResistBuff,
        &FightActor::removeImmuAllDeBuff, &FightActor::removeImmuFaintBuff, &FightActor::removeImmuFixBuff,
        &FightActor::removeImmuFrozenBuff, &FightActor::removeInvincible, &FightActor::removePA,
        &FightActor::removeDisableSkill, &FightActor::removeReverseMove, &FightActor::removeMad};
    for (int t = 1; t <= 36; ++t) {
        buffApplyHandlers[t] = apply[t];
        buffRemoveHandlers[t] = remove[t];
    }
    increaceId();
}

FightActor::~FightActor() {
    // peekInstance may give nothing, and then there is no dispatcher to take the listeners from.
    if (auto* dir = eng::Director::peekInstance()) {
        auto& d = dir->getEventDispatcher();
        d.removeEventListener(m_readyVictoryListener);
        d.removeEventListener(m_stageVictoryListener);
        d.removeEventListener(m_friendBuffListener);
    }
}

void FightActor::onEnter() {
    Actor::onEnter();
    auto& d = dispatcher();
    // onExit leaves these listeners in place and the destructor removes them, so a fighter that
    // enters again must not register a second set.
    if (!d.hasListener(m_readyVictoryListener))
        m_readyVictoryListener = d.addCustomEventListener("READY_VICTORY", [this](eng::EventCustom*) { readyVictory(); }, -1);
    if (!d.hasListener(m_stageVictoryListener))
        m_stageVictoryListener = d.addCustomEventListener("STAGE_VICTORY", [this](eng::EventCustom*) { stageVictory(); }, -1);
    if (!d.hasListener(m_friendBuffListener))
        m_friendBuffListener =
            d.addCustomEventListener("ADD_BUFF_FRIEND", [this](eng::EventCustom* e) { addBuffFromFriend(e); }, -1);
}

void FightActor::onExit() {
    // The links go before the base class leaves.
    releaseLinks();
    Actor::onExit();
}

void FightActor::releaseLinks() {
    // Fighters hold each other (target, attacker, enemies): let go when leaving the stage so
    // no pair keeps the other alive.
    m_attacker.reset();
    m_bulletAttacker.reset();
    m_target.reset();
    m_enemies.clear();
    m_colossus.reset();
    m_guardian.reset();
}

// Call this after setBlackActor, as Colossus does, because the speeds are copied from the record.
// Without a record the old speeds stay.
void FightActor::resetCompanionFight() {
    m_currSkill = nullptr;
    m_currSkillTag = nullptr;
    m_flipX = false;
    if (m_blackActor) {
        walkSpeed = m_blackActor->getMoveSpeed();
        rushSpeed = m_blackActor->getRushSpeed();
    }
    m_hurtStiff = false;
    m_atkStiff = false;
    m_localBonePoint = eng::Vec2();
    m_bHero = true;
}

// Puts an enemy back to a fresh start. The speeds and the hit-down values come from the record
// passed in, and the current hit-down value starts equal to the record's full one.
void FightActor::resetEnemyFight(const BlackActor& record) {
    m_attacker.reset();
    m_attackerSkill.reset();
    m_attackerTag.reset();
    m_target.reset();
    m_flipX = false;
    m_deHitDownVal = record.getDeHitDownVal();
    m_currHitDownVal = record.getDeHitDownVal();
    m_hurtStiff = false;
    m_atkStiff = false;
    m_hurtMoveSpeed = 0.f;
    timeScale = 1.f;
    m_backInAir = false;
    walkSpeed = record.getMoveSpeed();
    rushSpeed = record.getRushSpeed();
    m_punchTags.clear();
    m_bHero = false;
    m_dying = false;
    m_dieLie = false;
}

// Adds to the AV gauge and returns true when a full gauge was turned into one AP. With a maximum
// of 100, 95 plus 10 sets AV to 0 and adds 1 AP; the surplus 5 is dropped. If AP is already full,
// AV is held at 99 and the answer is false.
bool FightActor::fillAvGauge(float av) {
    BlackActor* r = getBlackActor();
    if (!r) return false;
    const float v = r->getAV() + av;
    if (v < r->getMaxAV()) {
        r->setAV(v);
        return false;
    }
    if (r->getAp() >= r->getMaxAp()) {
        r->setAV(r->getMaxAV() - 1.f);  // the gauge waits one short of full
        return false;
    }
    r->setAV(0.f);
    r->setAp(r->getAp() + 1.f);
    return true;
}

void FightActor::showMonsterHp(const BlackActor& record) {
    // The message lives on the stack, so a listener must copy what it needs before it returns. HP
    // is cut to whole numbers: 12.7 is sent as 12.
    __SHOW_MONSTER_HP msg;
    msg.name = record.getName();
    msg.barCount = record.getBarCount();
    msg.maxHp = static_cast<std::int32_t>(record.getMaxHp());
    msg.hp = static_cast<std::int32_t>(record.getHp());
    dispatcher().dispatchCustomEvent("SHOW_MONSTER_HP", &msg);
}

// Sends the changing figures alone; name and bar count go out with showMonsterHp.
void FightActor::updateMonsterHp(const BlackActor& record) {
    __UPDATE_MONSTER_HP msg;
    msg.maxHp = static_cast<std::int32_t>(record.getMaxHp());
    msg.hp = static_cast<std::int32_t>(record.getHp());
    dispatcher().dispatchCustomEvent("UPDATE_MONSTER_HP", &msg);
}

void FightActor::setBlackActor(std::unique_ptr<BlackActor> record) {
    // Both pointers lead into the record about to be replaced, so they are cleared before the old
    // one is destroyed.
    m_currSkill = nullptr;
    m_currSkillTag = nullptr;
    m_blackActor = std::move(record);
}

void FightActor::addBuffManager() {
    // A second call keeps the manager there is, so buffs already held are not lost.
    if (m_buffManager) return;
    m_buffManager = BuffManager::create();
    addChild(m_buffManager);
}

// The pointers carry no reference of their own; they hold good while m_enemies keeps the fighters.
std::vector<FightActor*> FightActor::getEnemiesVec() const {
    std::vector<FightActor*> out;
    out.reserve(m_enemies.size());
    for (const auto& e : m_enemies) out.push_back(e.get());
    return out;
}

void FightActor::setEnemiesVec(const std::vector<FightActor*>& list) {
    // The old references are dropped before the new ones are taken, so the fighters in the list
    // must be held by someone else too.
    m_enemies.clear();
    for (FightActor* f : list) m_enemies.emplace_back(f);
}

// Finds the hit effect layer as the parent of the hurt effect layer. The result is null when that
// layer is unset, has no parent or sits under another kind of node.
HitEffectLayer* FightActor::getHitEffectLayer() const {
    return m_hurtEffectLayer ? dynamic_cast<HitEffectLayer*>(m_hurtEffectLayer->getParent()) : nullptr;
}

// Gives -1 without a state machine, the same value pendingEvent uses for no event.
int FightActor::eventVal(std::string_view name) const { return stateMachine ? stateMachine->findEventVal(name) : -1; }

void FightActor::setPendingEventName(const std::string& name) { pendingEvent = eventVal(name); }

bool FightActor::isEventNamed(int value, const char* name) const {
    return stateMachine && value != -1 && stateMachine->findEventName(value) == name;
}

// Holds x between the map area's edges, so 3100 becomes 3000 when the right edge is 3000. Without
// a camera x is left as it is.
void FightActor::clampToMapArea(float& x) const {
    if (ZKCamera* cam = ZKCamera::getInstance()) {
        x = std::min(x, cam->getMapAreaRight());
        x = std::max(x, cam->getMapAreaLeft());
    }
}

// ---- view and state setup ----------------------------------------------------------------------

void FightActor::initViewRes() {
    // This layer is added first and the armature and front layer get their own orders, so that
    // effects can lie behind or before the fighter.
    m_backEffectLayer = eng::Node::create();
    addChild(m_backEffectLayer, 0);
    auto* shadow = eng::Sprite::create("ui/battle/shadow.png");
    shadow->setAnchorPoint({0.5f, 0.5f});
    shadow->setPosition(0.f, 0.f);
    addChild(shadow);
    const std::string res = m_blackActor ? m_blackActor->getResName() : std::string();
    eng::ArmatureDataManager::getInstance().addArmatureFileInfo(GameUtils::format("actor/%s.ExportJson", res.c_str()));
    m_armature = eng::Armature::create(res);
    m_scaleRate = m_blackActor ? m_blackActor->getScaleRate() : 1.f;
    m_armature->setScale(m_scaleRate);
    // The callback holds a plain pointer to this fighter, whose child the armature is.
    m_armature->getAnimation()->setFrameEventCallFunc(
        [this](eng::Bone* bone, const std::string& text, int origin, int current) {
            onFrameEvent(bone, text, origin, current);
        });
    addChild(m_armature, kArmatureZ);
    m_frontEffectLayer = eng::Node::create();
    addChild(m_frontEffectLayer, kFrontEffectZ);
}

void FightActor::initFightState() {
    stateMachine = std::make_unique<StateMachine>();
    const std::string name = m_blackActor ? m_blackActor->getStateMachineFile() : std::string();
    // The machine is loaded before the first action because changeActionWithName looks up movement
    // names in it.
    stateMachine->loadFromFile(GameUtils::format("data/statemachine/%s", name.c_str()));
    pendingEvent = -1;
    // No state is in force yet, so the change to state 0 starts from nothing.
    currState = -1;
    changeState(0);
    changeActionWithName(0);
}

// Registers the front and back effect armatures of the record's skills ahead of time, so the data
// is there when a frame event asks for one.
void FightActor::preloadSkillRes() {
    if (!m_blackActor) return;
    auto& data = eng::ArmatureDataManager::getInstance();
    for (const auto& [id, skill] : m_blackActor->getSkills()) {
        for (const auto* list : {&skill->getFrontEffectStr(), &skill->getBackEffectStr()})
            for (const std::string& name : *list)
                if (usableName(name)) data.addArmatureFileInfo(GameUtils::format("actor/%s.ExportJson", name.c_str()));
    }
}

// Removes listeners by event name, not by owner, so one call silences these events for the other
// fighters as well.
void FightActor::removeHurtListener() {
    auto& d = dispatcher();
    for (const char* name : {"monster_parse_hurt", "hero_reset_punchtag", "hero_parse_hurt", "monster_reset_punchtag",
                             "witness_reset_punchtag", "witness_parse_hurt"})
        d.removeCustomEventListeners(name);
}

// ---- actions and skills --------------------------------------------------------------------------

void FightActor::changeActionWithName(int action) {
    // Action 14 takes its gravity and vertical speed from the action being left, so currAction
    // must be read before it is overwritten below. After action 13 a saved speed of 6 gives 2;
    // with none saved it is 1.5.
    if (action == 14) {
        if (currAction == 49) {
            m_gravity = 0.2f;
            m_vSpeed = 15.f;
        } else if (currAction == 13) {
            m_gravity = 0.15f;
            m_vSpeed = m_savedVSpeed != 0.f ? m_savedVSpeed / 3.f : 1.5f;
        } else {
            m_gravity = 0.07f;
            m_vSpeed = m_savedVSpeed != 0.f ? m_savedVSpeed / 3.f : 0.8f;
        }
    } else if (action == 60) {
        m_gravity = 0.07f;
        m_vSpeed = m_savedVSpeed != 0.f ? m_savedVSpeed / 3.f : 0.8f;
    }
    // From here on the action may be the chosen skill's own. This comes after the gravity choice,
    // which tests the action that was asked for.
    action = getSkillAction(action);
    static const std::vector<std::string> kNoNames;
    const std::vector<std::string>& names = stateMachine ? stateMachine->findActionNames(action) : kNoNames;
    if (m_armature) {
        // One name is played alone and several are handed over as a list. With no name the running
        // movement goes on, yet the flags below are still reset.
        if (names.size() == 1) {
            eng::log("acton:%s", names.front().c_str());
            m_armature->getAnimation()->play(names.front());
        } else if (names.size() > 1) {
            m_armature->getAnimation()->playWithNames(names, -1, false);
        }
    }
    // These flags belong to frames of the movement just left. An attack cut short never reaches
    // its "endAttack" frame, so without this its window would stay open into the new action.
    m_frameCommand = 0;
    m_atking = m_attackHead = m_attackWaist = m_attackFoot = false;
    m_hit2Air = m_hit2Ground = m_hit2Wall = false;
    m_attackTag = -1;
    m_isValidAtk = false;
    currAction = action;
    m_localBonePoint = eng::Vec2();
    dispatchResetPunchTag();
}

// Returns the chosen skill's action, or the requested one when changeSkill chose nothing, which
// includes a skill refused for its cost or cooldown.
int FightActor::getSkillAction(int action) {
    changeSkill(action);
    if (m_currSkill) return eventVal(m_currSkill->getAction());
    return action;
}

// Chooses the skill for an event by the event's name, pays for it and moves its slot on to the
// next link or back to the base. The current skill is cleared first, so each early return leaves
// none, and getSkillAction then keeps the plain action.
void FightActor::changeSkill(int action) {
    m_currSkill = nullptr;
    m_currSkillTag = nullptr;
    if (!stateMachine || !m_blackActor) return;
    const std::string& name = stateMachine->findEventName(action);
    if (name.empty()) return;
    BlackActor& rec = *m_blackActor;
    bool started = false;
    if (contains(name, "EVENT_SKILL")) {
        int slot = 0;
        if (contains(name, "EVENT_SKILLA")) slot = 1;
        else if (contains(name, "EVENT_SKILLB")) slot = 2;
        else if (contains(name, "EVENT_SKILLC")) slot = 3;
        else if (contains(name, "EVENT_SKILLD")) slot = 4;
        else return;
        // Each slot has its own timer tag, 10002 for slot 2, so a cast stops no other slot's
        // timer.
        const int timerTag = 10000 + slot;
        int id = rec.getSelSkill(slot);
        // An "_E" event uses the skill named by getXuliId of the slot's skill: "EVENT_SKILLB_E"
        // starts from slot 2. An empty slot gives id 0.
        if (contains(name, "_E")) {
            const Skill* base = rec.getSkill(id);
            id = base ? base->getXuliId() : 0;
        }
        if (canUseSkill(id) != 0) return;
        useSkill(id);
        if (slot != 3) addAv(5.f);
        // Not null here, since canUseSkill answers 7 for an id without a skill.
        const Skill* skill = rec.getSkill(id);
        const int linkId = skill->getLinkID();
        if (linkId == -1) {
            // With no follow-up the chain ends: the slot takes its base skill back and the
            // cooldown starts.
            backSkill2Base(rec.getSelSkill(slot), slot);
        } else {
            // The follow-up waits in the slot for getLinkDur. If skill 101 links to 102, a press
            // in time casts 102; otherwise the timer puts the base back and starts its cooldown.
            rec.setSelSkill(slot, linkId);
            // A timer left from the previous link would put the base back in the middle of the
            // chain.
            stopActionByTag(timerTag);
            auto* seq = eng::Sequence::create(eng::Delay::create(skill->getLinkDur()),
                                              eng::Call::create([this, linkId, slot] { backSkill2Base(linkId, slot); }));
            seq->setTag(timerTag);
            runAction(seq);
        }
        started = true;
    } else if (std::size_t p = name.find("ATTACKPART"); p != std::string::npos) {
        // Ten is the length of "ATTACKPART", so "ATTACKPART2" gives 2. Entry 0 of the list is a
        // filler that lets the number index it directly.
        const int n = numberAfter(name, p + 10);
        const int ids[5] = {0, rec.getAtk1SkillID(), rec.getAtk2SkillID(), rec.getAtk3SkillID(), rec.getAtk4SkillID()};
        if (n < 1 || n > 4) return;
        // Slot 0 remembers the latest normal attack and canAttackTarget reads it from there. These
        // attacks do not go through canUseSkill.
        rec.setSelSkill(0, ids[n]);
        if (!rec.getSkill(ids[n])) return;
        useSkill(ids[n]);
        started = true;
    } else if (std::size_t q = name.find("EVENT_RUNATTACK"); q != std::string::npos) {
        const std::size_t at = q + 15;
        // A numbered event starts from run attack 1 or 2. The bare name goes on with the id the
        // last run attack left, which may be a link in its chain.
        if (hasNumberAfter(name, at)) {
            const int n = numberAfter(name, at);
            if (n == 1) rec.setRunAttackID(rec.getRunAttack1ID());
            else if (n == 2) rec.setRunAttackID(rec.getRunAttack2ID());
            else return;
        }
        const int run = rec.getRunAttackID();
        if (canUseSkill(run) != 0) return;
        rec.setSelSkill(10, run);
        useSkill(run);
        const Skill* skill = rec.getSkill(run);
        if (skill->getLinkID() == -1) {
            // At the end of a chain the run attack returns to its base, except when that base
            // equals getSkillCID; then the id stays as it is.
            const int base = static_cast<int>(skill->getBaseSkillID());
            if (rec.getSkillCID() != base) rec.setRunAttackID(base);
        } else {
            rec.setRunAttackID(skill->getLinkID());
        }
        started = true;
    } else if (action == eventVal("SKILLATK4")) {
        const int sp = rec.getSkillSPID();
        if (canUseSkill(sp) != 0) return;
        rec.setSelSkill(9, sp);
        useSkill(sp);
        started = true;
    } else if (action == eventVal("EVENT_HOLY_SWORD")) {
        const int id = rec.getSelSkill(5);
        if (canUseSkill(id) != 0) return;
        useSkill(id);
        // No link is looked at here, so the slot goes back to its base and cools down at once.
        backSkill2Base(id, 5);
        started = true;
    } else if (action == eventVal("EVENT_PET")) {
        // Pet slots count up from 6 as pets are spent: with a maximum of 3 and 3 left it is slot
        // 6, with 2 left slot 7.
        const int slot = rec.getMaxPetCount() - rec.getPetCount() + 6;
        const int id = rec.getSelSkill(slot);
        if (canUseSkill(id) != 0) return;
        useSkill(id);
        // useSkill has already taken a pet off for a skill of type 4, so the message carries the
        // new count.
        __UPDATE_PET_COUNT msg{rec.getPetCount()};
        dispatcher().dispatchCustomEvent("UPDATE_PET_COUNT", &msg);
        if (rec.getPetCount() > 0) {
            // Worked out again from the reduced count, so this is the slot the next call will use,
            // and its base skill starts cooling.
            const int next = rec.getMaxPetCount() - rec.getPetCount() + 6;
            backSkill2Base(rec.getSelSkill(next), next);
        }
        started = true;
    }
    // Sounds and the colossus follow a skill that really started and has a first segment.
    if (!started || !m_currSkillTag) return;
    const std::string sound = m_currSkillTag->getSkillSoundRes();
    if (usableName(sound)) playSound(sound, true);
    const std::string voice = m_currSkillTag->getHumanSoundRes();
    if (usableName(voice)) playSound(voice, false);
    // The colossus gets its chance at the start of a skill here, and again when an "attackTag"
    // frame changes the segment.
    if (!m_currSkillTag->getColSkills().empty() && m_colossus) m_colossus->selColSkills(m_currSkillTag);
}

void FightActor::playSound(const std::string& name, bool setVolume) {
    auto& audio = eng::Audio::getInstance();
    // This is the shared effects volume, so it also holds for sounds played later.
    if (setVolume) audio.setEffectsVolume(0.8f);
    audio.playEffect("sound/" + name, false, 1.f, 0.f, 0.5f);
}

// Returns 0 when the skill can be used, else the code of the first test that fails, so the order
// decides which reason is given. A cost of zero is not tested. An HP cost equal to the HP left is
// refused, since it would leave none, while an MP cost equal to the MP left passes.
int FightActor::canUseSkill(int skillId) const {
    const Skill* s = m_blackActor ? m_blackActor->getSkill(skillId) : nullptr;
    if (!s) return 7;
    const BlackActor& r = *m_blackActor;
    if (s->getConsumeHP() > 0.f && s->getConsumeHP() >= r.getHp()) return 4;
    if (s->getConsumeMP() > 0.f && s->getConsumeMP() > r.getMp()) return 2;
    if (s->getConsumeGhost() > 0.f && s->getConsumeGhost() > r.getGhost()) return 5;
    if (s->getConsumeAP() > 0.f && s->getConsumeAP() > r.getAp()) return 3;
    if (s->getCooling()) return 1;
    if (s->getSkillType() == 4 && r.getPetCount() < 1) return 6;
    return 0;
}

// Takes the costs without testing them, so callers ask canUseSkill first wherever a refusal
// matters. An unknown id changes nothing.
void FightActor::useSkill(int skillId) {
    if (!m_blackActor) return;
    BlackActor& r = *m_blackActor;
    Skill* s = r.getSkill(skillId);
    if (!s) return;
    setMp(r.getMp() - s->getConsumeMP());
    useAp(s->getConsumeAP());
    if (s->getConsumeGhost() > 0.f) {
        // A ghost skill takes one more AP when AP is still full after the skill's own AP cost.
        if (r.getAp() == r.getMaxAp()) useAp(1.f);
        setGhost(r.getGhost() - s->getConsumeGhost());
    }
    if (s->getSkillType() == 4) r.setPetCount(std::max(0, r.getPetCount() - 1));
    m_currSkill = s;
    // Segment ids are the skill id times 100 plus a number from 1, so skill 203 begins with 20301.
    m_currSkillTag = r.getSkillTag(skillId * 100 + 1);
}

// Puts the base skill of the given one into the slot and starts the cooldown on the base, not on
// the link. An unknown id leaves the slot alone, and the message goes out for the hero alone.
void FightActor::backSkill2Base(int skillId, int slot) {
    if (!m_blackActor) return;
    const Skill* s = m_blackActor->getSkill(skillId);
    if (!s) return;
    const int base = static_cast<int>(s->getBaseSkillID());
    m_blackActor->setSelSkill(slot, base);
    Skill* b = m_blackActor->getSkill(base);
    if (!b) return;
    b->startCool();
    if (getKind() == FighterKind::Hero) {
        __START_SKILL_CD msg{slot, b->getCoolTime(), b->geticonStr()};
        dispatcher().dispatchCustomEvent("START_SKILL_CD", &msg);
    }
}

// Runs the cooldowns of the skills now in slots 1 to 8; slots 0, 9 and 10 are not clocked here.
void FightActor::skillCDClock(float dt) {
    if (!m_blackActor) return;
    for (int slot = 1; slot <= 8; ++slot) {
        const int id = m_blackActor->getSelSkill(slot);
        if (id <= 0) continue;
        Skill* s = m_blackActor->getSkill(id);
        if (!s) continue;
        const int before = static_cast<int>(s->getCoolTime());
        s->updateClock(dt);
        // A message goes out when the whole seconds change, not at each step. Going from 4.02 to
        // 3.98 sends 4, the time left rounded up for display.
        if (getKind() == FighterKind::Hero && static_cast<int>(s->getCoolTime()) != before) {
            __UPDATE_SKILL_CD msg{slot, static_cast<int>(s->getCoolTime() + 1.f)};
            dispatcher().dispatchCustomEvent("UPDATE_SKILL_CD", &msg);
        }
    }
}

// Carries out the commands written in a movement frame. One text may hold several, as in
// "startAttack,attackHead,attackTag2", and they take effect from left to right, so a later one
// sees what an earlier one set.
void FightActor::onFrameEvent(eng::Bone* bone, const std::string& text, int originFrame, int currentFrame) {
    (void)bone;
    (void)originFrame;
    (void)currentFrame;
    if (text.empty()) return;
    // The comma-separated tokens, read in place.
    const std::string_view all(text);
    // Starts past the end stop the loop: "a,b" has starts 0 and 2, then 4, beyond its size of 3.
    // An empty token matches no command.
    for (std::size_t from = 0; from <= all.size();) {
        std::size_t to = all.find(',', from);
        if (to == std::string_view::npos) to = all.size();
        const std::string_view token = all.substr(from, to - from);
        from = to + 1;
        auto starts = [&token](std::string_view prefix) { return token.substr(0, prefix.size()) == prefix; };
        // A token ends at a comma or at the end of the text, so the number stops where the token does.
        // Effect and tag numbers and shake widths are small: a huge one is held where its uses
        // (doubled, added to a tag base) stay in the int range.
        auto numberAt = [&token](std::size_t pos) {
            return std::clamp(eng::leadingInt(token.data() + pos), -kFrameNumberReach, kFrameNumberReach);
        };
        // These bits add up over the frames until an end token clears them together.
        if (token == "atk2") m_frameCommand |= 2;
        else if (token == "atk3") m_frameCommand |= 4;
        else if (token == "atk4") m_frameCommand |= 8;
        else if (token == "xft") m_frameCommand |= 16;
        else if (token == "slt") m_frameCommand |= 32;
        else if (token == "jatk") m_frameCommand |= 64;
        else if (token == "atk4end" || token == "jatkend") m_frameCommand = 0;
        else if (token == "startAttack") {
            // A fighter without HP can no longer open an attack window.
            if (m_blackActor && m_blackActor->getHp() > 0.f) m_atking = true;
        } else if (token == "endAttack") m_atking = false;
        else if (token == "attackHead") { m_attackHead = true; m_attackWaist = m_attackFoot = false; }
        else if (token == "attackWaist") { m_attackWaist = true; m_attackHead = m_attackFoot = false; }
        else if (token == "attackFoot") { m_attackFoot = true; m_attackHead = m_attackWaist = false; }
        else if (token == "hit2air") m_hit2Air = true;
        else if (token == "bound2Air") m_hit2Ground = true;
        else if (token == "bound2Wall") m_hit2Wall = true;
        else if (token == "move2Center") {
            if (ZKCamera* cam = ZKCamera::getInstance()) {
                const float half = eng::Director::getInstance().getVisibleSize().width / 2.f;
                // The camera's x, kept half a screen away from 0 and from the right edge. With a
                // width of 960 and an edge at 3000 it lies between 480 and 2520.
                m_posX = std::min(std::max(cam->getPositionX(), half), cam->getMapAreaRight() - half);
            }
        } else if (token == "bullet") {
            // A bullet id of 0 means that the segment fires nothing.
            if (m_currSkill && m_currSkillTag && m_currSkillTag->getBulletID() != 0 && m_blackActor) {
                const eng::Vec2 b = bonePosition("bullet");
                __CREATE_GUN msg;
                msg.isHero = getKind() == FighterKind::Hero ? 1 : 0;
                msg.offsetX = b.x;
                msg.offsetY = b.y;
                msg.originX = m_posX;
                // The armature's own height is added, so a shot fired in the air starts from
                // there.
                msg.originY = m_posY + (m_armature ? m_armature->getPositionY() : 0.f);
                msg.flip = m_flipX ? 1 : 0;
                msg.bulletId = m_currSkillTag->getBulletID();
                // Buffs may lower the attack, but a shot carries at least 1.
                msg.attack = std::max(1.f, m_blackActor->getAttack() + m_blackActor->getBuffAttack());
                msg.crit = static_cast<int>(m_blackActor->getCritRatio());
                msg.comboFactor = m_comboFactor;
                dispatcher().dispatchCustomEvent("CREATE_GUN", &msg);
            }
        } else if (token == "dust") {
            if (m_backEffectLayer) {
                eng::ArmatureDataManager::getInstance().addArmatureFileInfo("armature/effect_dust.ExportJson");
                Effect* e = Effect::create();
                e->initWithArmature("effect_dust", 1.f);
                // The dust stays on the ground while the fighter rises.
                e->setFollowY(false);
                m_backEffectLayer->addChild(e);
            }
        } else if (token == "wallEffect") {
            if (HitEffectLayer* layer = getHitEffectLayer()) {
                eng::Vec2 p = getPosition() + bonePosition("WaistHurtPoint");
                // Up to 9 points of random height keep repeated hits from lying exactly on each
                // other.
                p.y += static_cast<float>(lrand48() % 10);
                layer->addArmatureEff("effect_hit4", p);
            }
        } else if (starts("screenFrontEffect")) {
            // Seventeen is the length of "screenFrontEffect". The numbers run from 1 to 3 and the
            // lists from 0, so number 1 takes entry 0; a missing number reads as 0 and shows
            // nothing.
            const int n = numberAt(17);
            eng::Node* screen = s_screenFrontLayer ? s_screenFrontLayer() : nullptr;
            if (m_currSkill && screen && n >= 1 && n <= 3) {
                const std::string name = m_currSkill->getFrontEffectStr()[static_cast<std::size_t>(n - 1)];
                if (usableName(name)) {
                    Effect* e = Effect::create();
                    e->initWithRes(name, m_currSkill->getFrontScale()[static_cast<std::size_t>(n - 1)]);
                    // The screen layer is not covered by updateFrontEffect or updateBackEffect, so
                    // the effect is removed through its own movement event.
                    e->getArmature()->getAnimation()->setMovementEventCallFunc(
                        [this](eng::Armature* a, eng::MovementEventType type, const std::string& movement) {
                            effAnimEvent(a, type, movement);
                        });
                    screen->addChild(e);
                }
            }
        } else if (starts("frontEffect") || starts("backEffect")) {
            const bool front = starts("frontEffect");
            const int n = numberAt(front ? 11 : 10);
            eng::Node* layer = front ? m_frontEffectLayer : m_backEffectLayer;
            if (m_currSkill && layer && n >= 1 && n <= 3) {
                const auto i = static_cast<std::size_t>(n - 1);
                const std::string name = (front ? m_currSkill->getFrontEffectStr() : m_currSkill->getBackEffectStr())[i];
                if (usableName(name)) {
                    eng::ArmatureDataManager::getInstance().addArmatureFileInfo(
                        GameUtils::format("actor/%s.ExportJson", name.c_str()));
                    Effect* e = Effect::create();
                    e->initWithArmature(name, (front ? m_currSkill->getFrontScale() : m_currSkill->getBackScale())[i]);
                    // The skill decides whether its effect rises with the fighter.
                    e->setFollowY(m_currSkill->getEffectFollowY());
                    // The tag lets removeFrontEffectTagged find front effects later.
                    if (front) layer->addChild(e, 0, kFrontEffectTag);
                    else layer->addChild(e);
                }
            }
        } else if (starts("attackTag")) {
            if (m_currSkill && m_blackActor) {
                // "attackTag2" during skill 203 gives 20302. The sum is made in a wider type and
                // then clamped, so large ids cannot overflow an int.
                const long long tag = m_currSkill->getSkillID() * 100LL + numberAt(9);
                m_attackTag = static_cast<int>(std::clamp<long long>(tag, INT_MIN, INT_MAX));
                // Null when the record has no such segment, which is why it is tested again before
                // the colossus is asked.
                m_currSkillTag = m_blackActor->getSkillTag(m_attackTag);
                addBuff(true, m_currSkillTag);
                if (m_currSkillTag && !m_currSkillTag->getColSkills().empty() && m_colossus)
                    m_colossus->selColSkills(m_currSkillTag);
            }
        } else if (starts("shake")) {
            // These camera values are static, so the latest shake from whichever fighter replaces
            // the one before.
            ZKCamera::shakeRange = static_cast<float>(numberAt(5));
            ZKCamera::bShake = true;
        } else if (starts("flash")) {
            // The count is twice the number written: "flash3" sets 6.
            ZKCamera::flashCount = 2 * numberAt(5);
        }
    }
}

// ---- AI helpers -------------------------------------------------------------------------------------

bool FightActor::canFindOpponent() {
    // Enemies are found through the parent, so a fighter outside an ActorLayer finds none and
    // loses its target.
    auto* layer = dynamic_cast<ActorLayer*>(getParent());
    const std::vector<FightActor*> list = layer ? layer->findEnemies(this) : std::vector<FightActor*>();
    if (list.empty()) {
        setTargetActor(nullptr);
        return false;
    }
    setTargetActor(selectOpponent(list));
    return getTargetActor() != nullptr;
}

// Picks the nearest living fighter, or null when none qualifies. Distances are compared as whole
// numbers, and on a tie the earlier one in the list stays.
FightActor* FightActor::selectOpponent(const std::vector<FightActor*>& list) const {
    ZKCamera* cam = ZKCamera::getInstance();
    FightActor* best = nullptr;
    int bestDistance = 0;
    for (FightActor* f : list) {
        if (!f || f->getDying() || f->getDieLie()) continue;
        const int d = static_cast<int>(getPosition().distance(f->getPosition()));
        // With a camera present, a fighter as far away as the map area is wide does not count.
        if (cam && d >= static_cast<int>(cam->getMapAreaWidth())) continue;
        if (!best || d < bestDistance) {
            best = f;
            bestDistance = d;
        }
    }
    return best;
}

// Answers whether some skill reaches the target now, and leaves its findings for others:
// m_validSkills for selValidSkill, and the least and greatest reach for setTargetToActor.
bool FightActor::canAttackTarget() {
    FightActor* t = getTargetActor();
    if (!t) return false;
    if (t->getDying() || t->getDieLie()) {
        setTargetActor(nullptr);
        return false;
    }
    // Cleared before the facing test, so a target behind the fighter leaves no old choices to draw
    // from.
    m_validSkills.fill(0);
    if (m_flipX != (t->getPositionX() < getPositionX())) return false;
    const int d = std::abs(static_cast<int>(t->getPositionX() - getPositionX()));
    // Starting values for the search. A greatest reach still at 0 tells setTargetToActor that no
    // skill was ready.
    m_maxAtkDis = 0.f;
    m_minAtkDis = 10000.f;
    bool result = false;
    if (!m_blackActor) return false;
    for (int slot = 0; slot < kSkillCount; ++slot) {
        if (slot == 3) continue;
        const int id = m_blackActor->getSelSkill(slot);
        if (id == 0) continue;
        const Skill* s = m_blackActor->getSkill(id);
        if (!s || s->getCooling() || canUseSkill(id) != 0) continue;
        // Skills that are ready but too short count for the span too. With reaches 100 and 300 and
        // a target 200 away, the span is 100 to 300 and just the second skill is valid.
        m_maxAtkDis = std::max(m_maxAtkDis, s->getValidDis());
        m_minAtkDis = std::min(m_minAtkDis, s->getValidDis());
        if (static_cast<float>(d) < s->getValidDis()) {
            m_validSkills[static_cast<std::size_t>(slot)] = id;
            result = true;
        }
    }
    return result;
}

// Draws one of the valid slots, weighted by m_skillRates, and returns the slot, not the skill id;
// -1 when there is nothing to draw. canAttackTarget must have filled the choices first.
int FightActor::selValidSkill() {
    int total = 0;
    for (int slot = 0; slot < kSkillCount; ++slot) {
        eng::log("valid:%d, val=%d", slot, m_validSkills[static_cast<std::size_t>(slot)]);
        if (m_validSkills[static_cast<std::size_t>(slot)] != 0) {
            total += m_skillRates[static_cast<std::size_t>(slot)];
            eng::log("total:%d, rate=%d", total, m_skillRates[static_cast<std::size_t>(slot)]);
        }
    }
    if (total == 0) return -1;
    long r = std::labs(lrand48()) % total;
    for (int slot = 0; slot < kSkillCount; ++slot) {
        if (m_validSkills[static_cast<std::size_t>(slot)] == 0) continue;
        const int rate = m_skillRates[static_cast<std::size_t>(slot)];
        // With rates 30 and 70 in slots 0 and 2, a draw of 45 passes slot 0, becomes 15 and stops
        // at slot 2. Draws 0 to 29 take slot 0.
        if (rate > r) return slot;
        r -= rate;
    }
    return -1;
}

// Gives 3 when the target is within 50 points and 1 otherwise, also without a target.
int FightActor::selChaseMethod() const {
    const FightActor* t = getTargetActor();
    if (!t) return 1;
    return std::abs(static_cast<int>(getPositionX() - t->getPositionX())) <= 50 ? 3 : 1;
}

// Chooses where to walk so that the target comes within reach, staying on the side the fighter is
// already on. It uses the span that canAttackTarget measured.
void FightActor::setTargetToActor(FightActor* target) {
    if (!target) return;
    const float tx = target->getPositionX();
    const bool targetLeft = tx < getPositionX();
    float x = 0.f;
    if (m_maxAtkDis == 0.f) {
        x = targetLeft ? tx + 50.f : tx - 50.f;
    } else if (m_maxAtkDis == m_minAtkDis) {
        const long j = std::labs(lrand48() % 20);
        // One reach is shortened by 0 to 19 so fighters do not line up on one spot. With a reach
        // of 200, a draw of 5 and the target at 400, x is 595 from the right or 205 from the left.
        // m_minAtkDis itself is changed, until canAttackTarget measures again.
        m_minAtkDis -= static_cast<float>(j);
        if (!targetLeft) m_minAtkDis = -m_minAtkDis;
        x = tx + m_minAtkDis;
    } else {
        // Distances are floats: a span below 1 would take a draw modulo 0.
        const int span = static_cast<int>(m_maxAtkDis - m_minAtkDis);
        const long r = span >= 1 ? lrand48() % span : 0;
        // A spot inside the span: reaches 100 to 300 and a draw of 50 put the fighter 150 from the
        // target.
        x = targetLeft ? tx + m_minAtkDis + static_cast<float>(r) : tx - (m_minAtkDis + static_cast<float>(r));
    }
    clampToMapArea(x);
    m_targetMovePos = eng::Vec2(x, 120.f);
}

// True while the target is nearer than one and a half times its own safe distance: for 100, at 140
// but not at 150. A dying target is dropped on the way.
bool FightActor::waitNotSafe() {
    FightActor* t = getTargetActor();
    if (!t) return false;
    if (t->getDying() || t->getDieLie()) {
        setTargetActor(nullptr);
        return false;
    }
    const float safe = t->getBlackActor() ? t->getBlackActor()->getSafeDis() : 0.f;
    return static_cast<float>(std::abs(static_cast<int>(getPositionX() - t->getPositionX()))) < 1.5f * safe;
}

// Decides on a retreat from a target that cannot be hurt. 0 means none, 1 that m_targetMovePos
// holds a place to go to, and 2 that a direction was set instead.
int FightActor::needBack() {
    FightActor* t = getTargetActor();
    if (!t) return 0;
    if (t->getDying() || t->getDieLie()) {
        setTargetActor(nullptr);
        return 0;
    }
    if (!t->getIsInvincible()) return 0;
    const float x = getPositionX();
    const float tx = t->getPositionX();
    const float b = x - tx;
    const float s = t->getBlackActor() ? t->getBlackActor()->getSafeDis() : 0.f;
    const float l = static_cast<float>(std::abs(static_cast<int>(b)));
    if (l > 1.5f * s) return 0;
    // With a safe distance of 100, a gap of 120 sends the fighter to 300 from the target, and a
    // gap of 80 goes on to the direction choice below.
    if (s < l) {
        float px = b <= 0.f ? tx - 3.f * s : tx + 3.f * s;
        clampToMapArea(px);
        m_targetMovePos = eng::Vec2(px, 120.f);
        return 1;
    }
    ZKCamera* cam = ZKCamera::getInstance();
    // The way leads away from the target unless less than the safe distance is left before the map
    // edge; then it turns back past the target rather than into the edge.
    if (b <= 0.f) setDir(!cam || x - cam->getMapAreaLeft() >= s ? kDirLeft : kDirRight);
    else setDir(cam && cam->getMapAreaRight() - x < s ? kDirLeft : kDirRight);
    return 2;
}

void FightActor::calBackTarget() {
    FightActor* t = getTargetActor();
    if (!t) return;
    const float tx = t->getPositionX();
    const float b = getPositionX() - tx;
    // At least 1, since the draw below takes a remainder by it.
    const int s = std::max(1, static_cast<int>(t->getBlackActor() ? t->getBlackActor()->getSafeDis() : 0.f));
    // For a safe distance of 100 this gives 100 to 298; for 120 the largest draws would reach 358
    // and are held at 300.
    const int f = std::min(300, s + 2 * static_cast<int>(std::labs(lrand48()) % s));
    float px = b > 0.f ? tx + static_cast<float>(f) : tx - static_cast<float>(f);
    clampToMapArea(px);
    m_targetMovePos = eng::Vec2(px, 120.f);
}

// A fighter without an armature counts as standing on the ground.
bool FightActor::isLandGround() const { return !m_armature || m_armature->getPositionY() <= 0.f; }

// ---- victory hooks ---------------------------------------------------------------------------------

void FightActor::readyVictory() {
    // The fighter's own timing and the armature's speed are halved together, so movement and
    // animation stay in step.
    timeScale = 0.5f;
    if (m_armature) m_armature->getAnimation()->setSpeedScale(0.5f);
    if (getKind() == FighterKind::Monster && m_blackActor) m_blackActor->setHp(0.f);
    if (getKind() == FighterKind::Hero) stopMove();
}

void FightActor::stageVictory() {
    // Ends the slow motion that readyVictory began.
    timeScale = 1.f;
    if (m_armature) m_armature->getAnimation()->setSpeedScale(1.f);
    // The event is left pending, not acted on here.
    if (getKind() == FighterKind::Hero) setPendingEventName("EVENT_VICTORY");
}

// ---- effects -------------------------------------------------------------------------------------

namespace {
// An effect without an armature, such as a number or an image, is never done by this test, so
// upkeep leaves it in place.
bool effectDone(const Effect* e) { return e && e->getArmature() && e->getArmature()->getAnimation()->isComplete(); }

void upkeep(eng::Node* layer, const FightActor& f) {
    if (!layer) return;
    const float y = f.getArmature() ? f.getArmature()->getPositionY() : 0.f;
    const float scaleX = f.getFlipX() ? -1.f : 1.f;
    // One look at each child: a finished effect is noted, the others follow the fighter. Placing
    // one touches no other child, so the finished ones can go afterwards, last first.
    std::vector<Effect*> finished;
    for (eng::Node* n : layer->getChildren()) {
        auto* e = dynamic_cast<Effect*>(n);
        if (!e) continue;
        if (effectDone(e)) {
            finished.push_back(e);
            continue;
        }
        if (e->getFollowY()) e->setPositionY(y);
        // The mirror goes on the effect node, so the scale of the armature inside it is kept.
        e->setScaleX(scaleX);
    }
    for (auto it = finished.rbegin(); it != finished.rend(); ++it) layer->removeChild(*it, true);
}
} // namespace

void FightActor::updateFrontEffect() { upkeep(m_frontEffectLayer, *this); }
void FightActor::updateBackEffect() { upkeep(m_backEffectLayer, *this); }

// The armature's parent is the effect that holds it, so removing the parent takes both away.
// Movement events other than completion are ignored.
void FightActor::effAnimEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& name) {
    (void)name;
    if (type != eng::MovementEventType::Complete || !armature) return;
    eng::Node* effect = armature->getParent();
    if (effect && effect->getParent()) effect->removeFromParent(true);
}

void FightActor::removeFrontEffectTagged(int tag) {
    // Several effects may share the tag, so the search is repeated until it finds none.
    if (!m_frontEffectLayer) return;
    while (eng::Node* n = m_frontEffectLayer->getChildByTag(tag)) m_frontEffectLayer->removeChild(n, true);
}
