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

class HallHeroCastlePetSwordRoadTest : public SaveDirTest {
protected:
    void TearDown() override {
        views::setRequestObserver({});
        eng::setLogSink({});
        eng::EngineSandbox::resetEngine();
        eng::Clock::useRealTime();
        SaveDirTest::TearDown();
    }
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
    eng::EngineSandbox::resetEngine();
    std::vector<std::string> log;
    eng::setLogSink([&log](const std::string& line) { log.push_back(line); });
    std::vector<std::pair<int, int>> requests;
    views::setRequestObserver([&](const void* record, std::size_t size) {
        const auto* words = static_cast<const std::int32_t*>(record);
        requests.emplace_back(words[0], size >= 2 * sizeof(std::int32_t) ? words[1] : 0);
        return false;  // on to the rules
    });
    {
        eng::HostOptions options;
        options.headless = true;
        options.frames = 2400;
        options.scriptPath = std::string(build_settings::kResDir) + "/scripts/hall_hero_castle_pet_sword.txt";
        options.saveDir = m_saveDir.string();
        options.deviceId = "test-device";  // the key the prepared saves were written with
        eng::HeadlessHost host(options);
        ASSERT_TRUE(host.setUp()) << host.error();
        eng::Clock::setVirtual(eng::EngineSandbox::kStartTime + 60.0);
        AppDelegate app;
        ASSERT_TRUE(host.launch(&app));
        while (host.runFrame()) {
        }
    }
    for (const std::string& line : log) EXPECT_EQ(line.find("no visible node"), std::string::npos) << line;
    for (const int layer : {6, 7, 18, 8, 12, 11}) {
        EXPECT_NE(std::find(requests.begin(), requests.end(), std::make_pair(106, layer)), requests.end())
            << "layer " << layer << " opened";
    }
    EXPECT_NE(std::find(requests.begin(), requests.end(), std::make_pair(56, 2)), requests.end())
        << "pet 2 to the fight";
    const std::map<std::string, std::string> after = saves();
    for (const char* file : {"pets.json", "pet_info.json", "holy_swords.json", "account.json"}) {
        ASSERT_TRUE(after.count(file)) << file;
        EXPECT_NE(after.at(file), before.count(file) ? before.at(file) : std::string()) << file << " rewritten";
    }
}
