#pragma once
// The engine's audio calls heard through SDL2_mixer. The engine keeps its record of calls for
// tests either way; this only plays them. No sound device (a server, CI) means silence and one
// log line; a missing or undecodable sound file is silent too, logged once per file.
#include "engine/audio/Audio.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;

namespace eng {

class SdlAudio : public AudioSink {
public:
    SdlAudio();  // opens the device and plugs itself into Audio
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    [[nodiscard]] bool hasDevice() const { return m_open; }
    void play(const AudioCall& call) override;

private:
    struct Music {
        std::vector<std::uint8_t> bytes;  // the mixer streams from these
        _Mix_Music* music = nullptr;
    };
    _Mix_Music* music(const std::string& file);
    Mix_Chunk* effect(const std::string& file);
    bool read(const std::string& file, std::vector<std::uint8_t>& bytes);

    bool m_open = false;
    bool m_subsystem = false;
    std::map<std::string, Music> m_music;
    std::map<std::string, Mix_Chunk*> m_effects;  // nullptr: could not be loaded
    std::map<unsigned, int> m_channels;           // effect id to mixer channel
    std::set<std::string> m_reported;
    float m_effectsVolume = 1.f;
};

} // namespace eng
