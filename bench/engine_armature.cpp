// Cost of the armature step: 100 fighters, each advanced one frame.
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineSandbox.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// A fighter-sized skeleton: 12 bones, a looping movement with a track on every bone and events.
std::string fighterJson() {
    // The root is written here and the loop adds b1 to b11, which makes 12 bones. Each names the
    // one before it as parent, so the skeleton is a single chain: b1 hangs on root, b2 on b1.
    std::string bones = R"({"name": "root"})";
    std::string tracks;
    for (int i = 1; i < 12; ++i) {
        bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": ")" + (i == 1 ? std::string("root") : "b" + std::to_string(i - 1)) +
                 R"(", "x": 5, "y": 5})";
        if (!tracks.empty()) tracks += ",";
        // Only b1 to b11 get a track. The keys at frames 0 and 30 hold the same position, so the
        // movement, 30 frames long, loops without a jump.
        tracks += R"({"bone": "b)" + std::to_string(i) +
                  R"(", "keys": [{"frame": 0, "x": 0, "y": 0}, {"frame": 15, "x": 10, "y": 4, "rotation": 20}, {"frame": 30, "x": 0, "y": 0}]})";
    }
    return R"({"armatures": [{"name": "bench", "bones": [)" + bones +
           R"(], "movements": [{"name": "run", "frames": 30, "loop": true, "events": [{"frame": 10, "text": "step"}, {"frame": 25, "text": "step"}], "tracks": [)" +
           tracks + "]}]}]}";
}

void BM_ArmatureStep100(benchmark::State& state) {
    eng::EngineSandbox sandbox;
    auto path = sandbox.writableDir() / "bench.ExportJson";
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the manager reads it.
    std::ofstream(path) << fighterJson();
    eng::ArmatureDataManager::getInstance().addArmatureFileInfo(path.string());
    int events = 0;
    for (int i = 0; i < 100; ++i) {
        eng::Armature* a = eng::Armature::create("bench");
        a->getAnimation()->setFrameEventCallFunc([&](eng::Bone*, const std::string&, int, int) { ++events; });
        a->getAnimation()->play("run");
        sandbox.scene()->addChild(a);
    }
    sandbox.step();
    for (auto _ : state) {
        // Steps the armatures directly, so the rest of a frame stays out of the time.
        eng::Armature::stepAll(1.f / 60.f);
    }
    benchmark::DoNotOptimize(events);
    // One iteration advances 100 armatures, so 1,000 iterations count as 100,000 items.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ArmatureStep100);

} // namespace

BENCHMARK_MAIN();
