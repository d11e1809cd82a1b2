#pragma once
// The player's fighter: steered by the HUD's buttons and joystick instead of an AI. Each frame
// the battle scene hands it the inputs, then one actor step turns them, the end of the running
// movement and hurt notices into at most one event for its state machine. It keeps the hit
// points, anger (AP) and ghost points the HUD shows, the skill charge, the rush-attack window,
// the death report and the story commands.
#include "battle/FightActor.h"
#include "battle/FightPause.h"

#include <cstdint>

struct __L2E_START_PLOT;

// The joystick's movement command.
enum KEYCOMMAND { KEY_NONE = 0, KEY_STOP = 1, KEY_WALK = 2, KEY_RUSH = 3 };

// The HUD's button codes (currKey) and one-shot commands (keyCommand).
namespace herokey {
inline constexpr int kAttack = 1;
inline constexpr int kSkill1 = 2;
inline constexpr int kSkill2 = 3;
inline constexpr int kGhostSkill = 4;
inline constexpr int kSlot4 = 5;
inline constexpr int kSpecial = 9;
inline constexpr int kPet = 10;
inline constexpr int kHolySword = 11;
inline constexpr int kJump = 12;
} // namespace herokey

class Hero : public FightActor {
public:
    static constexpr int kChargeEffectTag = 100;
    static constexpr int kRushAtkTag = 1003;
    static constexpr int kXuliTag = 10000;

    static Hero* create();
    ~Hero() override;
    void onEnter() override;

    [[nodiscard]] FighterKind getKind() const override { return FighterKind::Hero; }

    // ---- set-up ----
    void setupData(int fighterId) override;
    void initFightData(int fighterId) override;
    void setupValues(int hp, int attack, int defence, int crit, int tenacity);
    void addHurtListener() override;
    void removeHurtListener();

    // ---- per-frame inputs ----
    void resetWalkOrRush(int command, int dir = 0);
    bool setCurrKey(int key);
    void startXuli(int key);
    int endXuli(int key);
    void clearKey();
    void readyRushAtk();
    void xuliEnough();

    // ---- values ----
    void setHp(float hp) override;
    void setMaxHp(float hp) override;
    void setMp(float mp) override;
    void addAv(float av) override;
    void useAp(float ap) override;
    void setGhost(float ghost) override;
    void fullHp();
    void updateComboFactor(eng::EventCustom* event);
    void clearComboFactor() { setComboFactor(0); }
    void dispatchResetPunchTag() override;

    // ---- other operations ----
    void revive();
    void backSkillAtkBase();
    void animEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& name);

    // ---- story commands ----
    void plotMove(float duration, float x, int missionId);
    void plotMoveEnd();
    void plotChangeAction(int index, bool flip, int missionId);
    void plotAnimationEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& name);
    void startPlot(const __L2E_START_PLOT* event);

    // ---- the actor step ----
    void updateState() override;
    void updateAI() override;
    void exitState(int state) override;
    void enterState(int state) override;
    void doFlag(int flag) override;

    // ---- accessors added, in slot order ----
    [[nodiscard]] virtual bool getRushAtkReady() const { return m_rushAtkReady; }
    virtual void setRushAtkReady(bool v) { m_rushAtkReady = v; }
    [[nodiscard]] virtual int getCurrKey() const { return m_currKey; }
    [[nodiscard]] virtual int getKeyCommand() const { return m_keyCommand; }
    virtual void setKeyCommand(int v) { m_keyCommand = v; }
    [[nodiscard]] virtual int getJoyCommand() const { return m_joyCommand; }
    [[nodiscard]] virtual bool getIsXuliEnough() const { return m_isXuliEnough; }
    [[nodiscard]] virtual bool getAutoControll() const { return m_autoControll; }
    virtual void setAutoControll(bool v) { m_autoControll = v; }
    [[nodiscard]] virtual int getPlotActionIdx() const { return m_plotActionIdx; }
    [[nodiscard]] virtual int getPlotActionMission() const { return m_plotActionMission; }
    [[nodiscard]] virtual int getPlotMoveMission() const { return m_plotMoveMission; }

    // The slot of the next pet's skill.
    [[nodiscard]] int petSlot() const;

private:
    Hero() = default;
    // The usability test of the skill in a slot (0 = usable).
    [[nodiscard]] bool slotUsable(int slot) const;
    [[nodiscard]] int slotOfKey(int key) const;
    void setEvent(const char* name, bool& post);
    void airMotion(float& dx, float& dy);

    bool m_rushAtkReady = false;
    int m_currKey = 0;
    int m_keyCommand = -1;
    int m_joyCommand = 0;
    bool m_isXuliEnough = false;
    bool m_autoControll = false;
    int m_plotActionIdx = -1;
    int m_plotActionMission = 0;
    int m_plotMoveMission = 0;
    eng::ListenerId m_fullHpListener;
    eng::ListenerId m_comboListener;
    eng::ListenerId m_clearComboListener;
    FightPauseListeners m_pauseListeners;
    eng::ListenerId m_hurtListener;
    eng::ListenerId m_resetListener;
};
