/*
 * Loads the goal tables and the three save files, then applies each event to the state in memory
 * and to the matching JSON document together. The tables have to be read before the default
 * mission arrays are built, because those are made from the config maps, and before events are
 * reported, because a mission without a row is skipped. Reports raise counters and move a state
 * from 0 to 1; the take methods for missions and boxes move it from 1 to 2. Mission elements are
 * found through id-to-index tables and checked against the mission_id they hold. The hint flags
 * change only when checkTip runs.
 */
#include "data/Campaign.h"

#include <algorithm>

namespace {
using Document = SaveFile::Document;

// Seconds of play before each free diamond of the day (index = the diamond, 1..6).
constexpr std::array<float, 7> kWaitBefore = {180.f, 180.f, 300.f, 600.f, 900.f, 1200.f, 1800.f};
// Also the last valid index of kWaitBefore: the entry at index 0 is never read, so the two must
// change together.
constexpr int kDiamondsPerDay = 6;

// The box number must be 1..4. It is not checked here: callers loop over that range or, like
// takeBoxBound, test it first.
const char* boxKey(int box) {
    static const char* const keys[] = {"box_state1", "box_state2", "box_state3", "box_state4"};
    return keys[box - 1];
}
} // namespace

Campaign::Campaign() {
    everydayConfigIdTable.clear();
    activeMissionIdTable.clear();
    activeBoxIdTable.clear();
}

// ---- tables

void Campaign::readEverydayConfig() {
    readConfigMap("data/system_everyday.json", everydayConfigIdTable, everydayConfigMap, [](const ConfigRow& r) {
        return __EVERYDAY_CONFIG{.id = r.getInt("id"),
                                 .bound_type = r.getInt("bound_type"),
                                 .bound_id = r.getInt("bound_id"),
                                 .bound_count = r.getInt("bound_count")};
    });
}

void Campaign::readActiveMissionConfig() {
    // activeElement later uses the positions in activeMissionIdTable as element indexes of
    // "active_mission.json", so this table matters beyond loading the rows.
    readConfigMap("data/system_active_mission.json", activeMissionIdTable, activeMissionConfigMap,
                  [](const ConfigRow& r) {
                      return __ACTIVE_MISSION_CONFIG{.id = r.getInt("id"),
                                                     .descript = r.getString("descript"),
                                                     .count = r.getInt("count"),
                                                     .active_val = r.getInt("active_val"),
                                                     .bound_type = r.getInt("bound_type"),
                                                     .bound_id = r.getInt("bound_id"),
                                                     .bound_count = r.getInt("bound_count"),
                                                     .active_type = r.getInt("active_type"),
                                                     .active_thres = r.getInt("active_thres")};
                  });
}

void Campaign::readActiveBoxConfig() {
    readConfigMap("data/system_active_box.json", activeBoxIdTable, activeBoxConfigMap, readPackageRow<__ACTIVE_BOX_CONFIG>);
}

void Campaign::readBoundMissionConfig() {
    readConfigMap("data/system_bound_mission.json", boundMissionIdTable, boundMissionConfigMap,
                  [](const ConfigRow& r) {
                      // Rows that are not open still need loading: refreshBoundMission looks
                      // successors up here by next_id.
                      return __BOUND_MISSION_CONFIG{.id = r.getInt("id"),
                                                    .open = r.isOne("open"),
                                                    .active_type = r.getInt("active_type"),
                                                    .active_thres = r.getInt("active_thres"),
                                                    .active_id = r.getInt("active_id"),
                                                    .descript = r.getString("descript"),
                                                    .count = r.getInt("count"),
                                                    .package_id = r.getInt("package_id"),
                                                    .next_id = r.getInt("next_id"),
                                                    .icon = r.getString("icon")};
                  });
}

void Campaign::readBoundPackageConfig() {
    readConfigMap("data/system_bound_mission_package.json", boundPackageIdTable, boundPackageConfigMap, readPackageRow<__ACTIVE_BOX_CONFIG>);
}

// ---- campaign.json

int Campaign::readCampaignJson() { return m_core.load() ? parseCampaignJson() : 0; }

// When the document does not open, the result is 0 and m_info keeps its former values.
int Campaign::parseCampaignJson() {
    Document doc;
    if (!m_core.open(doc)) return 0;
    m_info.everyday_id = savejson::getInt(doc, "everyday_id");
    m_info.everyday_state = savejson::getInt(doc, "everyday_state");
    m_info.total_active = savejson::getInt(doc, "total_active");
    for (int box = 1; box <= 4; ++box) {
        m_info.box_state[static_cast<std::size_t>(box - 1)] = savejson::getInt(doc, boxKey(box));
    }
    m_info.free_diamond_id = savejson::getInt(doc, "free_diamond_id");
    m_info.free_diamond_state = savejson::getInt(doc, "free_diamond_state");
    m_info.online_duration = savejson::getFloat(doc, "online_duration");
    m_info.kill_monster_count = savejson::getInt(doc, "kill_monster_count");
    return 1;
}

void Campaign::save2EmptyCampaignJson() {
    m_core.buildDefaults(
        [](Document& doc) {
            // Day 1 in state 1 lets a new player take the first sign-in reward at once.
            savejson::setInt(doc, doc, "everyday_id", 1);
            savejson::setInt(doc, doc, "everyday_state", 1);
            savejson::setInt(doc, doc, "total_active", 0);
            for (int box = 1; box <= 4; ++box) savejson::setInt(doc, doc, boxKey(box), 0);
            savejson::setInt(doc, doc, "free_diamond_id", 1);
            savejson::setInt(doc, doc, "free_diamond_state", 0);
            // Equals kWaitBefore[1], the wait that resetFreeDiamond gives the first diamond; keep
            // the two equal.
            savejson::setInt(doc, doc, "online_duration", 180);
            savejson::setInt(doc, doc, "kill_monster_count", 0);
        },
        false);
}

// The document is passed twice because the root of campaign.json is itself the object that
// receives the member.
void Campaign::setCore(Document& doc, const char* key, int value) { savejson::setInt(doc, doc, key, value); }

// ---- active_mission.json

int Campaign::readActiveJson() { return m_active.load() ? parseActiveJson() : 0; }

// The map is cleared only after the document has opened, so a failed open leaves the missions in
// memory as they were. If a mission_id occurs twice, the later element wins.
int Campaign::parseActiveJson() {
    Document doc;
    if (!m_active.open(doc)) return 0;
    activeMissionMap.clear();
    for (const auto& e : doc.GetArray()) {
        __ACTIVE_MISSION_DATA d{.mission_id = savejson::getInt(e, "mission_id"),
                                .count = savejson::getInt(e, "count"),
                                .bound_state = savejson::getInt(e, "bound_state"),
                                .max_thres = 0};
        activeMissionMap[d.mission_id] = d;
    }
    return 1;
}

// Elements are appended in rising mission id, the order of the config map. activeElement finds a
// mission only where its position in activeMissionIdTable matches this order.
void Campaign::save2EmptyActiveJson() {
    m_active.buildDefaults(
        [this](Document& doc) {
            for (const auto& [id, row] : activeMissionConfigMap) {
                auto& e = savejson::appendObject(doc);
                savejson::setInt(doc, e, "mission_id", id);
                savejson::setInt(doc, e, "count", 0);
                savejson::setInt(doc, e, "bound_state", 0);
            }
        },
        true);
}

// Returns nullptr when the id has no table entry, the position has no element, or the element
// there names another mission. The last test keeps a file in a different order from having the
// wrong mission's counters changed.
rapidjson::Value* Campaign::activeElement(Document& doc, int missionId) const {
    auto it = activeMissionIdTable.find(missionId);
    if (it == activeMissionIdTable.end()) return nullptr;
    auto* e = savejson::elementAt(doc, it->second);
    return e != nullptr && savejson::getInt(*e, "mission_id") == missionId ? e : nullptr;
}

// ---- bound_mission.json

int Campaign::readMissionJson() { return m_bound.load() ? parseMissionJson() : 0; }

// Rebuilds boundDocIdTable from the file itself instead of the config rows, because an element
// changes its mission whenever a successor takes its place. Map and table are filled in the same
// loop so that they describe the same elements.
int Campaign::parseMissionJson() {
    Document doc;
    if (!m_bound.open(doc)) return 0;
    boundMissionMap.clear();
    boundDocIdTable.clear();
    int index = 0;
    for (const auto& e : doc.GetArray()) {
        __ACTIVE_MISSION_DATA d{.mission_id = savejson::getInt(e, "mission_id"),
                                .count = savejson::getInt(e, "count"),
                                .bound_state = savejson::getInt(e, "bound_state"),
                                .max_thres = savejson::getInt(e, "max_thres")};
        boundMissionMap[d.mission_id] = d;
        boundDocIdTable[d.mission_id] = index++;
    }
    return 1;
}

void Campaign::save2EmptyMissionJson() {
    m_bound.buildDefaults(
        [this](Document& doc) {
            for (const auto& [id, row] : boundMissionConfigMap) {
                // Missions that are not open stay out of the new file; they enter it later, when
                // refreshBoundMission puts them in the element of their predecessor.
                if (!row.open) continue;
                auto& e = savejson::appendObject(doc);
                savejson::setInt(doc, e, "mission_id", id);
                savejson::setInt(doc, e, "count", 0);
                savejson::setInt(doc, e, "bound_state", 0);
                savejson::setInt(doc, e, "max_thres", 0);
            }
        },
        true);
}

// Depends on boundDocIdTable, which parseMissionJson, refreshBoundMission and cleanBoundStr keep
// in step with the file. Any new code that moves or replaces elements has to update that table
// too.
rapidjson::Value* Campaign::boundElement(Document& doc, int missionId) const {
    auto it = boundDocIdTable.find(missionId);
    if (it == boundDocIdTable.end()) return nullptr;
    auto* e = savejson::elementAt(doc, it->second);
    return e != nullptr && savejson::getInt(*e, "mission_id") == missionId ? e : nullptr;
}

// ---- tips and packages

void Campaign::checkTip() {
    // Starts from false so that a hint disappears once its reward is taken. Only missions in state
    // 1 count; sign-in, boxes and free diamonds do not raise these flags. Call it after a mission
    // state changes, as no other method here updates them.
    m_tip = m_activeTip = m_boundTip = false;
    for (const auto& [id, d] : activeMissionMap) {
        if (d.bound_state == 1) m_tip = m_activeTip = true;
    }
    for (const auto& [id, d] : boundMissionMap) {
        if (d.bound_state == 1) m_tip = m_boundTip = true;
    }
}

void Campaign::getPackageById(int packageId, std::vector<int>& out) const {
    packageRowIds(activeBoxConfigMap, packageId, out);
}

// Bound-mission packages share the row type of the box packages but live in a map of their own, so
// a bound mission's package_id has to be looked up here and not through getPackageById.
void Campaign::getBoundPackageById(int packageId, std::vector<int>& out) const {
    packageRowIds(boundPackageConfigMap, packageId, out);
}

// ---- sign-in

void Campaign::enableEveryday() {
    m_core.change([this](Document& doc) {
        // Only the state is reopened; the day was already advanced when the previous reward was
        // taken.
        m_info.everyday_state = 1;
        setCore(doc, "everyday_state", 1);
        return model::kDone;
    });
}

void Campaign::takeEverydayBound() {
    // The number of sign-in rows is the cycle length; the modulo below would divide by zero
    // without the check that follows.
    const int cycle = static_cast<int>(everydayConfigIdTable.size());
    if (cycle == 0) return;  // no sign-in rows: no cycle to advance in
    m_core.change([&](Document& doc) {
        const int day = savejson::getInt(doc, "everyday_id");
        // Keeps the result in 1..cycle even for a damaged saved day. With 7 rows, day 3 gives 4,
        // day 7 gives 0 + 1 = 1, and day -1 gives 6 + 1 = 7. Since everyday_id already names the
        // next day afterwards, a caller needing today's row has to read it before the call.
        m_info.everyday_id = ((day % cycle) + cycle) % cycle + 1;
        m_info.everyday_state = 2;
        setCore(doc, "everyday_id", m_info.everyday_id);
        setCore(doc, "everyday_state", 2);
        return model::kDone;
    });
}

// ---- daily missions

void Campaign::resetActive() {
    // The points and boxes live in campaign.json and the mission counters in active_mission.json,
    // so the reset takes two changes. Rewards that were ready but not taken are dropped too,
    // because state 1 also returns to 0.
    m_core.change([this](Document& doc) {
        m_info.total_active = 0;
        setCore(doc, "total_active", 0);
        for (int box = 1; box <= 4; ++box) {
            m_info.box_state[static_cast<std::size_t>(box - 1)] = 0;
            setCore(doc, boxKey(box), 0);
        }
        return model::kDone;
    });
    m_active.change([this](Document& doc) {
        for (auto& e : doc.GetArray()) {
            if (!e.IsObject()) continue;
            savejson::setInt(doc, e, "count", 0);
            savejson::setInt(doc, e, "bound_state", 0);
            // The element names its mission; memory follows it.
            auto it = activeMissionMap.find(savejson::getInt(e, "mission_id"));
            if (it != activeMissionMap.end()) it->second.count = it->second.bound_state = 0;
        }
        return model::kDone;
    });
}

// Counts one event for each open mission of that kind whose threshold the value reaches. Both
// documents are opened before anything changes, because completing a mission alters its element in
// one file and the points and boxes in the other.
void Campaign::activeMission(int activeType, int value) {
    Document core;
    Document active;
    if (!m_core.open(core) || !m_active.open(active)) return;
    for (auto& [id, mission] : activeMissionMap) {
        auto row = activeMissionConfigMap.find(id);
        if (row == activeMissionConfigMap.end()) continue;
        const __ACTIVE_MISSION_CONFIG& cfg = row->second;
        // A mission in state 1 or 2 no longer counts, so its activity points are added only once
        // until resetActive reopens it.
        if (cfg.active_type != activeType || cfg.active_thres > value || mission.bound_state != 0) continue;
        auto* e = activeElement(active, id);
        if (e == nullptr) continue;  // no element of its own: never count into another one
        // One report counts as one completion, however far the value lies above the threshold.
        mission.count = model::add(mission.count, 1);
        savejson::setInt(active, *e, "count", mission.count);
        if (mission.count < cfg.count) continue;
        mission.bound_state = 1;
        savejson::setInt(active, *e, "bound_state", 1);
        m_info.total_active = model::add(m_info.total_active, cfg.active_val);
        setCore(core, "total_active", m_info.total_active);
        for (int box = 1; box <= 4; ++box) {
            // Stopping at the first unreached box relies on kBoxThres rising. Going from 35 to 45
            // points passes 10 and 40 and stops at 80, so boxes 1 and 2 are examined and box 2
            // opens if it was still closed.
            if (kBoxThres[static_cast<std::size_t>(box - 1)] > m_info.total_active) break;
            int& state = m_info.box_state[static_cast<std::size_t>(box - 1)];
            // Only a closed box moves to 1; a box already emptied (2) must not become available
            // again as more points arrive.
            if (state == 0) {
                state = 1;
                setCore(core, boxKey(box), 1);
            }
        }
    }
    // Written once after the loop, so several missions advanced by one event share a single commit
    // per file.
    m_core.commit(core);
    m_active.commit(active);
}

// Moves the state from 1 to 2, so a second call returns 2 and the caller can tie the reward to
// result 0.
int Campaign::takeActiveMissionBound(int missionId) {
    return m_active.change([&](Document& doc) {
        auto it = activeMissionMap.find(missionId);
        auto* e = activeElement(doc, missionId);
        if (it == activeMissionMap.end() || e == nullptr) return model::kNoData;
        if (it->second.bound_state != 1) return 2;
        it->second.bound_state = 2;
        savejson::setInt(doc, *e, "bound_state", 2);
        return model::kDone;
    });
}

int Campaign::takeBoxBound(int box) {
    // Checked before the lambda runs because box - 1 indexes both box_state and the key list.
    if (box < 1 || box > 4) return model::kNoData;
    return m_core.change([&](Document& doc) {
        int& state = m_info.box_state[static_cast<std::size_t>(box - 1)];
        // Covers a box still closed (0) as well as one already opened (2).
        if (state != 1) return 2;
        state = 2;
        setCore(doc, boxKey(box), 2);
        return model::kDone;
    });
}

// ---- free diamonds

bool Campaign::addDiamond(float seconds) {
    // The countdown runs only in state 0. From 180 seconds, three calls with 60 leave 120, 60 and
    // 0, and the third returns true. The state is not changed here, so later calls keep returning
    // true until enableFreeDiamond is called.
    if (m_info.free_diamond_state != 0) return false;
    m_info.online_duration -= seconds;
    return m_info.online_duration <= 0.f;
}

void Campaign::enableFreeDiamond() {
    // Does not test the countdown itself; the caller decides by the result of addDiamond.
    m_core.change([this](Document& doc) {
        m_info.free_diamond_state = 1;
        m_info.online_duration = 0.f;
        setCore(doc, "free_diamond_state", 1);
        savejson::setDouble(doc, doc, "online_duration", 0.0);
        return model::kDone;
    });
}

int Campaign::takeFreeDiamond() {
    return m_core.change([this](Document& doc) {
        // Id and state are taken from the document again, so the decision rests on the saved
        // values and not on those in memory.
        m_info.free_diamond_id = savejson::getInt(doc, "free_diamond_id");
        m_info.free_diamond_state = savejson::getInt(doc, "free_diamond_state");
        if (m_info.free_diamond_state != 1) return 2;
        if (m_info.free_diamond_id < kDiamondsPerDay) {
            // Taking diamond 2 gives 3 and a wait of kWaitBefore[3], 600 seconds. The branch
            // condition keeps the index at 6 or below, and the max keeps it at 1 or above when the
            // saved id is negative.
            const int nextDiamond = std::max(1, m_info.free_diamond_id + 1);
            m_info.online_duration = kWaitBefore[static_cast<std::size_t>(nextDiamond)];
            m_info.free_diamond_id = nextDiamond;
            m_info.free_diamond_state = 0;
            savejson::setDouble(doc, doc, "online_duration", m_info.online_duration);
            setCore(doc, "free_diamond_id", m_info.free_diamond_id);
            setCore(doc, "free_diamond_state", 0);
        } else {
            // After diamond 6 the id stays 6 and state 2 stops the countdown until
            // resetFreeDiamond starts over.
            m_info.free_diamond_state = 2;
            setCore(doc, "free_diamond_state", 2);
        }
        return model::kDone;
    });
}

void Campaign::resetFreeDiamond() {
    // Restarts at the first diamond from any state, so one that was ready but not taken is given
    // up.
    m_core.change([this](Document& doc) {
        m_info.free_diamond_id = 1;
        m_info.free_diamond_state = 0;
        m_info.online_duration = kWaitBefore[1];
        setCore(doc, "free_diamond_id", 1);
        setCore(doc, "free_diamond_state", 0);
        savejson::setDouble(doc, doc, "online_duration", m_info.online_duration);
        return model::kDone;
    });
}

void Campaign::saveDiamond() {
    // Outside state 0 no countdown is running, and enableFreeDiamond has already saved the 0, so
    // there is nothing to store.
    if (m_info.free_diamond_state != 0) return;
    m_core.change([this](Document& doc) {
        savejson::setDouble(doc, doc, "online_duration", m_info.online_duration);
        return model::kDone;
    });
}

// ---- bound missions

void Campaign::activeBoundMission(int activeType, int activeId, int value) {
    Document bound;
    if (!m_bound.open(bound)) return;
    // Every report of this kind adds one kill, whatever activeId and value are and even if no
    // mission matches. This has to happen before the loop, which compares kill missions with the
    // new total.
    if (activeType == kKillMonster) {
        Document core;
        if (!m_core.open(core)) return;
        m_info.kill_monster_count = model::add(savejson::getInt(core, "kill_monster_count"), 1);
        setCore(core, "kill_monster_count", m_info.kill_monster_count);
        m_core.commit(core);
    }
    for (auto& [id, mission] : boundMissionMap) {
        auto row = boundMissionConfigMap.find(id);
        if (row == boundMissionConfigMap.end()) continue;
        const __BOUND_MISSION_CONFIG& cfg = row->second;
        if (cfg.active_type != activeType || cfg.active_id != activeId) continue;
        auto* e = boundElement(bound, id);
        if (e == nullptr) continue;
        // Comes before the state test so that a mission already done but not yet taken still
        // records better values; refreshBoundMission hands this best value on to the successor.
        if (mission.max_thres < value) {
            mission.max_thres = value;
            savejson::setInt(bound, *e, "max_thres", value);
        }
        if (mission.bound_state != 0 || value < cfg.active_thres) continue;
        mission.count = model::add(mission.count, 1);
        savejson::setInt(bound, *e, "count", mission.count);
        // Kill missions are measured by the total number of kills, others by their own count. With
        // a count of 50, a kill mission is done on a matching report once the total is 50, even if
        // the mission itself has counted only 10.
        const bool done = activeType == kKillMonster ? m_info.kill_monster_count >= cfg.count : mission.count >= cfg.count;
        if (done) {
            mission.bound_state = 1;
            savejson::setInt(bound, *e, "bound_state", 1);
        }
    }
    m_bound.commit(bound);
}

int Campaign::takeBoundMissionReward(int missionId) {
    return m_bound.change([&](Document& doc) {
        auto it = boundMissionMap.find(missionId);
        auto* e = boundElement(doc, missionId);
        if (it == boundMissionMap.end() || e == nullptr) return model::kNoData;
        if (it->second.bound_state != 1) return 2;
        it->second.bound_state = 2;
        savejson::setInt(doc, *e, "bound_state", 2);
        // Has to follow the change to state 2, since refreshBoundMission returns early for any
        // other state. It may erase the map entry and reuse the element, so neither the iterator
        // nor the element may be used as this mission's afterwards.
        refreshBoundMission(missionId, doc);
        return model::kDone;
    });
}

// Reuses the element of the taken mission, so the indexes of all other missions stay valid. The
// caller is responsible for committing doc. A taken mission without a successor keeps its element
// in state 2 until cleanBoundStr drops it.
void Campaign::refreshBoundMission(int missionId, Document& doc) {
    auto taken = boundMissionMap.find(missionId);
    auto takenRow = boundMissionConfigMap.find(missionId);
    if (taken == boundMissionMap.end() || takenRow == boundMissionConfigMap.end()) return;
    if (taken->second.bound_state != 2 || takenRow->second.next_id == 0) return;
    const int nextId = takenRow->second.next_id;
    auto nextRow = boundMissionConfigMap.find(nextId);
    auto* e = boundElement(doc, missionId);
    // A successor without a row, or a mission without its element, stays as it is.
    if (nextRow == boundMissionConfigMap.end() || e == nullptr) return;

    __ACTIVE_MISSION_DATA next{.mission_id = nextId};
    // The best value carries over only if both missions watch the same kind and the same thing.
    // With a best of 25, a successor with threshold 20 starts at count 1: ready at once if it
    // needs 1 completion, still open if it needs 3. With threshold 30 it starts at count 0 but
    // keeps the 25.
    if (nextRow->second.active_type == takenRow->second.active_type &&
        nextRow->second.active_id == takenRow->second.active_id) {
        next.max_thres = taken->second.max_thres;
        if (next.max_thres >= nextRow->second.active_thres) {
            next.count = 1;
            next.bound_state = nextRow->second.count <= 1 ? 1 : 0;
        }
    }
    // Read before the entry is erased below. The element found above proves that the entry exists,
    // so the subscript does not insert a new one.
    const int index = boundDocIdTable[missionId];
    savejson::setInt(doc, *e, "mission_id", next.mission_id);
    savejson::setInt(doc, *e, "count", next.count);
    savejson::setInt(doc, *e, "bound_state", next.bound_state);
    savejson::setInt(doc, *e, "max_thres", next.max_thres);
    // Old entries go before the new ones are stored; in the other order, a mission naming itself
    // as successor would lose its new entry. The iterator is invalid from here on, and next is an
    // independent copy.
    boundMissionMap.erase(taken);
    boundDocIdTable.erase(missionId);
    boundMissionMap[nextId] = next;
    boundDocIdTable[nextId] = index;
}

void Campaign::currBoundMission(std::vector<int>& out) const {
    // Cleared first, so a failed open gives an empty list. The ids come in file order, where a
    // successor stands in its predecessor's place, and include missions already taken.
    out.clear();
    Document doc;
    if (!m_bound.open(doc)) return;
    for (const auto& e : doc.GetArray()) out.push_back(savejson::getInt(e, "mission_id"));
}

// Rebuilds the file from memory without the taken missions. The old document is opened only as a
// test, and its contents are not used.
void Campaign::cleanBoundStr() {
    Document old;
    if (!m_bound.open(old)) return;  // a damaged file is kept, as every other change does
    Document doc;
    doc.SetArray();
    boundDocIdTable.clear();
    int index = 0;
    for (const auto& [id, mission] : boundMissionMap) {
        // A mission left out stays in boundMissionMap but loses its index, so boundElement returns
        // nullptr for it and activeBoundMission passes over it.
        if (mission.bound_state == 2) continue;
        auto& e = savejson::appendObject(doc);
        savejson::setInt(doc, e, "mission_id", id);
        savejson::setInt(doc, e, "count", mission.count);
        savejson::setInt(doc, e, "bound_state", mission.bound_state);
        savejson::setInt(doc, e, "max_thres", mission.max_thres);
        // Counts only the elements written: if 1 is taken and 4 and 7 remain, 4 gets index 0 and 7
        // gets index 1.
        boundDocIdTable[id] = index++;
    }
    m_bound.commit(doc);
}
