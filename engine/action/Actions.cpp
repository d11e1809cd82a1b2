/*
 * Turns a progress value from 0 to 1 into changes on a node, and builds larger actions out of
 * smaller ones. An action is created autoreleased, captures what it needs from the node in
 * startWithTarget, and then gets update calls until stop. Composites drive their parts through the
 * same three calls, mapping their own progress to that of each part, while RepeatForever counts
 * seconds in step instead. Part updates can run callbacks that stop the whole composite, so
 * composites hold a reference to themselves during update and test m_target after calling into a
 * part: null means they were stopped and must return at once.
 */
#include "engine/action/Actions.h"

#include "engine/scene/Node.h"
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {
namespace {
// Slack for float rounding when comparing times, so a part that ends on a frame boundary is not
// held over to the next frame.
constexpr float kEps = 1e-6f;

// Drops null entries and takes a reference to each remaining action, so the composite keeps its
// parts beyond the autorelease of their create().
std::vector<RefPtr<FiniteTimeAction>> collect(const std::vector<FiniteTimeAction*>& in) {
    std::vector<RefPtr<FiniteTimeAction>> out;
    for (auto* a : in)
        if (a) out.emplace_back(a);
    return out;
}

// Rounds to the nearest byte: 255 to 0 at t = 0.5 gives 127.5, stored as 128. The clamp matters
// when easing pushes t outside 0..1, where the cast alone would wrap or be undefined.
std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
    float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

template <typename T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}
} // namespace

// --- Sequence -----------------------------------------------------------------------------------

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> parts, float duration)
    : ActionInterval(duration), m_parts(std::move(parts)) {
    // Each start is the sum of the durations before it: parts of 1, 0 and 2 seconds start at 0, 1
    // and 1.
    float start = 0.f;
    for (auto& p : m_parts) {
        m_starts.push_back(start);
        start += p->getDuration();
    }
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

// The duration is the sum of the parts kept by collect. With no parts it is 0 and update has
// nothing to do.
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto parts = collect(actions);
    float d = 0.f;
    for (auto& p : parts) d += p->getDuration();
    return autoreleased(new Sequence(std::move(parts), d));
}

// Clones every part rather than sharing it, since parts hold run state such as start values and
// two running sequences would overwrite each other's.
Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> parts;
    for (auto& p : m_parts) parts.push_back(p->clone());
    return create(parts);
}

// Starts no part yet. update starts each one when its turn comes, so it captures the node as the
// part before left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = -1;
    m_finished = 0;
}

// Only a part that was started and has not finished needs stopping; m_current below m_finished
// means the last started part is already done.
void Sequence::stop() {
    if (m_current >= 0 && m_current >= m_finished && m_current < static_cast<int>(m_parts.size()))
        m_parts[static_cast<std::size_t>(m_current)]->stop();
    m_current = -1;
    ActionInterval::stop();
}

// Finishes every part whose end has been reached, then gives the running part its share. With
// parts of 1 and 2 seconds and t = 0.5, time is 1.5: the first part is started, brought to 1 and
// stopped, then the second is started and gets (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
    const float time = t * m_duration;
    const int n = static_cast<int>(m_parts.size());
    RefPtr<Sequence> self(this);  // a part may stop us (and our owner drop us)
    while (m_finished < n) {
        auto& part = m_parts[static_cast<std::size_t>(m_finished)];
        // True once per part, so a part that spans several frames is started only on the first of
        // them.
        if (m_current < m_finished) {
            m_current = m_finished;
            part->startWithTarget(m_target);
            if (!m_target) return;
        }
        const float start = m_starts[static_cast<std::size_t>(m_finished)];
        const float dur = part->getDuration();
        // At t = 1 all remaining parts finish even if rounding left the summed times slightly
        // short. Zero-length parts pass this test as soon as they are reached, so several instants
        // in a row run in one frame.
        if (t >= 1.f || time + kEps >= start + dur) {
            ++m_finished;  // before update: a call that stops us must not stop this part again
            part->update(1.f);
            if (!m_target) return;
            part->stop();
            continue;
        }
        part->update(dur > 0.f ? (time - start) / dur : 1.f);
        return;
    }
}

// --- Spawn --------------------------------------------------------------------------------------

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> parts, float duration)
    : ActionInterval(duration), m_parts(std::move(parts)) {}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto parts = collect(actions);
    float d = 0.f;
    // The longest part sets the duration; shorter ones finish early in update.
    for (auto& p : parts) d = std::max(d, p->getDuration());
    return autoreleased(new Spawn(std::move(parts), d));
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> parts;
    for (auto& p : m_parts) parts.push_back(p->clone());
    return create(parts);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Reset before any part starts, as a start may call stop, which reads these flags.
    m_finished.assign(m_parts.size(), false);
    for (auto& p : m_parts) {
        p->startWithTarget(target);
        if (!m_target) return;
    }
}

void Spawn::stop() {
    // The second bound covers a stop before the first start, when m_finished is still empty.
    for (std::size_t i = 0; i < m_parts.size() && i < m_finished.size(); ++i)
        if (!m_finished[i]) {
            // Set before the part's stop, so a nested stop from inside it skips this part.
            m_finished[i] = true;
            m_parts[i]->stop();
        }
    ActionInterval::stop();
}

// Each part is measured against its own length. With parts of 1 and 2 seconds and t = 0.75, time
// is 1.5: the first gets 1 and is stopped, the second gets 0.75.
void Spawn::update(float t) {
    const float time = t * m_duration;
    RefPtr<Spawn> self(this);
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        if (m_finished[i]) continue;
        auto& p = m_parts[i];
        const float dur = p->getDuration();
        if (t >= 1.f || time + kEps >= dur) {
            // Marked before the last update, so a stop called from within it leaves this part
            // alone.
            m_finished[i] = true;
            p->update(1.f);
            if (!m_target) return;
            p->stop();
        } else {
            p->update(time / dur);
            if (!m_target) return;
        }
    }
}

// --- Repeat -------------------------------------------------------------------------------------

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)), m_inner(action), m_times(times) {}

// Zero times counts as one, so there is at least one round. A null action gives a null result,
// which Sequence and Spawn skip.
Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    return autoreleased(new Repeat(action, times == 0 ? 1 : times));
}

Repeat* Repeat::clone() const { return create(m_inner->clone(), m_times); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    m_inner->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round update has already stopped the inner action; before that a round is
    // still open.
    if (m_completed < m_times) m_inner->stop();
    ActionInterval::stop();
}

// The whole part of total counts finished rounds, the fraction is progress in the current one.
// With 3 times and t = 0.5, total is 1.5: the first round is closed and the second gets 0.5.
void Repeat::update(float t) {
    RefPtr<Repeat> self(this);
    const float total = t * static_cast<float>(m_times);
    // A loop, because one long frame can close several rounds; t = 1 closes all that are left.
    while (m_completed < m_times && (t >= 1.f || total + kEps >= static_cast<float>(m_completed + 1))) {
        m_inner->update(1.f);
        // The round is not counted yet, so the stop that cleared the target has already stopped
        // the inner action too.
        if (!m_target) return;
        m_inner->stop();
        ++m_completed;
        // Restarting makes the inner action capture its start values again, so a relative move
        // goes on from where the last round ended.
        if (m_completed < m_times) m_inner->startWithTarget(m_target);
        if (!m_target) return;
    }
    if (m_completed < m_times) m_inner->update(std::clamp(total - static_cast<float>(m_completed), 0.f, 1.f));
}

// Time running out is not enough: the last round must have been completed by update as well.
bool Repeat::isDone() const { return m_completed >= m_times && ActionInterval::isDone(); }

// --- RepeatForever ------------------------------------------------------------------------------

RepeatForever::RepeatForever(FiniteTimeAction* action) : m_inner(action) {}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    return autoreleased(new RepeatForever(action));
}

RepeatForever* RepeatForever::clone() const { return create(m_inner->clone()); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.0;
    m_inner->startWithTarget(target);
}

// Needs no check for an open round, as step restarts the inner action as soon as a round ends.
void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

// Carries the time left over from one round into the next. With a length of 1, 0.9 elapsed and dt
// = 0.3, the round ends, 0.2 remains, and the restarted action is updated to 0.2 in the same
// frame. If the round limit is reached, the remaining time stays in m_elapsed for later frames.
void RepeatForever::step(float dt) {
    RefPtr<RepeatForever> self(this);
    const float dur = m_inner->getDuration();
    m_elapsed += dt;
    // At most a few rounds per frame: a zero-length inner action runs once per frame.
    for (int guard = 0; guard < 16; ++guard) {
        if (dur <= 0.f) {
            m_inner->update(1.f);
            if (!m_target) return;
            m_inner->stop();
            m_inner->startWithTarget(m_target);
            m_elapsed = 0.0;
            return;
        }
        if (m_elapsed + kEps < dur) {
            m_inner->update(static_cast<float>(m_elapsed / dur));
            return;
        }
        m_inner->update(1.f);
        if (!m_target) return;
        m_inner->stop();
        m_elapsed -= dur;
        // Also clears a slightly negative rest, which arises when the tolerance above ended the
        // round a little early.
        if (m_elapsed < kEps) m_elapsed = 0.0;
        m_inner->startWithTarget(m_target);
        if (!m_target) return;
        if (m_elapsed <= 0.0) return;
    }
}

// --- instants -----------------------------------------------------------------------------------

Delay* Delay::create(float seconds) { return autoreleased(new Delay(seconds)); }

Call* Call::create(std::function<void()> fn) {
    auto* c = new Call();
    c->m_fn = std::move(fn);
    return autoreleased(c);
}

Call* Call::create(std::function<void(Node*)> fn) {
    auto* c = new Call();
    c->m_nodeFn = std::move(fn);
    return autoreleased(c);
}

// Copies the function objects: values they captured are duplicated, while captured pointers still
// refer to the same objects.
Call* Call::clone() const {
    auto* c = new Call();
    c->m_fn = m_fn;
    c->m_nodeFn = m_nodeFn;
    return autoreleased(c);
}

void Call::update(float) {
    // The call may remove the target or stop this action: keep both alive until it returns.
    RefPtr<Call> self(this);
    RefPtr<Node> target(m_target);
    // An empty function tests false, so a Call made with one does nothing instead of throwing.
    if (m_fn) {
        auto fn = m_fn;
        fn();
    } else if (m_nodeFn) {
        auto fn = m_nodeFn;
        fn(target.get());
    }
}

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf()); }
void RemoveSelf::update(float) {
    if (m_target) m_target->removeFromParent(true);
}

// --- movement -----------------------------------------------------------------------------------

MoveTo* MoveTo::create(float d, Vec2 to) { return autoreleased(new MoveTo(d, to)); }
// The start is read here, not in create, so the move begins wherever the node is when the action's
// turn comes.
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getPosition();
}
void MoveTo::update(float t) {
    if (m_target) m_target->setPosition(m_from + (m_to - m_from) * t);
}

MoveBy* MoveBy::create(float d, Vec2 delta) { return autoreleased(new MoveBy(d, delta)); }
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_applied = {};
}
// Adds only the change since the last update: for a delta of 100, going from t = 0.25 to 0.5 adds
// 50 - 25 = 25. Moves running side by side on one node therefore add up.
void MoveBy::update(float t) {
    if (!m_target) return;
    Vec2 want = m_delta * t;
    m_target->setPosition(m_target->getPosition() + (want - m_applied));
    m_applied = want;
}

JumpBy* JumpBy::create(float d, Vec2 delta, float h, unsigned jumps) {
    return autoreleased(new JumpBy(d, delta, h, jumps == 0 ? 1 : jumps));
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_applied = {};
}
// Each hop is the parabola 4 * frac * (1 - frac), which peaks at 1 halfway. With 2 jumps and t =
// 0.25, frac is 0.5 and the node is at full height, plus its share of delta. From t = 1 on frac is
// 0, so the jump ends on the ground.
void JumpBy::update(float t) {
    if (!m_target) return;
    float frac = std::fmod(t * static_cast<float>(m_jumps), 1.f);
    if (t >= 1.f) frac = 0.f;
    Vec2 want{m_delta.x * t, m_height * 4.f * frac * (1.f - frac) + m_delta.y * t};
    m_target->setPosition(m_target->getPosition() + (want - m_applied));
    m_applied = want;
}

ScaleTo* ScaleTo::create(float d, float s) { return create(d, s, s); }
ScaleTo* ScaleTo::create(float d, float sx, float sy) { return autoreleased(new ScaleTo(d, sx, sy)); }
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_fromX = target->getScaleX();
    m_fromY = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (m_target) m_target->setScale(m_fromX + (m_toX - m_fromX) * t, m_fromY + (m_toY - m_fromY) * t);
}

ScaleBy* ScaleBy::create(float d, float f) { return create(d, f, f); }
ScaleBy* ScaleBy::create(float d, float fx, float fy) { return autoreleased(new ScaleBy(d, fx, fy)); }
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_fromX = target->getScaleX();
    m_fromY = target->getScaleY();
}
void ScaleBy::update(float t) {
    if (!m_target) return;
    // The goal comes from the scale at start: 2 with a factor of 3 aims for 6, and t = 0.5 gives
    // 4.
    float tx = m_fromX * m_byX, ty = m_fromY * m_byY;
    m_target->setScale(m_fromX + (tx - m_fromX) * t, m_fromY + (ty - m_fromY) * t);
}

RotateTo* RotateTo::create(float d, float deg) { return autoreleased(new RotateTo(d, deg)); }
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // fmod keeps the sign of its first argument, so m_diff can be anywhere between -360 and 360
    // before the two corrections bring it to -180..180. From 350 to 10 it is -340, corrected to
    // 20, and the rotation ends at 370, the same heading as 10.
    m_from = std::fmod(target->getRotation(), 360.f);
    m_diff = std::fmod(m_to - m_from, 360.f);
    if (m_diff > 180.f) m_diff -= 360.f;
    if (m_diff < -180.f) m_diff += 360.f;
}
void RotateTo::update(float t) {
    // Progress above 1 is held at the final angle, so an overshooting ease does not swing past it
    // here.
    if (m_target) m_target->setRotation(t >= 1.f ? m_from + m_diff : m_from + m_diff * t);
}

RotateBy* RotateBy::create(float d, float by) { return autoreleased(new RotateBy(d, by)); }
// The angle is not reduced to one turn, so turning by 720 makes two full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getRotation();
}
void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_from + m_by * t);
}

// --- looks --------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float d, std::uint8_t o) { return autoreleased(new FadeTo(d, o)); }
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}
void FadeTo::update(float t) {
    if (m_target) m_target->setOpacity(lerpByte(m_from, m_to, t));
}

// Fades from the opacity the node has at start, which need not be 0.
FadeIn* FadeIn::create(float d) { return autoreleased(new FadeIn(d, 255)); }
FadeOut* FadeOut::create(float d) { return autoreleased(new FadeOut(d, 0)); }

TintTo* TintTo::create(float d, Color3B to) { return autoreleased(new TintTo(d, to)); }
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}
void TintTo::update(float t) {
    if (m_target)
        m_target->setColor({lerpByte(m_from.r, m_to.r, t), lerpByte(m_from.g, m_to.g, t), lerpByte(m_from.b, m_to.b, t)});
}

Blink* Blink::create(float d, unsigned times) { return autoreleased(new Blink(d, times == 0 ? 1 : times)); }
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}
// Restores the visibility here too, so a blink cut short in its inverted half does not leave the
// node that way.
void Blink::stop() {
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}
void Blink::update(float t) {
    if (!m_target) return;
    if (t >= 1.f) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    // Each blink takes one slice, the first half as at start and the second half inverted. With 2
    // times a slice is 0.5: t = 0.1 shows the original state, t = 0.3 the inverted one.
    float slice = 1.f / static_cast<float>(m_times);
    float m = std::fmod(t, slice);
    m_target->setVisible(m > slice / 2.f ? !m_originalVisible : m_originalVisible);
}

ProgressTo* ProgressTo::create(float d, float p) { return autoreleased(new ProgressTo(d, p)); }
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* pt = dynamic_cast<ProgressTimer*>(target)) m_from = pt->getPercentage();
}
void ProgressTo::update(float t) {
    // The cast gives null both for other kinds of node and for a null target, so one test covers
    // both.
    if (auto* pt = dynamic_cast<ProgressTimer*>(m_target)) pt->setPercentage(m_from + (m_to - m_from) * t);
}

// The start value is fixed at creation, so nothing is captured from the timer and its current
// percentage is overwritten by the first update.
ProgressFromTo* ProgressFromTo::create(float d, float from, float to) {
    return autoreleased(new ProgressFromTo(d, from, to));
}
void ProgressFromTo::update(float t) {
    if (auto* pt = dynamic_cast<ProgressTimer*>(m_target)) pt->setPercentage(m_from + (m_to - m_from) * t);
}

// --- easing -------------------------------------------------------------------------------------

float easeValue(EaseType type, float t, float rate) {
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr float overshoot = 1.70158f;
    // Pins both ends exactly. The exponential curves miss them slightly, by about 0.001, and
    // actions rely on a true 1 to finish.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (type) {
    case EaseType::In: return std::pow(t, rate);
    case EaseType::Out: return std::pow(t, 1.f / rate);
    // Two mirrored halves that meet at 0.5. With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875.
    case EaseType::InOut: {
        float u = t * 2.f;
        return u < 1.f ? 0.5f * std::pow(u, rate) : 1.f - 0.5f * std::pow(2.f - u, rate);
    }
    case EaseType::ExponentialIn: return std::pow(2.f, 10.f * (t - 1.f));
    case EaseType::ExponentialOut: return 1.f - std::pow(2.f, -10.f * t);
    case EaseType::ExponentialInOut:
        return t < 0.5f ? 0.5f * std::pow(2.f, 10.f * (2.f * t - 1.f))
                        : 0.5f * (2.f - std::pow(2.f, -10.f * (2.f * t - 1.f)));
    case EaseType::SineIn: return 1.f - std::cos(t * pi / 2.f);
    case EaseType::SineOut: return std::sin(t * pi / 2.f);
    case EaseType::SineInOut: return -0.5f * (std::cos(pi * t) - 1.f);
    // Dips below 0 before rising: t = 0.5 gives about -0.088. Inner actions must accept progress
    // outside 0..1.
    case EaseType::BackIn: return t * t * ((overshoot + 1.f) * t - overshoot);
    // BackIn mirrored, with u running from -1 to 0: it passes 1 before settling, about 1.088 at t
    // = 0.5.
    case EaseType::BackOut: {
        float u = t - 1.f;
        return u * u * ((overshoot + 1.f) * u + overshoot) + 1.f;
    }
    // Pulls back below 0 in the first half and overshoots 1 in the second; both formulas give 0.5
    // at the middle.
    case EaseType::BackInOut: {
        float o = overshoot * 1.525f;
        float u = t * 2.f;
        if (u < 1.f) return (u * u * ((o + 1.f) * u - o)) / 2.f;
        u -= 2.f;
        return (u * u * ((o + 1.f) * u + o)) / 2.f + 1.f;
    }
    }
    // Reached only for a value outside the enumerators, which then gives linear progress.
    return t;
}

Ease::Ease(ActionInterval* inner, EaseType type, float rate)
    : ActionInterval(inner->getDuration()), m_inner(inner), m_type(type), m_rate(rate) {}

// The null check must come before the constructor, which reads the inner action's duration.
Ease* Ease::create(ActionInterval* inner, EaseType type, float rate) {
    if (!inner) return nullptr;
    return autoreleased(new Ease(inner, type, rate));
}

// The cast relies on an interval action's clone being an interval action too.
Ease* Ease::clone() const {
    auto* inner = static_cast<ActionInterval*>(m_inner->clone());
    return create(inner, m_type, m_rate);
}

void Ease::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void Ease::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

// Only the progress is reshaped; the timing stays with this action, and the inner one is never
// stepped itself. Composites treat progress of 1 or more as their end, so an overshooting curve
// finishes an inner Sequence, Spawn or Repeat at its first value of 1 or more.
void Ease::update(float t) { m_inner->update(easeValue(m_type, t, m_rate)); }

} // namespace eng
