#pragma once
// The summoned colossus: a giant companion that keeps near the hero and, when one of the hero's
// skill segments calls for colossus skills, may appear beside him and strike with one of them.
// Its skills are rows of data/tarpu_ClsSkill.json (BlackColossus). It is stepped by the actor
// layer once per frame and is never hurt.
#include "battle/BlackColossus.h"
#include "battle/FightActor.h"

#include <memory>

class Colossus : public FightActor {
public:
    static constexpr const char* kClsSkillFile = "data/tarpu_ClsSkill.json";

    static Colossus* create();
    ~Colossus() override;
    void onExit() override;

    [[nodiscard]] FighterKind getKind() const override { return FighterKind::Colossus; }

    // Record, armature and state machine; no buff manager, no direction.
    void setupData(int id) override;
    // Its colossus skills, then the record with slot 1 = the first of them.
    void initFightData(int id) override;
    // A new action clears this companion's punch tags on the monsters.
    void dispatchResetPunchTag() override;

    [[nodiscard]] bool lostHero() const;
    [[nodiscard]] bool farFromHero() const;
    // The answer to a segment that lists colossus skills: unless it is striking already, a roll
    // against the first listed skill's rate decides whether it strikes; then the first listed
    // skill whose own roll passes (else the first) goes to slot 1 and "EVENT_SKILLA" is left
    // pending for the next state update. Listed ids without a row here are skipped.
    void selColSkills(const SkillTag* tag) override;

    // ---- the actor step ----
    void updateState() override;
    void updateAI() override;
    void exitState(int state) override;
    void enterState(int state) override;

    // ---- virtual operations added, in slot order ----
    [[nodiscard]] virtual FightActor* getMan() const { return m_man.get(); }
    // Kept until this colossus leaves the stage.
    virtual void setMan(FightActor* man) { m_man.reset(man); }
    [[nodiscard]] virtual BlackColossus* getBlackCol() const { return m_blackCol.get(); }

private:
    Colossus() = default;
    void post(int event);

    eng::RefPtr<FightActor> m_man;
    std::unique_ptr<BlackColossus> m_blackCol;
};
