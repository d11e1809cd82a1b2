#include "rules/SystemLogic.h"

// The story: the eight trigger entries share one walk over the open missions; a completed
// mission may start a plot, whose steps are handed out in groups through one step dispatcher.
// Whoever finishes a step reports it with E2L 114 (plotComplete); dialogue taps arrive as E2L 115.
// Everything may nest: a monster step reports itself while its group is still being dispatched.

#include "data/Account.h"
#include "data/Dialog.h"
#include "data/Plot.h"
#include "data/PlotMission.h"
#include "rules/RulesSupport.h"

#include <cassert>
#include <functional>
#include <vector>

using rules::rowOf;
using rules::send;

StoryBattleHooks& SystemLogic::battleHooks() {
    static StoryBattleHooks hooks;
    return hooks;
}

namespace {

// Trigger kinds as the mission rows store them.
enum TriggerKind : int {
    TRIGGER_OPEN_LAYER = 1,
    TRIGGER_CLICK_BUTTON = 2,
    TRIGGER_SETUP_HERO = 3,
    TRIGGER_CREATE_MONSTER = 4,
    TRIGGER_KILL_MONSTER = 6,
    TRIGGER_PASS_NPC = 7,
    TRIGGER_FIGHT_VICTORY = 9,
    TRIGGER_UNLOCK_FUNC = 10,
};

// Plot step types the logic carries out itself; every other type goes to the views.
enum StepType : int {
    STEP_DIALOG = 1,
    STEP_ADD_NPC = 7,
    STEP_REMOVE_NPC = 8,
    STEP_SEND_MONSTER = 12,
};

constexpr int kMaxTriggers = 3;

using ParamMatch = std::function<bool(const int (&param)[5])>;

struct Story {
    const StoryBattleHooks& battle;
    PlotMission* missions;
    Plot* plot;
    Dialog* dialog;

    // The dialogue's current line as L2E 126 or 127.
    void sendDialogLine(int id) const {
        const __DIALOG_SEG_CONFIG seg = dialog->getSeg(dialog->getSegId());
        __L2E_SHOW_DIALOG msg{.id = id, .side = seg.direct ? 1 : 0, .icon = seg.face, .name = seg.dialogName,
                              .text = dialog->getLine(dialog->getLineId()).content};
        send(&msg);
    }

    void dispatchStep(int stepId, int missionId) const {
        const __PLOT_CONFIG s = plot->getStep(stepId);
        switch (s.type) {
        case STEP_SEND_MONSTER:
            // Reports the step done with E2L 114 before it returns.
            assert(battle.sendMonster && "the story's battle hooks are registered at start-up");
            if (battle.sendMonster) battle.sendMonster(s.param[0], missionId);
            break;
        case STEP_DIALOG:
            dialog->readDialogConfig(s.param[1], s.param[0]);
            dialog->setMissionId(missionId);
            sendDialogLine(126);
            break;
        case STEP_ADD_NPC: {
            __L2E_ADD_NPC msg{.id = 130, .npcId = s.param[0], .armature = missions->getNpcConfig(s.param[0]).csb,
                              .x = s.param[1], .direction = s.param[2], .missionId = missionId};
            send(&msg);
            break;
        }
        case STEP_REMOVE_NPC: {
            __L2E_REMOVE_NPC msg{.id = 131, .npcId = s.param[0], .missionId = missionId};
            send(&msg);
            break;
        }
        default: {
            __L2E_START_PLOT msg{.id = 125, .missionId = missionId, .type = s.type};
            std::copy(std::begin(s.param), std::end(s.param), std::begin(msg.param));
            send(&msg);
            break;
        }
        }
    }

    // Hands out the next group of the loaded plot; false when no step is left. The group is a
    // copy of its own: a nested completion may hand out the next group meanwhile.
    bool dispatchNextGroup(int missionId) const {
        std::vector<int> group;
        if (plot->getNextStep(group) == 0) return false;
        for (const int stepId : group) dispatchStep(stepId, missionId);
        return true;
    }

    // The mission's plot starts when its saved state says one is to be played.
    void startPlotIfDue(int missionId) const {
        const int state = rowOf(missions->getMissionDataMap(), missionId).state;
        if (state != 2 && state != 4) return;
        plot->readPlotConfig(missions->getPlotFileId(), missions->getPlotId());
        dispatchNextGroup(missionId);
    }

    // Records the first matching trigger of every open mission; the last mission completed in
    // list order starts its plot. Missions opened or closed meanwhile are not visited.
    void trigger(int kind, const ParamMatch& matches) const {
        if (missions == nullptr || plot == nullptr) return;  // before the story models are loaded
        const std::vector<int> open = missions->getOpenList();
        int completed = 0;
        for (const int missionId : open) {
            const __PLOT_MISSION_CONFIG row = missions->getMissionConfig(missionId);
            const int count = std::min(row.trigger_count, kMaxTriggers);
            for (int a = 1; a <= count; ++a) {
                if (row.trigger_type[a - 1] != kind || !matches(row.trigger_param[a - 1])) continue;
                if (missions->completeTrigger(missionId, a, false) != 0) completed = missionId;
                break;
            }
        }
        if (completed != 0) startPlotIfDue(completed);
    }
};

} // namespace

void SystemLogic::triggerOpenLayer(__E2L_TRIGGER_OPEN_LAYER msg) {
    Story{battleHooks(), m_plotMission, m_plot, m_dialog}.trigger(TRIGGER_OPEN_LAYER, [&](const int (&p)[5]) { return p[0] == msg.layerId; });
}

void SystemLogic::triggerClickButton(__E2L_TRIGGER_CLICK_BUTTON msg) {
    Story{battleHooks(), m_plotMission, m_plot, m_dialog}.trigger(TRIGGER_CLICK_BUTTON,
                  [&](const int (&p)[5]) { return p[0] == msg.layerId && p[1] == msg.buttonId; });
}

void SystemLogic::triggerSetupHero() {
    Story{battleHooks(), m_plotMission, m_plot, m_dialog}.trigger(TRIGGER_SETUP_HERO, [](const int (&)[5]) { return true; });
}

void SystemLogic::triggerCreateMonster(__E2L_TRIGGER_CREATE_MONSTER msg) {
    Story{battleHooks(), m_plotMission, m_plot, m_dialog}.trigger(TRIGGER_CREATE_MONSTER, [&](const int (&p)[5]) { return p[0] == msg.monsterId; });
}

void SystemLogic::triggerKillMonster(__E2L_TRIGGER_KILL_MONSTER msg) {
    Story{battleHooks(), m_plotMission, m_plot, m_dialog}.trigger(TRIGGER_KILL_MONSTER, [&](const int (&p)[5]) { return p[0] == msg.monsterId; });
}

void SystemLogic::triggerPassNpc(__E2L_TRIGGER_PASS_NPC msg) {
    Story{battleHooks(), m_plotMission, m_plot, m_dialog}.trigger(TRIGGER_PASS_NPC, [&](const int (&p)[5]) { return p[0] == msg.npcId; });
}

void SystemLogic::triggerFightVictory() {
    assert(battleHooks().stageId && "the story's battle hooks are registered at start-up");
    const int stageId = battleHooks().stageId ? battleHooks().stageId() : 0;
    Story{battleHooks(), m_plotMission, m_plot, m_dialog}.trigger(TRIGGER_FIGHT_VICTORY, [&](const int (&p)[5]) { return p[0] == stageId; });
}

void SystemLogic::triggerUnlockFunc(__E2L_UPDATE_ONE_VALUE msg) {
    m_account->unlock(msg.value);
    Story{battleHooks(), m_plotMission, m_plot, m_dialog}.trigger(TRIGGER_UNLOCK_FUNC, [&](const int (&p)[5]) { return p[0] == msg.value; });
}

void SystemLogic::plotComplete(__E2L_COMPLETE_PLOT msg) {
    const Story story{battleHooks(), m_plotMission, m_plot, m_dialog};
    if (m_plot->completSynPlot() == 0) return;  // other steps of the group still run
    if (story.dispatchNextGroup(msg.missionId)) return;
    L2EMessage over{.id = 129};
    send(&over);
    m_plotMission->completePlot(msg.missionId);
    // A plot that follows at once goes through the same dispatcher as every other path, so its
    // dialogue, figure and monster steps run and report back.
    story.startPlotIfDue(msg.missionId);
}

void SystemLogic::nextDialog() {
    if (m_dialog->getNextLine() != 0) {
        Story{battleHooks(), m_plotMission, m_plot, m_dialog}.sendDialogLine(127);
        return;
    }
    L2EMessage done{.id = 128};
    send(&done);
    plotComplete(__E2L_COMPLETE_PLOT{.id = 114, .missionId = m_dialog->getMissionId(), .extra = 0});
}

