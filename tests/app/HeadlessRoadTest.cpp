// The sample script the README's run command uses, played by the headless host as the program
// plays it: it must bring a first launch to the hall.
#include "tests/app/RoadTestSupport.h"

#include "BuildSettings.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/platform/HeadlessHost.h"
#include "views/HallScene.h"

namespace {

using namespace apptest;

class HeadlessRoadTest : public SaveDirTest {
protected:
    void TearDown() override {
        eng::EngineSandbox::resetEngine();
        eng::Clock::useRealTime();
        SaveDirTest::TearDown();
    }
};

} // namespace

TEST_F(HeadlessRoadTest, SampleScriptReachesTheHall) {
    eng::EngineSandbox::resetEngine();
    eng::HostOptions options;
    options.headless = true;
    options.frames = 400;
    options.scriptPath = std::string(build_settings::kResDir) + "/scripts/road_to_hall.txt";
    options.saveDir = m_saveDir.string();
    options.deviceId = "headless-road-test";
    eng::HeadlessHost host(options);
    ASSERT_TRUE(host.setUp()) << host.error();
    eng::Clock::setVirtual(eng::EngineSandbox::kStartTime);  // the host starts at the real time

    AppDelegate app;
    ASSERT_TRUE(host.launch(&app));
    while (host.runFrame()) {
    }
    EXPECT_EQ(host.framesRun(), 400u);
    EXPECT_EQ(state(), GAME_STATE_HALL);
    EXPECT_NE(dynamic_cast<HallScene*>(eng::Director::getInstance().getRunningScene()), nullptr);
}
