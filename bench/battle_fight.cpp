// The whole scripted fight of stage 1001 as `varno --headless --seed 7 --clock 1767225600
// --script res/scripts/fight_win.txt` plays it, at unthrottled frames: the launch, the hall, the
// story, the fight won, the victory popup tapped and the hall again, on a new save each time.
#include "BuildSettings.h"
#include "app/AppDelegate.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/testing/EngineSandbox.h"
#include "engine/testing/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

void BM_ScriptedFightOfStage1001(benchmark::State& state) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    eng::setLogSink([](const std::string&) {});  // the run's log lines are not the measure
    std::uint64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        eng::EngineSandbox::resetEngine();
        const std::string dir = eng::makeTempDir("varno-bench-fight");
        eng::HostOptions options;
        options.headless = true;
        options.scriptPath = std::string(build_settings::kResDir) + "/scripts/fight_win.txt";
        options.saveDir = dir;
        options.seed = 7;
        options.clock = 1767225600.0;
        state.ResumeTiming();
        int exitCode = 0;
        {
            eng::HeadlessHost host(options);
            if (!host.setUp()) {
                state.SkipWithError(host.error().c_str());
                break;
            }
            AppDelegate app;
            exitCode = host.run(&app);
            frames = host.framesRun();
        }
        state.PauseTiming();
        eng::EngineSandbox::resetEngine();
        eng::removeTempDir(dir);
        state.ResumeTiming();
        if (exitCode != 0) {
            state.SkipWithError("the script did not end in the hall");
            break;
        }
    }
    eng::setLogSink({});
    eng::Clock::useRealTime();
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_ScriptedFightOfStage1001)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
