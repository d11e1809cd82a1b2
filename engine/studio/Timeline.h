#pragma once
// Plays a layout file's timeline on a node: the node runs it as an action (node->runAction),
// then code plays named sections. Tracks bind by path below that node each time they are
// applied, so a timeline from one file animates a node built from another; missing targets are
// skipped.
//
// Playing:
// - play(section, loop, onEnd): a new play replaces the running section at once. A looping
//   section wraps from its last frame to its first until another play or a stop.
// - An end callback belongs to one play: it runs once when a once-played section reaches its
//   last frame. A later play, a stop or clearEndCallbacks cancels it. setSectionEndCallback
//   attaches a callback to the current play of that section, or, when that section is not
//   playing, to its next play.
// - Callbacks run inside the frame's action step; they may play another section, remove the node
//   that runs the timeline, or replace the scene. The timeline and its node stay alive until the
//   callback returns.
// - Stopping the node's actions (or removing it with cleanup) stops the timeline.
#include "engine/action/Action.h"
#include "engine/scene/Node.h"
#include "engine/studio/LayoutData.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Timeline : public Action {
public:
    using EndCallback = std::function<void()>;
    using FrameEventCallback = std::function<void(const std::string& eventName, int frame)>;

    // data may be nullptr: an empty timeline that plays nothing.
    static Timeline* create(std::shared_ptr<const TimelineData> data);

    // false (and one log line) when the section does not exist; nothing changes then.
    bool play(const std::string& section, bool loop, EndCallback onEnd = {});
    // Stops playback where it is and cancels the play's end callback; the timeline stays bound to
    // its node, so a later play animates it again. When the node's actions are stopped (cleanup,
    // stopAllActions, the node's end) the timeline lets go of the node: later plays only track
    // sections and callbacks.
    void stop() override;
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    [[nodiscard]] bool isPaused() const { return m_paused; }
    [[nodiscard]] bool isPlaying() const { return m_playing; }
    // Shows one frame and stops there.
    void gotoFrameAndPause(int frame);

    void setSectionEndCallback(const std::string& section, EndCallback fn);
    void clearEndCallbacks();
    void setFrameEventCallback(FrameEventCallback fn) { m_frameEvent = std::move(fn); }

    // Tests: jump to the running section's last frame as if it had played through.
    void finishSection();

    [[nodiscard]] bool hasSection(const std::string& name) const;
    [[nodiscard]] const std::string& getCurrentSection() const { return m_section; }
    [[nodiscard]] bool isLooping() const { return m_loop; }
    [[nodiscard]] int getCurrentFrame() const { return static_cast<int>(m_frame); }
    [[nodiscard]] float getFps() const { return m_data ? m_data->fps : 60.f; }
    [[nodiscard]] const TimelineData* getData() const { return m_data.get(); }

    // Action
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return false; }
    [[nodiscard]] Timeline* clone() const override { return create(m_data); }

private:
    Timeline() = default;
    void apply(float frame);
    void fireEvents(float fromExclusive, float toInclusive);
    void reachEnd();
    [[nodiscard]] bool stillRunByManager();

    std::shared_ptr<const TimelineData> m_data;
    // The node it runs on while the action manager runs us (the manager's entry proves it alive).
    Node* m_node = nullptr;
    std::vector<std::string> m_lastTexture;  // per track: the texture last applied
    std::string m_section;
    int m_start = 0;
    int m_end = 0;
    float m_frame = 0.f;
    bool m_playing = false;
    bool m_loop = false;
    bool m_paused = false;
    bool m_freshPlay = false;     // the first step of a play also fires events on its start frame
    std::uint64_t m_playId = 0;   // changes with each play and stop: callbacks check it
    EndCallback m_onEnd;          // belongs to the current play
    std::map<std::string, EndCallback> m_pendingEnd;  // for the next play of a section
    FrameEventCallback m_frameEvent;
};

} // namespace eng
