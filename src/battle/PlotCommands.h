#pragma once
// What the story commands share across the hero, monsters and story characters: the answer that
// a plot step is done (E2L 114), the move to a ground point, and the end of a plot action.
#include "engine/anim/Armature.h"
#include "engine/scene/Node.h"

#include <functional>

namespace plot {

// E2L 114 {114, missionId, 0}.
void sendDone(int missionId);
// Moves node to (x, 120) over duration seconds, then runs end.
void moveTo(eng::Node& node, float duration, float x, std::function<void()> end);
// The movement callback of a running plot action: a completed movement goes back to movement 0,
// a completed loop stays; either answers once and clears the action.
void actionEvent(eng::Armature* armature, eng::MovementEventType type, int& actionIdx, int& actionMission);

} // namespace plot
