#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/audio/audio_backend.h"

struct Mix_Chunk;

namespace host {

/// Plays through SDL_mixer: every clip is decoded whole on its first play (the clips are
/// short) and each voice takes a mixer channel, whose volume is the voice's gain.
class SdlAudioBackend : public AudioBackend {
public:
    /// Opens the default audio device; nullptr when there is none. SDL_AUDIODRIVER chooses
    /// the driver ("dummy" plays into nothing). It does not log, so that any thread may
    /// call it: message says why there is no device, or which driver plays.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& message);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }

protected:
    bool StartVoice(int voice, const AudioClip& clip, const AudioMixerGroup* group, float gain,
                    bool loop) override;
    void StopVoice(int voice) override;
    void SetVoiceGain(int voice, float gain) override;
    bool VoicePlaying(int voice) const override;

private:
    SdlAudioBackend() = default;
    Mix_Chunk* Chunk(const AudioClip& clip);
    /// The channel the voice still owns, or −1.
    int ChannelOf(int voice) const;

    std::map<int, Mix_Chunk*> chunks_;  // by clip id; null when the clip failed to decode
    std::map<int, int> channels_;       // voice → channel
    std::vector<int> channelVoice_;     // channel → the voice that last started on it
};

}  // namespace host
