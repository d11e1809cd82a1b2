#pragma once
// Actions change a node over time. Run one with Node::runAction; the action manager steps every
// running action once per frame (after the scheduled functions) until it is done or stopped.
//
// Timing: a duration-d action started during frame N (or between frames) is stepped from the
// actions step of the next frame on; with dt = 1/60 s it reaches its end state at the 60*d-th
// step. Instant actions act at their first step.
#include "engine/base/Ref.h"

#include <string>

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Binds the action to its target and resets its progress (actions may be started again).
    virtual void startWithTarget(Node* target);
    // Unbinds from the target. Called when done or stopped.
    virtual void stop();
    // One frame of dt seconds.
    virtual void step(float dt) = 0;
    [[nodiscard]] virtual bool isDone() const = 0;
    // A fresh, unstarted copy (for running the same description on several nodes).
    [[nodiscard]] virtual Action* clone() const = 0;

    [[nodiscard]] Node* getTarget() const { return m_target; }
    // The node it was run on (kept after stop for the manager's bookkeeping).
    [[nodiscard]] Node* getOriginalTarget() const { return m_originalTarget; }
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int getTag() const { return m_tag; }

protected:
    Action() = default;
    Node* m_target = nullptr;          // not owned: the target outlives its running actions
    Node* m_originalTarget = nullptr;  // idem

private:
    int m_tag = kInvalidTag;
};

// An action with a duration (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return m_duration; }
    // Progress 0..1 (eased by wrappers). Composite actions drive their parts through this.
    virtual void update(float t) = 0;
    [[nodiscard]] FiniteTimeAction* clone() const override = 0;

protected:
    explicit FiniteTimeAction(float duration) : m_duration(duration) {}
    float m_duration = 0.f;
};

// Acts once, at its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return m_done; }

protected:
    ActionInstant() : FiniteTimeAction(0.f) {}

private:
    bool m_done = false;
};

// Runs over its duration; update(t) gets the elapsed fraction.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] double getElapsed() const { return m_elapsed; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration < 0.f ? 0.f : duration) {}
    double m_elapsed = 0.0;
};

} // namespace eng
