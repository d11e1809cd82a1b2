/*
 * Ties a node's pause and resume callbacks to the two fight events, keeping the listener ids so
 * that remove can take them off again.
 */
#include "battle/FightPause.h"

#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"

void FightPauseListeners::listen(std::function<void()> pause, std::function<void()> resume) {
    auto& d = eng::Director::getInstance().getEventDispatcher();
    if (!d.hasListener(m_pause))
        m_pause = d.addCustomEventListener("PAUSE_FIGHT", [fn = std::move(pause)](eng::EventCustom*) { fn(); }, -1);
    if (!d.hasListener(m_resume))
        m_resume = d.addCustomEventListener("RESUME_FIGHT", [fn = std::move(resume)](eng::EventCustom*) { fn(); }, -1);
}

void FightPauseListeners::remove() {
    // With no director there is no dispatcher to remove from, so a null result ends the call.
    if (auto* dir = eng::Director::peekInstance()) {
        dir->getEventDispatcher().removeEventListener(m_pause);
        dir->getEventDispatcher().removeEventListener(m_resume);
    }
}
