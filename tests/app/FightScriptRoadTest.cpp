// The sample fight scripts played by the headless host exactly as the README's command runs them
// (seed 7, clock 1767225600) on a new save: each goes from the launch into its fight and back to
// the hall, and the won one leaves its stars and rewards saved, the same on every run.
#include "tests/app/FightRoadSupport.h"

#include "BuildSettings.h"
#include "data/Chapter.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

namespace {

using namespace apptest;

struct Played {
    int exitCode = -1;
    std::vector<Message> messages;
    std::vector<std::string> log;
    std::vector<std::pair<std::string, std::string>> saves;  // file name and bytes, by name
};

class FightScriptRoadTest : public ScriptRoadTest {
protected:
    // Plays res/scripts/<script> to its end on `dir` with the README's seed and clock.
    static Played play(const fs::path& dir, const std::string& script) {
        Played out;
        eng::EngineSandbox::resetEngine();
        eng::setLogSink([&out](const std::string& line) { out.log.push_back(line); });
        eng::HostOptions options;
        options.headless = true;
        options.scriptPath = std::string(build_settings::kResDir) + "/scripts/" + script;
        options.saveDir = dir.string();
        options.deviceId = "test-device";  // a later GameRun reads the saves with it
        options.seed = 7;
        options.clock = 1767225600.0;
        {
            eng::HeadlessHost host(options);
            EXPECT_TRUE(host.setUp()) << host.error();
            AppDelegate app;
            EXPECT_TRUE(host.launch(&app));
            ClientLogic* logic = Singleton<ClientLogic>::instance();
            auto words = [](const void* msg) { return static_cast<const std::int32_t*>(msg); };
            logic->setOutgoingHook([&](const char* family, const void* msg) {
                if (std::string(family) == "L2E") {
                    out.messages.push_back({true, words(msg)[0], hasValue(true, words(msg)[0]) ? words(msg)[1] : 0});
                }
                return false;
            });
            logic->setIncomingHook([&](const void* msg) {
                out.messages.push_back({false, words(msg)[0], hasValue(false, words(msg)[0]) ? words(msg)[1] : 0});
            });
            while (host.runFrame()) {
            }
            out.exitCode = host.scriptExitCode();
            eng::flushPendingWrites();
        }
        eng::setLogSink({});
        for (const auto& entry : fs::directory_iterator(dir)) {
            out.saves.emplace_back(entry.path().filename().string(), fileBytes(entry.path()));
        }
        std::sort(out.saves.begin(), out.saves.end());
        return out;
    }

    static void expectCleanRun(const Played& run) {
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(state(), GAME_STATE_HALL);
        for (const std::string& line : run.log) {
            EXPECT_EQ(line.find("script line"), std::string::npos) << line;
            EXPECT_EQ(line.find("no visible node"), std::string::npos) << line;
        }
    }
};

} // namespace

TEST_F(FightScriptRoadTest, TheWonFightPlaysTheStoryWinsAndSavesTheStarsTheSameEveryTime) {
    const Played first = play(m_saveDir, "fight_win.txt");
    expectCleanRun(first);
    const auto& log = first.messages;
    EXPECT_TRUE(inOrder(log, {e2l(19, 1), e2l(114, 1), e2l(20, 1001), e2l(21), l2e(5), l2e(13), e2l(12), e2l(106, 5),
                              l2e(126), e2l(115), l2e(128), l2e(12), l2e(15, 1), e2l(10), l2e(22), l2e(116), e2l(25),
                              l2e(40)}))
        << describe(log);
    EXPECT_EQ(countOf(log, l2e(16)), 0) << "the hero never fell";

    // The same command again on a new save: the same messages and the same files.
    const fs::path twin = eng::makeTempDir("varno-road-twin");
    ASSERT_FALSE(twin.empty());
    const Played second = play(twin, "fight_win.txt");
    eng::removeTempDir(twin.string());
    EXPECT_EQ(second.messages, first.messages);
    EXPECT_EQ(second.saves, first.saves);

    // A later launch finds the stage won and the next one open.
    GameRun again(m_saveDir);
    ASSERT_TRUE(launchToHall(again));
    views::sendValue(19, 1);
    const auto& stages = Singleton<Chapter>::instance()->stageSaveMap;
    ASSERT_EQ(stages.count(1001), 1u);
    EXPECT_EQ(stages.at(1001).star1, 1);
    ASSERT_EQ(stages.count(1002), 1u);
    EXPECT_TRUE(stages.at(1002).open);
}

TEST_F(FightScriptRoadTest, TheLostFightRefusesTheReviveAndSettlesNothing) {
    const Played run = play(m_saveDir, "fight_lose.txt");
    expectCleanRun(run);
    EXPECT_TRUE(inOrder(run.messages, {e2l(21), l2e(5), l2e(13), e2l(7), l2e(16), e2l(27), l2e(18), e2l(28), l2e(40)}))
        << describe(run.messages);
    EXPECT_EQ(countOf(run.messages, e2l(10)), 0);
    EXPECT_EQ(countOf(run.messages, l2e(22)), 0);
}

TEST_F(FightScriptRoadTest, TheTimedOutFightRevivesTheHeroUntilTheTimeIsOverAndIsLost) {
    const Played run = play(m_saveDir, "fight_timeover.txt");
    expectCleanRun(run);
    EXPECT_TRUE(inOrder(run.messages, {e2l(20, 1002), e2l(21), l2e(13), e2l(8), l2e(21), e2l(9), l2e(18), e2l(28),
                                       l2e(40)}))
        << describe(run.messages);
    EXPECT_GT(countOf(run.messages, l2e(16)), 0);
    EXPECT_EQ(countOf(run.messages, l2e(17)), countOf(run.messages, l2e(16))) << "every fall revived";
    EXPECT_EQ(countOf(run.messages, e2l(27)), 0) << "no revive refused";
    EXPECT_EQ(countOf(run.messages, l2e(22)), 0);
}
