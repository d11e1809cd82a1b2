#pragma once
// The two listeners a battle node keeps while it is on the stage so that it stands still during
// the fight's pause: "PAUSE_FIGHT" and "RESUME_FIGHT", at the fixed priority -1.
#include "engine/event/EventListener.h"

#include <functional>

class FightPauseListeners {
public:
    // Registers both once; a second call while they are registered does nothing.
    void listen(std::function<void()> pause, std::function<void()> resume);
    void remove();

private:
    eng::ListenerId m_pause;
    eng::ListenerId m_resume;
};
