// Cost of building a screen: a layout file of 200 widgets, parsed once and built per iteration,
// and the parse itself.
#include "engine/scene/Node.h"
#include "engine/studio/LayoutData.h"
#include "engine/studio/StudioLoader.h"
#include "engine/testing/EngineSandbox.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// 40 rows of five widgets each: a panel holding a button, an image, a text and a bar.
std::string layout200() {
    std::string rows;
    for (int i = 1; i <= 40; ++i) {
        if (!rows.empty()) rows += ",";
        std::string y = std::to_string(i * 15);
        rows += R"({"kind": "Panel", "name": "row", "tag": )" + std::to_string(i) + R"(, "y": )" + y +
                R"(, "size": [900, 14], "children": [
                  {"kind": "Button", "name": "go_button", "normal": "ui/common/btn.png", "title": "Go", "x": 800, "y": 7, "size": [80, 14]},
                  {"kind": "ImageView", "name": "icon", "image": "ui/common/icon.png", "x": 20, "y": 7, "size": [14, 14]},
                  {"kind": "Text", "name": "name_text", "text": "Row name", "fontSize": 12, "x": 200, "y": 7},
                  {"kind": "LoadingBar", "name": "bar", "image": "ui/common/bar.png", "percent": 40, "x": 500, "y": 7, "size": [200, 10]}]})";
    }
    return R"({"root": {"kind": "Node", "name": "bench", "size": [960, 640], "children": [)" + rows +
           R"(]}, "timeline": {"sections": [{"name": "in", "start": 0, "end": 30}],
             "tracks": [{"target": "#1", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 30, "value": 255}]}]}})";
}

void BM_BuildLayout200(benchmark::State& state) {
    eng::EngineSandbox sandbox;
    auto path = (sandbox.writableDir() / "bench.csb").string();
    std::ofstream(path) << layout200();
    eng::StudioLoader::createNode(path);  // parse once, warm the texture cache
    for (auto _ : state) {
        eng::RefPtr<eng::Node> node(eng::StudioLoader::createNode(path));
        benchmark::DoNotOptimize(node.get());
        sandbox.step();  // drains the pool
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_BuildLayout200);

void BM_ParseLayout200(benchmark::State& state) {
    std::string text = layout200();
    for (auto _ : state) {
        auto file = eng::parseLayoutFile(text, "bench.csb");
        benchmark::DoNotOptimize(file.get());
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_ParseLayout200);

} // namespace

BENCHMARK_MAIN();
