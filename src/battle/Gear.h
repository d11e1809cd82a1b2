#pragma once
// Traps, the escort target and story characters.
// - Gear: a stationary trap that strikes whatever enemy comes into reach, then waits its wait
//   time; it cannot be hurt and never moves.
// - ProtectNPC: the witness of escort battles; it blinks in, walks to its door, can be hurt, and
//   reports its death (E2L 6) and its arrival (E2L 11).
// - NPC: a story character that the plot moves and animates; it reports when the hero first
//   walks past it (E2L 108).
#include "battle/FightActor.h"
#include "battle/FightPause.h"

namespace eng::ui {
class LoadingBar;
}

class Gear : public FightActor {
public:
    static constexpr int kWaitTimerTag = 10006;

    static Gear* create();
    [[nodiscard]] FighterKind getKind() const override { return FighterKind::Gear; }

    void setupData(int id) override;
    void initFightData(int id) override;
    void dispatchResetPunchTag() override;
    void updateState() override;
    void exitState(int state) override;
    // A trap does not move, is not hurt and keeps its values.
    void updateAI() override {}
    void enterState(int state) override { (void)state; }
    void doFlag(int flag) override { (void)flag; }
    void addHurtListener() override {}
    void setHp(float hp) override { (void)hp; }
    void setMaxHp(float hp) override { (void)hp; }
    void setMp(float mp) override { (void)mp; }
    void addAv(float av) override { (void)av; }
    void useAp(float ap) override { (void)ap; }

    [[nodiscard]] virtual eng::Size getViewSize() const { return m_viewSize; }

private:
    Gear() = default;
    eng::Size m_viewSize;
};

class ProtectNPC : public FightActor {
public:
    static constexpr int kIdleTimerTag = 10005;

    static ProtectNPC* create();
    ~ProtectNPC() override;
    void onEnter() override;
    [[nodiscard]] FighterKind getKind() const override { return FighterKind::Witness; }

    void setupData(int id) override;
    void initFightData(int id) override;
    void addHurtListener() override;
    void removeHurtListener();
    void dispatchResetPunchTag() override;
    void setHp(float hp) override;
    void setMaxHp(float hp) override;
    void hasFadeIn();

    void updateState() override;
    void updateAI() override;
    void exitState(int state) override;
    void enterState(int state) override;
    void doFlag(int flag) override;

    [[nodiscard]] eng::ui::LoadingBar* getHpLoadingBar() const { return m_hpLoading; }

private:
    ProtectNPC() = default;
    void updateHpBar();

    FightPauseListeners m_pauseListeners;
    eng::ListenerId m_hurtListener;
    eng::ListenerId m_resetListener;
    eng::ui::LoadingBar* m_hpLoading = nullptr;
};

class NPC : public eng::Node {
public:
    static NPC* create();

    void setupArmature(int npcId, const std::string& name);
    void initPos(float x, float y) { setPosition(x, y); }
    void setDir(int dir);
    void changeAction(int index, bool flip, int missionId);
    void animationEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& name);
    void plotMove(float duration, float x, int missionId);
    void plotMoveEnd();
    void passNpc(float heroX);

    [[nodiscard]] eng::Armature* getArmature() const { return m_armature; }
    [[nodiscard]] virtual int getNpcId() const { return m_npcId; }
    [[nodiscard]] virtual bool getColActive() const { return m_colActive; }
    [[nodiscard]] virtual int getPlotActionIdx() const { return m_plotActionIdx; }
    [[nodiscard]] virtual int getPlotActionMission() const { return m_plotActionMission; }
    [[nodiscard]] virtual int getPlotMoveMission() const { return m_plotMoveMission; }

private:
    NPC() = default;
    eng::Armature* m_armature = nullptr;  // our child
    eng::Sprite* m_shadow = nullptr;      // our child
    int m_npcId = 0;
    bool m_colActive = false;
    int m_plotActionIdx = -1;
    int m_plotActionMission = 0;
    int m_plotMoveMission = 0;
};
