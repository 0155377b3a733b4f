#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/audio/audio_backend.h"

namespace host {

/// One sound started on the silent backend.
struct PlayedSound {
    std::string clip;
    std::string group;  ///< empty when played straight out
    float gain = 0;     ///< at the start
    bool loop = false;
};

/// Plays nothing but keeps what would play: a record of every start, and which voices are
/// still playing, by the engine's unscaled clock (a clip of unknown length ends at once;
/// loops play until stopped).
class SilentAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }

    /// Every sound started, oldest first.
    const std::vector<PlayedSound>& played() const { return played_; }
    /// The clips playing now, by voice order.
    std::vector<std::string> PlayingClips() const;
    void ClearRecord() { played_.clear(); }

protected:
    bool StartVoice(int voice, const AudioClip& clip, const AudioMixerGroup* group, float gain,
                    bool loop) override;
    void StopVoice(int voice) override;
    void SetVoiceGain(int voice, float gain) override;
    bool VoicePlaying(int voice) const override;

private:
    struct Sound {
        std::string clip;
        double endsAt = 0;
        bool loop = false;
    };
    std::map<int, Sound> sounds_;
    std::vector<PlayedSound> played_;
};

}  // namespace host
