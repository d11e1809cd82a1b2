#pragma once
// Every kind of action. Each has a create() that returns an autoreleased action (run it, or
// retain it to reuse). Composite actions retain their parts.
//
//   node->runAction(Sequence::create(Delay::create(2.f), Call::create([this] { next(); })));
#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace eng {

// --- composites -------------------------------------------------------------------------------

// One after another. nullptr parts are skipped.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... A>
    static Sequence* create(FiniteTimeAction* first, A*... rest) { return create({first, rest...}); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] Sequence* clone() const override;

private:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> parts, float duration);
    std::vector<RefPtr<FiniteTimeAction>> m_parts;
    std::vector<float> m_starts;  // start time of each part
    int m_current = -1;           // the part started last
    int m_finished = 0;           // parts before this one are done
};

// All at once; lasts as long as the longest part.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... A>
    static Spawn* create(FiniteTimeAction* first, A*... rest) { return create({first, rest...}); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] Spawn* clone() const override;

private:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> parts, float duration);
    std::vector<RefPtr<FiniteTimeAction>> m_parts;
    std::vector<bool> m_finished;
};

// The inner action times times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] Repeat* clone() const override;

private:
    Repeat(FiniteTimeAction* action, unsigned times);
    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times = 1;
    unsigned m_completed = 0;
};

// The inner action again and again until stopped (never done).
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return false; }
    [[nodiscard]] RepeatForever* clone() const override;

private:
    explicit RepeatForever(FiniteTimeAction* action);
    RefPtr<FiniteTimeAction> m_inner;
    double m_elapsed = 0.0;
};

// Nothing, for a while.
class Delay : public ActionInterval {
public:
    static Delay* create(float seconds);
    void update(float) override {}
    [[nodiscard]] Delay* clone() const override { return create(m_duration); }

private:
    explicit Delay(float d) : ActionInterval(d) {}
};

// Calls a function. The target may be removed or stopped inside it; the call keeps both alive.
class Call : public ActionInstant {
public:
    static Call* create(std::function<void()> fn);
    // The target is passed in (nullptr-safe shorthand for callbacks that need it).
    static Call* create(std::function<void(Node*)> fn);
    void update(float t) override;
    [[nodiscard]] Call* clone() const override;

private:
    Call() = default;
    std::function<void()> m_fn;
    std::function<void(Node*)> m_nodeFn;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    [[nodiscard]] Show* clone() const override { return create(); }
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    [[nodiscard]] Hide* clone() const override { return create(); }
};

// Removes the target from its parent with cleanup.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;
    [[nodiscard]] RemoveSelf* clone() const override { return create(); }
};

// --- movement ---------------------------------------------------------------------------------

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Vec2 to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] MoveTo* clone() const override { return create(m_duration, m_to); }

private:
    MoveTo(float d, Vec2 to) : ActionInterval(d), m_to(to) {}
    Vec2 m_to;
    Vec2 m_from;
};

// Relative: adds delta over the duration (other changes made meanwhile are kept).
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] MoveBy* clone() const override { return create(m_duration, m_delta); }

private:
    MoveBy(float d, Vec2 delta) : ActionInterval(d), m_delta(delta) {}
    Vec2 m_delta;
    Vec2 m_applied;
};

// A parabolic hop: ends at start + delta after jumps jumps of the given height.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, unsigned jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] JumpBy* clone() const override { return create(m_duration, m_delta, m_height, m_jumps); }

private:
    JumpBy(float d, Vec2 delta, float h, unsigned j) : ActionInterval(d), m_delta(delta), m_height(h), m_jumps(j) {}
    Vec2 m_delta;
    float m_height;
    unsigned m_jumps;
    Vec2 m_applied;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] ScaleTo* clone() const override { return create(m_duration, m_toX, m_toY); }

private:
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), m_toX(sx), m_toY(sy) {}
    float m_toX, m_toY;
    float m_fromX = 1.f, m_fromY = 1.f;
};

// Multiplies the scale at start by the factor.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] ScaleBy* clone() const override { return create(m_duration, m_byX, m_byY); }

private:
    ScaleBy(float d, float fx, float fy) : ActionInterval(d), m_byX(fx), m_byY(fy) {}
    float m_byX, m_byY;
    float m_fromX = 1.f, m_fromY = 1.f;
};

// Degrees, clockwise; takes the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RotateTo* clone() const override { return create(m_duration, m_to); }

private:
    RotateTo(float d, float to) : ActionInterval(d), m_to(to) {}
    float m_to;
    float m_from = 0.f;
    float m_diff = 0.f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RotateBy* clone() const override { return create(m_duration, m_by); }

private:
    RotateBy(float d, float by) : ActionInterval(d), m_by(by) {}
    float m_by;
    float m_from = 0.f;
};

// --- looks ------------------------------------------------------------------------------------

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] FadeTo* clone() const override { return create(m_duration, m_to); }

protected:
    FadeTo(float d, std::uint8_t to) : ActionInterval(d), m_to(to) {}
    std::uint8_t m_to;
    std::uint8_t m_from = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);  // to 255
    [[nodiscard]] FadeIn* clone() const override { return create(m_duration); }

private:
    using FadeTo::FadeTo;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);  // to 0
    [[nodiscard]] FadeOut* clone() const override { return create(m_duration); }

private:
    using FadeTo::FadeTo;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, Color3B to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] TintTo* clone() const override { return create(m_duration, m_to); }

private:
    TintTo(float d, Color3B to) : ActionInterval(d), m_to(to) {}
    Color3B m_to;
    Color3B m_from;
};

// Toggles visibility times times over the duration; the visibility at start is restored at the end.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] Blink* clone() const override { return create(m_duration, m_times); }

private:
    Blink(float d, unsigned times) : ActionInterval(d), m_times(times) {}
    unsigned m_times;
    bool m_originalVisible = true;
};

// Progress timers (other targets are left alone): percentage to a value, or from one to another.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] ProgressTo* clone() const override { return create(m_duration, m_to); }

private:
    ProgressTo(float d, float to) : ActionInterval(d), m_to(to) {}
    float m_to;
    float m_from = 0.f;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    void update(float t) override;
    [[nodiscard]] ProgressFromTo* clone() const override { return create(m_duration, m_from, m_to); }

private:
    ProgressFromTo(float d, float from, float to) : ActionInterval(d), m_from(from), m_to(to) {}
    float m_from;
    float m_to;
};

// --- easing -----------------------------------------------------------------------------------

enum class EaseType {
    In,             // t^rate
    Out,            // t^(1/rate)
    InOut,          // rate power, both ends
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
};

// The eased progress for t in 0..1 (rate only for In, Out, InOut).
[[nodiscard]] float easeValue(EaseType type, float t, float rate = 2.f);

// Wraps an interval action and reshapes its progress.
class Ease : public ActionInterval {
public:
    static Ease* create(ActionInterval* inner, EaseType type, float rate = 2.f);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] Ease* clone() const override;
    [[nodiscard]] ActionInterval* getInner() const { return m_inner.get(); }

private:
    Ease(ActionInterval* inner, EaseType type, float rate);
    RefPtr<ActionInterval> m_inner;
    EaseType m_type;
    float m_rate;
};

// Shorthands.
inline Ease* easeExponentialOut(ActionInterval* a) { return Ease::create(a, EaseType::ExponentialOut); }
inline Ease* easeExponentialIn(ActionInterval* a) { return Ease::create(a, EaseType::ExponentialIn); }
inline Ease* easeIn(ActionInterval* a, float rate) { return Ease::create(a, EaseType::In, rate); }
inline Ease* easeOut(ActionInterval* a, float rate) { return Ease::create(a, EaseType::Out, rate); }
inline Ease* easeInOut(ActionInterval* a, float rate) { return Ease::create(a, EaseType::InOut, rate); }
inline Ease* easeSineOut(ActionInterval* a) { return Ease::create(a, EaseType::SineOut); }
inline Ease* easeBackOut(ActionInterval* a) { return Ease::create(a, EaseType::BackOut); }

} // namespace eng
