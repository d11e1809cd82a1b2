// The program on a fresh save folder, playing the road to the hall, killed with SIGKILL at
// random moments: whatever the moment, every save file under its real name decodes and parses,
// and a normal launch on that folder reaches the hall (and clears what the killed run left).
//
// VARNO_KILL_RUNS (default 30) and VARNO_KILL_SEED (default 1) set the number of kills and the seed.
#include "tests/app/RoadTestSupport.h"
#include "tests/soak/SoakSupport.h"

#include "services/Cipher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

extern char** environ;

namespace {

using namespace apptest;
using namespace soaktest;

constexpr const char* kDeviceId = "soak-kill-test";

class KillTest : public SaveDirTest {
protected:
    // Starts the program on the save folder with its standard error going to errFile.
    static pid_t start(const fs::path& saves, const fs::path& errFile) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string saveDir = saves.string();
        const char* argv[] = {VARNO_PROGRAM, "--headless", "--save-dir", saveDir.c_str(), "--device-id", kDeviceId,
                              nullptr};
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, VARNO_PROGRAM, &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : -1;
    }

    // A whole run: exit status and standard error.
    struct Run {
        int code = -1;
        std::string err;
    };
    Run launch(const fs::path& saves) {
        const fs::path errFile = m_saveDir / "stderr.txt";
        const pid_t pid = start(saves, errFile);
        if (pid < 0) return {};
        int status = 0;
        ::waitpid(pid, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(errFile)};
    }
};

TEST_F(KillTest, AKillAtAnyMomentLeavesReadableSavesAndTheNextLaunchReachesTheHall) {
    const long long runs = envNumber("VARNO_KILL_RUNS", 30);
    std::mt19937_64 rng(static_cast<std::uint64_t>(envNumber("VARNO_KILL_SEED", 1)));
    coAesSetKey(buildSaveKeyText(kDeviceId).c_str());

    // One whole run: how long the road takes on this build, and what each save file holds.
    const fs::path reference = m_saveDir / "reference";
    const auto begin = std::chrono::steady_clock::now();
    const Run whole = launch(reference);
    const auto roadTime = std::chrono::steady_clock::now() - begin;
    ASSERT_EQ(whole.code, 0) << whole.err;
    ASSERT_NE(whole.err.find("game state 4"), std::string::npos) << whole.err;
    const Kinds kinds = learnKinds(reference);
    ASSERT_GE(kinds.size(), 10u);
    const auto roadMicros = std::chrono::duration_cast<std::chrono::microseconds>(roadTime).count();

    for (long long i = 0; i < runs; ++i) {
        const fs::path saves = m_saveDir / ("run" + std::to_string(i));
        // Anywhere in the road, launch to the end of the hall's first frames.
        const auto delay = std::chrono::microseconds(static_cast<long long>(rng() % static_cast<std::uint64_t>(roadMicros)));
        const pid_t pid = start(saves, m_saveDir / "killed-stderr.txt");
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::string when = "run " + std::to_string(i) + ", killed after " + std::to_string(delay.count()) + " us";
        std::error_code ec;
        if (fs::is_directory(saves, ec)) {
            for (const std::string& problem : checkSaveFolder(saves, kinds, /*allowTemps=*/true))
                ADD_FAILURE() << when << ": " << problem;
        }
        const Run next = launch(saves);
        EXPECT_EQ(next.code, 0) << when << "\n" << next.err;
        EXPECT_NE(next.err.find("game state 4"), std::string::npos) << when << "\n" << next.err;
        for (const std::string& problem : checkSaveFolder(saves, kinds, /*allowTemps=*/false))
            ADD_FAILURE() << when << ", then launched again: " << problem;
        if (HasFailure()) return;
        fs::remove_all(saves, ec);
    }
}

} // namespace
