/*
 * Turns the decibel settings of a tree of named groups into the linear gains that voices play at.
 * A group stores only its own decibels; its effective gain is worked out on demand by multiplying
 * up to the root. SetFloat carries a change to sounds already playing by having the current
 * backend recompute its voices.
 */
#include "host/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/audio/audio_backend.h"

namespace host {

float DecibelsToGain(float decibels) {
    // The floor gives exactly 0 instead of 0.0001, which lets EffectiveGain stop climbing at a
    // silent group. Above it every 20 dB is a factor of 10, so -20 gives 0.1.
    if (decibels <= kSilentDecibels) return 0;
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

float GainToDecibels(float gain) {
    if (gain <= 0) return kSilentDecibels;
    return std::clamp(20.0f * std::log10(gain), kSilentDecibels, kMaxDecibels);
}

float AudioMixerGroup::EffectiveGain() const {
    float gain = DecibelsToGain(volumeDecibels_);
    // A group at -20 dB under a master at -20 dB gives 0.1 * 0.1 = 0.01.
    for (const AudioMixerGroup* up = parent.get(); up && gain > 0; up = up->parent.get())
        gain *= DecibelsToGain(up->volumeDecibels_);
    return gain;
}

AudioMixer::AudioMixer(std::string masterName) {
    // The master goes in first because master() returns the front element.
    groups_.push_back(std::make_shared<AudioMixerGroup>(std::move(masterName), nullptr));
}

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault() {
    auto mixer = std::make_shared<AudioMixer>("Master");
    mixer->AddGroup("Music");
    mixer->AddGroup("Sound");
    return mixer;
}

const std::shared_ptr<AudioMixer>& AudioMixer::Main() {
    static const std::shared_ptr<AudioMixer> main = CreateDefault();
    return main;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name,
                                                      std::shared_ptr<AudioMixerGroup> parent) {
    // An existing group is returned unchanged, even when the parent asked for is a different one.
    if (auto existing = FindGroup(name)) return existing;
    if (!parent) parent = master();
    groups_.push_back(std::make_shared<AudioMixerGroup>(std::move(name), std::move(parent)));
    return groups_.back();
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : groups_)
        if (group->name == name) return group;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    const auto group = FindGroup(name);
    if (!group) return false;
    // NaN is caught first because clamp would let it through, all its comparisons being false.
    group->volumeDecibels_ = std::isnan(decibels)
                                 ? kSilentDecibels
                                 : std::clamp(decibels, kSilentDecibels, kMaxDecibels);
    // Runs after the new volume is stored, since the gains are recomputed from it; the observer
    // then hears of a change already in effect.
    AudioBackend::Current().RefreshGains();
    if (observer_) observer_(group->name, group->volumeDecibels_);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    const auto group = FindGroup(name);
    if (!group) return false;
    decibels = group->volumeDecibels_;
    return true;
}

void AudioMixer::SetObserver(std::function<void(std::string_view, float)> observer) {
    observer_ = std::move(observer);
}

}  // namespace host
