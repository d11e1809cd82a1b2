#pragma once
// A video node. Headless, nothing is decoded: a play runs a clock (while the node is on the stage
// and not paused) and completes after the play length, which is settable per player and by
// default for all; a test can also complete it at once. Events are sent synchronously to the
// callback; it may remove the player.
#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace eng {

class VideoPlayer : public Node {
public:
    enum class EventType { Playing = 0, Paused = 1, Stopped = 2, Completed = 3 };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static VideoPlayer* create();

    void setFileName(const std::string& file) { m_file = file; }
    [[nodiscard]] const std::string& getFileName() const { return m_file; }
    // Starts from the beginning, or continues after a pause.
    void play();
    void pause();
    void resume();
    void stop();
    [[nodiscard]] bool isPlaying() const { return m_playing; }
    [[nodiscard]] double getPlayedSeconds() const { return m_played; }
    void addEventListener(EventCallback fn) { m_callback = std::move(fn); }

    // Headless play length: this player's (negative: use the default).
    void setHeadlessDuration(double seconds) { m_duration = seconds; }
    static void setDefaultHeadlessDuration(double seconds);
    [[nodiscard]] static double getDefaultHeadlessDuration();
    // Tests: the video reaches its end now (only while playing or paused mid-play).
    void completeNow();

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    VideoPlayer() = default;

private:
    void send(EventType type);
    [[nodiscard]] double length() const;

    std::string m_file;
    EventCallback m_callback;
    double m_duration = -1.0;
    double m_played = 0.0;
    bool m_playing = false;
    bool m_started = false;  // between play and the end or a stop
};

} // namespace eng
