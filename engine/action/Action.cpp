#include "engine/action/Action.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() { m_target = nullptr; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    m_done = true;
    update(1.f);
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    double t = m_duration > 0.f ? m_elapsed / m_duration : 1.0;
    // Float frame times add up to a hair under the duration: treat that as the end.
    if (m_elapsed + 1e-6 >= m_duration) t = 1.0;
    update(static_cast<float>(std::clamp(t, 0.0, 1.0)));
}

bool ActionInterval::isDone() const { return m_elapsed + 1e-6 >= m_duration; }

} // namespace eng
