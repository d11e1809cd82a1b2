#pragma once
// The director runs the frame loop over the running scene.
//
// One frame (mainLoop), in this fixed order:
//   1. scene swap: a scene given to replaceScene since the last frame becomes the running scene
//      (the old one gets onExit and cleanup, then is released; then the new one gets onEnter);
//   2. input: the input hook runs, then touches and keys queued on the GL view are dispatched;
//   3. scheduled functions and node updates, in registration order;
//   4. actions;
//   5. frame steps registered for FramePhase::Armatures, then FramePhase::Timelines, then
//      FramePhase::Late (each phase in registration order);
//   6. the render hook, if any;
//   7. the autorelease pool is drained;
//   8. the save files changed during the frame are written, once each (flushPendingWrites).
// While the animation is stopped, mainLoop only advances the virtual clock.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/event/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Scene;
class Scheduler;

enum class FramePhase { Armatures, Timelines, Late };

class Director {
public:
    using FrameStep = std::function<void(float dt)>;
    static constexpr float kDefaultFrameTime = 1.f / 60.f;

    static Director& getInstance();
    // The director if it exists, without creating one (destructors use this).
    [[nodiscard]] static Director* peekInstance();
    // Tests and the host's shutdown: releases the scenes, drains the pool, drops every manager.
    static void destroyInstance();

    // --- view ---------------------------------------------------------------------------------
    [[nodiscard]] GLView* getGLView() const { return m_glView.get(); }
    void setGLView(GLView* view);  // retained
    // The design size (window size in game units); the default frame size without a view.
    [[nodiscard]] Size getWinSize() const;
    [[nodiscard]] Size getVisibleSize() const { return getWinSize(); }
    [[nodiscard]] Vec2 getVisibleOrigin() const { return {}; }
    // View point (pixels, y down) to design point (y up) and back.
    [[nodiscard]] Vec2 convertToGL(Vec2 viewPoint) const;
    [[nodiscard]] Vec2 convertToUI(Vec2 designPoint) const;
    void setDisplayStats(bool on) { m_displayStats = on; }
    [[nodiscard]] bool isDisplayStats() const { return m_displayStats; }

    // --- scenes -------------------------------------------------------------------------------
    // With no running scene: the scene runs at once (onEnter now). With one: same as replaceScene.
    // nullptr is refused with a log line.
    void runWithScene(Scene* scene);
    // Deferred: the swap happens at the start of the next frame, so the running scene and the
    // callback that asked survive. A second request before the swap replaces the first. nullptr
    // is refused with a log line and changes nothing.
    void replaceScene(Scene* scene);
    [[nodiscard]] Scene* getRunningScene() const { return m_runningScene.get(); }
    [[nodiscard]] Scene* getNextScene() const { return m_nextScene.get(); }

    // --- input ------------------------------------------------------------------------------
    // Queues input on the GL view (a hidden default view when none is set), delivered at the
    // input step of the next frame. Locations are design points.
    void queueTouch(TouchPhase phase, int id, Vec2 location);
    void queueKey(KeyCode code, bool pressed);
    // Called at the input step, before the queued input is delivered (the host feeds its
    // script here, after the scene swap of the frame).
    void setInputHook(std::function<void()> hook) { m_inputHook = std::move(hook); }

    // --- frame loop ---------------------------------------------------------------------------
    void mainLoop();            // one frame of getFrameTime()
    void mainLoop(float dt);    // one frame of dt seconds
    void setFrameTime(float dt) { m_frameTime = dt; }
    [[nodiscard]] float getFrameTime() const { return m_frameTime; }
    [[nodiscard]] float getDeltaTime() const { return m_deltaTime; }
    [[nodiscard]] std::uint64_t getFrameCount() const { return m_frameCount; }
    // Each frame moves a virtual eng::Clock on by dt (on by default; no effect on the real clock).
    void setAdvanceVirtualClock(bool on) { m_advanceClock = on; }

    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    [[nodiscard]] bool isAnimating() const { return m_animating; }
    // Asks the host to stop its frame loop.
    void end() { m_ended = true; }
    [[nodiscard]] bool hasEnded() const { return m_ended; }

    // Extra per-frame work after actions (armatures, timelines). A step added with a name in use
    // replaces it. Steps added during a frame run from the next one.
    void setFrameStep(FramePhase phase, const std::string& name, FrameStep step);
    void removeFrameStep(const std::string& name);
    [[nodiscard]] bool hasFrameStep(const std::string& name) const;

    // Called with the running scene after the frame's work (a renderer walks the tree here).
    void setRenderHook(std::function<void(Scene*)> hook) { m_renderHook = std::move(hook); }

    // Drops cached data no one uses any more: unused textures, then every purge hook (other
    // caches register here, by name).
    void purgeCachedData();
    void setPurgeHook(const std::string& name, std::function<void()> hook);
    void removePurgeHook(const std::string& name);

    // --- managers -----------------------------------------------------------------------------
    [[nodiscard]] Scheduler& getScheduler() { return *m_scheduler; }
    [[nodiscard]] ActionManager& getActionManager() { return *m_actionManager; }
    [[nodiscard]] EventDispatcher& getEventDispatcher() { return *m_eventDispatcher; }

    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    void swapScenes();
    void shutDown();

    struct Step {
        FramePhase phase = FramePhase::Late;
        std::string name;
        FrameStep fn;
        bool dead = false;
    };

    [[nodiscard]] GLView* inputView();

    // The managers come first so they die last: a director destroyed without destroyInstance
    // (a process ending without the engine's shutdown) still releases its scenes, whose nodes
    // unschedule themselves, before the managers go.
    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    RefPtr<GLView> m_glView;
    RefPtr<GLView> m_fallbackView;  // holds input while no view is set
    std::function<void()> m_inputHook;
    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    std::vector<Step> m_steps;
    std::vector<std::pair<std::string, std::function<void()>>> m_purgeHooks;
    std::function<void(Scene*)> m_renderHook;
    float m_frameTime = kDefaultFrameTime;
    float m_deltaTime = 0.f;
    std::uint64_t m_frameCount = 0;
    bool m_displayStats = true;
    bool m_animating = true;
    bool m_ended = false;
    bool m_advanceClock = true;
    bool m_inFrame = false;
};

} // namespace eng
