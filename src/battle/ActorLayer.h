#pragma once
// The layer that holds the battle world: the hero, the witness, the monsters, the traps, the
// story characters and the flying bullets, with the hit-effect layer above them. Each frame it
// removes what has finished, steps every actor the scene does not step itself, moves the
// bullets and runs every hit test, turning a hit into a named hurt event. It spawns the waves'
// monsters, answers the story commands that move actors, and tells each fighter its enemies.
#include "battle/BattleRecords.h"
#include "engine/base/Ref.h"
#include "engine/event/Event.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Layer.h"

#include <vector>

class Bullet;
class FightActor;
class Gear;
class HitEffectLayer;
class Monster;
class NPC;
class SkillTag;
struct __L2E_ADD_NPC;
struct __L2E_REMOVE_NPC;

class ActorLayer : public eng::Layer {
public:
    static ActorLayer* create();
    ~ActorLayer() override;
    bool init() override;
    // The four listeners go on when the layer enters the stage; leaving it drops every
    // fighter's hurt listeners.
    void onEnter() override;
    void onExit() override;

    // Keep the fighter and append it to the hero list or the witness list.
    void setHero(FightActor* hero);
    void setWitness(FightActor* witness);
    // Copies the arena opponent ("SETUP_OPPONENT", through the scene).
    void setupOpponent(eng::EventCustom* event);
    // Also passed to every monster and the hero; traps, companions, the witness and NPCs are
    // not told.
    void setPlotPause(bool v);
    // The first listed monster of that team, or none.
    [[nodiscard]] Monster* getMonsterWithTeamId(int team) const;

    // A new empty layer at the fighter's position becomes its hurt-effect layer, on the
    // hit-effect layer.
    void addActorHitEffect(FightActor* actor);
    // Creates the hit-effect layer (z 100), gives every fighter child its hurt-effect layer,
    // then adds the ghost layer.
    void fillHitEffect();
    // Gives the fighter its enemy list: the witness list when it is not empty, else the hero list.
    void monsterView2Hero(FightActor* actor);
    // The living enemies of a fighter: the hero list, or the witness list when it is not empty,
    // or for the hero the monster list; members neither dying nor lying dead, in list order.
    [[nodiscard]] std::vector<FightActor*> findEnemies(FightActor* actor) const;

    // ---- spawning, traps, bullets ----
    // "SETUP_MONSTER_TEAM": one monster per mate, on the ground line.
    void sendMonsterTeam(eng::EventCustom* event);
    Monster* addMonster(int monId, int teamId, float x, float y, const int buffs[5], bool isOpponent);
    void removeMonster(Monster* monster);
    Gear* addGear(int id, float x, float y, bool flip);
    // "CREATE_BULLET": one shot.
    void createBullet(eng::EventCustom* event);
    void removeBullet(Bullet* bullet);
    // Appends a monster to the monster list (the spawning code's last step).
    void appendMonster(FightActor* monster);

    // ---- story ----
    void addNPC(eng::EventCustom* event);
    void removeNPC(eng::EventCustom* event);
    void changeMonsterAction(int fighterId, int action, bool flag, int missionId);
    // The story's two values are the move's duration in seconds and its target x.
    void moveMonster(int fighterId, int duration, int targetX, int missionId);
    void changeNPCAction(int npcId, int action, bool flag, int missionId);
    void moveNPC(int npcId, int duration, int targetX, int missionId);

    // The world's frame; nothing at all while paused or plot-paused.
    void update(float dt) override;

    [[nodiscard]] const std::vector<eng::RefPtr<FightActor>>& getMonsterList() const { return m_monsters; }
    [[nodiscard]] const std::vector<eng::RefPtr<FightActor>>& getHeroList() const { return m_heroes; }
    [[nodiscard]] const std::vector<eng::RefPtr<FightActor>>& getWitnessList() const { return m_witnesses; }
    [[nodiscard]] const std::vector<eng::RefPtr<FightActor>>& getGearList() const { return m_gears; }
    [[nodiscard]] const std::vector<eng::RefPtr<FightActor>>& getStruckList() const { return m_struck; }
    [[nodiscard]] const std::vector<eng::RefPtr<Bullet>>& getHeroBulletList() const { return m_heroBullets; }
    [[nodiscard]] const std::vector<eng::RefPtr<Bullet>>& getEnemyBulletList() const { return m_enemyBullets; }
    [[nodiscard]] const std::vector<eng::RefPtr<NPC>>& getNpcList() const { return m_npcs; }
    // Empties the witness list (the witness is gone).
    void clearWitnessList() { m_witnesses.clear(); }

    // ---- the hit tests (layer coordinates, y up) ----
    // The fighter's body box where it stands (its armature's height included).
    [[nodiscard]] static eng::Rect bodyBox(const FightActor* victim);
    // The attacker's current attack rect, mirrored when it faces left, where it stands.
    [[nodiscard]] static eng::Rect attackRect(const FightActor* attacker, const SkillTag& tag);
    // Close enough in x for the bullet's own test.
    [[nodiscard]] static bool bulletInRange(const Bullet* bullet, const FightActor* victim);
    [[nodiscard]] static bool monsterStrikes(const FightActor* monster, const FightActor* victim);
    [[nodiscard]] static bool gearStrikes(const FightActor* gear, const FightActor* hero);
    // The monsters the attacker's strike reaches, in the order they are hit.
    [[nodiscard]] std::vector<FightActor*> fighterStrikes(const FightActor* attacker) const;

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

private:
    // The frame's ten steps.
    void removeFinished();
    void passNpcs();
    void removeDeadBullets(std::vector<eng::RefPtr<Bullet>>& list);
    void stepActors(float dt);
    void heroBulletHits();
    void enemyBulletHits();
    void monsterHits();
    void gearHits();
    void heroHits();
    void companionHits();
    // A strike that landed: the attacker is marked, a struck monster listed.
    void landStrike(FightActor* attacker, FightActor* victim, const char* event, bool struckMonster);
    void strikeMonsters(FightActor* attacker);
    [[nodiscard]] NPC* npcWithId(int npcId) const;
    [[nodiscard]] Monster* monsterWithFighterId(int fighterId) const;

    std::vector<eng::RefPtr<FightActor>> m_heroes;
    std::vector<eng::RefPtr<FightActor>> m_witnesses;
    std::vector<eng::RefPtr<FightActor>> m_monsters;
    std::vector<eng::RefPtr<FightActor>> m_struck;
    std::vector<eng::RefPtr<Bullet>> m_enemyBullets;
    std::vector<eng::RefPtr<Bullet>> m_heroBullets;
    std::vector<eng::RefPtr<FightActor>> m_gears;
    std::vector<eng::RefPtr<NPC>> m_npcs;
    eng::ListenerId m_teamListener;
    eng::ListenerId m_bulletListener;
    eng::ListenerId m_addNpcListener;
    eng::ListenerId m_removeNpcListener;
    FightActor* m_hero = nullptr;     // held by m_heroes
    FightActor* m_witness = nullptr;  // held by m_witnesses
    __OPPONENT_ROBOT m_oppRobot;
    FightActor* m_showMonster = nullptr;  // one of m_monsters
    bool m_pause = false;
    bool m_plotPause = false;
    HitEffectLayer* m_hitEffectLayer = nullptr;  // our child
    eng::Layer* m_ghostLayer = nullptr;          // our child
};
