/*
 * Keeps the player's tower progress in one JSON document, with m_info as its copy in memory. An
 * action that alters progress runs as a lambda inside m_core.change, which returns a refusal code
 * or updates both m_info and the document and ends with model::kDone. A sweep moves sweep_state
 * from 0 to 1, 2 and back to 0 through startSweepTower, endSweepTower and takeSweepReward. The
 * floor table has to be read before win, which takes the number of floors from it.
 */
#include "data/Tower.h"

#include <algorithm>

namespace {
using Document = SaveFile::Document;
}

Tower::Tower() { towerConfigIdTable.clear(); }

void Tower::readTowerConfigFile() {
    readConfigMap("data/system_tower.json", towerConfigIdTable, towerConfigMap, [](const ConfigRow& r) {
        return __TOWER_CONFIG{.id = r.getInt("id"),
                              .name = r.getString("name"),
                              .animation = r.getString("animation"),
                              .descript = r.getString("descript"),
                              .gem_id = r.getInt("gem_id"),
                              .gem_count = r.getInt("gem_count"),
                              .stage_id = r.getInt("stage_id")};
    });
}

int Tower::readJson() { return m_core.load() ? parseJson() : 0; }

// m_info keeps its old values when the document does not open.
int Tower::parseJson() {
    Document doc;
    if (!m_core.open(doc)) return 0;
    m_info.curr_tower = savejson::getInt(doc, "curr_tower");
    m_info.open_count = savejson::getInt(doc, "open_count");
    m_info.reset_count = savejson::getInt(doc, "reset_count");
    m_info.max_reset_count = savejson::getInt(doc, "max_reset_count");
    m_info.sweep_state = savejson::getInt(doc, "sweep_state");
    return 1;
}

// The lambda captures nothing and cannot reach m_info, so parseJson has to run afterwards to bring
// these values into memory. With curr_tower equal to open_count there is nothing to sweep at the
// start.
void Tower::save2EmptyCoreStr() {
    m_core.buildDefaults(
        [](Document& doc) {
            savejson::setInt(doc, doc, "open_count", 1);
            savejson::setInt(doc, doc, "curr_tower", 1);
            savejson::setInt(doc, doc, "reset_count", 1);
            savejson::setInt(doc, doc, "max_reset_count", 1);
            savejson::setInt(doc, doc, "sweep_state", 0);
        },
        false);
}

// The limit comes from m_info, not from the document, so parseJson or addMaxResetCount must have
// filled it before. Unused resets do not add up: with a limit of 2, both 0 and 1 left become 2.
int Tower::refreshTower() {
    return m_core.change([this](Document& doc) {
        m_info.reset_count = m_info.max_reset_count;
        savejson::setInt(doc, doc, "reset_count", m_info.reset_count);
        return model::kDone;
    });
}

// open_count stays as it is, which is what makes a sweep possible afterwards: with both at 8
// nothing can be swept, after the reset floors 1 to 7 can.
int Tower::resetTower() {
    return m_core.change([this](Document& doc) {
        const int left = savejson::getInt(doc, "reset_count");
        if (left <= 0) return 2;
        m_info.curr_tower = 1;
        m_info.reset_count = left - 1;
        savejson::setInt(doc, doc, "curr_tower", 1);
        savejson::setInt(doc, doc, "reset_count", m_info.reset_count);
        return model::kDone;
    });
}

// Shared by checkSweepTower and startSweepTower so that both give the same answer. The floor test
// comes first, so 2 wins over 3, and in that case m_info.sweep_state is not refreshed.
int Tower::sweepTest(Document& doc) {
    m_info.curr_tower = savejson::getInt(doc, "curr_tower");
    m_info.open_count = savejson::getInt(doc, "open_count");
    if (m_info.curr_tower >= m_info.open_count) return 2;
    m_info.sweep_state = savejson::getInt(doc, "sweep_state");
    if (m_info.sweep_state != 0) return 3;
    return model::kDone;
}

int Tower::checkSweepTower() {
    Document doc;
    if (!m_core.open(doc)) return model::kNoData;
    return sweepTest(doc);
}

int Tower::startSweepTower() {
    return m_core.change([this](Document& doc) {
        const int code = sweepTest(doc);
        if (code != model::kDone) return code;
        m_info.sweep_state = 1;
        savejson::setInt(doc, doc, "sweep_state", 1);
        return model::kDone;
    });
}

int Tower::endSweepTower() {
    return m_core.change([this](Document& doc) {
        if (savejson::getInt(doc, "sweep_state") != 1) return 2;
        // State 2 holds the reward until takeSweepReward; until then sweepTest refuses another
        // sweep with 3.
        m_info.sweep_state = 2;
        savejson::setInt(doc, doc, "sweep_state", 2);
        return model::kDone;
    });
}

int Tower::takeSweepReward() {
    return m_core.change([this](Document& doc) {
        if (savejson::getInt(doc, "sweep_state") != 2) return 2;
        // No gems are paid here. getSweepGems has to be called before this, because raising
        // curr_tower to open_count empties the range it adds up.
        m_info.curr_tower = savejson::getInt(doc, "open_count");
        m_info.sweep_state = 0;
        savejson::setInt(doc, doc, "curr_tower", m_info.curr_tower);
        savejson::setInt(doc, doc, "sweep_state", 0);
        return model::kDone;
    });
}

int Tower::start(int /*floor*/) {
    Document doc;
    if (!m_core.open(doc)) return model::kNoData;
    return savejson::getInt(doc, "sweep_state") != 0 ? 2 : model::kDone;
}

int Tower::win(int floor) {
    return m_core.change([&](Document& doc) {
        const int currTower = savejson::getInt(doc, "curr_tower");
        const int openCount = savejson::getInt(doc, "open_count");
        // Unsigned comparison: a negative floor is no floor either.
        if (static_cast<unsigned>(floor) > static_cast<unsigned>(floorCount())) return 2;
        // Winning below the highest opened floor only moves one floor up: with curr_tower 3 and
        // open_count 7, win(3) gives 4 and 7.
        m_info.curr_tower = model::add(currTower, 1);
        m_info.open_count = openCount;
        if (floor >= openCount) {
            // Winning the highest opened floor opens the next, up to the size of the table. With
            // 50 floors, win(7) at open_count 7 makes both values 8, while win(50) at 50 leaves
            // both at 50.
            m_info.open_count = std::min(floorCount(), model::add(openCount, 1));
            m_info.curr_tower = m_info.open_count;
            savejson::setInt(doc, doc, "open_count", m_info.open_count);
        }
        savejson::setInt(doc, doc, "curr_tower", m_info.curr_tower);
        return model::kDone;
    });
}

void Tower::getSweepGems(std::map<int, int>& gems) const {
    Document doc;
    if (!m_core.open(doc)) return;
    const int from = savejson::getInt(doc, "curr_tower");
    const int to = savejson::getInt(doc, "open_count");
    // With curr_tower 3 and open_count 6, floors 3, 4 and 5 are added; equal values add nothing.
    // Amounts already in gems are kept and added to.
    for (auto it = towerConfigMap.lower_bound(from); it != towerConfigMap.end() && it->first < to; ++it) {
        // Summed per gem id: every swept floor pays its own gems.
        int& sum = gems[it->second.gem_id];
        sum = model::add(sum, it->second.gem_count);
    }
}

// Today's remaining resets grow together with the limit, so the gain counts at once and not only
// after the next refreshTower: 0 left of 1 with n = 2 becomes 2 left of 3.
void Tower::addMaxResetCount(int n) {
    m_core.change([&](Document& doc) {
        m_info.reset_count = model::add(savejson::getInt(doc, "reset_count"), n);
        m_info.max_reset_count = model::addFloor(savejson::getInt(doc, "max_reset_count"), n, 0);
        savejson::setInt(doc, doc, "reset_count", m_info.reset_count);
        savejson::setInt(doc, doc, "max_reset_count", m_info.max_reset_count);
        return model::kDone;
    });
}
