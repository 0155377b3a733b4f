#pragma once

#include <memory>
#include <string>

#include "common/save_load/data_saver.h"
#include "common/singleton_persistent.h"
#include "game_state/player_data.h"
#include "host/engine/ref.h"

namespace host {
class AudioClip;
class AudioMixer;
class AudioSource;
}  // namespace host

/// Plays the background music and the sound effects for the whole run, through the mixer's
/// music and sound groups, and holds the music and sound switches of the settings.
class SoundManager : public SingletonPersistent<SoundManager> {
public:
    host::Ref<Harlune::Common::SaveLoadSystem::DataSaver> dataSaver;
    host::Ref<Harlune::Common::SaveLoadSystem::DataLoader> dataLoader;
    std::shared_ptr<host::AudioMixer> masterMixer;
    /// The groups music and effects play through; each exposes a volume parameter named
    /// like the group.
    std::string musicMixer = "Music";
    std::string soundMixer = "Sound";
    std::shared_ptr<SettingData> settingData;

    void Awake() override;
    /// Applies (and saves) the saved switches.
    void Start() override;

    /// Music on (0 dB) or off (−80 dB); saved in the settings.
    void MusicSetting(bool isValue);
    /// Sound effects on (0 dB) or off (−80 dB); saved in the settings.
    void SoundSetting(bool isValue);

    /// Loops clip as the background music, unless it is already the one playing.
    void PlayBackgroundMusic(const std::shared_ptr<host::AudioClip>& clip);
    /// Plays an effect once over whatever plays.
    void PlaySound(const std::shared_ptr<host::AudioClip>& clip);

    static constexpr float kOnDecibels = 0;
    static constexpr float kOffDecibels = -80;

private:
    void Switch(const std::string& group, bool isValue, bool SettingData::*flag);
    host::AudioSource* music_ = nullptr;
    host::AudioSource* effects_ = nullptr;
};
