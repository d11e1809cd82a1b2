#pragma once
// The hero's guardian: a pet-like companion that keeps near the hero and casts its skill when
// the player presses the pet button and its ghost points pay for it. Its ghost points come from
// soul orbs that monsters hand it (ItemSpirit); each orb that reaches it counts one. It is
// stepped by the actor layer once per frame and is never hurt.
#include "battle/FightActor.h"

#include <vector>

class ItemSpirit;

// The rules the two companions share.
namespace companion {
inline constexpr float kFarDistance = 130.f;   // farther than this from the man: follow him
inline constexpr float kFollowOffset = 110.f;  // where a follow ends, beside the man
// The man is a fighter lying dead (false without one).
[[nodiscard]] bool lostHero(const FightActor* man);
// The distance to the man, truncated to an integer, is above 130 (false without one).
[[nodiscard]] bool farFromHero(const eng::Node& self, const FightActor* man);
// The x beside the man on the side the companion stands: 110 px short of him.
[[nodiscard]] float besideX(float ownX, float manX);
// Walks the companion to its place beside the man.
void follow(FightActor& self, FightActor* man);
// Tells the monsters to forget what this companion has struck.
void resetPunchTags(FightActor& self);
} // namespace companion

class Guardian : public FightActor {
public:
    static constexpr int kPetKey = 10;

    static Guardian* create();
    ~Guardian() override;
    void onExit() override;

    [[nodiscard]] FighterKind getKind() const override { return FighterKind::Guardian; }

    // Record, armature and state machine; no buff manager, no direction.
    void setupData(int id) override;
    // The record with its skills; ghost 0, max ghost the cost of its lowest skill (0 without one).
    void initFightData(int id) override;
    // Clamped to 0 .. the slot-1 skill's ghost cost (0 without that skill); no event.
    void setGhost(float ghost) override;
    // A new action clears this companion's punch tags on the monsters.
    void dispatchResetPunchTag() override;

    // Appends an orb that homes in on it (a monster hands it over).
    void add2GhostList(ItemSpirit* orb);
    [[nodiscard]] bool lostHero() const { return companion::lostHero(m_man.get()); }
    [[nodiscard]] bool farFromHero() const { return companion::farFromHero(*this, m_man.get()); }
    // The pet button is held, a man is set and the ghost pays for the slot-1 skill.
    [[nodiscard]] bool pressSkill() const;
    [[nodiscard]] const std::vector<eng::RefPtr<ItemSpirit>>& getGhostList() const { return m_ghostList; }

    // ---- the actor step ----
    void updateState() override;
    void updateAI() override;
    void exitState(int state) override;
    void enterState(int state) override;
    void doFlag(int flag) override { (void)flag; }

    // ---- virtual operations added, in slot order ----
    [[nodiscard]] virtual FightActor* getMan() const { return m_man.get(); }
    // Kept until this guardian leaves the stage.
    virtual void setMan(FightActor* man) { m_man.reset(man); }
    [[nodiscard]] virtual int getCurrKey() const { return m_currKey; }
    // The hero's button of this frame; cleared at the end of every state update.
    virtual void setCurrKey(int key) { m_currKey = key; }

private:
    Guardian() = default;
    void post(const char* event);
    void updateGhostPoint();
    // The slot-1 skill's ghost cost; false without that skill.
    bool slot1Cost(float& cost) const;

    std::vector<eng::RefPtr<ItemSpirit>> m_ghostList;
    eng::RefPtr<FightActor> m_man;
    int m_currKey = 0;
};
