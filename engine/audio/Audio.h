#pragma once
// Background music and sound effects. Every call is recorded so that tests can assert what the
// game played, in order; headless nothing is heard, in the window a sink plays the calls.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct AudioCall {
    enum class Op {
        PreloadMusic, PlayMusic, StopMusic, PauseMusic, ResumeMusic, MusicVolume,
        PreloadEffect, PlayEffect, StopEffect, StopAllEffects, PauseAllEffects, ResumeAllEffects, EffectsVolume,
        UnloadEffect,
    };
    Op op = Op::PlayEffect;
    std::string file;    // music or effect path; empty for calls without one
    bool loop = false;
    float pitch = 1.f;
    float pan = 0.f;
    float gain = 1.f;
    float volume = 1.f;  // for the volume calls
    unsigned effectId = 0;
};

// Where the calls are heard (the window's mixer). The record above is kept either way.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void play(const AudioCall& call) = 0;
};

class Audio {
public:
    static Audio& getInstance();
    [[nodiscard]] static Audio* peekInstance();
    static void destroyInstance();

    // Not owned; nullptr: nothing is heard (headless).
    void setSink(AudioSink* sink) { m_sink = sink; }
    [[nodiscard]] AudioSink* getSink() const { return m_sink; }

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    [[nodiscard]] bool isBackgroundMusicPlaying() const { return m_musicPlaying && !m_musicPaused; }
    [[nodiscard]] const std::string& getBackgroundMusic() const { return m_music; }
    void setBackgroundMusicVolume(float v);
    [[nodiscard]] float getBackgroundMusicVolume() const { return m_musicVolume; }

    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // Returns the effect's id (never 0).
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float v);  // clamped to 0..1
    [[nodiscard]] float getEffectsVolume() const { return m_effectsVolume; }

    // The record.
    [[nodiscard]] const std::vector<AudioCall>& calls() const { return m_calls; }
    [[nodiscard]] std::vector<std::string> effectsPlayed() const;  // files of PlayEffect, in order
    [[nodiscard]] std::vector<std::string> musicPlayed() const;    // files of PlayMusic, in order
    [[nodiscard]] bool isPreloaded(const std::string& file) const;
    void clearCalls() { m_calls.clear(); }

private:
    Audio() = default;
    void push(AudioCall call);
    AudioSink* m_sink = nullptr;
    std::vector<AudioCall> m_calls;
    std::vector<std::string> m_preloaded;
    std::string m_music;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
    float m_musicVolume = 1.f;
    float m_effectsVolume = 1.f;
    unsigned m_nextEffectId = 1;
};

} // namespace eng
