// The campaign script played by the headless host on the real rules and the sample content:
// from the launch through the hall, the chapter list, chapter 1 with its first story guide, the
// card of stage 1 and back, to the start of the fight (game state 3).
#include "tests/app/RoadTestSupport.h"

#include "BuildSettings.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/HeadlessHost.h"
#include "views/ViewKit.h"

#include <algorithm>

namespace {

using namespace apptest;

class HallCampaignRoadTest : public ScriptRoadTest {
protected:
    // Plays the script with the headless host until the fight starts or the script ends.
    void playScript(double startTime) {
        eng::HostOptions options;
        options.headless = true;
        options.frames = 1200;
        options.scriptPath = std::string(build_settings::kResDir) + "/scripts/hall_campaign.txt";
        options.saveDir = m_saveDir.string();
        options.deviceId = "test-device";  // the device of the prepared save, so its files decode
        eng::HeadlessHost host(options);
        ASSERT_TRUE(host.setUp()) << host.error();
        eng::Clock::setVirtual(startTime);  // the host starts at the real time
        AppDelegate app;
        ASSERT_TRUE(host.launch(&app));
        while (state() != GAME_STATE_BATTLE && host.runFrame()) {
        }
    }
};

// Whether `wanted` appears in `seen` in that order (other ids may come between).
bool inOrder(const std::vector<int>& seen, const std::vector<int>& wanted) {
    auto it = seen.begin();
    for (int id : wanted) {
        it = std::find(it, seen.end(), id);
        if (it == seen.end()) return false;
        ++it;
    }
    return true;
}

}  // namespace

TEST_F(HallCampaignRoadTest, TheScriptWalksFromTheLoginToTheStartOfStage1) {
    eng::EngineSandbox::resetEngine();
    std::vector<std::string> log;
    eng::setLogSink([&log](const std::string& line) { log.push_back(line); });
    std::vector<int> requests;
    std::vector<std::vector<std::int32_t>> guided;
    views::setRequestObserver([&](const void* record, std::size_t size) {
        const auto* words = static_cast<const std::int32_t*>(record);
        requests.push_back(words[0]);
        if (words[0] == 114 && size >= 2 * sizeof(std::int32_t)) guided.push_back({words[0], words[1]});
        return false;  // on to the rules
    });

    playScript(eng::EngineSandbox::kStartTime);
    if (HasFatalFailure()) return;

    EXPECT_EQ(state(), GAME_STATE_BATTLE);
    for (const std::string& line : log) EXPECT_EQ(line.find("no visible node"), std::string::npos) << line;
    // Chapters and back, chapter 1, the guided stage 1 (its plot completed first), its card and
    // back to the chapter, stage 1 again, the start.
    EXPECT_TRUE(inOrder(requests, {30, 30, 19, 114, 20, 22, 20, 21}));
    ASSERT_FALSE(guided.empty());
    EXPECT_EQ(guided[0][1], 1) << "the first story guide is mission 1's";
}

TEST_F(HallCampaignRoadTest, OnASaveWithEveryFunctionOpenItAlsoVisitsTheAbyss) {
    prepareOpenSave(m_saveDir);
    if (HasFatalFailure()) return;
    eng::EngineSandbox::resetEngine();
    std::vector<std::string> log;
    eng::setLogSink([&log](const std::string& line) { log.push_back(line); });
    std::vector<std::pair<int, int>> requests;
    views::setRequestObserver([&](const void* record, std::size_t size) {
        const auto* words = static_cast<const std::int32_t*>(record);
        requests.emplace_back(words[0], size >= 2 * sizeof(std::int32_t) ? words[1] : 0);
        return false;
    });
    playScript(eng::EngineSandbox::kStartTime + 60.0);
    if (HasFatalFailure()) return;
    EXPECT_EQ(state(), GAME_STATE_BATTLE);
    for (const std::string& line : log) EXPECT_EQ(line.find("no visible node"), std::string::npos) << line;
    const auto opened = std::find(requests.begin(), requests.end(), std::make_pair(106, 13));
    EXPECT_NE(opened, requests.end()) << "the abyss opened";
    EXPECT_NE(std::find(requests.begin(), requests.end(), std::make_pair(19, 1)), requests.end());
}
