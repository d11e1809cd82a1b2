/*
 * Reads the five state machine tables and steps a fighter through them. A first load takes its
 * tables from a cache that compares file contents, so machines with equal files share one copy;
 * any later load works on a copy private to the machine. Each load ends in buildLookups, which the
 * read functions rely on. A step goes from nextState through the flow look-up to a transition row,
 * perhaps by way of weighted rolls, and writes its result into the next registers.
 */
#include "battle/StateMachine.h"

#include "services/GameReader.h"
#include "services/GameUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/io/Json.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Flat look-ups only for tables whose numbers sit close together (all shipped ones do).
constexpr std::int64_t kMaxDenseValues = 4096;
// Limits the state by event grid to 65536 slots; a wider spread is answered from the maps.
constexpr std::int64_t kMaxDenseFlows = 1 << 16;

// Paired by position with kReaders. The event and state lists come first because the flow and data
// readers turn names into numbers through them.
const char* const kSuffixes[5] = {"_Event.json", "_State.json", "_Flow.json", "_Data.json", "_Rate.json"};

// The rows of a table file, or nullptr when it is missing or not an array.
const rapidjson::Value* rowsOf(const std::string& file) {
    // A missing file and one whose root is not an array look the same to callers: the table gets
    // no rows from it.
    rapidjson::Document* doc = GameReader::getDocInstance(file);
    if (!doc || !doc->IsArray()) return nullptr;
    return doc;
}

// ---- the five loaders, on tables being built ----

// A name missing from its list resolves to 0 and is entered with value 0.
int resolve(std::map<std::string, int>& map, const std::string& name) {
    auto it = map.find(name);
    if (it != map.end()) return it->second;
    // Entering the name has a lasting effect: findEventVal or findStateVal then answers 0 for it
    // instead of -1. The value-to-name maps are not touched.
    map[name] = 0;
    return 0;
}

void readEventList(StateMachineTables& t, const rapidjson::Value& rows) {
    for (const auto& row : rows.GetArray()) {
        if (!row.IsObject()) continue;
        (void)eng::json::getInt(row, "ID");
        const std::string name = eng::json::getString(row, "eventLib");
        const int value = eng::json::getInt(row, "value");
        // Rows later in the file win. Two names with one value both stay in eventMap, but
        // eventNames and actionNames keep the last row's entry for that value.
        t.eventMap[name] = value;
        t.eventNames[value] = name;
        t.actionNames[value] = GameUtils::splitStr(eng::json::getString(row, "animName"), ",");
    }
}

void readStateList(StateMachineTables& t, const rapidjson::Value& rows) {
    for (const auto& row : rows.GetArray()) {
        if (!row.IsObject()) continue;
        const std::string name = eng::json::getString(row, "stateLib");
        const int value = eng::json::getInt(row, "value");
        t.stateMap[name] = value;
        t.stateNames[value] = name;
    }
}

void readStateFlowList(StateMachineTables& t, const rapidjson::Value& rows) {
    for (const auto& row : rows.GetArray()) {
        if (!row.IsObject()) continue;
        const int state = resolve(t.stateMap, eng::json::getString(row, "state"));
        const int event = resolve(t.eventMap, eng::json::getString(row, "event"));
        // The numbers are fixed here. Loading a name list afterwards changes the name maps but not
        // the flows already stored, and a repeated (state, event) pair keeps the last index.
        t.flowMap[state][event] = eng::json::getInt(row, "index");
    }
}

void readFlowData(StateMachineTables& t, const rapidjson::Value& rows) {
    for (const auto& row : rows.GetArray()) {
        if (!row.IsObject()) continue;
        NextStateData d;
        d.nextState = resolve(t.stateMap, eng::json::getString(row, "nextstate"));
        d.nextAction = resolve(t.eventMap, eng::json::getString(row, "nextaction"));
        d.flag = eng::json::getInt(row, "flag");
        // The position in dataRows is the row number that flow indexes name. Skipped entries take
        // no number, and a further load appends behind the rows already there.
        t.dataRows.push_back(d);
    }
}

void readRateData(StateMachineTables& t, const rapidjson::Value& rows) {
    for (const auto& row : rows.GetArray()) {
        if (!row.IsObject()) continue;
        // Branches stay in file order, which decides the range of rolls each one gets in
        // rollGroup.
        t.rateGroups[eng::json::getInt(row, "index")].push_back(
            StateRate{eng::json::getInt(row, "rate"), eng::json::getInt(row, "flow")});
    }
}

using Reader = void (*)(StateMachineTables&, const rapidjson::Value&);
const Reader kReaders[5] = {readEventList, readStateList, readStateFlowList, readFlowData, readRateData};

// Exactly the same JSON: same types and number forms, members in the same order with the same
// names (rapidjson's == ignores member order and would let a repeated key hide a change).
bool sameJson(const rapidjson::Value& a, const rapidjson::Value& b) {
    if (a.GetType() != b.GetType()) return false;
    switch (a.GetType()) {
    case rapidjson::kObjectType: {
        if (a.MemberCount() != b.MemberCount()) return false;
        for (auto i = a.MemberBegin(), j = b.MemberBegin(); i != a.MemberEnd(); ++i, ++j)
            if (!sameJson(i->name, j->name) || !sameJson(i->value, j->value)) return false;
        return true;
    }
    case rapidjson::kArrayType: {
        if (a.Size() != b.Size()) return false;
        for (rapidjson::SizeType i = 0; i < a.Size(); ++i)
            if (!sameJson(a[i], b[i])) return false;
        return true;
    }
    case rapidjson::kStringType:
        return a.GetStringLength() == b.GetStringLength() &&
               std::memcmp(a.GetString(), b.GetString(), a.GetStringLength()) == 0;
    case rapidjson::kNumberType: {
        // The number form has to match before the value is compared, so 1 and 1.0 count as
        // different.
        if (a.IsInt() != b.IsInt() || a.IsUint() != b.IsUint() || a.IsInt64() != b.IsInt64() ||
            a.IsUint64() != b.IsUint64() || a.IsDouble() != b.IsDouble())
            return false;
        if (a.IsDouble()) {
            const double x = a.GetDouble();
            const double y = b.GetDouble();
            // Compares bits rather than values: 0.0 and -0.0 differ although == calls them equal.
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        // The forms are known to match here, so testing one side picks the right getter for both;
        // the signed branch is left for negative integers.
        return a.IsUint64() ? a.GetUint64() == b.GetUint64() : a.GetInt64() == b.GetInt64();
    }
    default:  // null, true, false: the type says it all
        return true;
    }
}

// The same object is returned each time, so its address also serves loadFromFile as the mark of a
// machine that has loaded nothing.
const std::shared_ptr<const StateMachineTables>& emptyTables() {
    static const std::shared_ptr<const StateMachineTables> empty = [] {
        auto t = std::make_shared<StateMachineTables>();
        t->buildLookups();
        return t;
    }();
    return empty;
}

} // namespace

// ---- look-ups ---------------------------------------------------------------------------------

void StateMachineTables::buildLookups() {
    m_eventByName.clear();
    m_eventByName.reserve(eventMap.size());
    for (const auto& [name, value] : eventMap) m_eventByName.emplace(name, value);

    // The flat arrays hold pointers into this object's own maps. After the maps change, or the
    // object is copied, they have to be rebuilt before the next look-up.
    m_nameByValue.clear();
    m_actionByValue.clear();
    m_denseValues = false;
    if (!eventNames.empty() || !actionNames.empty()) {
        // 64-bit bounds keep hi - lo from overflowing when values lie near both ends of int.
        std::int64_t lo = INT64_MAX;
        std::int64_t hi = INT64_MIN;
        if (!eventNames.empty()) {
            lo = std::min<std::int64_t>(lo, eventNames.begin()->first);
            hi = std::max<std::int64_t>(hi, eventNames.rbegin()->first);
        }
        if (!actionNames.empty()) {
            lo = std::min<std::int64_t>(lo, actionNames.begin()->first);
            hi = std::max<std::int64_t>(hi, actionNames.rbegin()->first);
        }
        if (hi - lo < kMaxDenseValues) {
            m_denseValues = true;
            // With values 3 to 7 the base is 3 and the span 5, so value 5 sits in slot 2. Slots
            // without an entry stay null.
            m_valueBase = static_cast<int>(lo);
            const auto span = static_cast<std::size_t>(hi - lo + 1);
            m_nameByValue.assign(span, nullptr);
            m_actionByValue.assign(span, nullptr);
            for (const auto& [value, name] : eventNames)
                m_nameByValue[static_cast<std::size_t>(value - m_valueBase)] = &name;
            for (const auto& [value, names] : actionNames)
                if (!names.empty() && names.front() != "null")
                    m_actionByValue[static_cast<std::size_t>(value - m_valueBase)] = &names;
        }
    }

    m_flows.clear();
    m_denseFlows = false;
    std::int64_t eventLo = INT64_MAX;
    std::int64_t eventHi = INT64_MIN;
    // States without events add nothing to the range. If no state has any, eventLo stays above
    // eventHi and no grid is built.
    for (const auto& [state, events] : flowMap) {
        if (events.empty()) continue;
        eventLo = std::min<std::int64_t>(eventLo, events.begin()->first);
        eventHi = std::max<std::int64_t>(eventHi, events.rbegin()->first);
    }
    if (!flowMap.empty() && eventLo <= eventHi) {
        const std::int64_t stateSpan = std::int64_t{flowMap.rbegin()->first} - flowMap.begin()->first + 1;
        const std::int64_t eventSpan = eventHi - eventLo + 1;
        // Each span is checked before the product, which could overflow even 64 bits for extreme
        // values.
        if (stateSpan <= kMaxDenseFlows && eventSpan <= kMaxDenseFlows && stateSpan * eventSpan <= kMaxDenseFlows) {
            m_denseFlows = true;
            m_stateBase = flowMap.begin()->first;
            m_stateSpan = static_cast<int>(stateSpan);
            m_eventBase = static_cast<int>(eventLo);
            m_eventSpan = static_cast<int>(eventSpan);
            // With states from 1, events from 0 and an event span of 50, state 3 and event 7 land
            // in slot 2 * 50 + 7 = 107. The present flag tells a gap from a real index 0, which
            // names row 0.
            m_flows.assign(static_cast<std::size_t>(stateSpan * eventSpan), Flow{});
            for (const auto& [state, events] : flowMap)
                for (const auto& [event, index] : events)
                    m_flows[static_cast<std::size_t>(state - m_stateBase) * static_cast<std::size_t>(m_eventSpan) +
                            static_cast<std::size_t>(event - m_eventBase)] = Flow{index, true};
        }
    }
}

int StateMachineTables::eventVal(std::string_view name) const {
    // The transparent hash and equality let a string_view be looked up without building a
    // std::string.
    auto it = m_eventByName.find(name);
    return it == m_eventByName.end() ? -1 : it->second;
}

const std::string* StateMachineTables::eventName(int value) const {
    if (m_denseValues) {
        // Widened before subtracting, since callers may ask for any int; a value outside the table
        // gives nullptr instead of a wrapped index.
        const std::int64_t i = std::int64_t{value} - m_valueBase;
        return i >= 0 && i < static_cast<std::int64_t>(m_nameByValue.size()) ? m_nameByValue[static_cast<std::size_t>(i)]
                                                                              : nullptr;
    }
    auto it = eventNames.find(value);
    return it == eventNames.end() ? nullptr : &it->second;
}

const std::vector<std::string>* StateMachineTables::actionNamesOf(int action) const {
    if (m_denseValues) {
        const std::int64_t i = std::int64_t{action} - m_valueBase;
        return i >= 0 && i < static_cast<std::int64_t>(m_actionByValue.size())
                   ? m_actionByValue[static_cast<std::size_t>(i)]
                   : nullptr;
    }
    auto it = actionNames.find(action);
    // The same conditions under which buildLookups leaves a slot null, so both paths give one
    // answer.
    if (it == actionNames.end() || it->second.empty() || it->second.front() == "null") return nullptr;
    return &it->second;
}

bool StateMachineTables::flowIndex(int state, int event, int& index) const {
    if (m_denseFlows) {
        const std::int64_t s = std::int64_t{state} - m_stateBase;
        const std::int64_t e = std::int64_t{event} - m_eventBase;
        // Both offsets need their own check: an event past the span would otherwise land in the
        // next state's part of the grid.
        if (s < 0 || s >= m_stateSpan || e < 0 || e >= m_eventSpan) return false;
        const Flow& f = m_flows[static_cast<std::size_t>(s * m_eventSpan + e)];
        // Written even for a gap, where it becomes 0, while the map path below leaves index alone
        // on failure. Use index only when the result is true.
        index = f.index;
        return f.present;
    }
    auto flows = flowMap.find(state);
    if (flows == flowMap.end()) return false;
    auto flow = flows->second.find(event);
    if (flow == flows->second.end()) return false;
    index = flow->second;
    return true;
}

// ---- the shared tables ----------------------------------------------------------------------------

struct StateMachineTableCache::Entry {
    // The five files' rows as they were read (null for a missing one), in load order.
    rapidjson::Document files;
    std::shared_ptr<const StateMachineTables> tables;
};

// Defined here, where Entry is complete: the map of unique_ptr<Entry> needs the full type to
// destroy its elements.
StateMachineTableCache::StateMachineTableCache() = default;
StateMachineTableCache::~StateMachineTableCache() = default;

std::shared_ptr<const StateMachineTables> StateMachineTableCache::tablesFor(const std::string& base) {
    // Every file is read as a load without sharing reads it, in the same order.
    const rapidjson::Value* rows[5];
    // These pointers are used until the rows are copied at the end of the call, so the documents
    // behind them have to stay alive that long.
    for (int i = 0; i < 5; ++i) rows[i] = rowsOf(base + kSuffixes[i]);

    auto found = m_entries.find(base);
    if (found != m_entries.end()) {
        const rapidjson::Value& files = found->second->files;
        bool same = true;
        // A file that was missing then and is missing now counts as unchanged; one that has
        // appeared or vanished forces a rebuild.
        for (rapidjson::SizeType i = 0; i < 5 && same; ++i)
            same = rows[i] ? sameJson(*rows[i], files[i]) : files[i].IsNull();
        if (same) return found->second->tables;
    }

    auto tables = std::make_shared<StateMachineTables>();
    for (int i = 0; i < 5; ++i)
        if (rows[i]) kReaders[i](*tables, *rows[i]);
    tables->buildLookups();

    auto entry = std::make_unique<Entry>();
    entry->files.SetArray();
    auto& alloc = entry->files.GetAllocator();
    for (const rapidjson::Value* r : rows) {
        rapidjson::Value copy;
        // A deep copy with the entry's own allocator, so the comparison on a later load does not
        // depend on the reader's document. A missing file is stored as null to keep the five
        // positions aligned.
        if (r) copy.CopyFrom(*r, alloc);
        entry->files.PushBack(copy, alloc);
    }
    entry->tables = tables;
    // Replaces an outdated entry. Machines that hold the old tables keep them alive through their
    // shared_ptr and go on with the old contents.
    m_entries[base] = std::move(entry);
    return tables;
}

void StateMachineTableCache::clear() { m_entries.clear(); }

std::size_t StateMachineTableCache::size() const { return m_entries.size(); }

// ---- the machine ----------------------------------------------------------------------------------

StateMachine::StateMachine() : m_tables(emptyTables()) {}

StateMachineTables& StateMachine::editTables() {
    if (!m_ownsTables) {
        // The copied look-ups still point into the source's maps, so the caller has to run
        // buildLookups before anything reads them; loadRows does.
        m_tables = std::make_shared<StateMachineTables>(*m_tables);
        m_ownsTables = true;
    }
    // The cast is defined because the tables are created as non-const objects; only the pointer to
    // them is const.
    return const_cast<StateMachineTables&>(*m_tables);
}

void StateMachine::loadFromFile(const std::string& base) {
    // Compares addresses, not contents. Once a load has come from the cache this is false even if
    // all five files were missing, and a further loadFromFile goes through the separate loaders.
    if (!m_ownsTables && m_tables == emptyTables()) {
        m_tables = Singleton<StateMachineTableCache>::instance()->tablesFor(base);
        return;
    }
    // Loading onto tables already loaded adds to them, as a first load does onto empty ones.
    loadEventList(base + kSuffixes[0]);
    loadStateList(base + kSuffixes[1]);
    loadStateFlowList(base + kSuffixes[2]);
    loadFlowData(base + kSuffixes[3]);
    loadRateData(base + kSuffixes[4]);
}

template <typename Read>
void StateMachine::loadRows(const std::string& file, Read read) {
    const rapidjson::Value* rows = rowsOf(file);
    // Returns before editTables, so a missing file does not cost the machine a private copy of
    // shared tables.
    if (!rows) return;
    StateMachineTables& t = editTables();
    read(t, *rows);
    t.buildLookups();
}

void StateMachine::loadEventList(const std::string& file) { loadRows(file, readEventList); }
void StateMachine::loadStateList(const std::string& file) { loadRows(file, readStateList); }
void StateMachine::loadStateFlowList(const std::string& file) { loadRows(file, readStateFlowList); }
void StateMachine::loadFlowData(const std::string& file) { loadRows(file, readFlowData); }
void StateMachine::loadRateData(const std::string& file) { loadRows(file, readRateData); }

int StateMachine::findStateVal(const std::string& name) const {
    auto it = m_tables->stateMap.find(name);
    return it == m_tables->stateMap.end() ? -1 : it->second;
}

const std::string& StateMachine::findEventName(int value) const {
    // Static, so the returned reference stays valid when there is no name to refer to.
    static const std::string kNone;
    const std::string* name = m_tables->eventName(value);
    return name ? *name : kNone;
}

const std::vector<std::string>& StateMachine::findActionNames(int action) const {
    static const std::vector<std::string> none;
    const std::vector<std::string>* names = m_tables->actionNamesOf(action);
    return names ? *names : none;
}

void StateMachine::nextState() {
    // Cleared first so that -1 afterwards means no action was chosen. m_nextTactics and m_nextFlag
    // keep their earlier values in that case.
    m_nextAction = -1;
    getTacticsAction(m_currEvent, m_currTactics);
}

// Takes the event first, while flowIndex takes the state first.
void StateMachine::getTacticsAction(int event, int state) {
    int index = 0;
    if (!m_tables->flowIndex(state, event, index)) return;
    // The first test passes coded indexes such as 0x1005, and also -1, whose bits 12-14 are all
    // set. A plain index has to name an existing row; otherwise the registers are left alone.
    if ((index & 0x7000) != 0 || (index >= 0 && index < static_cast<int>(m_tables->dataRows.size()))) parseData(index);
}

// Each call starts with an empty list of visited groups, so the loop guard covers one resolution
// and not the machine's lifetime.
void StateMachine::parseData(int index) {
    std::vector<int> seen;
    parseDataGuarded(index, seen);
}

void StateMachine::getRateAction(int group) {
    std::vector<int> seen;
    rollGroup(group, seen);
}

void StateMachine::parseDataGuarded(int index, std::vector<int>& groupsSeen) {
    // Tested before the masks, because -1 & 0xfff would name row 4095. Only the action register
    // changes.
    if (index == -1) {
        m_nextAction = -1;
        return;
    }
    // 0x1005 rolls group 5, while 0x2003 falls through to row 3.
    if ((index & 0x7000) == 0x1000) {
        rollGroup(index & 0xfff, groupsSeen);
        return;
    }
    const int row = index & 0xfff;
    const auto& rows = m_tables->dataRows;
    // Needed although getTacticsAction checks plain indexes: coded indexes, branch flows and
    // direct parseData calls arrive here unchecked.
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    const NextStateData& d = rows[static_cast<std::size_t>(row)];
    m_nextTactics = d.nextState;
    m_nextAction = d.nextAction;
    m_nextFlag = d.flag;
}

void StateMachine::rollGroup(int group, std::vector<int>& groupsSeen) {
    auto it = m_tables->rateGroups.find(group);
    if (it == m_tables->rateGroups.end()) return;
    // A group that leads back to itself (directly or not) would roll for ever.
    if (std::find(groupsSeen.begin(), groupsSeen.end(), group) != groupsSeen.end()) {
        eng::log("StateMachine: rate group %d leads back to itself", group);
        return;
    }
    groupsSeen.push_back(group);
    // The roll is 0 to 99 and is compared with the running sum. Rates 30 and 50 give the first
    // branch rolls 0-29 and the second 30-79; on 80-99 no branch is taken and the registers stay
    // as they are.
    const long roll = lrand48() % 100;
    int sum = 0;
    for (const StateRate& branch : it->second) {
        if (sum > 99) break;
        sum += branch.rate;
        if (roll < sum) {
            // The branch may name another group, which rolls again with the same visited list. The
            // registers are written only where the chain ends in a row or in -1.
            parseDataGuarded(branch.flow, groupsSeen);
            return;
        }
    }
}
