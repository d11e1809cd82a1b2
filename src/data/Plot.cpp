/*
 * Steps through one segment of a plot file, group by group. readPlotConfig fills the step list and
 * resets the cursor, getNextStep hands out a group and sets the number of running steps, and
 * completSynPlot counts that number down before the next group is fetched.
 */
#include "data/Plot.h"

#include "services/GameReader.h"
#include "services/GameUtils.h"

IdTable Plot::configIdTable;

Plot::Plot() { configIdTable.clear(); }

__PLOT_CONFIG Plot::getStep(int id) const {
    const auto it = m_stepMap.find(id);
    return it == m_stepMap.end() ? __PLOT_CONFIG{} : it->second;
}

int Plot::readPlotConfig(int fileNo, int segId) {
    // The id table covers the whole file, so it survives a change of segment and is rebuilt only
    // for another file.
    if (fileNo != m_fileId) configIdTable.clear();
    if (fileNo == m_fileId && segId == m_segId) return 0;  // same segment: keep the cursor

    m_stepMap.clear();
    m_stepList.clear();
    m_segId = segId;
    m_fileId = fileNo;
    m_currPlotId = 0;
    m_synCount = 0;

    const rapidjson::Document* doc = GameReader::getDocInstance(GameUtils::format("data/plot_plot%d.json", fileNo));
    if (!doc || !doc->IsArray()) return 1;
    if (configIdTable.empty()) GameReader::initIdTable(doc, "id", configIdTable);
    for (const auto& value : doc->GetArray()) {
        const ConfigRow row(value);
        if (row.getInt("seg") != segId) continue;
        __PLOT_CONFIG step;
        step.id = row.getInt("id");
        step.seg = segId;
        step.type = row.getInt("type");
        step.syn = row.getInt("syn");
        for (int k = 0; k < 5; ++k) step.param[k] = row.getInt(GameUtils::format("param%d", k + 1));
        m_stepMap[step.id] = step;
        m_stepList.push_back(step.id);
    }
    return 1;
}

int Plot::getNextStep(std::vector<int>& out) {
    out.clear();
    m_synCount = 0;
    const int count = static_cast<int>(m_stepList.size());
    if (m_currPlotId >= count) return 0;
    bool together = true;
    // A group also ends with the list, even if its last step has syn set.
    while (together && m_currPlotId < count) {
        const int id = m_stepList[static_cast<std::size_t>(m_currPlotId)];
        out.push_back(id);
        ++m_synCount;
        ++m_currPlotId;
        together = getStep(id).syn != 0;
    }
    return 1;
}

// For a group of three the calls return 0, 0 and 1.
int Plot::completSynPlot() {
    if (m_synCount < 2) {
        m_synCount = 0;
        return 1;
    }
    --m_synCount;
    return 0;
}
