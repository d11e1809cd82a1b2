#pragma once
// A fighter's table-driven state machine: five tables under data/statemachine/ say, for the
// current state and an event, which state comes next, which action plays and which flag the
// fighter carries out. Branches may be weighted rolls (rate groups).
//
// Flow index encoding: bits 12-14 exactly 0x1000 name rate group (index & 0xfff); any other
// non-zero value there names transition row (index & 0xfff); otherwise the index itself is the
// row (negative or past the end: no transition).
//
// The loaded tables never change after loading, so every machine loaded from the same files
// holds the same copy (a crowd of monsters would otherwise carry one copy each).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct NextStateData {
    int nextState = 0;
    int nextAction = 0;  // an event value
    int flag = 0;
};

struct StateRate {
    int rate = 0;  // percent
    int flow = 0;  // flow index
};

// What the five files hold, plus flat look-ups for the per-frame reads.
struct StateMachineTables {
    std::map<std::string, int> eventMap;
    std::map<int, std::string> eventNames;
    std::map<int, std::vector<std::string>> actionNames;
    std::map<std::string, int> stateMap;
    std::map<int, std::string> stateNames;
    std::map<int, std::map<int, int>> flowMap;
    std::vector<NextStateData> dataRows;
    std::map<int, std::vector<StateRate>> rateGroups;

    // Rebuilds the look-ups below from the maps above; called whenever the maps change.
    void buildLookups();

    [[nodiscard]] int eventVal(std::string_view name) const;
    [[nodiscard]] const std::string* eventName(int value) const;
    [[nodiscard]] const std::vector<std::string>* actionNamesOf(int action) const;
    // The flow index of (state, event); false when the pair has none.
    [[nodiscard]] bool flowIndex(int state, int event, int& index) const;

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    struct Flow {
        int index = 0;
        bool present = false;
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> m_eventByName;
    // Indexed by value - m_valueBase when the values are few and close (else the maps answer).
    int m_valueBase = 0;
    bool m_denseValues = false;
    std::vector<const std::string*> m_nameByValue;
    std::vector<const std::vector<std::string>*> m_actionByValue;  // null: none or "null"
    // Flows by (state - m_stateBase) * m_eventSpan + (event - m_eventBase), when dense.
    int m_stateBase = 0;
    int m_stateSpan = 0;
    int m_eventBase = 0;
    int m_eventSpan = 0;
    bool m_denseFlows = false;
    std::vector<Flow> m_flows;
};

class StateMachine {
public:
    StateMachine();
    virtual ~StateMachine() = default;

    // Loads base + "_Event.json", "_State.json", "_Flow.json", "_Data.json", "_Rate.json", in
    // that order (flows and rows resolve names through the lists loaded before them).
    void loadFromFile(const std::string& base);
    void loadEventList(const std::string& file);
    void loadStateList(const std::string& file);
    void loadStateFlowList(const std::string& file);
    void loadFlowData(const std::string& file);
    void loadRateData(const std::string& file);

    // -1 when the name is not known.
    [[nodiscard]] int findEventVal(std::string_view name) const { return m_tables->eventVal(name); }
    // Empty when the action has no entry or its first name is "null".
    [[nodiscard]] const std::vector<std::string>& findActionNames(int action) const;
    [[nodiscard]] const std::map<std::string, int>& getEventMap() const { return m_tables->eventMap; }
    // The name of an event value, as the table keeps it (fighters compare it every frame); empty
    // when unknown.
    [[nodiscard]] const std::string& findEventName(int value) const;
    [[nodiscard]] const std::map<int, std::string>& getEventNames() const { return m_tables->eventNames; }
    [[nodiscard]] int findStateVal(const std::string& name) const;  // -1 when unknown
    [[nodiscard]] const std::map<std::string, int>& getStateMap() const { return m_tables->stateMap; }  // state name -> value

    // One step from (currTactics, currEvent).
    void nextState();
    void getTacticsAction(int event, int state);
    void parseData(int index);
    void getRateAction(int group);
    void changeState(int state, int event) {
        m_currTactics = state;
        m_currEvent = event;
    }

    // ---- registers, in slot order ----
    [[nodiscard]] virtual int getCurrTactics() const { return m_currTactics; }
    virtual void setCurrTactics(int v) { m_currTactics = v; }
    [[nodiscard]] virtual int getCurrEvent() const { return m_currEvent; }
    virtual void setCurrEvent(int v) { m_currEvent = v; }
    [[nodiscard]] virtual int getNextTactics() const { return m_nextTactics; }
    virtual void setNextTactics(int v) { m_nextTactics = v; }
    [[nodiscard]] virtual int getNextAction() const { return m_nextAction; }
    virtual void setNextAction(int v) { m_nextAction = v; }
    [[nodiscard]] virtual int getNextFlag() const { return m_nextFlag; }
    [[nodiscard]] virtual int getTotalRate() const { return m_totalRate; }

    [[nodiscard]] std::size_t rowCount() const { return m_tables->dataRows.size(); }
    // The tables this machine reads (machines loaded from the same unchanged files share them).
    [[nodiscard]] const StateMachineTables* tables() const { return m_tables.get(); }

private:
    // A private copy of the tables to change (the shared one stays as it is).
    StateMachineTables& editTables();
    template <typename Read>
    void loadRows(const std::string& file, Read read);
    void parseDataGuarded(int index, std::vector<int>& groupsSeen);
    void rollGroup(int group, std::vector<int>& groupsSeen);

    std::shared_ptr<const StateMachineTables> m_tables;
    bool m_ownsTables = false;  // m_tables is this machine's own, unshared copy

    int m_currTactics = 0;
    int m_currEvent = 0;
    int m_nextTactics = 0;
    int m_nextAction = 0;
    int m_nextFlag = 0;
    int m_totalRate = 0;
};

// The shared tables, by base path, each with a copy of the file contents it was built from:
// a load reads the files as before and takes the shared tables only when they still read the
// same (fixtures rewrite files under reused names). A game singleton, so a test reset drops it.
class StateMachineTableCache {
public:
    StateMachineTableCache();
    ~StateMachineTableCache();
    StateMachineTableCache(const StateMachineTableCache&) = delete;
    StateMachineTableCache& operator=(const StateMachineTableCache&) = delete;

    // The tables of base's five files, built on a first load or when the files changed.
    std::shared_ptr<const StateMachineTables> tablesFor(const std::string& base);
    void clear();
    [[nodiscard]] std::size_t size() const;

private:
    struct Entry;
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> m_entries;
};
