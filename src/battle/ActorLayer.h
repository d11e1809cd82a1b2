#pragma once
// The layer that holds the battle world: the hero, the witness, the monsters and the hit-effect
// layer above them. Fighters find their enemies through it (their parent). The rest of the
// battle world (spawning, bullets, traps, story NPCs, the per-frame hit tests) is built on this.
#include "battle/BattleRecords.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

#include <vector>

class FightActor;
class HitEffectLayer;

class ActorLayer : public eng::Layer {
public:
    static ActorLayer* create();
    bool init() override;

    // Keep the fighter and append it to the hero list or the witness list.
    void setHero(FightActor* hero);
    void setWitness(FightActor* witness);
    // The living enemies of a fighter: the hero list, or the witness list when it is not empty,
    // or for the hero the monster list; members neither dying nor lying dead, in list order.
    [[nodiscard]] std::vector<FightActor*> findEnemies(FightActor* actor) const;

    // A new empty layer at the fighter's position becomes its hurt-effect layer, on the
    // hit-effect layer.
    void addActorHitEffect(FightActor* actor);
    // Creates the hit-effect layer (z 100), gives every fighter child its hurt-effect layer,
    // then adds the ghost layer.
    void fillHitEffect();
    // Appends a monster to the monster list (the spawning code's last step).
    void appendMonster(FightActor* monster);
    [[nodiscard]] const std::vector<eng::RefPtr<FightActor>>& getMonsterList() const { return m_monsters; }
    [[nodiscard]] const std::vector<eng::RefPtr<FightActor>>& getHeroList() const { return m_heroes; }
    [[nodiscard]] const std::vector<eng::RefPtr<FightActor>>& getWitnessList() const { return m_witnesses; }
    // Empties the witness list (the witness is gone).
    void clearWitnessList() { m_witnesses.clear(); }

    // ---- virtual operations, in slot order ----
    [[nodiscard]] virtual FightActor* getHero() const { return m_hero; }
    [[nodiscard]] virtual FightActor* getWitness() const { return m_witness; }
    [[nodiscard]] virtual __OPPONENT_ROBOT getOppRobot() const { return m_oppRobot; }
    [[nodiscard]] virtual FightActor* getShowMonster() const { return m_showMonster; }
    [[nodiscard]] virtual HitEffectLayer* getHitEffeLayer() const { return m_hitEffectLayer; }
    [[nodiscard]] virtual eng::Layer* getGhostLayer() const { return m_ghostLayer; }
    [[nodiscard]] virtual bool getPause() const { return m_pause; }
    virtual void setPause(bool v) { m_pause = v; }
    [[nodiscard]] virtual bool getPlotPause() const { return m_plotPause; }

protected:
    ActorLayer() = default;

    std::vector<eng::RefPtr<FightActor>> m_heroes;
    std::vector<eng::RefPtr<FightActor>> m_witnesses;
    std::vector<eng::RefPtr<FightActor>> m_monsters;
    FightActor* m_hero = nullptr;     // held by m_heroes
    FightActor* m_witness = nullptr;  // held by m_witnesses
    __OPPONENT_ROBOT m_oppRobot;
    FightActor* m_showMonster = nullptr;
    bool m_pause = false;
    bool m_plotPause = false;
    HitEffectLayer* m_hitEffectLayer = nullptr;  // our child
    eng::Layer* m_ghostLayer = nullptr;          // our child
};
