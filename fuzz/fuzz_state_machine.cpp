// The fighters' state-machine files. An input is "<file>\n<JSON>": the JSON stands in for one of
// the five files of a machine (events, states, flows, data, rates; a name that is none of them
// picks one by its bytes), the other four are the sample hero's. The machine is then loaded as a
// fighter loads it and stepped: every state meets every event, and each answer is followed on
// for a few steps as a fighter follows it.
#include "FuzzSupport.h"
#include "battle/BattleTables.h"
#include "battle/StateMachine.h"
#include "services/GameReader.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kBase = "data/statemachine/hero";
const char* const kFiles[] = {"_Event.json", "_State.json", "_Flow.json", "_Data.json", "_Rate.json"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::setUpEngine();
    for (const char* f : kFiles) (void)GameReader::getDocInstance(std::string(kBase) + f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [name, json] = fuzzsupport::namedInput(data, size);
    std::string file = std::string(kBase) + kFiles[std::hash<std::string>{}(name) % std::size(kFiles)];
    for (const char* f : kFiles)
        if (name == std::string("hero") + f) file = std::string(kBase) + f;

    auto& pool = GameReader::docPool;
    std::unique_ptr<rapidjson::Document> sample = std::move(pool[file]);
    auto fuzzed = std::make_unique<rapidjson::Document>();
    if (!eng::json::parse(*fuzzed, json)) fuzzed->SetNull();
    pool[file] = std::move(fuzzed);
    purgeBattleTablesForTests(BattleTablesPurge::KeepDocuments);  // the machines' table cache too

    {
        StateMachine machine;
        machine.loadFromFile(kBase);
        std::vector<int> states{-2, -1, 0};
        for (const auto& [stateName, value] : machine.getStateMap()) states.push_back(value);
        std::vector<int> events{-1, 0};
        for (const auto& [eventName, value] : machine.getEventMap()) events.push_back(value);
        if (states.size() > 40) states.resize(40);
        if (events.size() > 80) events.resize(80);
        for (int state : states) {
            for (int event : events) {
                machine.changeState(state, event);
                for (int step = 0; step < 4; ++step) {
                    machine.nextState();
                    (void)machine.findActionNames(machine.getNextAction());
                    (void)machine.findEventName(machine.getNextAction());
                    if (machine.getNextAction() == -1) break;
                    machine.changeState(machine.getNextTactics(), machine.getNextAction());
                }
            }
        }
    }

    pool[file] = std::move(sample);
    purgeBattleTablesForTests(BattleTablesPurge::KeepDocuments);
    return 0;
}
