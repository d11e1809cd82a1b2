#pragma once
// The hall as the rules benchmarks use it: a sandboxed writable directory, the save key, every
// model loaded as game state 1 loads them, and the rules' answers swallowed.
#include "app/GameWiring.h"
#include "services/Cipher.h"
#include "control/ClientLogic.h"
#include "control/E2LProtocol.h"
#include "services/Singleton.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/EngineSandbox.h"
#include "rules/SystemLogic.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class BenchHall {
public:
    // beforeLoad may write saves that the models then read.
    explicit BenchHall(const std::function<void(BenchHall&)>& beforeLoad = {}) {
        wireGame();
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        m_sandbox = std::make_unique<eng::EngineSandbox>();
        coAesSetKey("vrnbenchdevice-0001");
        if (beforeLoad) beforeLoad(*this);
        Singleton<ClientLogic>::instance()->setOutgoingHook([](const char*, const void*) { return true; });
        SystemLogic* rules = Singleton<SystemLogic>::instance();
        rules->arrangeLoad();
        for (int i = 0; i < 17; ++i) rules->load();
        eng::flushPendingWrites();
    }
    ~BenchHall() { m_sandbox.reset(); }
    BenchHall(const BenchHall&) = delete;
    BenchHall& operator=(const BenchHall&) = delete;

    [[nodiscard]] const std::filesystem::path& writableDir() const { return m_sandbox->writableDir(); }

    void write(const std::string& name, const std::string& json) {
        eng::FileUtils::getInstance().writeStringToFile(encode(json),
                                                        (m_sandbox->writableDir() / name).string());
        eng::flushPendingWrites();
    }

    // One view request through the controller, its queued saves written.
    static void request(int id, int value = 0) {
        __E2L_UPDATE_ONE_VALUE msg{.id = id, .value = value};
        Singleton<ClientLogic>::instance()->ProcessUIRequest(&msg);
        eng::flushPendingWrites();
    }

private:
    std::unique_ptr<eng::EngineSandbox> m_sandbox;
};

// Each iteration times run() alone: prepare() and the saves it queues happen with the timer paused.
inline void benchPrepared(benchmark::State& state, const std::function<void()>& prepare,
                          const std::function<void()>& run) {
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        eng::flushPendingWrites();
        state.ResumeTiming();
        run();
    }
}
