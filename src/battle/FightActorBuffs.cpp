// A fighter's buffs: putting them on (own side, struck side, friends) and the apply and remove
// handler of every buff type.
#include "battle/BattleRecords.h"
#include "battle/BuffManager.h"
#include "battle/Effect.h"
#include "battle/FightActor.h"
#include "battle/FightFormula.h"
#include "battle/HitEffectLayer.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <cstdlib>

namespace {
// A resource name counts only when it is neither empty nor the literal text "null"; putBuffEffect
// shows nothing for either.
bool usable(const std::string& s) { return !s.empty() && s != "null"; }

// A missing row, or one that is not a JSON object, gives an empty string, which usable() rejects,
// so a buff without table data simply has no effect on screen.
std::string resOf(int id) {
    const rapidjson::Value* row = BuffManager::rowOf(id);
    return row && row->IsObject() ? eng::json::getString(*row, "res") : std::string();
}
} // namespace

// An empty handler means the type has no entry or a null one, and the callers refuse the buff on
// that. The returned function holds a raw pointer to this fighter, so it must not be called after
// the fighter is gone.
BuffHandler FightActor::applyHandlerOf(int type) {
    auto it = buffApplyHandlers.find(type);
    if (it == buffApplyHandlers.end() || !it->second) return {};
    BuffMember m = it->second;
    return [this, m](Buff* b) { (this->*m)(b); };
}

// Same lookup as applyHandlerOf, but the member is wrapped so that the effect is cleared too, even
// for handlers that do not go through endBuff.
BuffHandler FightActor::removeHandlerOf(int type) {
    auto it = buffRemoveHandlers.find(type);
    if (it == buffRemoveHandlers.end() || !it->second) return {};
    BuffMember m = it->second;
    // Whatever the handler does, the buff's effect leaves the screen with it.
    return [this, m](Buff* b) {
        // The id is read before the handler runs, because the handler may take the buff out of the
        // manager and b need not be valid after that.
        const int id = b->getBuffId();
        (this->*m)(b);
        removeFrontEffectTagged(id);
    };
}

// The buff id doubles as the child tag in the front layer, which is how removeFrontEffectTagged
// finds the effect again. With replaceOld the earlier effect of the same id goes first, so a
// renewed buff does not stack two.
void FightActor::putBuffEffect(int id, bool replaceOld) {
    const std::string res = resOf(id);
    if (!usable(res) || !m_frontEffectLayer) return;
    if (replaceOld) removeFrontEffectTagged(id);
    Effect* e = Effect::create();
    e->initWithArmature(res, 1.f);
    e->setFollowY(true);
    m_frontEffectLayer->addChild(e, 0, id);
}

// Runs the gates in order: side, chance, immunity, handlers. Nothing on the fighter changes until
// all are passed. hurt() also calls this directly with ownSide true and rate 100 for buffs a
// fighter puts on itself.
void FightActor::addSingleBUff(bool ownSide, int id, int rate) {
    if (!m_buffManager || !m_blackActor) return;
    BuffManager::initIdTable();
    const int target = BuffManager::targetOf(id);
    // Target 1 is accepted only on the own side and target 2 only on the struck side; other target
    // values pass both tests.
    if (target == 2 && ownSide) return;
    if (target == 1 && !ownSide) return;
    // The roll is 0 to 99 and is refused only when it is above rate, so a rate of 100 cannot fail.
    const long roll = std::labs(lrand48() % 100);
    if (roll > rate) return;
    // The immunity question is put only for debuffs, and only once the chance roll has passed;
    // helpful buffs skip it.
    if (BuffManager::isDebuff(id) && FightFormula::isImmuBuff(*m_blackActor)) return;
    const int type = BuffManager::typeOf(id);
    BuffHandler apply = applyHandlerOf(type);
    BuffHandler remove = removeHandlerOf(type);
    // Both halves are required: a buff that could be applied but not undone is not put on at all.
    if (!apply || !remove) return;
    const int result = m_buffManager->addBuff(id, std::move(apply), std::move(remove));
    // Results 1 and 2 both show the effect, and any old one is replaced; other results leave the
    // screen as it was.
    if (result == 1 || result == 2) putBuffEffect(id, true);
}

// Walks the tag's buff list of id and rate. Target 3 is broadcast to friends, without a roll here;
// the others go to addSingleBUff on this fighter. The hit paths call it with ownSide false on the
// fighter that was struck.
void FightActor::addBuff(bool ownSide, const SkillTag* tag) {
    if (!tag) return;
    BuffManager::initIdTable();
    // Copy: a buff may change this fighter while the list is walked.
    const std::map<int, int> list = tag->getBuffList();
    for (const auto& [id, rate] : list) {
        if (BuffManager::targetOf(id) == 3) {
            __ADD_BUFF_FRIEND msg;
            // Side 1 stands for the hero and witnesses, side 0 for the rest; addBuffFromFriend
            // compares against the same two numbers.
            msg.side = (m_bHero || getKind() == FighterKind::Witness) ? 1 : 0;
            msg.buffId = id;
            msg.rate = static_cast<float>(rate);
            // The message lives on this stack frame, so a listener must read it during the
            // dispatch and not keep the pointer.
            eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("ADD_BUFF_FRIEND", &msg);
        } else {
            addSingleBUff(ownSide, id, rate);
        }
    }
}

// Receiving end of the broadcast from addBuff. Each receiver makes its own roll, so one broadcast
// can take on one fighter and fail on another.
void FightActor::addBuffFromFriend(eng::EventCustom* event) {
    auto* msg = event ? static_cast<__ADD_BUFF_FRIEND*>(event->getUserData()) : nullptr;
    if (!msg || !m_buffManager || !m_blackActor) return;
    const FighterKind kind = getKind();
    // Only the Hero kind accepts side 1 and only the Monster kind side 0. A witness can send for
    // side 1 but is not itself a receiver.
    if (!((kind == FighterKind::Hero && msg->side == 1) || (kind == FighterKind::Monster && msg->side == 0))) return;
    BuffManager::initIdTable();
    const long roll = std::labs(lrand48() % 100);
    if (static_cast<float>(roll) > msg->rate) return;
    if (BuffManager::isDebuff(msg->buffId) && FightFormula::isImmuBuff(*m_blackActor)) return;
    const int type = BuffManager::typeOf(msg->buffId);
    BuffHandler apply = applyHandlerOf(type);
    BuffHandler remove = removeHandlerOf(type);
    if (!apply || !remove) return;
    // Unlike addSingleBUff, the effect is added only for result 1 and no older one is cleared
    // first.
    if (m_buffManager->addBuff(msg->buffId, std::move(apply), std::move(remove)) == 1) putBuffEffect(msg->buffId, false);
}

// Shared ending of the remove handlers. The id is copied first and removeBuff comes last, so b is
// not touched after the manager has dropped it.
void FightActor::endBuff(Buff* b) {
    const int id = b->getBuffId();
    removeFrontEffectTagged(id);
    if (m_buffManager) m_buffManager->removeBuff(id);
}

// Value type 1 is a flat amount, type 0 a percentage of base, and others give 0. For example,
// value 20 on base 300 gives 60 for type 0 and 20 for type 1.
float FightActor::buffAmount(const Buff* b, float base) {
    if (b->getValueType() == 1) return b->getValue();
    if (b->getValueType() == 0) return b->getValue() * base / 100.f;
    return 0.f;
}

// ---- handlers -----------------------------------------------------------------------------------

#define VARNO_LOG_ONLY(fn) \
    void FightActor::fn(Buff* b) { \
        (void)b; \
        eng::log(#fn "!"); \
    }

// These handlers write their own name to the log and change nothing on the fighter. They are still
// real members, so a type mapped to a pair of them passes the handler test in addSingleBUff.
VARNO_LOG_ONLY(buffChangeMaxHp)
VARNO_LOG_ONLY(removeMaxHpBuff)
VARNO_LOG_ONLY(removeCurrHpBuff)
VARNO_LOG_ONLY(buffChangeHpRecover)
VARNO_LOG_ONLY(removeHpRecoverBuff)
VARNO_LOG_ONLY(buffChangeMaxMp)
VARNO_LOG_ONLY(removeMaxMpBuff)
VARNO_LOG_ONLY(removeCurrMpBuff)
VARNO_LOG_ONLY(buffChangeMpRecover)
VARNO_LOG_ONLY(removeMpRecoverBuff)
VARNO_LOG_ONLY(buffChangeMaxAp)
VARNO_LOG_ONLY(removeMaxApBuff)
VARNO_LOG_ONLY(buffChangeAp)
VARNO_LOG_ONLY(removeCurrApBuff)
VARNO_LOG_ONLY(buffChangeApRecover)
VARNO_LOG_ONLY(removeApRecoverBuff)
VARNO_LOG_ONLY(removeHitRatioBuff)
VARNO_LOG_ONLY(buffChangeDodgeRatio)
VARNO_LOG_ONLY(removeDodgeRatioBuff)
VARNO_LOG_ONLY(buffChangeCritRatio)
VARNO_LOG_ONLY(removeCritRatioBuff)
VARNO_LOG_ONLY(buffChangeTenacity)
VARNO_LOG_ONLY(removeTenacityBuff)
VARNO_LOG_ONLY(buffChangeMoveSpeed)
VARNO_LOG_ONLY(removeMoveSpeedBuff)
VARNO_LOG_ONLY(buffChangeDeFloat)
VARNO_LOG_ONLY(removeDefloatBuff)
VARNO_LOG_ONLY(buffChangeDeHitDown)
VARNO_LOG_ONLY(removeDehitDownBuff)
VARNO_LOG_ONLY(removeFrozenBuff)
VARNO_LOG_ONLY(buffChangeIceResist)
VARNO_LOG_ONLY(removeIceResistBuff)
VARNO_LOG_ONLY(buffChangeFireResist)
VARNO_LOG_ONLY(removeFireResistBuff)
VARNO_LOG_ONLY(buffChangeThunderResist)
VARNO_LOG_ONLY(removeThunderResistBuff)
VARNO_LOG_ONLY(buffChangeWindResist)
VARNO_LOG_ONLY(removeWindResistBuff)
VARNO_LOG_ONLY(buffChangeLightResist)
VARNO_LOG_ONLY(removeLightResistBuff)
VARNO_LOG_ONLY(buffChangeDarkResist)
VARNO_LOG_ONLY(removeDarkResistBuff)
VARNO_LOG_ONLY(removeImmuFixBuff)
VARNO_LOG_ONLY(buffImmuFrozen)
VARNO_LOG_ONLY(removeImmuFrozenBuff)

#undef VARNO_LOG_ONLY

void FightActor::buffChangeHitRatio(Buff* b) {
    (void)b;
    eng::log("Here!");
}

void FightActor::buffChangeHp(Buff* b) {
    eng::log("buffChangeHp!");
    // A fighter already at 0 hp is skipped, so a healing buff cannot bring it back.
    if (!m_blackActor || m_blackActor->getHp() <= 0.f) return;
    float change = 0.f;
    // change is a loss, so its sign matters: flat value 30 takes 30 hp, while percentage value 10
    // on 500 max hp gives -50 and therefore heals 50.
    if (b->getValueType() == 1) change = b->getValue();
    else if (b->getValueType() == 0) change = -(b->getValue() * m_blackActor->getMaxHp() / 100.f);
    if (HitEffectLayer* layer = getHitEffectLayer())
        layer->addHurtNum(getKind() == FighterKind::Hero, static_cast<int>(change), getPosition());
    // Subtracting a negative change raises hp, so both ends are clamped: with 480 of 500 hp, a
    // change of -50 stops at 500.
    const float hp = std::min(std::max(0.f, m_blackActor->getHp() - change), m_blackActor->getMaxHp());
    setHp(hp);
    // A fighter worn down to 0 by a buff must still fall and die.
    if (m_blackActor->getHp() <= 0.f && !m_deathFall) {
        // The flag makes the fall start once; checkDeathFall tests the same flag and will not
        // start a second one.
        m_deathFall = true;
        hurtEvent = eventVal("EVENT_WAISTFELLGROUND");
        pendingEvent = eventVal("EVENT_WAISTFELLGROUND");
    }
}

void FightActor::buffChangeMp(Buff* b) {
    eng::log("buffChangeMp!");
    if (!m_blackActor) return;
    // Here a positive value adds for both value types, unlike buffChangeHp, where a flat value
    // takes away.
    setMp(m_blackActor->getMp() + buffAmount(b, m_blackActor->getMaxMp()));
}

void FightActor::buffChangeAttack(Buff* b) {
    eng::log("buffChangeAttack!");
    if (!m_blackActor) return;
    // The share goes into a separate buff total and is worked out from getAttack(), so percentages
    // do not compound: two 10 percent buffs on attack 200 add 20 each, 40 together.
    m_blackActor->setBuffAttack(m_blackActor->getBuffAttack() + buffAmount(b, m_blackActor->getAttack()));
}

void FightActor::removeAttackBuff(Buff* b) {
    eng::log("removeAttackBuff!");
    if (m_blackActor)
        m_blackActor->setBuffAttack(m_blackActor->getBuffAttack() - buffAmount(b, m_blackActor->getAttack()));
    endBuff(b);
}

void FightActor::buffChangeDefence(Buff* b) {
    eng::log("buffChangeDefence!");
    if (!m_blackActor) return;
    // Kept apart from the base defence in the same way as the attack share, so that
    // removeDefenceBuff can subtract it again.
    m_blackActor->setBuffDefence(m_blackActor->getBuffDefence() + buffAmount(b, m_blackActor->getDefence()));
}

void FightActor::removeDefenceBuff(Buff* b) {
    eng::log("removeDefenceBuff!");
    if (m_blackActor)
        m_blackActor->setBuffDefence(m_blackActor->getBuffDefence() - buffAmount(b, m_blackActor->getDefence()));
    endBuff(b);
}

void FightActor::buffFaintState(Buff* b) {
    (void)b;
    eng::log("buffFaintState!");
    // Also cleared by buffImmuAll and buffImmuFaint, so the state can end before the buff itself
    // does.
    m_isFaint = true;
}

void FightActor::removeFaintBuff(Buff* b) {
    eng::log("removeFaintBuff!");
    m_isFaint = false;
    endBuff(b);
}

void FightActor::buffFixState(Buff* b) {
    (void)b;
    eng::log("buffFixState!");
    m_isFix = true;
}

void FightActor::removeFixBuff(Buff* b) {
    (void)b;
    eng::log("removeFixBuff!");
    m_isFix = false;
}

void FightActor::buffFrozenState(Buff* b) {
    (void)b;
    eng::log("buffFrozenState!");
    // Freezing sets no flag here; it is handed to the state machine as a pending event.
    setPendingEventName("EVENT_FROZEN");
}

void FightActor::buffImmuAll(Buff* b) {
    (void)b;
    eng::log("buffImmuAll!");
    // Clears a faint already in force, then queues an event so the state machine can leave its
    // state as well.
    m_isFaint = false;
    setPendingEventName("EVENT_DESTATE");
}

void FightActor::removeImmuAllDeBuff(Buff* b) {
    eng::log("removeImmuAllDeBuff!");
    if (!m_buffManager) return;
    // The immunity is lifted before the buff is dropped, since both calls read the id from b and b
    // may not outlast removeBuff.
    m_buffManager->removeImmu(b->getBuffId());
    m_buffManager->removeBuff(b->getBuffId());
}

void FightActor::buffImmuFaint(Buff* b) {
    (void)b;
    eng::log("buffImmuFaint!");
    m_isFaint = false;
}

void FightActor::removeImmuFaintBuff(Buff* b) {
    eng::log("removeImmuFaintBuff!");
    if (!m_buffManager) return;
    m_buffManager->removeImmu(b->getBuffId());
    m_buffManager->removeBuff(b->getBuffId());
}

void FightActor::buffImmuFix(Buff* b) {
    (void)b;
    eng::log("buffImmuFix!");
    setPendingEventName("EVENT_DEFIX");
}

void FightActor::buffInvincible(Buff* b) {
    (void)b;
    m_isInvincible = true;
}

void FightActor::removeInvincible(Buff* b) {
    m_isInvincible = false;
    // Full opacity is restored along with the flag, so a faded look does not stay behind after the
    // buff.
    if (m_armature) m_armature->setOpacity(255);
    endBuff(b);
}

void FightActor::buffPA(Buff* b) {
    (void)b;
    // While this is set, reactionCancelled and bodyHurt let a blow do its damage but suppress the
    // flinch, except when the blow kills.
    m_isPA = true;
}

void FightActor::removePA(Buff* b) {
    m_isPA = false;
    endBuff(b);
}

void FightActor::buffDisableSkill(Buff* b) {
    // The buff's value, cut to a whole number, says what to switch; the second field is 0 here and
    // 1 in removeDisableSkill, which sends the same value to undo it.
    __SWITCH_SKILL_ENABLE msg{static_cast<int>(b->getValue()), 0};
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("SWITCH_SKILL_ENABLE", &msg);
}

void FightActor::removeDisableSkill(Buff* b) {
    __SWITCH_SKILL_ENABLE msg{static_cast<int>(b->getValue()), 1};
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("SWITCH_SKILL_ENABLE", &msg);
    // Comes after the message, because the message still needs the value from b.
    if (m_buffManager) m_buffManager->removeBuff(b->getBuffId());
}

void FightActor::buffReverseMove(Buff* b) {
    (void)b;
    m_reverseMove = true;
}

void FightActor::removeReverseMove(Buff* b) {
    m_reverseMove = false;
    endBuff(b);
}

// The value is cut to a whole number before use, so 2.9 acts as 2.
void FightActor::buffMad(Buff* b) { setSlowRate(static_cast<int>(b->getValue())); }

void FightActor::removeMad(Buff* b) {
    // The rate goes back to 1, not to whatever it was before the buff.
    setSlowRate(1);
    endBuff(b);
}
