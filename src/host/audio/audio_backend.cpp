#include "host/audio/audio_backend.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <iterator>
#include <string>

#include <SDL.h>

#include "host/audio/audio_clip.h"
#include "host/audio/audio_mixer.h"
#include "host/audio/sdl/sdl_audio_backend.h"
#include "host/audio/silent_audio_backend.h"
#include "host/engine/log.h"
#include "host/platform/threads.h"

namespace host {
namespace {

std::unique_ptr<AudioBackend>& Slot() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

struct Opened {
    std::unique_ptr<AudioBackend> backend;
    std::string message;  ///< why there is no backend, or which driver plays
};

std::future<Opened>& Opening() {
    static std::future<Opened> opening;
    return opening;
}

/// An open held back until the start-up is over (no threads to open it on meanwhile).
bool g_openHeldBack = false;
bool g_startUpOver = false;

/// The device opened here, to be taken like one opened on a worker.
void OpenOnThisThread() {
    std::promise<Opened> opened;
    Opened result;
    result.backend = SdlAudioBackend::Open(result.message);
    opened.set_value(std::move(result));
    Opening() = opened.get_future();
}

}  // namespace

AudioBackend& AudioBackend::Current() {
    auto& backend = Slot();
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    return *backend;
}

void AudioBackend::Use(std::unique_ptr<AudioBackend> backend) {
    Slot().reset();
    Slot() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

void AudioBackend::OpenInBackground(bool headless) {
    TakeOpenedDevice(true);  // one open at a time
    if (headless) {
        Use(nullptr);
        return;
    }
    Current();  // a silent backend takes the sounds until the device is there
    if (!Threads::Available()) {
        // Opening the device and decoding the music for it would hold up the first screen by
        // a third of a second: that waits until the screen is up.
        g_openHeldBack = true;
        return;
    }
    // The worker only talks to SDL; what it has to say is logged on the main thread.
    Opening() = std::async(std::launch::async, [] {
        Opened opened;
        opened.backend = SdlAudioBackend::Open(opened.message);
        // SDL keeps per-thread data (its error text) that it frees only for its own threads.
        SDL_TLSCleanup();
        return opened;
    });
}

bool AudioBackend::TakeOpenedDevice(bool wait) {
    if (g_openHeldBack && (wait || g_startUpOver)) {
        g_openHeldBack = false;
        OpenOnThisThread();
        if (!wait) return false;  // taken at the next frame: two shorter frames, not one long one
    }
    std::future<Opened>& opening = Opening();
    if (!opening.valid()) return false;
    if (!wait && opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    Opened opened = opening.get();
    if (!opened.backend) {
        Log::Warning(opened.message);
        Log::Warning("no sound device; playing silently");
        Use(nullptr);
        return true;
    }
    Log::Debug(opened.message);
    opened.backend->TakeOverLoops(Current());
    Use(std::move(opened.backend));
    return true;
}

void AudioBackend::StartUpOver() { g_startUpOver = true; }

void AudioBackend::Close() {
    // A device still opening is waited for, so that it is closed before SDL shuts down.
    if (Opening().valid()) Opening().get();
    g_openHeldBack = false;
    g_startUpOver = false;
    Use(nullptr);
}

void AudioBackend::TakeOverLoops(AudioBackend& from) {
    from.ForgetFinished();
    for (auto& [id, voice] : from.voices_) {
        if (!voice.loop) continue;
        voice.gain = GainOf(voice);
        if (StartVoice(id, *voice.loop, voice.group.get(), voice.gain, true))
            voices_.emplace(id, voice);
    }
    nextVoice_ = std::max(nextVoice_, from.nextVoice_);
}

float AudioBackend::GainOf(const Voice& voice) {
    const float groupGain = voice.group ? voice.group->EffectiveGain() : 1.0f;
    return std::clamp(voice.volume, 0.0f, 1.0f) * groupGain;
}

void AudioBackend::ForgetFinished() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (VoicePlaying(it->first)) {
            ++it;
            continue;
        }
        StopVoice(it->first);
        it = voices_.erase(it);
    }
}

int AudioBackend::Play(const AudioClip& clip, std::shared_ptr<AudioMixerGroup> group, float volume,
                       bool loop) {
    ForgetFinished();
    const int id = nextVoice_++;
    Voice voice{std::move(group), volume, 0, loop ? std::make_shared<AudioClip>(clip) : nullptr};
    voice.gain = GainOf(voice);
    if (!StartVoice(id, clip, voice.group.get(), voice.gain, loop)) return 0;
    voices_.emplace(id, std::move(voice));
    return id;
}

void AudioBackend::Stop(int voice) {
    auto found = voices_.find(voice);
    if (found == voices_.end()) return;
    voices_.erase(found);
    StopVoice(voice);
}

void AudioBackend::StopAll() { StopAllVoices(); }

void AudioBackend::StopAllVoices() {
    const auto voices = std::move(voices_);
    voices_.clear();
    for (const auto& [id, voice] : voices) StopVoice(id);
}

bool AudioBackend::IsPlaying(int voice) const {
    return voices_.count(voice) && VoicePlaying(voice);
}

void AudioBackend::SetVolume(int voice, float volume) {
    auto found = voices_.find(voice);
    if (found == voices_.end()) return;
    found->second.volume = volume;
    found->second.gain = GainOf(found->second);
    SetVoiceGain(voice, found->second.gain);
}

float AudioBackend::VoiceGain(int voice) const {
    auto found = voices_.find(voice);
    return found == voices_.end() ? 0.0f : found->second.gain;
}

void AudioBackend::RefreshGains() {
    ForgetFinished();
    for (auto& [id, voice] : voices_) {
        const float gain = GainOf(voice);
        if (gain == voice.gain) continue;
        voice.gain = gain;
        SetVoiceGain(id, gain);
    }
}

}  // namespace host
