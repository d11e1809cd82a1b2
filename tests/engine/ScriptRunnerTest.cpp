// The script command runner both hosts share: screenshots by name, the window options.
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/testing/EngineFixture.h"

#include <fstream>

namespace eng {
namespace {

TEST(InputScript, ShotTakesAFileNameAndNeedsOne) {
    auto ok = parseInputScript("shot hall.png\nshot  shots/login screen.png \n");
    ASSERT_TRUE(ok.ok()) << ok.error;
    ASSERT_EQ(ok.commands.size(), 2u);
    EXPECT_EQ(ok.commands[0].kind, ScriptCommand::Kind::Shot);
    EXPECT_EQ(ok.commands[0].text, "hall.png");
    EXPECT_EQ(ok.commands[1].text, "shots/login screen.png");
    EXPECT_EQ(parseInputScript("wait 1\nshot\n").error, "script line 2: shot needs FILE: \"shot\"");
}

TEST(HostOptions, WindowAndShotsDirAndTheirConflict) {
    auto r = parseHostOptions({"--window", "--shots-dir", "/tmp/s"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.window);
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.shotsDir, "/tmp/s");
    EXPECT_EQ(parseHostOptions({"--window", "--headless"}).error, "options --window and --headless exclude each other");
    EXPECT_EQ(parseHostOptions({"--shots-dir"}).error, "option --shots-dir needs a value");
}

class ScriptRunnerTest : public EngineFixture {};

TEST_F(ScriptRunnerTest, ShotsGoBelowTheShotsDirTakeNoTimeAndLogWithoutARenderer) {
    ScriptRunner runner;
    auto parsed = parseInputScript("shot a.png\nshot /abs/b.png\nwait 0.05\nshot sub/c.png\n");
    ASSERT_TRUE(parsed.ok());
    runner.setScript(parsed.commands);
    runner.setShotsDir((writableDir() / "shots").string());
    std::vector<std::string> written;
    runner.setShotHandler([&](const std::string& path) {
        written.push_back(path);
        return path == "/abs/b.png" ? std::string("disk full") : std::string();
    });
    runner.step(0.0);  // both shots, then the wait starts
    EXPECT_EQ(written, (std::vector<std::string>{(writableDir() / "shots" / "a.png").string(), "/abs/b.png"}));
    EXPECT_TRUE(logContains("script line 2: shot \"/abs/b.png\" failed: disk full"));
    runner.step(1.0 / 60);
    runner.step(2.0 / 60);
    EXPECT_EQ(written.size(), 2u);  // 0.05 s = 3 frames
    runner.step(3.0 / 60);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_TRUE(std::filesystem::is_directory(writableDir() / "shots" / "sub"));
    EXPECT_TRUE(runner.done());

    ScriptRunner bare;
    bare.setScript(parseInputScript("shot x.png\n").commands);
    bare.step(0.0);
    EXPECT_TRUE(logContains("script line 1: shot \"x.png\": this build draws no pictures"));
}

TEST_F(ScriptRunnerTest, WaitsFollowTheClockSoTheWindowRunsTheScriptAtRealTime) {
    // The window steps at uneven real times; the tap comes once 0.5 s have passed.
    ScriptRunner runner;
    runner.setScript(parseInputScript("wait 0.5\ntap 10 10\n").commands);
    for (double t : {0.0, 0.2, 0.45, 0.49}) {
        runner.step(t);
        EXPECT_FALSE(runner.done()) << t;
    }
    runner.step(0.51);
    runner.step(0.53);
    EXPECT_TRUE(runner.done());
}

} // namespace
} // namespace eng
