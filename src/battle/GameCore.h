#pragma once
// The rule keeper of one battle: queues the battle's loading steps and runs one a frame, keeps
// the fight's sub-state and result, answers the battle requests the controller forwards and
// settles a won fight. It draws nothing; everything it shows leaves as L2E records.
#include "control/E2LProtocol.h"
#include "services/Load.h"
#include "services/Singleton.h"

#include <functional>
#include <utility>

class BattleField;
class Account;
struct __L2E_STAGE_STAR;

// Fight sub-state.
enum FIGHT_GAME_STATES : int {
    FIGHT_STATE_NONE = 0,
    FIGHT_STATE_SHOW = 1,     // the loaded battle is being shown
    FIGHT_STATE_FIGHTING = 2,
    FIGHT_STATE_LOADING = 3,
    FIGHT_STATE_PAUSED = 4,
};

// What the hall rules do when the battle reports a kill or a moved arena entry. The rules sit
// beside the battle, so the app's wiring registers these whenever a controller is built; an
// empty hook does nothing.
struct BattleRuleHooks {
    std::function<void(__E2L_TRIGGER_KILL_MONSTER)> killMonster;  // SystemLogic::triggerKillMonster
    std::function<void()> updateArenaRank;                         // SystemLogic::updateArenaRank
};

class GameCore : public Singleton<GameCore>, public Load {
public:
    GameCore();  // fetches the battle field and the account (both live for the process)
    ~GameCore() override = default;

    static void setRuleHooks(BattleRuleHooks hooks) { ruleHooks() = std::move(hooks); }

    // ---- virtual operations, in slot order ----
    void onLoadFinish() override;  // list emptied, then the show sub-state
    [[nodiscard]] virtual int getStageId() const { return m_stageId; }
    virtual void setStageId(int id) { m_stageId = id; }
    [[nodiscard]] virtual int getAbyssId() const { return m_abyssId; }
    virtual void setAbyssId(int id) { m_abyssId = id; }
    [[nodiscard]] virtual int getTowerId() const { return m_towerId; }
    virtual void setTowerId(int id) { m_towerId = id; }
    [[nodiscard]] virtual int getAreanId() const { return m_areanId; }
    virtual void setAreanId(int id) { m_areanId = id; }
    [[nodiscard]] virtual int getStageResult() const { return m_stageResult; }
    virtual void setStageResult(int result) { m_stageResult = result; }
    [[nodiscard]] virtual int getUseBottleCount() const { return m_useBottleCount; }
    [[nodiscard]] virtual FIGHT_GAME_STATES getCurrState() const { return m_currState; }
    [[nodiscard]] virtual FIGHT_GAME_STATES getLastState() const { return m_lastState; }
    [[nodiscard]] virtual FIGHT_GAME_STATES getOriginState() const { return m_originState; }

    // Switches the sub-state (a change to the current one does nothing); the new state is set
    // before its entry action runs: 3 (called by the controller) queues the battle's loading
    // steps and releases a story hold on spawning, 1 shows the loaded fight (L2E 13).
    void changeGameState(FIGHT_GAME_STATES state);
    // Back to the state before the current one (the last state stays as it is).
    void backGameState();
    void logic(float dt);  // frame of game state 3
    void load();           // one loading step, L2E 6, or finish

    // ---- requests the controller forwards ----
    void unlockView();                                   // E2L 3
    void monsterHpEmpty(__E2L_MONSTER_HP_EMPTY msg);     // E2L 4
    void monsterDie(__E2L_MONSTER_DIE msg);              // E2L 5
    void witnessDie();                                   // E2L 6
    void heroDie();                                      // E2L 7
    void fightTimeOver();                                // E2L 8
    void fightTimeOver2(__E2L_FIGHT_TIME_OVER2 msg);     // E2L 9
    void fightStar(__E2L_FIGHT_STAR msg);                // E2L 10: settles a won fight
    void witnessArrive();                                // E2L 11
    void startFight();                                   // E2L 12
    void useHpBottle();                                  // E2L 13
    void addCombo(__E2L_ADD_COMBO msg);                  // E2L 14
    void clearCombo();                                   // E2L 15
    void pauseFight();                                   // E2L 16
    void resumeFight();                                  // E2L 17
    void revive();                                       // E2L 26
    void notRevive();                                    // E2L 27

    // Story: holds monster spawning unless mode is 1, then reports the step with E2L 114.
    void plotOpenSendMonster(int mode, int missionId);

    // Whether the hero's death is waiting for its one answer (E2L 26 or 27).
    [[nodiscard]] bool getReviveOffered() const { return m_reviveOffered; }

protected:
    // ---- load steps, one a frame, in this order (the opponent only in the arena) ----
    void loadBattleField();
    void loadTmxMap();
    void loadTmxEffect();
    void loadHero();
    void loadWitness();
    void loadOpponent();
    void preLoadMonsterRes();
    void startMonsterTeam();

    void enterState(FIGHT_GAME_STATES state);
    // L2E 15 with the victory kind of this battle's mode; timeOver names the arena as the abyss.
    void sendVictory(bool timeOver) const;
    // The arena settlements; clearAfterResult empties the waiting monsters right after L2E 19.
    void arenaWin(bool clearAfterResult);
    void arenaLose();
    // Stars, boxes, the stage's unlock and the next stage of a won campaign stage, then its saves.
    void settleCampaignStage(const __L2E_STAGE_STAR& star);
    [[nodiscard]] bool isCampaignStage() const { return m_abyssId == 0 && m_towerId == 0 && m_areanId == 0; }

    static BattleRuleHooks& ruleHooks();

    // Fetched by the constructor; singletons that live for the process.
    BattleField* m_battleField = nullptr;
    Account* m_account = nullptr;
    int m_stageId = 0;
    int m_abyssId = 0;    // non-zero in an abyss battle
    int m_towerId = 0;    // non-zero in a tower battle
    int m_areanId = 0;    // 1 in an arena battle
    int m_stageResult = 0;      // 0 open, 1 won, 2 lost, 3 time over pending
    int m_useBottleCount = 1;   // 1 + bottles bought this battle, at most 3
    FIGHT_GAME_STATES m_currState = FIGHT_STATE_NONE;
    FIGHT_GAME_STATES m_lastState = FIGHT_STATE_NONE;
    FIGHT_GAME_STATES m_originState = FIGHT_STATE_NONE;  // stays 0
    bool m_reviveOffered = false;  // L2E 16 sent, no answer taken yet
    bool m_battleMissing = false;  // the stage has no battle row: the fight ends as lost at once
};
