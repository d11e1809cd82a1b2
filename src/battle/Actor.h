#pragma once
// The base of everything that moves on the battlefield (fighters and projectiles): an engine
// node with an armature, a logical ground position apart from the drawn one, a facing, a walk or
// run step, a time scale and the hook into the fighter's state machine.
#include "battle/StateMachine.h"
#include "engine/anim/Armature.h"
#include "engine/scene/Node.h"

#include <memory>

class Actor : public eng::Node {
public:
    static constexpr int kMoveTag = 1001;
    static constexpr int kRushReadyTag = 1002;
    static constexpr int kDirRight = 2;
    static constexpr int kDirLeft = 8;

    ~Actor() override;

    // One frame: updateAI, then updateState unless plot pause is set.
    void logic(float dt);
    // exitState(currState), enterState(state), then currState = state.
    void changeState(int state);
    // The state-machine step: feed (state, event), nextState, doFlag(next flag) always, and when
    // an action results: changeState when the state differs, then changeActionWithName.
    void switch2NextState(int state, int event);

    void setDir(int dir) { m_dir = dir; }
    [[nodiscard]] int getDir() const { return m_dir; }
    void startMove();
    void stopMove();
    void Move2Target(eng::Vec2 point);
    void Run2Target(eng::Vec2 point);
    [[nodiscard]] bool arrivePos(eng::Vec2 point);
    eng::Vec2 calBoneMove();
    void setActorShowPos(eng::Vec2 delta);
    void idleTimeEnough() { m_idleTimeOut = true; }
    void readyRush();
    void setSlowRate(int rate);
    void increaceId() { m_createId = ++totalId; }
    [[nodiscard]] static eng::Rect getBodyRect() { return eng::Rect(-35.f, 0.f, 70.f, 200.f); }

    // A bone's display position in the armature; (0, 0) when the bone or the armature is missing.
    [[nodiscard]] eng::Vec2 bonePosition(const char* bone) const;

    static int totalId;

    // ---- virtual operations, in slot order ----
    virtual void updateState() {}
    virtual void updateAI() {}
    virtual void exitState(int state) { (void)state; }
    virtual void enterState(int state) { (void)state; }
    virtual void changeActionWithName(int action) { (void)action; }
    virtual void doFlag(int flag) { (void)flag; }
    [[nodiscard]] virtual eng::Armature* getArmature() const { return m_armature; }
    [[nodiscard]] virtual float getScaleRate() const { return m_scaleRate; }
    [[nodiscard]] virtual bool getFlipX() const { return m_flipX; }
    virtual void setFlipX(bool v) { m_flipX = v; }
    [[nodiscard]] virtual bool getRush() const { return m_rush; }
    [[nodiscard]] virtual float getPosX() const { return m_posX; }
    virtual void setPosX(float v) { m_posX = v; }
    [[nodiscard]] virtual float getPosY() const { return m_posY; }
    virtual void setPosY(float v) { m_posY = v; }
    [[nodiscard]] virtual eng::Vec2 getLocalBonePoint() const { return m_localBonePoint; }
    virtual void setLocalBonePoint(eng::Vec2 v) { m_localBonePoint = v; }
    [[nodiscard]] virtual eng::Vec2 getTargetMovePos() const { return m_targetMovePos; }
    virtual void setTargetMovePos(eng::Vec2 v) { m_targetMovePos = v; }
    [[nodiscard]] virtual bool getRushReady() const { return m_rushReady; }
    virtual void setRushReady(bool v) { m_rushReady = v; }
    [[nodiscard]] virtual int getCreateId() const { return m_createId; }
    [[nodiscard]] virtual bool getPlotPause() const { return m_plotPause; }
    virtual void setPlotPause(bool v) { m_plotPause = v; }

    // Plain access for the fighters and tests.
    [[nodiscard]] StateMachine* getStateMachine() const { return stateMachine.get(); }
    [[nodiscard]] int getCurrState() const { return currState; }
    void setCurrState(int s) { currState = s; }
    [[nodiscard]] int getCurrAction() const { return currAction; }
    [[nodiscard]] int getPendingEvent() const { return pendingEvent; }
    void setPendingEvent(int e) { pendingEvent = e; }
    [[nodiscard]] int getHurtEvent() const { return hurtEvent; }
    void setHurtEvent(int e) { hurtEvent = e; }
    [[nodiscard]] int getStepX() const { return stepX; }
    [[nodiscard]] int getStepY() const { return stepY; }
    [[nodiscard]] float getWalkSpeed() const { return walkSpeed; }
    void setWalkSpeed(float v) { walkSpeed = v; }
    [[nodiscard]] float getRunSpeed() const { return rushSpeed; }
    void setRunSpeed(float v) { rushSpeed = v; }
    void setRush(bool v) { m_rush = v; }
    [[nodiscard]] float getTimeScale() const { return timeScale; }
    [[nodiscard]] bool getIdleTimeOut() const { return m_idleTimeOut; }
    [[nodiscard]] float getIdleTime() const { return m_idleTime; }

protected:
    Actor() = default;
    // The straight move of Move2Target and Run2Target at the given step per frame.
    void moveStraight(eng::Vec2 point, float speed);

    eng::Armature* m_armature = nullptr;  // our child once the view is set up
    float m_scaleRate = 0.f;
    bool m_flipX = false;
    bool m_rush = false;
    float m_posX = 0.f;
    float m_posY = 0.f;
    eng::Vec2 m_localBonePoint;
    eng::Vec2 m_targetMovePos;
    bool m_rushReady = false;
    std::unique_ptr<StateMachine> stateMachine;
    int pendingEvent = -1;
    int hurtEvent = -1;
    int currState = 0;
    int currAction = 0;
    int m_dir = 0;
    int stepX = 0;
    int stepY = 0;
    float walkSpeed = 0.f;
    float rushSpeed = 0.f;
    float timeScale = 1.f;
    bool m_idleTimeOut = false;
    float m_idleTime = 3.f;
    int m_createId = 0;
    bool m_plotPause = false;
};
