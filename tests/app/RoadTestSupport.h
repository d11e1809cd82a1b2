#pragma once
// One launch of the game for the application tests: a fresh engine and game state (EngineSandbox)
// whose save files go to a directory that outlives the run, the application object launched,
// and a copy of the L2E ids and loading progress the logic sent.
#include "BuildSettings.h"
#include "app/AppDelegate.h"
#include "app/GameWiring.h"
#include "control/ClientLogic.h"
#include "control/L2EProtocol.h"
#include "services/Singleton.h"
#include "data/Account.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/testing/EngineSandbox.h"
#include "engine/testing/TempDir.h"
#include "views/ViewKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

namespace fs = std::filesystem;

struct Stats {
    int hp = 0, attack = 0, defence = 0, crit = 0, deCrit = 0;
    bool operator==(const Stats&) const = default;
};

inline Stats accountStats() {
    const __ACCOUNT_DATA a = Singleton<Account>::instance()->getData();
    return {a.hp, a.attack, a.defence, a.crit, a.de_crit};
}

inline E_GAME_STATE state() { return Singleton<ClientLogic>::instance()->getCurrState(); }

// Writes the queued save files first, as the end of the frame would.
inline std::string fileBytes(const fs::path& path) {
    eng::flushPendingWrites();
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One message between the rules and the views as the road tests compare them: its family and
// id, and for the records whose layout starts with a second int the value of that int.
struct Message {
    bool toView = false;  // L2E; else E2L
    int id = 0;
    int value = 0;
    bool operator==(const Message&) const = default;
};

// The L2E and E2L records whose second word is an int, so a road test may read it.
inline bool hasValue(bool toView, int id) {
    static const std::vector<int> l2e{15, 21, 23, 26, 27, 37, 96};
    static const std::vector<int> e2l{4, 5, 9, 10, 14, 19, 20, 83, 106, 109, 110, 114};
    const auto& ids = toView ? l2e : e2l;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// One launch of the game: a fresh engine and game state whose save files go to `saveDir`.
class GameRun {
public:
    explicit GameRun(const fs::path& saveDir, bool online = true) {
        m_sandbox = std::make_unique<eng::EngineSandbox>();
        eng::FileUtils::getInstance().setWritablePath(saveDir.string());
        eng::PlatformBridge::getInstance().setOnline(online);
        Singleton<ClientLogic>::instance()->setOutgoingHook([this](const char* family, const void* msg) {
            if (std::string(family) == "L2E") {
                const int id = *static_cast<const std::int32_t*>(msg);
                m_l2e.push_back(id);
                if (id == 4) m_progress.push_back(*static_cast<const __L2E_UPDATE_LOAD*>(msg));
                record(true, msg);
            }
            return false;  // let everything through
        });
        Singleton<ClientLogic>::instance()->setIncomingHook([this](const void* msg) { record(false, msg); });
        m_app.setupContextAttrs();
        m_launched = m_app.onLaunched();
    }
    ~GameRun() { m_sandbox.reset(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_sandbox->step();
        m_frames += frames;
    }
    // Steps until the game state is `wanted`; false after `limit` frames.
    bool stepUntil(E_GAME_STATE wanted, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (state() == wanted) return true;
            step();
        }
        return state() == wanted;
    }
    void tap() { m_sandbox->tapAt({480.f, 320.f}); ++m_frames; }

    [[nodiscard]] bool launched() const { return m_launched; }
    [[nodiscard]] int frames() const { return m_frames; }
    [[nodiscard]] eng::EngineSandbox& sandbox() { return *m_sandbox; }
    [[nodiscard]] AppDelegate& app() { return m_app; }
    [[nodiscard]] const std::vector<int>& l2eIds() const { return m_l2e; }
    [[nodiscard]] const std::vector<__L2E_UPDATE_LOAD>& progress() const { return m_progress; }
    // Every L2E and E2L record from the launch on, in the order they went.
    [[nodiscard]] const std::vector<Message>& messages() const { return m_messages; }
    void clearMessages() { m_messages.clear(); }

private:
    void record(bool toView, const void* msg) {
        const auto* words = static_cast<const std::int32_t*>(msg);
        m_messages.push_back({toView, words[0], hasValue(toView, words[0]) ? words[1] : 0});
    }

    std::unique_ptr<eng::EngineSandbox> m_sandbox;
    AppDelegate m_app;
    bool m_launched = false;
    int m_frames = 0;
    std::vector<int> m_l2e;
    std::vector<__L2E_UPDATE_LOAD> m_progress;
    std::vector<Message> m_messages;
};

// Launches the game on the save directory up to the hall, opens every hall function, lets
// `prepare` change more (gold, items), and writes the saves: the save of a later launch.
inline void prepareOpenSave(const fs::path& saveDir, const std::function<void()>& prepare = {}) {
    GameRun run(saveDir);
    ASSERT_TRUE(run.stepUntil(GAME_STATE_LOGIN, 130));
    run.step(90);
    run.tap();
    ASSERT_TRUE(run.stepUntil(GAME_STATE_HALL, 600));
    for (int f = 1; f <= kHallFunctionCount; ++f) Singleton<Account>::instance()->unlock(f);
    if (prepare) prepare();
    run.step(2);  // the queued saves are written at the frame's end
}

// What a script run saw: its log lines and every view request as (id, first value).
struct ScriptRun {
    std::vector<std::string> log;
    std::vector<std::pair<int, int>> requests;

    [[nodiscard]] bool sent(int id) const {
        return std::any_of(requests.begin(), requests.end(), [id](const auto& r) { return r.first == id; });
    }
    [[nodiscard]] bool sentWith(int id, int value) const {
        return std::find(requests.begin(), requests.end(), std::make_pair(id, value)) != requests.end();
    }
};

// Plays res/scripts/<script> with the headless host on a prepared save (its device,
// "test-device", so the files decode), a minute after the sandbox's start time, until the script
// ends, `frames` frames pass or `until` holds. The requests go on to the rules; the log sink and
// the request observer stay on `run` until the test's tear-down clears them.
inline void playScript(ScriptRun& run, const fs::path& saveDir, const std::string& script, int frames,
                       const std::function<bool()>& until = {}) {
    eng::EngineSandbox::resetEngine();
    eng::setLogSink([&run](const std::string& line) { run.log.push_back(line); });
    views::setRequestObserver([&run](const void* record, std::size_t size) {
        const auto* words = static_cast<const std::int32_t*>(record);
        run.requests.emplace_back(words[0], size >= 2 * sizeof(std::int32_t) ? words[1] : 0);
        return false;  // on to the rules
    });
    eng::HostOptions options;
    options.headless = true;
    options.frames = frames;
    options.scriptPath = std::string(build_settings::kResDir) + "/scripts/" + script;
    options.saveDir = saveDir.string();
    options.deviceId = "test-device";
    eng::HeadlessHost host(options);
    ASSERT_TRUE(host.setUp()) << host.error();
    eng::Clock::setVirtual(eng::EngineSandbox::kStartTime + 60.0);
    AppDelegate app;
    ASSERT_TRUE(host.launch(&app));
    while (!(until && until()) && host.runFrame()) {
    }
    eng::flushPendingWrites();
}

// A save directory that outlives the runs of one test, and a fixed time zone for the calendar.
class SaveDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        wireGame();  // the controller reaches the game through the wiring the program uses
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        m_saveDir = eng::makeTempDir("varno-road");
        ASSERT_FALSE(m_saveDir.empty()) << "cannot create a temporary directory";
        // The programs a test starts keep their log files here, not in the user's state folder.
        ::setenv("XDG_STATE_HOME", (m_saveDir / "state").c_str(), 1);
    }
    void TearDown() override { eng::removeTempDir(m_saveDir.string()); }

    fs::path m_saveDir;
};

// The same for tests that play a script with the headless host: the observers it leaves and the
// engine go with the test.
class ScriptRoadTest : public SaveDirTest {
protected:
    void TearDown() override {
        views::setRequestObserver({});
        eng::setLogSink({});
        eng::EngineSandbox::resetEngine();
        eng::Clock::useRealTime();
        SaveDirTest::TearDown();
    }
};

} // namespace apptest
