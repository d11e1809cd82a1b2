#pragma once
// A clean engine for one test or benchmark: fresh singletons (engine and game), a temporary
// writable directory, the resource root at the sample content, a virtual clock at a fixed time,
// a fixed srand48 seed, and capture of the log and of every dispatched custom event.
// Destroying the sandbox tears the engine down again and removes the directory.
#include "engine/base/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

class Node;
class Scene;

class EngineSandbox {
public:
    static constexpr double kStartTime = 1'767'225'600.0;  // 2026-01-01 00:00:00 UTC
    static constexpr long kSeed = 20240601;

    struct DispatchedEvent {
        std::string name;
        void* userData = nullptr;  // only valid during the dispatch: compare, never read after
    };

    EngineSandbox();
    ~EngineSandbox();
    EngineSandbox(const EngineSandbox&) = delete;
    EngineSandbox& operator=(const EngineSandbox&) = delete;

    // Destroys every singleton (game ones made through Singleton<T>, then the engine's).
    static void resetEngine();

    [[nodiscard]] const std::filesystem::path& writableDir() const { return m_dir; }

    // The running scene; runs an empty one on first use when none runs.
    Scene* scene();
    // Frames of 1/60 s (the director's frame time).
    void step(int frames = 1);
    void stepSeconds(double seconds);  // round(seconds * 60) frames

    // Input, delivered at the next frame's input step; each call then runs that one frame.
    void touchDown(int id, Vec2 p);
    void touchMove(int id, Vec2 p);
    void touchUp(int id, Vec2 p);
    void tapAt(Vec2 p);  // down and up in one frame
    // Taps the centre of the node; false (nothing sent) when it is not on screen.
    bool tapNode(const Node* node);
    // The first visible node with the name path in the running scene (see Node::findVisibleByPath).
    bool tapPath(const std::string& path);
    void pressBack();

    [[nodiscard]] const std::vector<std::string>& logLines() const { return m_log; }
    [[nodiscard]] bool logContains(const std::string& text) const;
    [[nodiscard]] std::size_t logCount(const std::string& line) const;  // exact line matches
    void clearLog() { m_log.clear(); }

    [[nodiscard]] const std::vector<DispatchedEvent>& customEvents() const { return m_events; }
    [[nodiscard]] std::vector<std::string> customEventNames() const;
    [[nodiscard]] std::size_t customEventCount(const std::string& name) const;
    void clearCustomEvents() { m_events.clear(); }

    // Re-installs the event observer (after code that replaced the director).
    void observeEvents();

private:
    std::filesystem::path m_dir;
    std::vector<std::string> m_log;
    std::vector<DispatchedEvent> m_events;
};

} // namespace eng
