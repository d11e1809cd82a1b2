#include "engine/platform/ScriptRunner.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/Event.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <filesystem>

namespace eng {

void ScriptRunner::setScript(std::vector<ScriptCommand> commands) {
    m_script = std::move(commands);
    m_next = 0;
    m_waiting = false;
    m_quit = false;
    m_finished = false;
}

std::string ScriptRunner::shotPath(const std::string& name) const {
    std::filesystem::path p(name);
    if (p.is_relative() && !m_shotsDir.empty()) p = std::filesystem::path(m_shotsDir) / p;
    return p.string();
}

void ScriptRunner::takeShot(const ScriptCommand& cmd) {
    if (!m_shot) {
        log("script line %d: shot \"%s\": this build draws no pictures", cmd.line, cmd.text.c_str());
        return;
    }
    const std::string path = shotPath(cmd.text);
    std::error_code ec;
    if (auto dir = std::filesystem::path(path).parent_path(); !dir.empty()) std::filesystem::create_directories(dir, ec);
    std::string err = m_shot(path);
    if (err.empty())
        log("script line %d: shot written to %s", cmd.line, path.c_str());
    else
        log("script line %d: shot \"%s\" failed: %s", cmd.line, path.c_str(), err.c_str());
}

void ScriptRunner::step(double now) {
    if (m_waiting) {
        // Half a frame of slack: the headless clock counts frames, a sum of 1/60 steps.
        if (now + kFrameTime * 0.5 < m_waitUntil) return;
        m_waiting = false;
    }
    auto& director = Director::getInstance();
    while (m_next < m_script.size()) {
        const ScriptCommand& cmd = m_script[m_next++];
        switch (cmd.kind) {
        case ScriptCommand::Kind::Wait: {
            const double frames = std::round(cmd.seconds / kFrameTime);
            if (frames <= 0.0) continue;
            m_waiting = true;  // this frame is the first one waited
            m_waitUntil = now + frames * kFrameTime;
            return;
        }
        case ScriptCommand::Kind::TapPath: {
            Scene* scene = director.getRunningScene();
            Node* node = scene ? scene->findVisibleByPath(cmd.text) : nullptr;
            if (!node) {
                log("script line %d: no visible node \"%s\"", cmd.line, cmd.text.c_str());
                return;
            }
            Vec2 p = node->getWorldCenter();
            director.queueTouch(TouchPhase::Began, 0, p);
            director.queueTouch(TouchPhase::Ended, 0, p);
            return;
        }
        case ScriptCommand::Kind::TapPoint:
            director.queueTouch(TouchPhase::Began, 0, cmd.point);
            director.queueTouch(TouchPhase::Ended, 0, cmd.point);
            return;
        case ScriptCommand::Kind::TouchDown: director.queueTouch(TouchPhase::Began, cmd.touchId, cmd.point); return;
        case ScriptCommand::Kind::TouchMove: director.queueTouch(TouchPhase::Moved, cmd.touchId, cmd.point); return;
        case ScriptCommand::Kind::TouchUp: director.queueTouch(TouchPhase::Ended, cmd.touchId, cmd.point); return;
        case ScriptCommand::Kind::KeyBack:
            director.queueKey(KeyCode::Back, true);
            director.queueKey(KeyCode::Back, false);
            return;
        case ScriptCommand::Kind::Log: log("%s", cmd.text.c_str()); continue;
        case ScriptCommand::Kind::Shot: takeShot(cmd); continue;
        case ScriptCommand::Kind::Quit: m_quit = true; return;
        }
    }
    m_finished = true;
}

} // namespace eng
