#pragma once
// Cursor over the steps of one story segment of a plot file "data/plot_plot<n>.json" (no save
// file). Steps are handed out in groups: a step with "syn" set runs together with the next one.
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <map>
#include <vector>

struct __PLOT_CONFIG {
    int id = 0;         // step id
    int seg = 0;        // segment the step belongs to
    int type = 0;       // 1 dialogue, 7 figure enters, 8 figure leaves, 12 monster spawning; others go to the view
    int syn = 0;        // not 0: the next step starts together with this one
    int param[5] = {};  // "param1" .. "param5"
};

class Plot : public Singleton<Plot> {
public:
    Plot();
    virtual ~Plot() = default;
    Plot(const Plot&) = delete;
    Plot& operator=(const Plot&) = delete;

    [[nodiscard]] virtual int getSegId() const { return m_segId; }
    [[nodiscard]] virtual int getFileId() const { return m_fileId; }
    [[nodiscard]] virtual int getCurrPlotId() const { return m_currPlotId; }
    [[nodiscard]] virtual int getSynCount() const { return m_synCount; }

    // Loads segment segId of plot file fileNo and puts the cursor on its first step. The same
    // file and segment again keeps the cursor (so a fresh Plot, at file 0 segment 0, loads
    // nothing for file 0 segment 0). Returns 1 when the steps were (re)loaded, 0 otherwise.
    int readPlotConfig(int fileNo, int segId);
    // Hands out the next group of step ids into out: 1 a group, 0 no step left.
    int getNextStep(std::vector<int>& out);
    // One step of the running group has finished: 1 the whole group is done, 0 others still run.
    int completSynPlot();

    [[nodiscard]] const std::map<int, __PLOT_CONFIG>& getStepMap() const { return m_stepMap; }
    [[nodiscard]] const std::vector<int>& getStepList() const { return m_stepList; }
    // The step row; a step id without a row reads as zeros.
    [[nodiscard]] __PLOT_CONFIG getStep(int id) const;

    static IdTable configIdTable;

private:
    std::map<int, __PLOT_CONFIG> m_stepMap;
    std::vector<int> m_stepList;  // step ids of the segment in file order
    int m_segId = 0;
    int m_fileId = 0;
    int m_currPlotId = 0;  // index in m_stepList of the next step to hand out
    int m_synCount = 0;    // steps of the running group not yet finished
};
