/*
 * Drives the frame loop over the running scene and owns the scheduler, action manager and event
 * dispatcher that each frame calls on. Input, and scene requests made while a scene runs, are
 * stored on arrival and picked up by mainLoop at fixed points. Frame steps of the three phases
 * share one list: removal during a frame only marks a step, and mainLoop erases the marked ones
 * after the last phase. destroyInstance unwinds scenes and callbacks while the instance can still
 * be reached, and only then empties the slot.
 */
#include "engine/core/Director.h"

#include "engine/action/ActionManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/GLView.h"
#include "engine/core/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>

namespace eng {
namespace {
std::unique_ptr<Director>& slot() {
    static std::unique_ptr<Director> s;
    return s;
}
} // namespace

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>()) {}

Director::~Director() = default;

Director& Director::getInstance() {
    if (!slot()) slot().reset(new Director());
    return *slot();
}

// Unlike getInstance this never creates, so a destructor running late cannot bring a new director
// to life.
Director* Director::peekInstance() { return slot().get(); }

void Director::destroyInstance() {
    if (!slot()) return;
    // The slot is still filled here, so exit and cleanup code calling getInstance reaches this
    // director instead of creating another.
    slot()->shutDown();
    slot().reset();  // the slot is empty before the destructor runs: nodes dying now skip us
    AutoreleasePool::getInstance().drain();
}

void Director::shutDown() {
    m_nextScene.reset();
    if (RefPtr<Scene> running = m_runningScene) {
        running->onExit();
        running->cleanup();
        m_runningScene.reset();
    }
    // Releasing one thing can free others that hold schedules or listeners: repeat until quiet.
    for (int round = 0; round < 8; ++round) {
        // At most eight rounds, so objects that schedule again as they die cannot keep the
        // shutdown looping.
        m_scheduler->unscheduleAll();
        m_actionManager->removeAllActions();
        m_eventDispatcher->removeAllEventListeners();
        AutoreleasePool::getInstance().drain();
        if (m_scheduler->size() == 0 && m_actionManager->getNumberOfRunningActions() == 0 &&
            m_eventDispatcher->listenerCount() == 0 && AutoreleasePool::getInstance().size() == 0)
            break;
    }
    m_steps.clear();
    m_purgeHooks.clear();
    m_renderHook = nullptr;
    m_inputHook = nullptr;
    m_glView.reset();
    m_fallbackView.reset();
}

void Director::setGLView(GLView* view) { m_glView.reset(view); }

GLView* Director::inputView() {
    if (m_glView) return m_glView.get();
    if (!m_fallbackView) m_fallbackView.reset(GLView::create("input"));
    return m_fallbackView.get();
}

void Director::queueTouch(TouchPhase phase, int id, Vec2 location) { inputView()->queueTouch(phase, id, location); }

void Director::queueKey(KeyCode code, bool pressed) { inputView()->queueKey(code, pressed); }

Size Director::getWinSize() const {
    return m_glView ? m_glView->getDesignResolutionSize() : GLView::getDefaultFrameSize();
}

Vec2 Director::convertToGL(Vec2 viewPoint) const {
    if (m_glView) return m_glView->viewToDesign(viewPoint);
    // Without a view there is no scaling, only the y flip: at a height of 640, y 100 becomes 540,
    // and convertToUI turns 540 back into 100.
    return {viewPoint.x, getWinSize().height - viewPoint.y};
}

Vec2 Director::convertToUI(Vec2 designPoint) const {
    if (m_glView) return m_glView->designToView(designPoint);
    return {designPoint.x, getWinSize().height - designPoint.y};
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logWarning("Director::runWithScene: null scene refused");
        return;
    }
    if (m_runningScene) {
        replaceScene(scene);
        return;
    }
    // A replaceScene made before any scene ran may be waiting; it is dropped, or it would take
    // over on the next frame.
    m_nextScene.reset();
    // Set before onEnter, so a replaceScene called from there finds a running scene and is queued
    // for the next frame.
    m_runningScene.reset(scene);
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logWarning("Director::replaceScene: null scene refused");
        return;
    }
    if (scene == m_runningScene.get()) {
        logWarning("Director::replaceScene: the scene is already running");
        return;
    }
    m_nextScene.reset(scene);
}

// Both members are emptied before the old scene's callbacks, so during onExit getRunningScene
// gives null and m_nextScene can only hold a new request. Example: A runs, B is pending, and A's
// onExit asks for C; C is entered, while B is let go without onEnter.
void Director::swapScenes() {
    if (!m_nextScene) return;
    RefPtr<Scene> next = std::move(m_nextScene);
    m_nextScene.reset();
    RefPtr<Scene> old = std::move(m_runningScene);
    m_runningScene.reset();
    if (old) {
        old->onExit();
        old->cleanup();
        old.reset();  // destroyed here unless someone else still holds it
    }
    // The old scene's exit may have asked for yet another scene; the newest request wins.
    if (m_nextScene) next = std::move(m_nextScene);
    m_nextScene.reset();
    m_runningScene = next;
    next->onEnter();
}

void Director::mainLoop() { mainLoop(m_frameTime); }

void Director::mainLoop(float dt) {
    // The clock moves before the animation check, so virtual time goes on while stopped, but the
    // frame count and delta time do not change.
    if (m_advanceClock && Clock::isVirtual()) Clock::advance(dt);
    if (!m_animating) return;
    m_inFrame = true;
    m_deltaTime = dt;
    ++m_frameCount;

    swapScenes();
    if (m_inputHook) {
        // Called through a copy, since the hook may install another one and so destroy the
        // function being run.
        auto hook = m_inputHook;
        hook();
    }
    if (m_glView) m_glView->pollEvents();
    // Polled even when a real view is set: input queued before that view arrived still sits in the
    // fallback.
    if (m_fallbackView) m_fallbackView->pollEvents();
    m_scheduler->update(dt);
    m_actionManager->update(dt);

    const std::size_t count = m_steps.size();  // steps added now run from the next frame
    for (FramePhase phase : {FramePhase::Armatures, FramePhase::Timelines, FramePhase::Late}) {
        for (std::size_t i = 0; i < count && i < m_steps.size(); ++i) {
            // The dead flag is read at each turn, so a step removed by an earlier step no longer
            // runs in this frame.
            if (m_steps[i].dead || m_steps[i].phase != phase) continue;
            // Copied because the step may add others, and a growing vector would move the function
            // while it runs.
            FrameStep fn = m_steps[i].fn;
            fn(dt);
        }
    }
    m_steps.erase(std::remove_if(m_steps.begin(), m_steps.end(), [](const Step& s) { return s.dead; }),
                  m_steps.end());

    if (m_renderHook) m_renderHook(m_runningScene.get());
    // Drained after the render hook, so objects autoreleased during the frame last through
    // rendering. The file flush follows, so writes queued by dying objects go out in the same
    // frame.
    AutoreleasePool::getInstance().drain();
    flushPendingWrites();  // each save file the frame changed, once
    flushLog();            // the frame's lines in one write
    m_inFrame = false;
}

// An empty step just removes the name. A replacement goes to the end of the list, so it loses its
// predecessor's place within the phase.
void Director::setFrameStep(FramePhase phase, const std::string& name, FrameStep step) {
    removeFrameStep(name);
    if (!step) return;
    m_steps.push_back({phase, name, std::move(step), false});
}

void Director::removeFrameStep(const std::string& name) {
    for (Step& s : m_steps)
        if (s.name == name) s.dead = true;
    // During a frame mainLoop may be walking the list by index; erasing now would shift later
    // steps and skip one.
    if (!m_inFrame)
        m_steps.erase(std::remove_if(m_steps.begin(), m_steps.end(), [](const Step& s) { return s.dead; }),
                      m_steps.end());
}

bool Director::hasFrameStep(const std::string& name) const {
    return std::any_of(m_steps.begin(), m_steps.end(), [&](const Step& s) { return !s.dead && s.name == name; });
}

void Director::purgeCachedData() {
    TextureCache::getInstance().removeUnusedTextures();
    // Iterates over a copy, as a hook may register or remove hooks; one removed meanwhile still
    // runs in this pass.
    auto hooks = m_purgeHooks;
    for (auto& [name, fn] : hooks)
        if (fn) fn();
}

void Director::setPurgeHook(const std::string& name, std::function<void()> hook) {
    removePurgeHook(name);
    if (hook) m_purgeHooks.emplace_back(name, std::move(hook));
}

void Director::removePurgeHook(const std::string& name) {
    m_purgeHooks.erase(std::remove_if(m_purgeHooks.begin(), m_purgeHooks.end(),
                                      [&](const auto& p) { return p.first == name; }),
                       m_purgeHooks.end());
}

} // namespace eng
