#pragma once
// Runs an input script against the director: the one command runner both hosts share, so a
// script does the same in the headless run and in the window.
//
// The host calls step(now) at the input step of every frame, with the seconds since its run
// began (the headless host: frames x 1/60; the window: the real time). Each input command (tap,
// touch, key; also a tap whose node is missing, which only logs) takes its frame; "wait S" holds
// the script for round(S x 60) frames' worth of time; "log" and "shot" take none; "quit" ends the
// run after the frame that reads it.
#include "engine/platform/InputScript.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class ScriptRunner {
public:
    static constexpr double kFrameTime = 1.0 / 60.0;
    // Writes a picture of the current frame to path; returns an error text, empty on success.
    using ShotHandler = std::function<std::string(const std::string& path)>;

    void setScript(std::vector<ScriptCommand> commands);
    // Relative shot names go below dir (the working directory when empty).
    void setShotsDir(std::string dir) { m_shotsDir = std::move(dir); }
    // Without a handler, "shot" only logs that this build cannot take pictures.
    void setShotHandler(ShotHandler handler) { m_shot = std::move(handler); }

    // Runs the commands due at now (seconds since the run began).
    void step(double now);

    [[nodiscard]] bool quitRequested() const { return m_quit; }
    // A step found no command left to run (the frame after the last input command or wait).
    [[nodiscard]] bool done() const { return m_finished; }
    // The path a shot name is written to.
    [[nodiscard]] std::string shotPath(const std::string& name) const;

private:
    void takeShot(const ScriptCommand& cmd);

    std::vector<ScriptCommand> m_script;
    std::size_t m_next = 0;
    bool m_waiting = false;
    double m_waitUntil = 0.0;
    bool m_quit = false;
    bool m_finished = false;
    std::string m_shotsDir;
    ShotHandler m_shot;
};

} // namespace eng
