// The hero, castle, pet, pet work offer and holy sword script played by the headless host on the
// real rules and the sample content, on a save with every function open: each screen opens and
// closes, no tap misses its widget, and the saves of what it changed are rewritten.
#include "tests/app/RoadTestSupport.h"

#include "BuildSettings.h"
#include "data/HolySword.h"
#include "data/Pet.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/HeadlessHost.h"
#include "views/ViewKit.h"

#include <algorithm>
#include <map>

namespace {

using namespace apptest;

class HallHeroCastlePetSwordRoadTest : public ScriptRoadTest {
protected:
    // Every save file's bytes, by name.
    std::map<std::string, std::string> saves() {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(m_saveDir))
            files[entry.path().filename().string()] = fileBytes(entry.path());
        return files;
    }
};

}  // namespace

TEST_F(HallHeroCastlePetSwordRoadTest, TheScriptVisitsEachScreenAndChangesItsSaves) {
    prepareOpenSave(m_saveDir, [] {
        Singleton<Account>::instance()->changeGold(1'000'000);
        Singleton<HolySword>::instance()->addStone(1000);
        Pet* pets = Singleton<Pet>::instance();
        pets->addFragment(2, pets->levelConfigMap.at(pets->getNextLevelId(2)).cost_fragment);
    });
    if (HasFatalFailure()) return;
    const std::map<std::string, std::string> before = saves();
    ScriptRun run;
    playScript(run, m_saveDir, "hall_hero_castle_pet_sword.txt", 2400);
    if (HasFatalFailure()) return;
    for (const std::string& line : run.log) EXPECT_EQ(line.find("no visible node"), std::string::npos) << line;
    for (const int layer : {6, 7, 18, 8, 12, 11}) {
        EXPECT_TRUE(run.sentWith(106, layer)) << "layer " << layer << " opened";
    }
    EXPECT_TRUE(run.sentWith(56, 2)) << "pet 2 to the fight";
    const std::map<std::string, std::string> after = saves();
    for (const char* file : {"pets.json", "pet_info.json", "holy_swords.json", "account.json"}) {
        ASSERT_TRUE(after.count(file)) << file;
        EXPECT_NE(after.at(file), before.count(file) ? before.at(file) : std::string()) << file << " rewritten";
    }
}
