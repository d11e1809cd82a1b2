#pragma once
// The rule keeper of one battle: queues the battle's loading steps and runs one a frame, keeps
// the fight's sub-state and result, answers the battle requests the controller forwards and
// settles a won fight. It draws nothing; everything it shows leaves as L2E records.
#include "core/E2LProtocol.h"
#include "core/Load.h"
#include "core/Singleton.h"

class BattleField;
class Account;

// Fight sub-state.
enum FIGHT_GAME_STATES : int {
    FIGHT_STATE_NONE = 0,
    FIGHT_STATE_SHOW = 1,     // the loaded battle is being shown
    FIGHT_STATE_FIGHTING = 2,
    FIGHT_STATE_LOADING = 3,
    FIGHT_STATE_PAUSED = 4,
};

class GameCore : public Singleton<GameCore>, public Load {
public:
    GameCore() = default;
    ~GameCore() override = default;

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

    // Switches the sub-state; 3 (called by the controller) queues the battle's loading steps.
    void changeGameState(FIGHT_GAME_STATES state);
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

protected:
    // Fetched by the constructor once built; singletons that live for the process.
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
};
