#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "host/engine/object.h"

namespace host {

class AudioClip;
class AudioMixerGroup;

/// Plays clips on the current audio backend through a mixer group: one main sound (Play,
/// Stop, optionally looping) and any number of one-shots over it. Disabling or destroying
/// the source stops everything it plays.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    /// The mixer group its sounds go through (nullptr: straight out, no mixer volume).
    std::shared_ptr<AudioMixerGroup> group;
    /// Plays clip when the source first starts and whenever it is enabled again.
    bool playOnAwake = false;

    /// Linear volume 0..1 of everything it plays; applies at once to what plays.
    float volume() const { return volume_; }
    void SetVolume(float volume);

    /// Starts clip from the beginning (stopping the main sound that played). Does nothing
    /// without a clip or while the source is disabled.
    void Play();
    /// Stops the main sound (one-shots play on).
    void Stop();
    /// Plays another clip once at volume × volumeScale, over whatever plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    /// The main sound is playing.
    bool isPlaying() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopEverything();

    float volume_ = 1;
    int voice_ = 0;
    std::vector<std::pair<int, float>> oneShots_;  // voice, volume scale
};

}  // namespace host
