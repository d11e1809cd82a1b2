/*
 * Turns each request into an AudioCall, appends it to the record and passes it on when a sink is
 * set. Beside the record it keeps its own view of the music state, the two volumes and one preload
 * list shared by music and effects. The sink reports nothing back, so this state follows the
 * requests alone and reads the same headless as with sound.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <memory>

namespace eng {
namespace {
AudioCall record(AudioCall::Op op, std::string file = {}) {
    AudioCall c;
    c.op = op;
    c.file = std::move(file);
    return c;
}

std::unique_ptr<Audio>& slot() {
    static std::unique_ptr<Audio> s;
    return s;
}
} // namespace

Audio& Audio::getInstance() {
    if (!slot()) slot().reset(new Audio());
    return *slot();
}

void Audio::destroyInstance() { slot().reset(); }

Audio* Audio::peekInstance() { return slot().get(); }

// Stores the call first and plays the stored copy, so the reference a sink receives points into
// m_calls and holds only until the record next grows or is cleared.
void Audio::push(AudioCall call) {
    m_calls.push_back(std::move(call));
    if (m_sink) m_sink->play(m_calls.back());
}

void Audio::preloadBackgroundMusic(const std::string& file) {
    push(record(AudioCall::Op::PreloadMusic, file));
    // A repeated preload is recorded again but listed once, so a single erase is enough to forget
    // the file.
    if (!isPreloaded(file)) m_preloaded.push_back(file);
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
    AudioCall c = record(AudioCall::Op::PlayMusic, file);
    c.loop = loop;
    push(c);
    m_music = file;
    m_musicPlaying = true;
    m_musicPaused = false;
}

void Audio::stopBackgroundMusic(bool releaseData) {
    push(record(AudioCall::Op::StopMusic, m_music));
    // m_music itself is kept, so getBackgroundMusic() still names the last track after a stop.
    if (releaseData) std::erase(m_preloaded, m_music);
    m_musicPlaying = false;
    m_musicPaused = false;
}

void Audio::pauseBackgroundMusic() {
    push(record(AudioCall::Op::PauseMusic, m_music));
    // A pause with nothing playing is recorded but leaves the flag unset.
    if (m_musicPlaying) m_musicPaused = true;
}

void Audio::resumeBackgroundMusic() {
    push(record(AudioCall::Op::ResumeMusic, m_music));
    // m_musicPlaying is not touched: resuming after a stop does not make
    // isBackgroundMusicPlaying() true again.
    m_musicPaused = false;
}

void Audio::setBackgroundMusicVolume(float v) {
    // Clamped before it is recorded, so a request for 1.5 is stored and sent as 1.
    m_musicVolume = std::clamp(v, 0.f, 1.f);
    AudioCall c = record(AudioCall::Op::MusicVolume);
    c.volume = m_musicVolume;
    push(c);
}

void Audio::preloadEffect(const std::string& file) {
    push(record(AudioCall::Op::PreloadEffect, file));
    if (!isPreloaded(file)) m_preloaded.push_back(file);
}

void Audio::unloadEffect(const std::string& file) {
    push(record(AudioCall::Op::UnloadEffect, file));
    std::erase(m_preloaded, file);
}

unsigned Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    unsigned id = m_nextEffectId++;
    AudioCall c = record(AudioCall::Op::PlayEffect, file);
    c.loop = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    // The shared effects volume travels beside this effect's own gain; the two are not multiplied
    // here.
    c.volume = m_effectsVolume;
    c.effectId = id;
    push(c);
    return id;
}

void Audio::stopEffect(unsigned id) {
    AudioCall c = record(AudioCall::Op::StopEffect);
    c.effectId = id;
    push(c);
}
void Audio::stopAllEffects() { push(record(AudioCall::Op::StopAllEffects)); }
void Audio::pauseAllEffects() { push(record(AudioCall::Op::PauseAllEffects)); }
void Audio::resumeAllEffects() { push(record(AudioCall::Op::ResumeAllEffects)); }

void Audio::setEffectsVolume(float v) {
    m_effectsVolume = std::clamp(v, 0.f, 1.f);
    AudioCall c = record(AudioCall::Op::EffectsVolume);
    c.volume = m_effectsVolume;
    push(c);
}

std::vector<std::string> Audio::effectsPlayed() const {
    std::vector<std::string> out;
    for (const auto& c : m_calls)
        if (c.op == AudioCall::Op::PlayEffect) out.push_back(c.file);
    return out;
}

std::vector<std::string> Audio::musicPlayed() const {
    std::vector<std::string> out;
    for (const auto& c : m_calls)
        if (c.op == AudioCall::Op::PlayMusic) out.push_back(c.file);
    return out;
}

bool Audio::isPreloaded(const std::string& file) const {
    return std::find(m_preloaded.begin(), m_preloaded.end(), file) != m_preloaded.end();
}

} // namespace eng
