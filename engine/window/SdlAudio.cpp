/*
 * Carries out the engine's audio calls through SDL2_mixer. The constructor opens the device and
 * registers the object as the sink of Audio, after which play() receives each call and turns it
 * into a mixer call. Music and effects are loaded on first use through read() and kept by file
 * name, failures included, so a bad file is neither read nor logged again. Effects are tracked
 * from engine id to mixer channel so that a later stop finds its sound. Without a device play()
 * returns at once.
 */
#include "engine/window/SdlAudio.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// Maps 0..1 to the mixer's 0..128 and clamps first, so 0.5 gives 64 and 1.7 gives 128.
int toMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }
} // namespace

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("SdlAudio: no sound (%s)", SDL_GetError());
        return;
    }
    // Noted apart from m_open: if the device fails to open below, the destructor still has to give
    // the subsystem back.
    m_subsystem = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning("SdlAudio: no sound device (%s)", Mix_GetError());
        return;
    }
    m_open = true;
    Mix_AllocateChannels(32);
    // Registered last, once the device and its channels are ready to take calls.
    Audio::getInstance().setSink(this);
}

SdlAudio::~SdlAudio() {
    // Unplugs itself only if it is still the current sink, so a sink set later stays in place.
    if (Audio::peekInstance() == nullptr || Audio::getInstance().getSink() == this) {
        if (Audio::peekInstance()) Audio::getInstance().setSink(nullptr);
    }
    if (m_open) {
        // Playback stops before the music and chunks are freed, as the mixer reads from them;
        // closing the device comes after both.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [f, m] : m_music)
            if (m.music) Mix_FreeMusic(m.music);
        for (auto& [f, c] : m_effects)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::read(const std::string& file, std::vector<std::uint8_t>& bytes) {
    if (!file.empty() && FileUtils::getInstance().readFile(file, bytes) && !bytes.empty()) return true;
    // insert().second is true the first time a name is added, which limits the log to one line per
    // file. An empty file is treated like a missing one.
    if (m_reported.insert(file).second) logMissing(MissingContent::Sound, "SdlAudio: no sound file '%s'", file.c_str());
    return false;
}

_Mix_Music* SdlAudio::music(const std::string& file) {
    if (auto it = m_music.find(file); it != m_music.end()) return it->second.music;
    // The entry is made before loading because the mixer streams from its bytes: they must stay at
    // one address while the music exists, and a std::map does not move its elements.
    Music& m = m_music[file];
    if (read(file, m.bytes)) {
        m.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(m.bytes.data(), static_cast<int>(m.bytes.size())), 1);
        if (!m.music && m_reported.insert(file).second)
            logWarning("SdlAudio: cannot decode '%s': %s", file.c_str(), Mix_GetError());
    }
    return m.music;
}

Mix_Chunk* SdlAudio::effect(const std::string& file) {
    if (auto it = m_effects.find(file); it != m_effects.end()) return it->second;
    std::vector<std::uint8_t> bytes;
    Mix_Chunk* c = nullptr;
    if (read(file, bytes)) {
        // Unlike music, an effect is decoded in full into the chunk, so the file's bytes may go
        // when this function returns.
        c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!c && m_reported.insert(file).second) logWarning("SdlAudio: cannot decode '%s': %s", file.c_str(), Mix_GetError());
    }
    m_effects[file] = c;
    return c;
}

void SdlAudio::play(const AudioCall& call) {
    if (!m_open) return;
    using Op = AudioCall::Op;
    switch (call.op) {
    case Op::PreloadMusic: music(call.file); return;
    case Op::PlayMusic:
        if (_Mix_Music* m = music(call.file)) Mix_PlayMusic(m, call.loop ? -1 : 0);
        return;
    case Op::StopMusic: Mix_HaltMusic(); return;
    case Op::PauseMusic: Mix_PauseMusic(); return;
    case Op::ResumeMusic: Mix_ResumeMusic(); return;
    case Op::MusicVolume: Mix_VolumeMusic(toMixVolume(call.volume)); return;
    case Op::PreloadEffect: effect(call.file); return;
    case Op::PlayEffect: {
        Mix_Chunk* c = effect(call.file);
        if (!c) return;
        const int ch = Mix_PlayChannel(-1, c, call.loop ? -1 : 0);
        // All 32 channels are busy: the new effect is dropped and nothing playing is cut off.
        if (ch < 0) return;
        Mix_Volume(ch, toMixVolume(call.volume * call.gain));
        // A finished effect keeps its entry until its channel is used again. If effect 5 ended on
        // channel 2 and effect 9 now starts there, entry 5 must go, or stopping 5 would silence 9.
        for (auto it = m_channels.begin(); it != m_channels.end();)
            it = it->second == ch ? m_channels.erase(it) : std::next(it);
        m_channels[call.effectId] = ch;
        return;
    }
    case Op::StopEffect:
        if (auto it = m_channels.find(call.effectId); it != m_channels.end()) {
            Mix_HaltChannel(it->second);
            m_channels.erase(it);
        }
        return;
    case Op::StopAllEffects:
        Mix_HaltChannel(-1);
        m_channels.clear();
        return;
    case Op::PauseAllEffects: Mix_Pause(-1); return;
    case Op::ResumeAllEffects: Mix_Resume(-1); return;
    case Op::EffectsVolume:
        m_effectsVolume = call.volume;
        Mix_Volume(-1, toMixVolume(call.volume));
        return;
    case Op::UnloadEffect:
        if (auto it = m_effects.find(call.file); it != m_effects.end()) {
            if (it->second) {
                // Channels playing this chunk are halted before its memory is freed. Passing -1
                // asks for the number of channels without changing it.
                for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
                    if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
                Mix_FreeChunk(it->second);
            }
            m_effects.erase(it);
        }
        return;
    }
}

} // namespace eng
