/*
 * Turns a source's settings into voices on the current audio backend and remembers their numbers,
 * with 0 standing for none. The main sound lives in voice_, while overlapping one-shots are kept
 * in oneShots_ with their own scale. The engine callbacks go through the same Play and Stop that
 * callers use.
 */
#include "host/audio/audio_source.h"

#include <algorithm>

#include "host/audio/audio_backend.h"
#include "host/audio/audio_clip.h"
#include "host/audio/audio_mixer.h"

namespace host {

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend& backend = AudioBackend::Current();
    if (voice_) backend.SetVolume(voice_, volume_);
    // The stored scale is applied afresh to the new volume: 0.5 with a scale of 0.4 gives 0.2.
    for (const auto& [voice, scale] : oneShots_) backend.SetVolume(voice, volume_ * scale);
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    AudioBackend& backend = AudioBackend::Current();
    // The next line overwrites the old number, after which this source could no longer stop that
    // voice.
    if (voice_) backend.Stop(voice_);
    voice_ = backend.Play(*clip, group, volume_, loop);
}

void AudioSource::Stop() {
    if (voice_) AudioBackend::Current().Stop(voice_);
    voice_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    AudioBackend& backend = AudioBackend::Current();
    // One-shots that ended by themselves are forgotten here, so repeated calls don't grow the list
    // without end.
    std::erase_if(oneShots_, [&](const auto& entry) { return !backend.IsPlaying(entry.first); });
    volumeScale = std::clamp(volumeScale, 0.0f, 1.0f);
    if (const int voice = backend.Play(*oneShot, group, volume_ * volumeScale, false))
        oneShots_.emplace_back(voice, volumeScale);
}

bool AudioSource::isPlaying() const { return voice_ && AudioBackend::Current().IsPlaying(voice_); }

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::OnEnable() {
    // The first enabling happens before the designer has set the clip; Start plays then.
    if (playOnAwake && started()) Play();
}

void AudioSource::OnDisable() { StopEverything(); }

void AudioSource::OnDestroy() { StopEverything(); }

void AudioSource::StopEverything() {
    Stop();
    AudioBackend& backend = AudioBackend::Current();
    for (const auto& [voice, scale] : oneShots_) backend.Stop(voice);
    oneShots_.clear();
}

}  // namespace host
