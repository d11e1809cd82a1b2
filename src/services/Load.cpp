/*
 * Runs one queued step per call; the cursor advances first, so a step may itself call
 * onLoadFinish().
 */
#include "services/Load.h"

#include <cstddef>

int Load::load() {
    if (m_steps.empty() || m_cursor >= static_cast<int>(m_steps.size())) return -1;
    const Step step = m_steps[static_cast<std::size_t>(m_cursor)];
    ++m_cursor;
    (this->*step)();
    return m_cursor;
}

void Load::onLoadFinish() {
    m_cursor = 0;
    m_steps.clear();
}
