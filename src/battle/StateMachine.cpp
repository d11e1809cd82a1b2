#include "battle/StateMachine.h"

#include "core/GameReader.h"
#include "core/GameUtils.h"
#include "engine/base/Log.h"
#include "engine/io/Json.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The rows of a table file, or nullptr when it is missing or not an array.
const rapidjson::Value* rowsOf(const std::string& file) {
    rapidjson::Document* doc = GameReader::getDocInstance(file);
    if (!doc || !doc->IsArray()) return nullptr;
    return doc;
}

} // namespace

void StateMachine::loadFromFile(const std::string& base) {
    loadEventList(base + "_Event.json");
    loadStateList(base + "_State.json");
    loadStateFlowList(base + "_Flow.json");
    loadFlowData(base + "_Data.json");
    loadRateData(base + "_Rate.json");
}

void StateMachine::loadEventList(const std::string& file) {
    const rapidjson::Value* rows = rowsOf(file);
    if (!rows) return;
    for (const auto& row : rows->GetArray()) {
        if (!row.IsObject()) continue;
        (void)eng::json::getInt(row, "ID");
        const std::string name = eng::json::getString(row, "eventLib");
        const int value = eng::json::getInt(row, "value");
        m_eventMap[name] = value;
        m_eventNames[value] = name;
        m_actionNames[value] = GameUtils::splitStr(eng::json::getString(row, "animName"), ",");
    }
}

void StateMachine::loadStateList(const std::string& file) {
    const rapidjson::Value* rows = rowsOf(file);
    if (!rows) return;
    for (const auto& row : rows->GetArray()) {
        if (!row.IsObject()) continue;
        const std::string name = eng::json::getString(row, "stateLib");
        const int value = eng::json::getInt(row, "value");
        m_stateMap[name] = value;
        m_stateNames[value] = name;
    }
}

int StateMachine::resolveState(const std::string& name) {
    auto it = m_stateMap.find(name);
    if (it != m_stateMap.end()) return it->second;
    m_stateMap[name] = 0;
    return 0;
}

int StateMachine::resolveEvent(const std::string& name) {
    auto it = m_eventMap.find(name);
    if (it != m_eventMap.end()) return it->second;
    m_eventMap[name] = 0;
    return 0;
}

void StateMachine::loadStateFlowList(const std::string& file) {
    const rapidjson::Value* rows = rowsOf(file);
    if (!rows) return;
    for (const auto& row : rows->GetArray()) {
        if (!row.IsObject()) continue;
        const int state = resolveState(eng::json::getString(row, "state"));
        const int event = resolveEvent(eng::json::getString(row, "event"));
        m_flowMap[state][event] = eng::json::getInt(row, "index");
    }
}

void StateMachine::loadFlowData(const std::string& file) {
    const rapidjson::Value* rows = rowsOf(file);
    if (!rows) return;
    for (const auto& row : rows->GetArray()) {
        if (!row.IsObject()) continue;
        NextStateData d;
        d.nextState = resolveState(eng::json::getString(row, "nextstate"));
        d.nextAction = resolveEvent(eng::json::getString(row, "nextaction"));
        d.flag = eng::json::getInt(row, "flag");
        m_dataRows.push_back(d);
    }
}

void StateMachine::loadRateData(const std::string& file) {
    const rapidjson::Value* rows = rowsOf(file);
    if (!rows) return;
    for (const auto& row : rows->GetArray()) {
        if (!row.IsObject()) continue;
        m_rateGroups[eng::json::getInt(row, "index")].push_back(
            StateRate{eng::json::getInt(row, "rate"), eng::json::getInt(row, "flow")});
    }
}

int StateMachine::findEventVal(const std::string& name) const {
    auto it = m_eventMap.find(name);
    return it == m_eventMap.end() ? -1 : it->second;
}

int StateMachine::findStateVal(const std::string& name) const {
    auto it = m_stateMap.find(name);
    return it == m_stateMap.end() ? -1 : it->second;
}

const std::string& StateMachine::findEventName(int value) const {
    static const std::string kNone;
    auto it = m_eventNames.find(value);
    return it == m_eventNames.end() ? kNone : it->second;
}

const std::vector<std::string>& StateMachine::findActionNames(int action) const {
    static const std::vector<std::string> none;
    auto it = m_actionNames.find(action);
    if (it == m_actionNames.end() || it->second.empty() || it->second.front() == "null") return none;
    return it->second;
}

void StateMachine::nextState() {
    m_nextAction = -1;
    getTacticsAction(m_currEvent, m_currTactics);
}

void StateMachine::getTacticsAction(int event, int state) {
    auto flows = m_flowMap.find(state);
    if (flows == m_flowMap.end()) return;
    auto flow = flows->second.find(event);
    if (flow == flows->second.end()) return;
    const int index = flow->second;
    if ((index & 0x7000) != 0 || (index >= 0 && index < static_cast<int>(m_dataRows.size()))) parseData(index);
}

void StateMachine::parseData(int index) {
    std::vector<int> seen;
    parseDataGuarded(index, seen);
}

void StateMachine::getRateAction(int group) {
    std::vector<int> seen;
    rollGroup(group, seen);
}

void StateMachine::parseDataGuarded(int index, std::vector<int>& groupsSeen) {
    if (index == -1) {
        m_nextAction = -1;
        return;
    }
    if ((index & 0x7000) == 0x1000) {
        rollGroup(index & 0xfff, groupsSeen);
        return;
    }
    const int row = index & 0xfff;
    if (row < 0 || row >= static_cast<int>(m_dataRows.size())) return;
    const NextStateData& d = m_dataRows[static_cast<std::size_t>(row)];
    m_nextTactics = d.nextState;
    m_nextAction = d.nextAction;
    m_nextFlag = d.flag;
}

void StateMachine::rollGroup(int group, std::vector<int>& groupsSeen) {
    auto it = m_rateGroups.find(group);
    if (it == m_rateGroups.end()) return;
    // A group that leads back to itself (directly or not) would roll for ever.
    if (std::find(groupsSeen.begin(), groupsSeen.end(), group) != groupsSeen.end()) {
        eng::log("StateMachine: rate group %d leads back to itself", group);
        return;
    }
    groupsSeen.push_back(group);
    const long roll = lrand48() % 100;
    int sum = 0;
    for (const StateRate& branch : it->second) {
        if (sum > 99) break;
        sum += branch.rate;
        if (roll < sum) {
            parseDataGuarded(branch.flow, groupsSeen);
            return;
        }
    }
}
