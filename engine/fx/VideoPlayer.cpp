/*
 * Plays a video as a clock that reports its progress through a callback. m_started marks a begun
 * playback and m_playing a moving clock, so paused means started but not playing. Each change sets
 * the flags first and sends its event last.
 */
#include "engine/fx/VideoPlayer.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace eng {
namespace {
double& defaultDuration() {
    static double d = 3.0;
    return d;
}
} // namespace

VideoPlayer* VideoPlayer::create() {
    auto* v = new (std::nothrow) VideoPlayer();
    if (!v) return nullptr;
    v->setAnchorPoint({0.5f, 0.5f});
    v->autorelease();
    return v;
}

void VideoPlayer::setDefaultHeadlessDuration(double seconds) { defaultDuration() = seconds < 0.0 ? 0.0 : seconds; }
double VideoPlayer::getDefaultHeadlessDuration() { return defaultDuration(); }

// A negative m_duration means the shared default, read afresh on each call, so changing the
// default also affects videos already playing.
double VideoPlayer::length() const { return m_duration >= 0.0 ? m_duration : defaultDuration(); }

void VideoPlayer::play() {
    if (m_playing) return;
    // Only a fresh start rewinds; resume comes through here too and keeps m_played.
    if (!m_started) {
        if (!m_file.empty() && !FileUtils::getInstance().isFileExist(m_file)) {
            logWarning("VideoPlayer: missing video %s", m_file.c_str());  // plays its length anyway: the story goes on
        }
        m_played = 0.0;
        m_started = true;
    }
    m_playing = true;
    scheduleUpdate();
    send(EventType::Playing);
}

void VideoPlayer::pause() {
    if (!m_playing) return;
    // The update stays scheduled, but returns early while m_playing is false.
    m_playing = false;
    send(EventType::Paused);
}

void VideoPlayer::resume() {
    if (m_started && !m_playing) play();
}

void VideoPlayer::stop() {
    if (!m_started) return;
    m_playing = false;
    m_started = false;
    unscheduleUpdate();
    send(EventType::Stopped);
}

void VideoPlayer::completeNow() {
    if (!m_started) return;
    m_played = length();
    m_playing = false;
    // Cleared before the event goes out, so a callback that calls play starts again from zero.
    m_started = false;
    unscheduleUpdate();
    send(EventType::Completed);
}

void VideoPlayer::update(float dt) {
    if (!m_playing) return;
    m_played += static_cast<double>(dt);
    if (m_played + 1e-9 >= length()) completeNow();
}

void VideoPlayer::send(EventType type) {
    if (!m_callback) return;
    // The callback may drop the last other reference to this player or replace m_callback, so both
    // are held until it returns.
    RefPtr<VideoPlayer> keep(this);
    EventCallback cb = m_callback;
    cb(this, type);
}

} // namespace eng
