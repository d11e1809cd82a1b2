#pragma once
// Every enemy fighter: ordinary monsters, multi-bar bosses and the arena opponent. Its state
// update is an AI: each frame it weighs its hit points, a target in reach, the distance to it,
// the end of its movement and the hurt notices, and posts one event to its state machine. It
// reports an emptied hp bar (E2L 4) and the end of its death (E2L 5) to the battle logic.
#include "battle/BattleRecords.h"
#include "battle/FightActor.h"
#include "battle/FightPause.h"

#include <string>
#include <vector>

struct __L2E_START_PLOT;
class ItemSpirit;
namespace eng::ui {
class LoadingBar;
}

class Monster : public FightActor {
public:
    static constexpr int kChargeEffectTag = 100;
    static constexpr int kIdleTimerTag = 10005;
    static constexpr int kWaitTimerTag = 10006;

    static Monster* create();
    ~Monster() override;
    void onEnter() override;

    [[nodiscard]] FighterKind getKind() const override { return FighterKind::Monster; }

    // ---- set-up ----
    void initOppRobot(const __OPPONENT_ROBOT& robot) { m_oppRobot = robot; }
    void setupData(int monsterId) override;
    void initFightData(int monsterId) override;
    void addHurtListener() override;
    void removeHurtListener();
    void dispatchResetPunchTag() override;

    // ---- values ----
    void setHp(float hp) override;
    void setMaxHp(float hp) override;
    void setMp(float mp) override;
    void addAv(float av) override;
    void useAp(float ap) override;
    void setGhost(float ghost) override;
    void hasFadeIn();

    // ---- story commands ----
    void plotMove(float duration, float x, int missionId);
    void plotMoveEnd();
    void plotChangeAction(int index, bool flip, int missionId);
    void plotAnimationEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& name);

    // ---- soul orbs ----
    // A new orb at (x, y + 135) in this monster's list and on the actor layer's ghost layer.
    // Nothing in the game releases orbs yet.
    void popItem();
    // Hands the orb to the hero's guardian (act 1); false when the hero has none.
    bool addGhost2Guard(ItemSpirit* orb);
    // On removal: every orb goes to the guardian or leaves the scene; the list ends empty.
    void addAllGhost2Guard();
    [[nodiscard]] const std::vector<eng::RefPtr<ItemSpirit>>& getGhostList() const { return m_ghostList; }

    float Hurt(float value) { return value; }
    void addPartolPoint(eng::Vec2 a, eng::Vec2 b) { m_partolPosVec = {a, b}; }

    // ---- the actor step ----
    void updateState() override;
    void updateAI() override;
    void exitState(int state) override;
    void enterState(int state) override;
    void doFlag(int flag) override;

    // ---- accessors added, in slot order ----
    [[nodiscard]] virtual std::vector<eng::Vec2> getPartolPosVec() const { return m_partolPosVec; }
    virtual void setPartolPosVec(const std::vector<eng::Vec2>& v) { m_partolPosVec = v; }
    [[nodiscard]] virtual eng::Vec2 getLeavePartolPos() const { return m_leavePartolPos; }
    [[nodiscard]] virtual eng::Size getViewSize() const { return m_viewSize; }
    [[nodiscard]] virtual int getTeamId() const { return m_teamId; }
    virtual void setTeamId(int v) { m_teamId = v; }
    [[nodiscard]] virtual bool getOpponentFlag() const { return m_opponentFlag; }
    virtual void setOpponentFlag(bool v) { m_opponentFlag = v; }
    [[nodiscard]] virtual __OPPONENT_ROBOT getOppRobot() const { return m_oppRobot; }
    [[nodiscard]] virtual int getPlotActionIdx() const { return m_plotActionIdx; }
    [[nodiscard]] virtual int getPlotActionMission() const { return m_plotActionMission; }
    [[nodiscard]] virtual int getPlotMoveMission() const { return m_plotMoveMission; }
    [[nodiscard]] virtual std::string getPlotAction() const { return m_plotAction; }

    [[nodiscard]] int getPartolIndex() const { return m_partolIndex; }
    [[nodiscard]] const std::vector<eng::Vec2>& getSneakPoints() const { return m_sneakPoints; }
    [[nodiscard]] eng::ui::LoadingBar* getHpLoadingBar() const { return m_hpLoading; }

private:
    Monster() = default;
    void setEvent(const char* name) { pendingEvent = eventVal(name); }
    // The fall of a monster whose hp ran out.
    void fall(bool& post);
    void advancePatrol();
    [[nodiscard]] bool slot3Ready() const;
    void airMotion(float& dx, float& dy);
    // Steps the orbs; one that has drifted out for more than 25 frames goes to the guardian.
    void updateGhostPoint();

    int m_partolIndex = 0;
    bool m_partolForward = true;
    FightPauseListeners m_pauseListeners;
    eng::ListenerId m_hurtListener;
    eng::ListenerId m_resetListener;
    std::vector<eng::Vec2> m_partolPosVec;
    eng::Vec2 m_leavePartolPos;
    eng::Size m_viewSize;
    int m_teamId = 0;
    bool m_opponentFlag = false;
    __OPPONENT_ROBOT m_oppRobot;
    int m_plotActionIdx = -1;
    int m_plotActionMission = 0;
    int m_plotMoveMission = 0;
    std::string m_plotAction;
    std::vector<eng::Vec2> m_sneakPoints;
    eng::ui::LoadingBar* m_hpLoading = nullptr;  // inside the bar sprite
    std::vector<eng::RefPtr<ItemSpirit>> m_ghostList;
};
