#pragma once
// Runs an input script against the director: the one command runner both hosts share, so a
// script does the same in the headless run and in the window.
//
// The host calls step(now) at the input step of every frame, with the seconds since its run
// began (the headless host: frames x 1/60; the window: the real time). Each input command (tap,
// touch, key, request; also a tap whose node is missing, which only logs) takes its frame;
// "wait S" holds the script for round(S x 60) frames' worth of time; "log" and "shot" take none;
// "quit" ends the run after the frame that reads it.
//
// "until EVENT S" counts the dispatches of EVENT since the command before it began (log and shot
// lines aside), so an event that the tap or request just before it causes in its own frame
// counts. Once seen, the script goes on at once in the same step; otherwise it is held, and the
// step that finds round(S x 60) frames' worth of time gone without the event fails the run
// (kExitUntilTimedOut; "until EVENT 0" fails at once unless EVENT was already seen). A touch whose path has no visible node fails it too (kExitNoNode): the
// rest of a hold or drag would act on nothing. A failure logs a line naming the script line and
// ends the run after that frame; exitCode() gives the status. A tap whose node is missing only
// logs and goes on.
#include "engine/platform/InputScript.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class ScriptRunner {
public:
    static constexpr double kFrameTime = 1.0 / 60.0;
    // Writes a picture of the current frame to path; returns an error text, empty on success.
    using ShotHandler = std::function<std::string(const std::string& path)>;
    // Takes a "request" record (32-bit words, id first) to the program's logic.
    using RequestHook = std::function<void(const std::vector<std::int32_t>& words)>;
    static constexpr int kExitUntilTimedOut = 3;
    static constexpr int kExitNoNode = 4;

    ScriptRunner() = default;
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // One hook for the process: the program installs it at its launch (the engine only
    // forwards). Without one, a request logs that it went nowhere.
    static void setRequestHook(RequestHook hook);

    void setScript(std::vector<ScriptCommand> commands);
    // Relative shot names go below dir (the working directory when empty).
    void setShotsDir(std::string dir) { m_shotsDir = std::move(dir); }
    // Without a handler, "shot" only logs that this build cannot take pictures.
    void setShotHandler(ShotHandler handler) { m_shot = std::move(handler); }

    // Runs the commands due at now (seconds since the run began).
    void step(double now);

    [[nodiscard]] bool quitRequested() const { return m_quit; }
    // 0, or the status of the failure that ended the script.
    [[nodiscard]] int exitCode() const { return m_exitCode; }
    // A step found no command left to run (the frame after the last input command or wait).
    [[nodiscard]] bool done() const { return m_finished; }
    // The path a shot name is written to.
    [[nodiscard]] std::string shotPath(const std::string& name) const { return shotPathIn(m_shotsDir, name); }
    // The same for a given shots folder ("" for none: relative names stay as they are).
    [[nodiscard]] static std::string shotPathIn(const std::string& shotsDir, const std::string& name);

private:
    void takeShot(const ScriptCommand& cmd);
    // A touch phase at its point or node; false when the node is missing (the run fails).
    bool touch(const ScriptCommand& cmd);
    void fail(int code);
    void untilTimedOut(const ScriptCommand& cmd);
    // Watches the custom events while the script has an until ahead (the director may be new).
    void watchEvents();
    // Starts counting for the until that the next commands reach, if any.
    void armUntil();

    std::vector<ScriptCommand> m_script;
    std::size_t m_next = 0;
    bool m_waiting = false;
    double m_waitUntil = 0.0;
    bool m_quit = false;
    bool m_finished = false;
    int m_exitCode = 0;
    bool m_hasUntil = false;
    std::string m_untilEvent;  // the event the coming until waits for; empty: none
    bool m_untilSeen = false;
    bool m_untilHeld = false;
    double m_untilDeadline = 0.0;
    std::string m_shotsDir;
    ShotHandler m_shot;
};

} // namespace eng
