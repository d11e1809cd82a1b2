/*
 * Plays a parsed script against the director, a frame at a time. step() first settles a running
 * wait or a held until, then reads commands until one uses up the frame, and input goes into the
 * director's queues. For an until, armUntil picks the event to look for ahead of time and the
 * custom event watcher sets m_untilSeen when it comes, so the event may arrive before the until
 * itself is read. A failure sets both the exit code and the quit flag, after which step() does
 * nothing.
 */
#include "engine/platform/ScriptRunner.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace eng {
namespace {
using Kind = ScriptCommand::Kind;

ScriptRunner::RequestHook& requestHook() {
    static ScriptRunner::RequestHook hook;
    return hook;
}

// Null both when no scene is running and when no shown node matches the path.
Node* visibleNode(const std::string& path) {
    Scene* scene = Director::getInstance().getRunningScene();
    return scene ? scene->findVisibleByPath(path) : nullptr;
}

const char* phaseName(Kind kind) {
    return kind == Kind::TouchDown ? "down" : kind == Kind::TouchMove ? "move" : "up";
}
} // namespace

void ScriptRunner::setRequestHook(RequestHook hook) { requestHook() = std::move(hook); }

ScriptRunner::~ScriptRunner() {
    if (!m_hasUntil) return;
    if (Director* d = Director::peekInstance()) d->getEventDispatcher().setCustomEventWatcher(nullptr);
}

void ScriptRunner::setScript(std::vector<ScriptCommand> commands) {
    m_script = std::move(commands);
    m_next = 0;
    m_waiting = false;
    m_quit = false;
    m_finished = false;
    m_exitCode = 0;
    m_untilHeld = false;
    // Must be set before watchEvents, which installs nothing for a script without an until.
    m_hasUntil = std::any_of(m_script.begin(), m_script.end(), [](const ScriptCommand& c) { return c.kind == Kind::Until; });
    armUntil();
    watchEvents();  // an until at the top counts from here
}

void ScriptRunner::watchEvents() {
    if (!m_hasUntil) return;
    Director::getInstance().getEventDispatcher().setCustomEventWatcher([this](const std::string& name, void*) {
        // m_untilEvent is empty while no until is next, so events are ignored then.
        if (!m_untilEvent.empty() && name == m_untilEvent) m_untilSeen = true;
    });
}

void ScriptRunner::armUntil() {
    m_untilEvent.clear();
    m_untilSeen = false;
    // Looks from m_next past log and shot lines, and arms only if the next other command is an
    // until. For "tap a", "log x", "until E 1", reading the tap arms E; for "tap a", "wait 1",
    // "until E 1" it arms nothing, and E counts only from the wait.
    for (std::size_t i = m_next; i < m_script.size(); ++i) {
        const Kind k = m_script[i].kind;
        if (k == Kind::Log || k == Kind::Shot) continue;
        if (k == Kind::Until) m_untilEvent = m_script[i].text;
        return;
    }
}

void ScriptRunner::fail(int code) {
    m_exitCode = code;
    m_quit = true;
}

void ScriptRunner::untilTimedOut(const ScriptCommand& cmd) {
    logError("script line %d: until %s: not dispatched within %g s", cmd.line, cmd.text.c_str(), cmd.seconds);
    fail(kExitUntilTimedOut);
}

bool ScriptRunner::touch(const ScriptCommand& cmd) {
    Vec2 p = cmd.point;
    if (!cmd.text.empty()) {
        Node* node = visibleNode(cmd.text);
        if (!node) {
            logError("script line %d: touch %s: no visible node \"%s\"", cmd.line, phaseName(cmd.kind), cmd.text.c_str());
            return false;
        }
        p = node->getWorldCenter() + cmd.point;  // the point is the offset then
    }
    const TouchPhase phase = cmd.kind == Kind::TouchDown   ? TouchPhase::Began
                             : cmd.kind == Kind::TouchMove ? TouchPhase::Moved
                                                           : TouchPhase::Ended;
    Director::getInstance().queueTouch(phase, cmd.touchId, p);
    return true;
}

std::string ScriptRunner::shotPathIn(const std::string& shotsDir, const std::string& name) {
    std::filesystem::path p(name);
    // An absolute name ignores the shots folder.
    if (p.is_relative() && !shotsDir.empty()) p = std::filesystem::path(shotsDir) / p;
    return p.string();
}

void ScriptRunner::takeShot(const ScriptCommand& cmd) {
    if (!m_shot) {
        logWarning("script line %d: shot \"%s\": this build draws no pictures", cmd.line, cmd.text.c_str());
        return;
    }
    const std::string path = shotPath(cmd.text);
    std::error_code ec;
    // The error_code form keeps a failed folder creation from throwing; the handler is called
    // regardless and gives its own result.
    if (auto dir = std::filesystem::path(path).parent_path(); !dir.empty()) std::filesystem::create_directories(dir, ec);
    std::string err = m_shot(path);
    if (err.empty())
        log("script line %d: shot written to %s", cmd.line, path.c_str());
    else
        logError("script line %d: shot \"%s\" failed: %s", cmd.line, path.c_str(), err.c_str());
}

void ScriptRunner::step(double now) {
    if (m_exitCode != 0) return;
    watchEvents();
    // Half a frame of slack: the headless clock counts frames, a sum of 1/60 steps.
    const double slack = kFrameTime * 0.5;
    if (m_waiting) {
        if (now + slack < m_waitUntil) return;
        m_waiting = false;
    }
    if (m_untilHeld) {
        // The event is tested before the deadline, so one that came in the last frame allowed
        // still counts.
        if (!m_untilSeen) {
            if (now + slack < m_untilDeadline) return;
            // m_next was moved on when the until was read, so the held command is the one before
            // it.
            untilTimedOut(m_script[m_next - 1]);
            return;
        }
        m_untilHeld = false;
        // Arms again for an until that follows directly; it needs a dispatch of its own, even for
        // the same event.
        armUntil();
    }
    auto& director = Director::getInstance();
    while (m_next < m_script.size()) {
        const ScriptCommand& cmd = m_script[m_next++];
        // An until counts from the start of the command before it.
        if (cmd.kind != Kind::Until && cmd.kind != Kind::Log && cmd.kind != Kind::Shot) armUntil();
        switch (cmd.kind) {
        case Kind::Wait: {
            const double frames = std::round(cmd.seconds / kFrameTime);
            // A wait under half a frame, such as 0.008 s, rounds to 0 and the next command runs in
            // this same step.
            if (frames <= 0.0) continue;
            m_waiting = true;  // this frame is the first one waited
            // "wait 0.05" read at 1.0 is 3 frames: the steps near 1.017 and 1.033 return early,
            // and the one at 1.05 goes on.
            m_waitUntil = now + frames * kFrameTime;
            return;
        }
        case Kind::Until: {
            if (m_untilSeen) {
                armUntil();
                continue;
            }
            const double frames = std::round(cmd.seconds / kFrameTime);
            if (frames <= 0.0) {  // it had to be here already
                untilTimedOut(cmd);
                return;
            }
            m_untilHeld = true;  // this frame's events are the first ones counted
            m_untilDeadline = now + frames * kFrameTime;
            return;
        }
        case Kind::TapPath: {
            Node* node = visibleNode(cmd.text);
            if (!node) {
                logWarning("script line %d: no visible node \"%s\"", cmd.line, cmd.text.c_str());
                return;
            }
            Vec2 p = node->getWorldCenter();
            // Both phases are queued in one step, under touch id 0, so a tap shares its id with a
            // scripted touch 0.
            director.queueTouch(TouchPhase::Began, 0, p);
            director.queueTouch(TouchPhase::Ended, 0, p);
            return;
        }
        case Kind::TapPoint:
            director.queueTouch(TouchPhase::Began, 0, cmd.point);
            director.queueTouch(TouchPhase::Ended, 0, cmd.point);
            return;
        case Kind::TouchDown:
        case Kind::TouchMove:
        case Kind::TouchUp:
            if (!touch(cmd)) fail(kExitNoNode);
            return;
        case Kind::Request:
            // Holds a copy of the hook for the call, so the hook may install another one while it
            // runs.
            if (RequestHook hook = requestHook()) hook(cmd.words);
            else logWarning("script line %d: request %d: this program takes no requests", cmd.line, cmd.words.at(0));
            return;
        case Kind::KeyBack:
            director.queueKey(KeyCode::Back, true);
            director.queueKey(KeyCode::Back, false);
            return;
        // Passed as an argument and not as the format, so a '%' in the script's text is printed as
        // it is.
        case Kind::Log: log("%s", cmd.text.c_str()); continue;
        case Kind::Shot: takeShot(cmd); continue;
        case Kind::Quit: m_quit = true; return;
        }
    }
    // Reached only by running out of commands: a trailing log finishes in its own step, a trailing
    // tap in the next one, and a quit returns before it.
    m_finished = true;
}

} // namespace eng
