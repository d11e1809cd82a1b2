// What happens to a fighter when it is struck: the three hit paths, punch tags, hit-stop and
// stiffness, the attacker's combo, damage numbers and hit effects.
#include "battle/ActorLayer.h"
#include "battle/BattleRecords.h"
#include "battle/Bullet.h"
#include "battle/Effect.h"
#include "battle/FightActor.h"
#include "battle/FightFormula.h"
#include "battle/HitEffectLayer.h"
#include "control/ClientLogic.h"
#include "control/E2LProtocol.h"
#include "engine/action/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Numeric.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Both kinds of stiffness use this one key, because both end in the same DeStiff call.
const char* const kDeStiffKey = "fight_destiff";

// Accepts a null layer, and passes over children that are not effects or have no armature yet.
void pauseEffects(eng::Node* layer, bool pause) {
    if (!layer) return;
    for (eng::Node* n : layer->getChildren()) {
        auto* e = dynamic_cast<Effect*>(n);
        if (!e || !e->getArmature()) continue;
        if (pause) e->getArmature()->getAnimation()->pause();
        else e->getArmature()->getAnimation()->resume();
    }
}

bool usable(const std::string& s) { return !s.empty() && s != "null"; }
} // namespace

// Entry point for a strike. It drops records meant for another fighter, repeats of a blow already
// taken, and blows the current state shrugs off, then picks one of the three hit paths by the
// attacker's type.
void FightActor::parseHurtEvent(eng::EventCustom* event) {
    auto* rec = event ? static_cast<__HURT_EVENT*>(event->getUserData()) : nullptr;
    if (!rec || rec->victim != this || !rec->attacker) return;
    auto* bullet = dynamic_cast<Bullet*>(rec->attacker);
    auto* fighter = dynamic_cast<FightActor*>(rec->attacker);
    if (!bullet && !fighter) return;
    const int key = rec->attacker->getCreateId();
    const int tag = bullet ? bullet->getAttackTag() : fighter->getAttackTag();
    // The map holds the last attack tag taken from each attacker. If attacker 7 lands tag 3,
    // further events with 7 and 3 are ignored while the blow overlaps; tag 4 gets through.
    auto it = m_punchTags.find(key);
    if (it != m_punchTags.end() && it->second == tag) return;
    if (m_dieLie) return;
    // In state 10 only a blow flagged to hit to the ground connects.
    if (currState == 10 && !(bullet ? bullet->getHit2Ground() : fighter->getHit2Ground())) return;
    if (currState == 23) return;
    // Stored only after the state tests, so a blow refused there is not used up and may still land
    // if the state changes while it lasts.
    m_punchTags[key] = tag;
    if (bullet) {
        m_bulletAttacker.reset(bullet);
        skillBulletHurt();
        return;
    }
    m_attacker.reset(fighter);
    // An attack in progress wins over acting as a bomb. If the fighter is doing neither, nothing
    // happens, though its tag is already recorded.
    if (fighter->getAtking()) hurt();
    else if (fighter->getAsBomb()) bodyHurt();
}

void FightActor::showDamage(bool crit, float dmg) {
    HitEffectLayer* layer = getHitEffectLayer();
    if (!layer) return;
    const bool hero = getKind() == FighterKind::Hero;
    if (!crit) {
        // The shown number is cut to a whole one while hp uses the full value: 12.7 damage shows
        // as 12.
        layer->addHurtNum(hero, static_cast<int>(dmg), getPosition());
    } else {
        layer->addCritHurtNum(hero, static_cast<int>(dmg), getPosition());
        layer->addCritFlag(getPosition());
    }
}

void FightActor::showHitEffect(const SkillTag& tag, const std::string& boneName) {
    if (m_hurtEffectLayer && usable(tag.getHitEffect())) {
        // An empty bone name gives offset 0,0, so the effect then appears around the layer's
        // origin.
        eng::Vec2 bone = boneName.empty() ? eng::Vec2() : bonePosition(boneName.c_str());
        Effect* e = Effect::create();
        e->initWithArmatureAR(tag.getHitEffect(), 1.f);
        // The bone's x is mirrored for a flipped fighter, then 0 to 9 is added so repeated hits do
        // not overlap exactly: bone x 30 flipped lands between -30 and -21.
        const float x = (m_flipX ? -bone.x : bone.x) + static_cast<float>(lrand48() % 10);
        const float y = bone.y + static_cast<float>(lrand48() % 10);
        e->setPosition(x, y);
        m_hurtEffectLayer->addChild(e);
    }
    // Independent of the effect: the sound plays even when there is no layer or no effect name.
    if (usable(tag.getHitSoundRes())) playSound(tag.getHitSoundRes(), true);
}

// Returns true only on the call that starts the fall; once m_deathFall is set it answers false.
// reactionCancelled relies on this to let the killing blow's reaction through.
bool FightActor::checkDeathFall() {
    if (!m_blackActor || m_blackActor->getHp() > 0.f || m_deathFall) return false;
    m_deathFall = true;
    hurtEvent = eventVal("EVENT_WAISTFELLGROUND");
    m_currHitDownVal = 0.f;
    // A hero struck down by a blow that asked for no reaction would lie at 0 hp for ever.
    if (getKind() == FighterKind::Hero && pendingEvent == -1) pendingEvent = eventVal("EVENT_WAISTFELLGROUND");
    return true;
}

namespace {
// The bone a reaction's hit effect shows at.
std::string boneForEvent(const std::string& name) {
    if (name == "EVENT_HEADHURT" || name == "EVENT_HEADFELLGROUND") return "HeadHurtPoint";
    if (name == "EVENT_WAISTHURT" || name == "EVENT_WAISTFELLGROUND" || name == "EVENT_HIT2AIR" ||
        name == "EVENT_AIRHIT" || name == "EVENT_KG" || name == "EVENT_KW")
        return "WaistHurtPoint";
    // Other reactions name no bone, and showHitEffect then falls back to the origin.
    return {};
}
} // namespace

// Shows the number, lowers hp and returns the damage the caller should go on with. The caller must
// have checked m_blackActor.
float FightActor::takeDamage(bool crit, float dmg) {
    showDamage(crit, dmg);
    float hp = std::max(0.f, m_blackActor->getHp() - dmg);
    // A plot-protected fighter is held at 10 hp and the damage returned is 0: with 40 hp and a
    // blow of 60, the screen shows 60, hp becomes 10, and the later tests for dmg above 0 in
    // reactionCancelled do not fire.
    if (m_blackActor->getPlotProtect() && hp <= 0.f) {
        hp = 10.f;
        dmg = 0.f;
    }
    setHp(hp);
    return dmg;
}

// Keeps the blow's strength on the thrown fighter, because bodyHurt takes its damage from these
// bomb values when this fighter then hits others.
void FightActor::throwToWall(const SkillTag& tag, float dmg) {
    m_currHitDownVal = 0.f;
    m_bombHitDownVal = tag.getHitDownVal();
    m_bombHitVal = dmg;
    setPendingEventName("EVENT_KW");
}

// air is 0 when the blow asks for no launch, 1 when the launch succeeds and 2 when it is resisted.
// Only 1 can launch, with air before wall before ground if several flags are set. False tells the
// caller to play the ordinary ground reaction.
bool FightActor::groundLaunch(bool toAir, bool toWall, bool toGround, int air, const SkillTag& tag, float dmg) {
    if (air != 1) return false;
    if (toAir) {
        m_currHitDownVal = 0.f;
        setPendingEventName("EVENT_HIT2AIR");
    } else if (toWall) {
        throwToWall(tag, dmg);
    } else if (toGround) {
        setPendingEventName("EVENT_KG");
    } else {
        return false;
    }
    return true;
}

void FightActor::airReaction(bool toWall, int air, const SkillTag& tag, float dmg) {
    // A wall throw also works on a fighter already in the air; otherwise each hit there is an air
    // hit.
    if (toWall && air == 1) {
        throwToWall(tag, dmg);
        return;
    }
    setPendingEventName("EVENT_AIRHIT");
    // A speed of 0 is not saved, so a hit that comes while the fighter hangs still keeps the speed
    // saved earlier.
    if (m_vSpeed != 0.f) m_savedVSpeed = m_vSpeed;
    m_sideAccel = 2.f;
    m_backInAir = false;
}

// m_currHitDownVal is a reserve that hits drain; a knock-down is rolled only once it is used up.
// From 10, blows of 4 leave 6, then 2, then -2, and the third one rolls.
void FightActor::knockDownRoll(const SkillTag& tag) {
    if (m_currHitDownVal > 0.f) return;
    if (!FightFormula::isHitDown(*m_blackActor)) {
        // A resisted knock-down leaves a reserve of 1, so the next blow worth 1 or more rolls
        // again. Rate 100 means the buff's chance roll cannot fail.
        m_currHitDownVal = 1.f;
        addSingleBUff(true, 34, 100);
        return;
    }
    hurtEvent = eventVal(tag.getHitDownVal() < m_deHitDownVal ? "EVENT_HEADFELLGROUND" : "EVENT_WAISTFELLGROUND");
    // The fighter goes down and the reserve is filled again for the next round.
    m_currHitDownVal = m_blackActor->getDeHitDownVal();
}

bool FightActor::reactionCancelled(float dmg, bool exempt) {
    // Must come first: it starts the death fall as a side effect, and a blow that kills is never
    // cancelled by the tests below.
    if (checkDeathFall()) return false;
    const bool unbreakable = m_currSkill && !m_currSkill->getCanBreak() && dmg > 0.f;
    // State 2 cancels in any case, while the other two need damage above 0. exempt lifts only the
    // unbreakable-skill rule. An event of -1 means that none is waiting.
    if (currState == 2 || (m_isPA && dmg > 0.f) || (unbreakable && !exempt)) {
        pendingEvent = -1;
        hurtEvent = -1;
        return true;
    }
    return false;
}

void FightActor::knockBack(const SkillTag& tag, bool attackerFacesLeft) {
    float v = 0.f;
    const float range = tag.getChatterRange();
    // Ground and air have their own shake count and push speed, while the shake range is shared.
    if (isLandGround()) {
        m_chatterCount = tag.getChatterLoop();
        v = tag.getHitBackSpeed();
    } else {
        m_chatterCount = tag.getAirChatterLoop();
        v = tag.getAirHitBackSpeed();
    }
    // The shake swings to one side, the other and back: range 4 gives -4, 4, -4.
    m_chatterOffsets[0] = -range;
    m_chatterOffsets[1] = range;
    m_chatterOffsets[2] = -range;
    // The push goes the way the attacker faces, so a speed of 6 becomes -6 when it faces left, and
    // the lying slide is a third of that, -2.
    m_hurtMoveSpeed = attackerFacesLeft ? -v : v;
    m_lieShockSpeed = m_hurtMoveSpeed / 3.f;
}

// Call this after knockBack, which sets the shake count tested here. The paused animation is
// started again by DeStiff.
void FightActor::freezeForTheShake(const SkillTag& tag) {
    if (m_armature) m_armature->getAnimation()->pause();
    // With no shake to play, the shake's end never comes: start the stiffness now.
    if (m_chatterCount == 0) startHurtStiff(tag.getHitStiffDur());
}

// Without a state machine the name is empty, which boneForEvent turns into no bone.
std::string FightActor::pendingEventName() const {
    return stateMachine ? stateMachine->findEventName(pendingEvent) : std::string();
}

// A fighter's own blow. The order matters: damage, combo and buffs are settled first, then the
// reaction is chosen, then the effect is shown, and only after that may the reaction be cancelled.
void FightActor::hurt() {
    FightActor* a = m_attacker.get();
    if (!a || !m_blackActor || !a->getBlackActor()) return;
    const SkillTag* t = a->getCurrSkillTag();
    if (!t) return;  // no segment in force: no hit
    BlackActor& own = *m_blackActor;
    const BlackActor& ar = *a->getBlackActor();
    m_attackerSkill = a->getCurrSkill() ? std::make_unique<Skill>(*a->getCurrSkill()) : nullptr;
    // Skill and segment are copied, so the rest of this method and later steps do not depend on
    // the attacker staying in the same segment.
    m_attackerTag = std::make_unique<SkillTag>(*t);
    const SkillTag& tag = *m_attackerTag;

    const bool crit = FightFormula::isCirt(ar.getCritRatio(), own);
    // Attack counts as at least 1, even if a negative buff share outweighs the base.
    const int atk = static_cast<int>(std::max(1.f, ar.getAttack() + ar.getBuffAttack()));
    float dmg = FightFormula::calSkillHurt(tag, atk, own);
    // The combo factor is a percentage added on top, and a critical hit doubles the result: 200
    // damage with factor 15 gives 230, or 460 when critical.
    dmg = static_cast<float>(static_cast<double>(dmg) + static_cast<double>(dmg) * (a->getComboFactor() / 100.0));
    if (crit) dmg *= 2.f;
    dmg = takeDamage(crit, dmg);
    a->addCombo();
    // False marks the struck side, so buffs with target 1 are skipped here.
    addBuff(false, &tag);

    int air = 0;
    // The launch roll is made only if the attacker asks for one; 0 keeps "not asked" apart from 2,
    // "resisted".
    if (a->getHit2Air() || a->getHit2Ground() || a->getHit2Wall()) air = FightFormula::isHit2Air(own) ? 1 : 2;
    if (isLandGround()) {
        if (!groundLaunch(a->getHit2Air(), a->getHit2Wall(), a->getHit2Ground(), air, tag, dmg)) {
            // A spent hero takes the damage only, unless the blow kills: then it must fall.
            if (getKind() == FighterKind::Hero && m_currHitDownVal <= 0.f && own.getHp() > 0.f) return;
            if (air == 2) addSingleBUff(true, 34, 100);
            if (a->getAttackHead()) setPendingEventName("EVENT_HEADHURT");
            else if (a->getAttackWaist()) setPendingEventName("EVENT_WAISTHURT");
            // Drained before the roll, so the blow that empties the reserve can itself knock down.
            // knockDownRoll sets hurtEvent beside the pending flinch and does not replace it.
            m_currHitDownVal -= tag.getHitDownVal();
            knockDownRoll(tag);
        }
    } else {
        airReaction(a->getHit2Wall(), air, tag, dmg);
    }
    // Has to sit between choosing the reaction and cancelling it: the bone comes from the pending
    // event, which reactionCancelled resets to -1. A cancelled reaction therefore still shows its
    // hit effect and plays its sound.
    showHitEffect(tag, boneForEvent(pendingEventName()));

    const Skill* as = a->getCurrSkill();
    // An attacker using the skill whose id equals its getSkillCID() can break into a skill that
    // otherwise cannot be broken.
    const bool attackerSkillC = as && eng::clampedInt(as->getBaseSkillID()) == ar.getSkillCID();
    if (reactionCancelled(dmg, attackerSkillC)) return;
    // The struck fighter turns to face the attacker, whose own direction tells the side. A
    // full-screen segment can strike from either side, so there the positions are compared.
    if (tag.getFullScreenRange() == 0.f) setDir(a->getFlipX() ? kDirRight : kDirLeft);
    else setDir(a->getPositionX() < getPositionX() ? kDirLeft : kDirRight);
    if (a->getCurrSkill()) knockBack(tag, a->getFlipX());
    freezeForTheShake(tag);
    // Hit-stop for the attacker, reached only if the reaction was not cancelled. An attacker
    // already in it is left alone, so one swing through several fighters does not restart it.
    // States 12, 7 and 8 of the struck fighter select the air duration.
    if (!a->getAtkStiff()) {
        const bool airborne = currState == 12 || currState == 7 || currState == 8;
        a->startAtkStiff(airborne ? tag.getAirAtkStiffDur() : tag.getAtkStiffDur());
    }
}

// Follows hurt() but takes attack, crit and combo factor from the bullet itself, and puts no
// stiffness on the shooter.
void FightActor::skillBulletHurt() {
    auto* b = dynamic_cast<Bullet*>(m_bulletAttacker.get());
    if (!b || !m_blackActor) return;
    const SkillTag* t = b->getCurrSkillTag();
    if (!t) return;
    BlackActor& own = *m_blackActor;
    m_attackerSkill.reset();
    m_attackerTag = std::make_unique<SkillTag>(*t);
    const SkillTag& tag = *m_attackerTag;

    const bool crit = FightFormula::isCirt(static_cast<float>(b->getBaseCrit()), own);
    const int atk = static_cast<int>(b->getBaseAttack());
    float dmg = FightFormula::calSkillHurt(tag, atk, own);
    dmg = static_cast<float>(static_cast<double>(dmg) + static_cast<double>(dmg) * (b->getComboFactor() / 100.0));
    if (crit) dmg *= 2.f;
    dmg = takeDamage(crit, dmg);
    // The combo goes to the layer's hero, and only for bullets with owner type 1.
    if (b->getOwnerType() == 1) {
        auto* layer = dynamic_cast<ActorLayer*>(getParent());
        if (layer && layer->getHero()) layer->getHero()->addCombo();
    }
    addBuff(false, &tag);

    // Drained before the ground test, so hits in the air and launches wear the reserve down too;
    // hurt() drains it only for ordinary ground hits.
    m_currHitDownVal -= tag.getHitDownVal();
    int air = 0;
    if (b->getHit2Air() || b->getHit2Ground() || b->getHit2Wall()) air = FightFormula::isHit2Air(own) ? 1 : 2;
    if (isLandGround()) {
        if (!groundLaunch(b->getHit2Air(), b->getHit2Wall(), b->getHit2Ground(), air, tag, dmg)) {
            if (air == 2) addSingleBUff(true, 34, 100);
            setPendingEventName("EVENT_HEADHURT");
            knockDownRoll(tag);
        }
    } else {
        airReaction(b->getHit2Wall(), air, tag, dmg);
    }
    showHitEffect(tag, boneForEvent(pendingEventName()));

    // No exemption for bullets: an unbreakable skill holds against them unless the blow kills.
    if (reactionCancelled(dmg, false)) return;
    setDir(b->getFlipX() ? kDirRight : kDirLeft);
    knockBack(tag, b->getFlipX());
    freezeForTheShake(tag);
}

void FightActor::bodyHurt() {
    FightActor* a = m_attacker.get();
    if (!a || !m_blackActor || !a->getBlackActor()) return;
    BlackActor& own = *m_blackActor;
    const bool crit = FightFormula::isCirt(a->getBlackActor()->getCritRatio(), own);
    // Being hit by a thrown body costs half of the blow that threw it: a throw of 80 does 40 here,
    // or 80 if this hit is critical.
    float dmg = a->getBombHitVal() * 0.5f;
    if (crit) dmg *= 2.f;
    showDamage(crit, dmg);
    setHp(std::max(0.f, own.getHp() - dmg));
    const bool alive = own.getHp() > 0.f;
    // With m_isPA set, a fighter that survives takes the damage and nothing else, neither drain
    // nor flinch nor effect.
    if (!(m_isPA && alive)) {
        m_currHitDownVal -= a->getBombHitDownVal();
        if (isLandGround()) {
            setPendingEventName("EVENT_HEADHURT");
            if (alive && m_currHitDownVal <= 0.f) {
                if (!FightFormula::isHitDown(own)) {
                    m_currHitDownVal = 1.f;
                    addSingleBUff(true, 34, 100);
                } else {
                    hurtEvent = eventVal("EVENT_WAISTFELLGROUND");
                    m_currHitDownVal = m_deHitDownVal;
                }
            } else if (!alive) {
                // A kill always asks for the fall, with no knock-down roll.
                hurtEvent = eventVal("EVENT_WAISTFELLGROUND");
                m_currHitDownVal = 0.f;
            }
        } else {
            setPendingEventName("EVENT_AIRHIT");
        }
        setDir(a->getFlipX() ? kDirRight : kDirLeft);
        // There is no segment to read a shake from, so count, range and push are fixed: five
        // shakes of 3 and a push of 6, which makes the lying slide 2.
        m_chatterCount = 5;
        m_chatterOffsets[0] = -3.f;
        m_chatterOffsets[1] = 3.f;
        m_chatterOffsets[2] = -3.f;
        m_hurtMoveSpeed = a->getFlipX() ? -6.f : 6.f;
        m_lieShockSpeed = m_hurtMoveSpeed / 3.f;
        if (m_hurtEffectLayer) {
            const eng::Vec2 bone = bonePosition("HeadHurtPoint");
            Effect* e = Effect::create();
            e->initWithArmatureAR("effect_hit2", 1.f);
            e->setPosition((m_flipX ? -bone.x : bone.x) + static_cast<float>(lrand48() % 10),
                           bone.y + static_cast<float>(lrand48() % 10));
            m_hurtEffectLayer->addChild(e);
        }
    }
}

// Forgets the last tag from one attacker, so the same tag can hit again. The event's user data
// must point to an Actor.
void FightActor::resetPunchTag(eng::EventCustom* event) {
    auto* who = event ? static_cast<Actor*>(event->getUserData()) : nullptr;
    if (!who || m_dieLie || m_punchTags.empty()) return;
    m_punchTags.erase(who->getCreateId());
}

void FightActor::startAtkStiff(float d) {
    // Exactly one of the two stiffness flags is set at a time; startHurtStiff does the reverse.
    m_hurtStiff = false;
    m_atkStiff = true;
    if (m_armature) m_armature->getAnimation()->pause();
    pauseEffects(m_frontEffectLayer, true);
    pauseEffects(m_backEffectLayer, true);
    scheduleOnce([this](float) { DeStiff(); }, d, kDeStiffKey);
}

// Unlike startAtkStiff this pauses nothing itself; on the hit paths freezeForTheShake has already
// paused the armature.
void FightActor::startHurtStiff(float d) {
    m_hurtStiff = true;
    m_atkStiff = false;
    scheduleOnce([this](float) { DeStiff(); }, d, kDeStiffKey);
}

// Ends either kind of stiffness, and resumes effects on both layers even if only the armature had
// been paused.
void FightActor::DeStiff() {
    m_hurtStiff = false;
    m_atkStiff = false;
    if (m_armature) m_armature->getAnimation()->resume();
    pauseEffects(m_frontEffectLayer, false);
    pauseEffects(m_backEffectLayer, false);
}

void FightActor::addCombo() {
    // Each hit adds one step and schedules one clearCombo that takes a step away. With a step of 2
    // seconds and hits at 0 and 1, the time is 4, drops to 2 at second 2 and to 0 at second 3, so
    // the combo ends one step after the last hit.
    m_comboTime += m_comboStep;
    ++m_comboNum;
    m_showCombo = true;
    m_maxCombo = std::max(m_maxCombo, m_comboNum);
    runAction(eng::Sequence::create(eng::Delay::create(m_comboStep), eng::Call::create([this] { clearCombo(); })));
    if (getKind() == FighterKind::Hero) {
        __E2L_ADD_COMBO msg;
        msg.combo = m_comboNum;
        ClientLogic::instance()->ProcessUIRequest(&msg);
    }
}

void FightActor::clearCombo() {
    m_comboTime -= m_comboStep;
    // Time left means a later hit is still running, so the count stays until that hit's own call
    // arrives.
    if (m_comboTime > 0.f) return;
    m_showCombo = false;
    m_comboNum = 0;
    if (getKind() == FighterKind::Hero) {
        E2LRequest msg{15};
        ClientLogic::instance()->ProcessUIRequest(&msg);
    }
}

// Keeps running hit effects on the fighter: the layer follows its position, while each armature
// takes over its facing and its height. Without an armature the height is 0.
void FightActor::adjustHurtEffectPos() {
    if (!m_hurtEffectLayer) return;
    const float y = m_armature ? m_armature->getPositionY() : 0.f;
    for (eng::Node* n : m_hurtEffectLayer->getChildren()) {
        auto* e = dynamic_cast<Effect*>(n);
        if (!e || !e->getArmature()) continue;
        e->getArmature()->setScaleX(m_flipX ? -1.f : 1.f);
        e->getArmature()->setPositionY(y);
    }
    m_hurtEffectLayer->setPosition(getPosition());
}
