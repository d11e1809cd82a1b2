#pragma once
// Shared set-up of the fuzz targets: the engine on the sample content (resources from res/, a
// scratch writable folder, a virtual clock, a running scene) and a fixed save key.
#include "BuildSettings.h"
#include "services/Cipher.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzzsupport {

// A folder of this run for files the targets write: in /dev/shm when there is one.
inline const std::string& scratchDir() {
    // Never destroyed, so the exit handler that removes the folder can still read its name.
    static const std::string* dir = [] {
        std::string tmpl = (::access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) +
                           "/varno-fuzz-XXXXXX";
        if (!::mkdtemp(tmpl.data())) std::abort();
        auto* made = new std::string(tmpl);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDir(), ec);
        });
        return made;
    }();
    return *dir;
}

// Once per process: quiet log, sample resources, scratch saves, virtual time, a running scene.
inline void setUpEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::setLogSink([](const std::string&) {});
    auto& files = eng::FileUtils::getInstance();
    files.setResourceRoot(build_settings::kResDir);
    files.setWritablePath(scratchDir());
    eng::Clock::setVirtual(1'800'000'000.0);
    coAesSetKey(buildSaveKeyText("fuzz-device").c_str());
    auto& director = eng::Director::getInstance();
    director.setGLView(eng::GLView::create("fuzz"));
    director.runWithScene(eng::Scene::create());
    director.mainLoop();
}

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// An input "<name>\n<content>": the name and the content (empty without a newline).
struct NamedInput {
    std::string name;
    std::string content;
};
inline NamedInput namedInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = text(data, size);
    const auto newline = input.find('\n');
    return {input.substr(0, newline), newline == std::string::npos ? std::string() : input.substr(newline + 1)};
}

} // namespace fuzzsupport
