/*
 * Simulates playback with the clock alone: starting a sound stores when it would end, and later
 * queries compare that with the current time. Sounds that run out stay in sounds_ until they are
 * stopped.
 */
#include "host/audio/silent_audio_backend.h"

#include "host/audio/audio_clip.h"
#include "host/audio/audio_mixer.h"
#include "host/engine/time.h"

namespace host {

std::vector<std::string> SilentAudioBackend::PlayingClips() const {
    std::vector<std::string> clips;
    for (const auto& [voice, sound] : sounds_)
        if (IsPlaying(voice)) clips.push_back(sound.clip);
    return clips;
}

bool SilentAudioBackend::StartVoice(int voice, const AudioClip& clip, const AudioMixerGroup* group,
                                    float gain, bool loop) {
    sounds_[voice] = {clip.name, Time::unscaledTime + clip.lengthSeconds, loop};
    played_.push_back({clip.name, group ? group->name : "", gain, loop});
    return true;
}

void SilentAudioBackend::StopVoice(int voice) { sounds_.erase(voice); }

void SilentAudioBackend::SetVoiceGain(int /*voice*/, float /*gain*/) {}

bool SilentAudioBackend::VoicePlaying(int voice) const {
    auto found = sounds_.find(voice);
    if (found == sounds_.end()) return false;
    // A 1.5 second clip started at 10 has endsAt 11.5 and no longer counts as playing at exactly
    // 11.5.
    return found->second.loop || Time::unscaledTime < found->second.endsAt;
}

}  // namespace host
