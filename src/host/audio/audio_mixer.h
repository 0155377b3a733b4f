#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

/// Volume at or below this is silence.
inline constexpr float kSilentDecibels = -80;
/// The loudest a group may be set to.
inline constexpr float kMaxDecibels = 20;

/// Decibels to a linear gain: 0 dB → 1, −6 dB → about 0.5, −80 dB or less → 0.
float DecibelsToGain(float decibels);
/// A linear gain to decibels (0 or less → −80 dB).
float GainToDecibels(float gain);

/// A channel strip of a mixer: its sounds go through its volume and then its parent's.
class AudioMixerGroup {
public:
    AudioMixerGroup(std::string groupName, std::shared_ptr<AudioMixerGroup> parentGroup)
        : name(std::move(groupName)), parent(std::move(parentGroup)) {}

    const std::string name;
    const std::shared_ptr<AudioMixerGroup> parent;

    float volumeDecibels() const { return volumeDecibels_; }
    /// The gain of a sound played through this group: its volume times every parent's.
    float EffectiveGain() const;

private:
    friend class AudioMixer;
    float volumeDecibels_ = 0;
};

/// A mixer: groups under one master group, each with an exposed volume parameter named
/// exactly like the group ("Master", "Music", "Sound"). Setting a parameter changes the
/// volume of what plays through that group at once, including sounds already playing.
/// Main thread only.
class AudioMixer {
public:
    /// A mixer with only its master group.
    explicit AudioMixer(std::string masterName = "Master");

    /// The game's mixer: "Master" with "Music" and "Sound" under it.
    static std::shared_ptr<AudioMixer> CreateDefault();
    /// The program's mixer (CreateDefault, made once).
    static const std::shared_ptr<AudioMixer>& Main();

    /// Adds a group under parent (nullptr: under the master) and exposes its volume under
    /// its name. A name already taken gives the existing group.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name,
                                              std::shared_ptr<AudioMixerGroup> parent = nullptr);
    /// The group of that name, or nullptr.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
    const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    /// Sets an exposed volume parameter in dB (clamped to −80..20). False when there is no
    /// parameter of that name.
    bool SetFloat(std::string_view name, float decibels);
    /// Reads an exposed volume parameter in dB. False (out unchanged) when there is none.
    bool GetFloat(std::string_view name, float& decibels) const;

    /// Hears every successful SetFloat with the parameter's name and the volume it now
    /// has, in dB after clamping (the program's --trace); empty to stop.
    void SetObserver(std::function<void(std::string_view parameter, float decibels)> observer);

private:
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::function<void(std::string_view, float)> observer_;
};

}  // namespace host
