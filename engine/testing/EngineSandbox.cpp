/*
 * Runs the engine in a repeatable, isolated state for one test: fresh singletons, a private
 * writable directory, a virtual clock and a fixed random seed. Log lines and custom events are
 * recorded for later queries. Input helpers queue touches or keys on the Director and then run one
 * frame, so their effects can be checked right after the call.
 */
#include "engine/testing/EngineSandbox.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TempDir.h"
#include "engine/base/Singleton.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unistd.h>

namespace eng {
namespace fs = std::filesystem;

// Runs at both ends of a sandbox, so neither leftovers from before nor this test's own state reach
// the next one.
void EngineSandbox::resetEngine() {
    // Game singletons first: they may hold nodes and listeners. Then again after the director,
    // in case a dying scene made one.
    destroyAllSingletons();
    Director::destroyInstance();
    destroyAllSingletons();
    shutDownEngine();
    ScriptRunner::setRequestHook({});  // the next launch installs its own
}

// The reset comes first, because everything set up afterwards lives in the singletons it destroys.
EngineSandbox::EngineSandbox() {
    resetEngine();
    static int counter = 0;
    std::error_code ec;
    // The process id keeps test processes running in parallel apart, and the counter keeps
    // sandboxes in one process apart: the third one in process 4242 ends in "4242-3". Removing the
    // directory first clears files left under a reused id.
    m_dir = fs::temp_directory_path(ec) /
            ("varno-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(m_dir, ec);
    fs::create_directories(m_dir, ec);

    auto& files = FileUtils::getInstance();
    files.setResourceRoot(sampleResourceRoot());
    files.setWritablePath(m_dir.string());
    Clock::setVirtual(kStartTime);
    srand48(kSeed);
    const bool echo = std::getenv("VARNO_TEST_LOG") != nullptr;  // read once: a battle logs thousands of lines
    setLogSink([this, echo](const std::string& line) {
        m_log.push_back(line);
        if (echo) std::fprintf(stderr, "[log] %s\n", line.c_str());
    });
    PlatformBridge::getInstance().installDesktopMethods({.deviceId = "test-device", .online = true, .resourcePath = {}});
    observeEvents();
}

// The engine is reset while the log sink is still set, so lines logged during shutdown are
// recorded. The sink captures this and must be gone before the members are.
EngineSandbox::~EngineSandbox() {
    resetEngine();
    setLogSink({});
    Clock::useRealTime();
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

void EngineSandbox::observeEvents() {
    Director::getInstance().getEventDispatcher().setCustomEventObserver(
        [this](const std::string& name, void* data) { m_events.push_back({name, data}); });
}

// Starts an empty scene only when none is running, so a scene the test started itself is kept.
Scene* EngineSandbox::scene() {
    auto& d = Director::getInstance();
    if (!d.getRunningScene()) d.runWithScene(Scene::create());
    return d.getRunningScene();
}

void EngineSandbox::step(int frames) {
    auto& d = Director::getInstance();
    for (int i = 0; i < frames; ++i) d.mainLoop();
}

// Rounds to whole frames, since a quotient such as 5.9999 would lose a frame if cut off. With a
// frame time of 1/60 s, 0.1 s runs 6 frames; less than half a frame runs none.
void EngineSandbox::stepSeconds(double seconds) {
    step(static_cast<int>(std::lround(seconds / Director::getInstance().getFrameTime())));
}

void EngineSandbox::touchDown(int id, Vec2 p) {
    Director::getInstance().queueTouch(TouchPhase::Began, id, p);
    step();
}

void EngineSandbox::touchMove(int id, Vec2 p) {
    Director::getInstance().queueTouch(TouchPhase::Moved, id, p);
    step();
}

void EngineSandbox::touchUp(int id, Vec2 p) {
    Director::getInstance().queueTouch(TouchPhase::Ended, id, p);
    step();
}

// Press and release are queued together and handled in a single frame; use touchDown and touchUp
// when frames must pass between them.
void EngineSandbox::tapAt(Vec2 p) {
    auto& d = Director::getInstance();
    d.queueTouch(TouchPhase::Began, 0, p);
    d.queueTouch(TouchPhase::Ended, 0, p);
    step();
}

// True means that the tap was sent to the node's centre, not that the node received it: another
// node on top may take it.
bool EngineSandbox::tapNode(const Node* node) {
    if (!node || !node->isRunning() || !node->isVisibleInTree()) return false;
    tapAt(node->getWorldCenter());
    return true;
}

// Looks only in a scene that is already running; unlike scene(), it doesn't start one.
bool EngineSandbox::tapPath(const std::string& path) {
    Scene* s = Director::getInstance().getRunningScene();
    Node* n = s ? s->findVisibleByPath(path) : nullptr;
    if (!n) return false;
    return tapNode(n);
}

void EngineSandbox::pressBack() {
    auto& d = Director::getInstance();
    d.queueKey(KeyCode::Back, true);
    d.queueKey(KeyCode::Back, false);
    step();
}

bool EngineSandbox::logContains(const std::string& text) const {
    return std::any_of(m_log.begin(), m_log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Counts lines equal to the whole text, while logContains accepts a part of a line.
std::size_t EngineSandbox::logCount(const std::string& line) const {
    return static_cast<std::size_t>(std::count(m_log.begin(), m_log.end(), line));
}

// Names come in the order of dispatch, with repeats kept.
std::vector<std::string> EngineSandbox::customEventNames() const {
    std::vector<std::string> out;
    for (const auto& e : m_events) out.push_back(e.name);
    return out;
}

std::size_t EngineSandbox::customEventCount(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(m_events.begin(), m_events.end(), [&](const DispatchedEvent& e) { return e.name == name; }));
}

} // namespace eng
