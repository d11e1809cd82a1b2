/*
 * Reports finished story steps to the client logic and ends the running plot action on its first
 * completed movement or loop.
 */
#include "battle/PlotCommands.h"

#include "control/ClientLogic.h"
#include "control/E2LProtocol.h"
#include "engine/action/Actions.h"

namespace plot {

void sendDone(int missionId) {
    __E2L_COMPLETE_PLOT msg;
    msg.missionId = missionId;
    ClientLogic::instance()->ProcessUIRequest(&msg);
}

void moveTo(eng::Node& node, float duration, float x, std::function<void()> end) {
    node.runAction(eng::Sequence::create(eng::MoveTo::create(duration, eng::Vec2(x, 120.f)), eng::Call::create(std::move(end))));
}

void actionEvent(eng::Armature* armature, eng::MovementEventType type, int& actionIdx, int& actionMission) {
    // An index of -1 means no action is running. The reset below sets it, so later loop events of
    // the same movement send no second answer.
    if (actionIdx == -1) return;
    if (type == eng::MovementEventType::Complete) {
        if (armature) armature->getAnimation()->playWithIndex(0);
    } else if (type != eng::MovementEventType::LoopComplete) {
        // Other events leave the action pending.
        return;
    }
    sendDone(actionMission);
    actionIdx = -1;
    actionMission = 0;
}

} // namespace plot
