// Drawing one frame into the off-screen software surface: a tree of 1000 sprites (the frame
// must stay under 8 ms median, half of a 60 fps frame), the same turned and scaled (the slow
// path), and the hall as the program reaches it. The walk that makes the commands is included.
#include "app/AppDelegate.h"
#include "control/ClientLogic.h"
#include "services/Singleton.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/EngineSandbox.h"
#include "engine/window/SdlCanvas.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

std::string writePicture(const std::filesystem::path& dir) {
    eng::Image img;
    img.width = img.height = 32;
    for (int i = 0; i < 32 * 32; ++i) {
        // The cast keeps the low eight bits, so the ramp wraps: i = 36 gives 252 and i = 37 gives
        // 259 - 256 = 3.
        const auto v = static_cast<std::uint8_t>(i * 7);
        // Every third pixel, starting with the first, has alpha 128 and the others 255, so the
        // picture mixes translucent and opaque pixels.
        img.rgba.insert(img.rgba.end(), {v, static_cast<std::uint8_t>(255 - v), 90, static_cast<std::uint8_t>(i % 3 ? 255 : 128)});
    }
    const std::string path = (dir / "sprite.png").string();
    eng::savePng(img, path);
    return path;
}

void spriteFrame(benchmark::State& state, bool turned) {
    eng::EngineSandbox sandbox;
    const std::string png = writePicture(sandbox.writableDir());
    // The fixed seed repeats the same tree on each run. The two variants still differ in their
    // positions: a turned sprite takes four random numbers instead of two, which shifts the
    // sequence from the second sprite on.
    srand48(7);
    // 20 groups of 50: a tree, not a flat list.
    for (int g = 0; g < 20; ++g) {
        eng::Node* group = eng::Node::create();
        sandbox.scene()->addChild(group);
        for (int i = 0; i < 50; ++i) {
            auto* s = eng::Sprite::create(png);
            s->setPosition(static_cast<float>(drand48() * 960), static_cast<float>(drand48() * 640));
            if (turned) {
                s->setRotation(static_cast<float>(drand48() * 360));
                // Scales run from 0.5 up to just under 1.5, so sprites are both shrunk and
                // enlarged.
                s->setScale(0.5f + static_cast<float>(drand48()));
            }
            group->addChild(s);
        }
    }
    eng::OffscreenCanvas canvas;
    if (!canvas.ok()) {
        state.SkipWithError(canvas.error().c_str());
        return;
    }
    canvas.draw(sandbox.scene());  // pictures uploaded before timing
    for (auto _ : state) canvas.draw(sandbox.scene());
    // A total for this canvas, with the untimed first draw included. If it grows with the
    // iterations, pictures are being uploaded while the clock runs.
    state.counters["uploads"] = static_cast<double>(canvas.canvas()->uploads());
}

void BM_FrameOf1000Sprites(benchmark::State& state) { spriteFrame(state, false); }
void BM_FrameOf1000TurnedAndScaledSprites(benchmark::State& state) { spriteFrame(state, true); }

void BM_FrameOfTheHall(benchmark::State& state) {
    ::setenv("TZ", "UTC", 1);
    eng::EngineSandbox sandbox;
    AppDelegate app;
    app.setupContextAttrs();
    app.onLaunched();
    // Steps until the login state, but for 300 frames at most, so a start that stalls cannot hang
    // the run.
    for (int i = 0; i < 300 && Singleton<ClientLogic>::instance()->getCurrState() != GAME_STATE_LOGIN; ++i) sandbox.step();
    sandbox.step(90);
    sandbox.tapAt({480.f, 320.f});
    for (int i = 0; i < 600 && Singleton<ClientLogic>::instance()->getCurrState() != GAME_STATE_HALL; ++i) sandbox.step();
    sandbox.step(30);
    // Both waits can also end at their frame limit, so the state is checked again; otherwise
    // another screen would be timed under the hall's name.
    if (Singleton<ClientLogic>::instance()->getCurrState() != GAME_STATE_HALL) {
        state.SkipWithError("the road did not reach the hall");
        return;
    }
    {
        // The inner block destroys the canvas before the singletons go.
        eng::OffscreenCanvas canvas;
        canvas.draw();
        for (auto _ : state) canvas.draw();
    }
    destroyAllSingletons();
}

} // namespace

// Five repetitions are reduced to aggregates, the median among them, which is the figure the frame
// limit is set against.
BENCHMARK(BM_FrameOf1000Sprites)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameOf1000TurnedAndScaledSprites)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameOfTheHall)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
