/*
 * Plays voices on SDL_mixer channels, calling the mixer through functions bound at run time. Open
 * builds up the audio subsystem, the library and the device in that order, and the destructor
 * takes them down. Two tables link voices and channels in both directions; since a channel falls
 * idle without either being updated, ChannelOf compares them before a voice's channel is touched.
 */
#include "host/audio/sdl/sdl_audio_backend.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "host/audio/audio_clip.h"
#include "host/engine/log.h"
#include "host/platform/shared_library.h"

namespace host {
namespace {

constexpr int kChannels = 32;
constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;  // about 23 ms: short enough for a jump sound

// One list feeds both the struct's members and their binding, so a further mixer function becomes
// callable through Mix() by being added here.
#define VONK_MIXER_API(X)   \
    X(Mix_Init)             \
    X(Mix_Quit)             \
    X(Mix_OpenAudio)        \
    X(Mix_CloseAudio)       \
    X(Mix_AllocateChannels) \
    X(Mix_LoadWAV)          \
    X(Mix_FreeChunk)        \
    X(Mix_GroupAvailable) X(Mix_Volume) X(Mix_PlayChannel) X(Mix_HaltChannel) X(Mix_Playing)

/// SDL_mixer, opened once a device is known to play (it pulls in every decoder it has).
struct MixerLibrary {
    VONK_MIXER_API(VONK_API_MEMBER)
};

const MixerLibrary* Mixer(std::string& problem) {
    return BoundApi<MixerLibrary>("libSDL2_mixer-2.0.so.0", problem,
                                  VONK_API_BIND_ALL(VONK_MIXER_API));
}

/// The mixer, once Open has bound it.
const MixerLibrary& Mix() {
    std::string unused;
    return *Mixer(unused);
}

int MixVolume(float gain) {
    // MIX_MAX_VOLUME is 128, so a gain of 0.5 becomes 64 and 0.3 (38.4) rounds to 38.
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& message) {
    // SDL counts subsystem starts, so each failing return after this one has to give its start
    // back with SDL_QuitSubSystem.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        message = std::string("audio could not start: ") + SDL_GetError();
        return nullptr;
    }
    // A device first: without one the mixer and its decoders are not worth loading.
    SDL_AudioSpec want{};
    want.freq = kFrequency;
    want.format = MIX_DEFAULT_FORMAT;
    want.channels = 2;
    want.samples = kBufferFrames;
    if (const SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0)) {
        // The probe only proves that a device opens; Mix_OpenAudio below opens its own.
        SDL_CloseAudioDevice(probe);
    } else {
        message = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::string problem;
    if (!Mixer(problem)) {
        message = "no sound mixer: " + problem;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix().Mix_Init(MIX_INIT_OGG);
    if (Mix().Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        message = std::string("no audio device: ") + Mix_GetError();
        Mix().Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const int channels = Mix().Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    // Sized by the count the mixer reports, not the one requested; 0 marks a channel no voice has
    // used.
    backend->channelVoice_.assign(channels, 0);
    message = std::string("audio through ") + SDL_GetCurrentAudioDriver();
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    StopAllVoices();
    // Channels (-1 means all of them) fall silent before their chunks are freed, and the chunks go
    // while the mixer is still open.
    Mix().Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks_)
        if (chunk) Mix().Mix_FreeChunk(chunk);
    Mix().Mix_CloseAudio();
    Mix().Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The returned chunk stays owned by chunks_ until the backend is destroyed, so callers must not
// free it. Lookup is by clip id alone: a file that changes under the same id is not decoded again.
Mix_Chunk* SdlAudioBackend::Chunk(const AudioClip& clip) {
    if (auto found = chunks_.find(clip.id); found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = Mix().Mix_LoadWAV(clip.file.string().c_str());
    if (!chunk) Log::Warning("sound \"" + clip.name + "\" could not be decoded: " + Mix_GetError());
    chunks_[clip.id] = chunk;  // a broken file is reported once
    return chunk;
}

bool SdlAudioBackend::StartVoice(int voice, const AudioClip& clip, const AudioMixerGroup* /*group*/,
                                 float gain, bool loop) {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return false;
    // The volume goes on before the sound starts, so no sample plays at the old level.
    int channel = Mix().Mix_GroupAvailable(-1);
    // No idle channel and a failed start both leave channel negative, so the single check below
    // covers both.
    if (channel >= 0) {
        Mix().Mix_Volume(channel, MixVolume(gain));
        channel = Mix().Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        Log::Debug("every sound channel is busy; \"" + clip.name + "\" is dropped");
        return false;
    }
    if (channel >= static_cast<int>(channelVoice_.size())) channelVoice_.resize(channel + 1, 0);
    // Taking over the entry is what disowns an earlier voice. If voice 5 ended on channel 2 and
    // voice 9 starts there, channels_ still maps 5 to 2, but ChannelOf(5) finds 9 and returns -1.
    channelVoice_[channel] = voice;
    channels_[voice] = channel;
    return true;
}

int SdlAudioBackend::ChannelOf(int voice) const {
    auto found = channels_.find(voice);
    if (found == channels_.end()) return -1;
    // A finished voice's channel may have been reused by a later voice.
    return channelVoice_[found->second] == voice ? found->second : -1;
}

void SdlAudioBackend::StopVoice(int voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix().Mix_HaltChannel(channel);
        channelVoice_[channel] = 0;
    }
    // Erased even when the channel has passed to another voice, whose sound is then left alone.
    channels_.erase(voice);
}

void SdlAudioBackend::SetVoiceGain(int voice, float gain) {
    if (const int channel = ChannelOf(voice); channel >= 0)
        Mix().Mix_Volume(channel, MixVolume(gain));
}

bool SdlAudioBackend::VoicePlaying(int voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix().Mix_Playing(channel) != 0;
}

}  // namespace host
