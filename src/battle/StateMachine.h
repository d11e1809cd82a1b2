#pragma once
// A fighter's table-driven state machine: five tables under data/statemachine/ say, for the
// current state and an event, which state comes next, which action plays and which flag the
// fighter carries out. Branches may be weighted rolls (rate groups).
//
// Flow index encoding: bits 12-14 exactly 0x1000 name rate group (index & 0xfff); any other
// non-zero value there names transition row (index & 0xfff); otherwise the index itself is the
// row (negative or past the end: no transition).
#include <map>
#include <string>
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

class StateMachine {
public:
    StateMachine() = default;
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
    [[nodiscard]] int findEventVal(const std::string& name) const;
    // Empty when the action has no entry or its first name is "null".
    [[nodiscard]] const std::vector<std::string>& findActionNames(int action) const;
    [[nodiscard]] const std::map<std::string, int>& getEventMap() const { return m_eventMap; }
    // The name of an event value, as the table keeps it (fighters compare it every frame); empty
    // when unknown.
    [[nodiscard]] const std::string& findEventName(int value) const;
    [[nodiscard]] const std::map<int, std::string>& getEventNames() const { return m_eventNames; }
    [[nodiscard]] int findStateVal(const std::string& name) const;  // -1 when unknown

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

    [[nodiscard]] std::size_t rowCount() const { return m_dataRows.size(); }

private:
    // A name missing from its list resolves to 0 and is entered with value 0.
    int resolveState(const std::string& name);
    int resolveEvent(const std::string& name);
    void parseDataGuarded(int index, std::vector<int>& groupsSeen);
    void rollGroup(int group, std::vector<int>& groupsSeen);

    std::map<std::string, int> m_eventMap;
    std::map<int, std::string> m_eventNames;
    std::map<int, std::vector<std::string>> m_actionNames;
    std::map<std::string, int> m_stateMap;
    std::map<int, std::string> m_stateNames;
    std::map<int, std::map<int, int>> m_flowMap;
    std::vector<NextStateData> m_dataRows;
    std::map<int, std::vector<StateRate>> m_rateGroups;

    int m_currTactics = 0;
    int m_currEvent = 0;
    int m_nextTactics = 0;
    int m_nextAction = 0;
    int m_nextFlag = 0;
    int m_totalRate = 0;
};
