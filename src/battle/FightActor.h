#pragma once
// The actor that fights: the common base of the hero, monsters and bosses, the witness, the
// companions and the traps. It binds a fight record to an armature, runs the state machine,
// turns frame events into attack windows, segments, effects, volleys and camera shakes, maps
// the action the machine picks to the skill it starts, offers the AI helpers, and carries the
// hurt, combo and buff state.
#include "battle/Actor.h"
#include "battle/BlackActor.h"
#include "battle/Buff.h"
#include "battle/Skill.h"
#include "battle/SkillTag.h"
#include "engine/base/Ref.h"
#include "engine/event/Event.h"
#include "engine/event/EventListener.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BuffManager;
class Effect;
class HitEffectLayer;
namespace eng {
class Sprite;
}
namespace eng::ui {
class LoadingBar;
}

// What a fighter is, for the rules that name one kind ("for the hero", "a monster's hp").
enum class FighterKind { Other, Hero, Monster, Witness, Colossus, Guardian, Gear };

class FightActor : public Actor {
public:
    static constexpr int kFrontEffectTag = 101;
    static constexpr int kSkillCount = 11;
    static constexpr int kFrontEffectZ = 12;
    static constexpr int kArmatureZ = 10;

    ~FightActor() override;
    void onEnter() override;
    void onExit() override;

    // The kind of fighter; subclasses say theirs.
    [[nodiscard]] virtual FighterKind getKind() const { return FighterKind::Other; }

    // The battle scene's screen-front layer, for "screenFrontEffect" (none: the token adds nothing).
    static void setScreenFrontLayerSource(std::function<eng::Node*()> source);
    // The layer the source gives now (nullptr without one).
    [[nodiscard]] static eng::Node* screenFrontLayer() { return s_screenFrontLayer ? s_screenFrontLayer() : nullptr; }

    // ---- view and state setup (called by the subclasses' setupData) ----
    void initViewRes();
    void initFightState();
    void preloadSkillRes();
    void removeHurtListener();

    // ---- actions and skills ----
    void changeActionWithName(int action) override;
    int getSkillAction(int action);
    void changeSkill(int action);
    // 0 usable; 7 no such skill, 4 hp, 2 mp, 5 ghost, 3 AP, 1 cooling, 6 no pet left.
    [[nodiscard]] int canUseSkill(int skillId) const;
    void useSkill(int skillId);
    void backSkill2Base(int skillId, int slot);
    void skillCDClock(float dt);
    void onFrameEvent(eng::Bone* bone, const std::string& text, int originFrame, int currentFrame);

    // ---- AI helpers ----
    bool canFindOpponent();
    FightActor* selectOpponent(const std::vector<FightActor*>& list) const;
    bool canAttackTarget();
    int selValidSkill();
    [[nodiscard]] int selChaseMethod() const;
    void setTargetToActor(FightActor* target);
    bool waitNotSafe();
    int needBack();
    void calBackTarget();
    void waitTimeEnough() { m_waitTimeOut = true; }
    [[nodiscard]] bool isLandGround() const;

    // ---- story pause: the armature and the node's own actions stop and go on ----
    void pauseFight();
    void resumeFight();

    // ---- victory hooks ----
    void readyVictory();
    void stageVictory();

    // ---- effects ----
    void updateFrontEffect();
    void updateBackEffect();
    void effAnimEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& name);

    // ---- hurt and damage ----
    void parseHurtEvent(eng::EventCustom* event);
    void hurt();
    void skillBulletHurt();
    void bodyHurt();
    void resetPunchTag(eng::EventCustom* event);
    void startAtkStiff(float d);
    void startHurtStiff(float d);
    void DeStiff();
    void addCombo();
    void clearCombo();
    void adjustHurtEffectPos();

    // ---- buffs ----
    void addSingleBUff(bool ownSide, int id, int rate);
    void addBuff(bool ownSide, const SkillTag* tag);
    void addBuffFromFriend(eng::EventCustom* event);
    [[nodiscard]] BuffManager* getBuffManager() const { return m_buffManager; }

    // ---- virtual operations added, in slot order ----
    virtual void setupData(int id) { (void)id; }
    virtual void initFightData(int id) { (void)id; }
    virtual void addHurtListener() {}
    virtual void dispatchResetPunchTag() {}
    virtual void setHp(float hp) { (void)hp; }
    virtual void setMaxHp(float hp) { (void)hp; }
    virtual void setMp(float mp) { (void)mp; }
    virtual void addAv(float av) { (void)av; }
    virtual void useAp(float ap) { (void)ap; }
    virtual void setGhost(float ghost) { (void)ghost; }
    [[nodiscard]] virtual BlackActor* getBlackActor() const { return m_blackActor.get(); }
    [[nodiscard]] virtual eng::Node* getHurtEffectLayer() const { return m_hurtEffectLayer; }
    virtual void setHurtEffectLayer(eng::Node* layer) { m_hurtEffectLayer = layer; }
    [[nodiscard]] virtual float getMaxAtkDis() const { return m_maxAtkDis; }
    [[nodiscard]] virtual float getMinAtkDis() const { return m_minAtkDis; }
    [[nodiscard]] virtual int getComboFactor() const { return m_comboFactor; }
    [[nodiscard]] virtual Skill* getCurrSkill() const { return m_currSkill; }
    [[nodiscard]] virtual SkillTag* getCurrSkillTag() const { return m_currSkillTag; }
    [[nodiscard]] virtual int getComboNum() const { return m_comboNum; }
    [[nodiscard]] virtual int getMaxCombo() const { return m_maxCombo; }
    [[nodiscard]] virtual bool getShowCombo() const { return m_showCombo; }
    [[nodiscard]] virtual float getHurtMoveSpeed() const { return m_hurtMoveSpeed; }
    [[nodiscard]] virtual float getLieShockSpeed() const { return m_lieShockSpeed; }
    [[nodiscard]] virtual bool getBackInAir() const { return m_backInAir; }
    [[nodiscard]] virtual bool getBHero() const { return m_bHero; }
    [[nodiscard]] virtual bool getAtkStiff() const { return m_atkStiff; }
    [[nodiscard]] virtual bool gethurtStiff() const { return m_hurtStiff; }
    [[nodiscard]] virtual int getAttackTag() const { return m_attackTag; }
    [[nodiscard]] virtual float getDeHitDownVal() const { return m_deHitDownVal; }
    virtual void setDeHitDownVal(float v) { m_deHitDownVal = v; }
    [[nodiscard]] virtual float getCurrHitDownVal() const { return m_currHitDownVal; }
    virtual void setCurrHitDownVal(float v) { m_currHitDownVal = v; }
    [[nodiscard]] virtual bool getAtking() const { return m_atking; }
    [[nodiscard]] virtual bool getAttackHead() const { return m_attackHead; }
    [[nodiscard]] virtual bool getAttackWaist() const { return m_attackWaist; }
    [[nodiscard]] virtual bool getAttackFoot() const { return m_attackFoot; }
    [[nodiscard]] virtual bool getHit2Air() const { return m_hit2Air; }
    [[nodiscard]] virtual bool getHit2Ground() const { return m_hit2Ground; }
    [[nodiscard]] virtual bool getHit2Wall() const { return m_hit2Wall; }
    [[nodiscard]] virtual bool getIsValidAtk() const { return m_isValidAtk; }
    virtual void setIsValidAtk(bool v) { m_isValidAtk = v; }
    [[nodiscard]] virtual bool getIsValidWait() const { return m_isValidWait; }
    virtual void setIsValidWait(bool v) { m_isValidWait = v; }
    [[nodiscard]] virtual int getFrameCommand() const { return m_frameCommand; }
    [[nodiscard]] virtual bool getDieLie() const { return m_dieLie; }
    virtual void setDieLie(bool v) { m_dieLie = v; }
    [[nodiscard]] virtual bool getDying() const { return m_dying; }
    [[nodiscard]] virtual bool getIsFaint() const { return m_isFaint; }
    virtual void setIsFaint(bool v) { m_isFaint = v; }
    [[nodiscard]] virtual bool getIsFix() const { return m_isFix; }
    virtual void setIsFix(bool v) { m_isFix = v; }
    [[nodiscard]] virtual bool getIsFrozen() const { return m_isFrozen; }
    virtual void setIsFrozen(bool v) { m_isFrozen = v; }
    [[nodiscard]] virtual bool getIsInvincible() const { return m_isInvincible; }
    virtual void setIsInvincible(bool v) { m_isInvincible = v; }
    [[nodiscard]] virtual bool getIsPA() const { return m_isPA; }
    virtual void setIsPA(bool v) { m_isPA = v; }
    [[nodiscard]] virtual bool getAsBomb() const { return m_asBomb; }
    [[nodiscard]] virtual float getBombHitDownVal() const { return m_bombHitDownVal; }
    [[nodiscard]] virtual float getBombHitVal() const { return m_bombHitVal; }
    [[nodiscard]] virtual FightActor* getTargetActor() const { return m_target.get(); }
    virtual void setTargetActor(FightActor* t) { m_target.reset(t); }
    [[nodiscard]] virtual bool getWaitTimeOut() const { return m_waitTimeOut; }
    virtual void setWaitTimeOut(bool v) { m_waitTimeOut = v; }
    [[nodiscard]] virtual std::vector<FightActor*> getEnemiesVec() const;
    virtual void setEnemiesVec(const std::vector<FightActor*>& list);
    [[nodiscard]] virtual int getWeaponId() const { return m_weaponId; }
    [[nodiscard]] virtual eng::Sprite* getHpBarBg() const { return m_hpBarBg; }
    [[nodiscard]] virtual eng::Sprite* getHpBar() const { return m_hpBar; }

    // ---- plain access (subclasses, the actor layer and tests) ----
    [[nodiscard]] int getSkillRate(int slot) const { return slot >= 0 && slot < kSkillCount ? m_skillRates[slot] : 0; }
    void setSkillRate(int slot, int rate) { if (slot >= 0 && slot < kSkillCount) m_skillRates[slot] = rate; }
    [[nodiscard]] int getValidSkill(int slot) const { return slot >= 0 && slot < kSkillCount ? m_validSkills[slot] : 0; }
    [[nodiscard]] FightActor* getAttacker() const { return m_attacker.get(); }
    [[nodiscard]] Actor* getBulletAttacker() const { return m_bulletAttacker.get(); }
    // The struck fighter's own copies of what last hit it.
    [[nodiscard]] const Skill* getAttackerSkill() const { return m_attackerSkill.get(); }
    [[nodiscard]] const SkillTag* getAttackerSkillTag() const { return m_attackerTag.get(); }
    [[nodiscard]] const std::map<int, int>& getPunchTags() const { return m_punchTags; }
    [[nodiscard]] float getComboTime() const { return m_comboTime; }
    [[nodiscard]] float getComboStep() const { return m_comboStep; }
    void setComboFactor(int v) { m_comboFactor = v; }
    [[nodiscard]] int getChatterCount() const { return m_chatterCount; }
    void setChatterCount(int v) { m_chatterCount = v; }
    [[nodiscard]] int getChatterStep() const { return m_chatterStep; }
    void setChatterStep(int v) { m_chatterStep = v; }
    [[nodiscard]] float getChatterOffset(int i) const { return i >= 0 && i < 3 ? m_chatterOffsets[i] : 0.f; }
    [[nodiscard]] float getVerticalSpeed() const { return m_vSpeed; }
    void setVerticalSpeed(float v) { m_vSpeed = v; }
    [[nodiscard]] float getGravity() const { return m_gravity; }
    void setGravity(float v) { m_gravity = v; }
    [[nodiscard]] float getSideAccel() const { return m_sideAccel; }
    void setSideAccel(float v) { m_sideAccel = v; }
    [[nodiscard]] float getSavedVerticalSpeed() const { return m_savedVSpeed; }
    [[nodiscard]] bool getReverseMove() const { return m_reverseMove; }
    [[nodiscard]] bool getDeathFall() const { return m_deathFall; }
    void setDeathFall(bool v) { m_deathFall = v; }
    void setDying(bool v) { m_dying = v; }
    void setBHero(bool v) { m_bHero = v; }
    void setAsBomb(bool v) { m_asBomb = v; }
    void setBombValues(float hitDown, float hit) { m_bombHitDownVal = hitDown; m_bombHitVal = hit; }
    void setWeaponId(int v) { m_weaponId = v; }
    void setHurtMoveSpeed(float v) { m_hurtMoveSpeed = v; }
    void setLieShockSpeed(float v) { m_lieShockSpeed = v; }
    [[nodiscard]] eng::Node* getFrontEffectLayer() const { return m_frontEffectLayer; }
    [[nodiscard]] eng::Node* getBackEffectLayer() const { return m_backEffectLayer; }
    [[nodiscard]] FightActor* getColossus() const { return m_colossus.get(); }
    void setColossus(FightActor* c) { m_colossus.reset(c); }
    [[nodiscard]] FightActor* getGuardian() const { return m_guardian.get(); }
    void setGuardian(FightActor* g) { m_guardian.reset(g); }
    // The hit-effect layer: the hurt-effect layer's parent.
    [[nodiscard]] HitEffectLayer* getHitEffectLayer() const;
    // Posts event name as the pending event (through the state machine's names).
    void setPendingEventName(const std::string& name);
    [[nodiscard]] int eventVal(std::string_view name) const;

    // The colossus's answer to a segment that lists colossus skills; the colossus class fills it.
    virtual void selColSkills(const SkillTag* tag) { (void)tag; }

    // The fight record; the subclasses' fight-data setup creates it.
    void setBlackActor(std::unique_ptr<BlackActor> record);
    // The buff manager child; the subclasses' setupData adds it.
    void addBuffManager();

    // ---- buff handlers, by type (log only unless noted) ----
    void buffChangeMaxHp(Buff* b);
    void removeMaxHpBuff(Buff* b);
    void buffChangeHp(Buff* b);  // hp change
    void removeCurrHpBuff(Buff* b);
    void buffChangeHpRecover(Buff* b);
    void removeHpRecoverBuff(Buff* b);
    void buffChangeMaxMp(Buff* b);
    void removeMaxMpBuff(Buff* b);
    void buffChangeMp(Buff* b);  // mp change
    void removeCurrMpBuff(Buff* b);
    void buffChangeMpRecover(Buff* b);
    void removeMpRecoverBuff(Buff* b);
    void buffChangeMaxAp(Buff* b);
    void removeMaxApBuff(Buff* b);
    void buffChangeAp(Buff* b);
    void removeCurrApBuff(Buff* b);
    void buffChangeApRecover(Buff* b);
    void removeApRecoverBuff(Buff* b);
    void buffChangeAttack(Buff* b);  // buff attack += amount
    void removeAttackBuff(Buff* b);
    void buffChangeDefence(Buff* b);  // buff defence += amount
    void removeDefenceBuff(Buff* b);
    void buffChangeHitRatio(Buff* b);
    void removeHitRatioBuff(Buff* b);
    void buffChangeDodgeRatio(Buff* b);
    void removeDodgeRatioBuff(Buff* b);
    void buffChangeCritRatio(Buff* b);
    void removeCritRatioBuff(Buff* b);
    void buffChangeTenacity(Buff* b);
    void removeTenacityBuff(Buff* b);
    void buffChangeMoveSpeed(Buff* b);
    void removeMoveSpeedBuff(Buff* b);
    void buffChangeDeFloat(Buff* b);
    void removeDefloatBuff(Buff* b);
    void buffChangeDeHitDown(Buff* b);
    void removeDehitDownBuff(Buff* b);
    void buffFaintState(Buff* b);
    void removeFaintBuff(Buff* b);
    void buffFixState(Buff* b);
    void removeFixBuff(Buff* b);
    void buffFrozenState(Buff* b);
    void removeFrozenBuff(Buff* b);
    void buffChangeIceResist(Buff* b);
    void removeIceResistBuff(Buff* b);
    void buffChangeFireResist(Buff* b);
    void removeFireResistBuff(Buff* b);
    void buffChangeThunderResist(Buff* b);
    void removeThunderResistBuff(Buff* b);
    void buffChangeWindResist(Buff* b);
    void removeWindResistBuff(Buff* b);
    void buffChangeLightResist(Buff* b);
    void removeLightResistBuff(Buff* b);
    void buffChangeDarkResist(Buff* b);
    void removeDarkResistBuff(Buff* b);
    void buffImmuAll(Buff* b);
    void removeImmuAllDeBuff(Buff* b);
    void buffImmuFaint(Buff* b);
    void removeImmuFaintBuff(Buff* b);
    void buffImmuFix(Buff* b);
    void removeImmuFixBuff(Buff* b);
    void buffImmuFrozen(Buff* b);
    void removeImmuFrozenBuff(Buff* b);
    void buffInvincible(Buff* b);
    void removeInvincible(Buff* b);
    void buffPA(Buff* b);
    void removePA(Buff* b);
    void buffDisableSkill(Buff* b);
    void removeDisableSkill(Buff* b);
    void buffReverseMove(Buff* b);
    void removeReverseMove(Buff* b);
    void buffMad(Buff* b);
    void removeMad(Buff* b);

protected:
    FightActor();

    // ---- motion shared by the fighter kinds ----
    // Turns to the held direction: the flip follows its left bit, the armature's x scale the flip.
    void turnToDir();
    // The reverse-move buff swaps left and right (and the step) while it lasts.
    void reverseIfMad();
    // One frame of the hurt shake; at its end the hurt stiffness starts for stiff seconds.
    void chatterShake(float stiff);
    // Ends a shake that has nothing to play it: the paused armature moves again after stiff.
    void endShakeNow(float stiff);
    // The last hit's stiffness for the shake's end: the segment's value when an attacker is
    // recorded, else 0.1 s.
    [[nodiscard]] float lastHitStiff(bool air) const;
    // The own hp bar of a one-bar fighter: a sprite over the bone "HeadHurtPoint" (+ 50) holding a
    // loading bar; the update keeps it there and shows hp / max hp.
    eng::ui::LoadingBar* addOwnHpBar();
    void updateOwnHpBar(eng::ui::LoadingBar* bar);
    // The boss panel of a fighter with two or more hp bars: "SHOW_MONSTER_HP" (name, bars, hp)
    // when it appears, "UPDATE_MONSTER_HP" when its hp changes.
    void showMonsterHp(const BlackActor& record);
    void updateMonsterHp(const BlackActor& record);

    // ---- the state step shared by the fighter kinds ----
    // The armature's movement has played to its end.
    [[nodiscard]] bool complete() const;
    [[nodiscard]] bool pendingIs(std::initializer_list<const char*> names) const;
    // Hurt and knock events always post, from the entry state.
    void postHurtFromEntry(bool& post);
    // A fell-ground notice held through a hurt becomes the pending event (true when there was one).
    bool takeFellGround();
    // AV fills the gauge; a full one turns into one AP while AP is below its maximum, else it waits
    // one short of full. True when AP rose.
    bool fillAvGauge(float av);
    // One frame of a fall: the speed grows by the gravity, the gravity by 15 %, up to 30 a frame.
    // Returns the frame's rise (negative).
    float fallStep();
    // The lift of an air hit: action 15 takes the segment's rise, action 13 scales by its float rate.
    void liftByAirHit(const SkillTag& tag, float& dy) const;
    // A story move to (x, ground) over duration seconds, answered as mission when it ends; at its
    // end the fighter stands on the ground where the move left it.
    void startPlotMove(float duration, float x, int missionId, int& mission);
    void endPlotMove(int& mission);
    // The start of a story action: the fighter goes idle facing right, the action and its mission
    // become the running ones and the armature turns as flip says (false without an armature).
    bool takePlotAction(int index, bool flip, int missionId, int& actionIdx, int& actionMission);
    // The start of an AI frame: the position noted, the frame's bone movement taken (returned) and
    // the front and back effects kept on the fighter.
    eng::Vec2 beginAiStep();
    // The end of an AI frame: half opacity while invincible, the bone movement (stretched by the
    // last segment's fly rate) shown.
    void endAiStep(eng::Vec2 d);
    // The next blow of a combo that the frame events opened, held in the hurt notice.
    void holdComboFromFrame();
    // The record's wait time starts (the timer action tagged tag); at its end the wait is over.
    void startWaitTimer(int tag);
    // The resets of an enemy-side fighter's fight data from its new record: nothing held of other
    // fighters, facing right, the record's hit-down value and speeds, no stiffness, alive.
    void resetEnemyFight(const BlackActor& record);

    using BuffMember = void (FightActor::*)(Buff*);
    // The buff's effect (a front-effect child tagged with its id) goes, and it leaves the manager.
    void endBuff(Buff* b);
    // value type 1: the value; 0: value x base / 100; else 0.
    static float buffAmount(const Buff* b, float base);
    void putBuffEffect(int id, bool replaceOld);
    void removeFrontEffectTagged(int tag);
    [[nodiscard]] BuffHandler applyHandlerOf(int type);
    [[nodiscard]] BuffHandler removeHandlerOf(int type);
    // Shared steps of the hit paths: the damage (numbers, hp, plot protect; returns what counts),
    // the launch reactions on the ground and in the air, the knock-down roll, the cancelled
    // reaction (after the death check), the knock-back and the freeze until the shake ends.
    float takeDamage(bool crit, float dmg);
    void throwToWall(const SkillTag& tag, float dmg);
    bool groundLaunch(bool toAir, bool toWall, bool toGround, int air, const SkillTag& tag, float dmg);
    void airReaction(bool toWall, int air, const SkillTag& tag, float dmg);
    void knockDownRoll(const SkillTag& tag);
    bool reactionCancelled(float dmg, bool exempt);
    void knockBack(const SkillTag& tag, bool attackerFacesLeft);
    void freezeForTheShake(const SkillTag& tag);
    [[nodiscard]] std::string pendingEventName() const;
    // Effect and sound of a landed hit (the last step of a hurt path).
    void showHitEffect(const SkillTag& tag, const std::string& boneName);
    void showDamage(bool crit, float dmg);
    void playSound(const std::string& name, bool setVolume);
    // The death check of a hit: true when this hit queued the final fall.
    bool checkDeathFall();
    [[nodiscard]] bool isEventNamed(int value, const char* name) const;
    // Clears what this fighter holds of other fighters (on leaving the stage).
    void releaseLinks();
    // The companions' resets after their record is set: no skill, facing right, the record's
    // walk and rush speeds, no stiffness, bone point (0, 0), on the hero's side.
    void resetCompanionFight();
    void clampToMapArea(float& x) const;

    std::array<int, kSkillCount> m_skillRates{10, 30, 30, 30, 30, 20, 20, 20, 20, 100, 0};
    std::unique_ptr<BlackActor> m_blackActor;
    float m_vSpeed = 1.5f;
    float m_gravity = 0.15f;
    float m_sideAccel = 0.f;
    float m_savedVSpeed = 0.f;
    float m_chatterOffsets[3] = {-3.f, 3.f, -3.f};
    int m_chatterCount = 0;
    int m_chatterStep = 0;
    bool m_reverseMove = false;
    float m_comboTime = 0.f;
    float m_comboStep = 5.f;
    eng::Node* m_backEffectLayer = nullptr;   // our child
    eng::Node* m_frontEffectLayer = nullptr;  // our child
    eng::Node* m_hurtEffectLayer = nullptr;   // a child of the hit-effect layer
    eng::ListenerId m_readyVictoryListener;
    eng::ListenerId m_stageVictoryListener;
    eng::ListenerId m_friendBuffListener;
    eng::RefPtr<FightActor> m_attacker;
    std::map<int, int> m_punchTags;
    eng::RefPtr<Actor> m_bulletAttacker;
    std::array<int, kSkillCount> m_validSkills{};
    float m_maxAtkDis = 0.f;
    float m_minAtkDis = 0.f;
    int m_comboFactor = 0;
    Skill* m_currSkill = nullptr;         // inside our own record
    SkillTag* m_currSkillTag = nullptr;   // inside our own record
    int m_comboNum = 0;
    int m_maxCombo = 0;
    bool m_showCombo = false;
    float m_hurtMoveSpeed = 0.f;
    float m_lieShockSpeed = 0.f;
    bool m_backInAir = false;
    bool m_bHero = false;
    bool m_atkStiff = false;
    bool m_hurtStiff = false;
    int m_attackTag = -1;
    float m_deHitDownVal = 0.f;
    float m_currHitDownVal = 0.f;
    bool m_atking = false;
    bool m_attackHead = false;
    bool m_attackWaist = false;
    bool m_attackFoot = false;
    bool m_hit2Air = false;
    bool m_hit2Ground = false;
    bool m_hit2Wall = false;
    bool m_isValidAtk = false;
    bool m_isValidWait = true;
    int m_frameCommand = 0;
    bool m_dieLie = false;
    bool m_dying = false;
    bool m_isFaint = false;
    bool m_isFix = false;
    bool m_isFrozen = false;
    bool m_isInvincible = false;
    bool m_isPA = false;
    // Value copies: the attacker (a dead monster, a burst bullet) may be gone when they are read.
    std::unique_ptr<Skill> m_attackerSkill;
    std::unique_ptr<SkillTag> m_attackerTag;
    bool m_asBomb = false;
    float m_bombHitDownVal = 0.f;
    float m_bombHitVal = 0.f;
    eng::RefPtr<FightActor> m_target;
    bool m_waitTimeOut = false;
    std::vector<eng::RefPtr<FightActor>> m_enemies;
    int m_weaponId = 0;
    eng::Sprite* m_hpBarBg = nullptr;
    eng::Sprite* m_hpBar = nullptr;
    bool m_deathFall = false;
    BuffManager* m_buffManager = nullptr;  // our child
    std::map<int, BuffMember> buffApplyHandlers;
    std::map<int, BuffMember> buffRemoveHandlers;
    eng::RefPtr<FightActor> m_colossus;
    eng::RefPtr<FightActor> m_guardian;

    static std::function<eng::Node*()> s_screenFrontLayer;
};
