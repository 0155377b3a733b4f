/*
 * Plays sound through two audio sources, a looping one for music and one for overlapping effects.
 * Awake builds them, and Start pushes the stored switches to the mixer. Both switches go through
 * Switch, which sets the volume first, then the flag, then saves.
 */
#include "level/sound_manager.h"

#include "host/audio/audio_clip.h"
#include "host/audio/audio_mixer.h"
#include "host/audio/audio_source.h"
#include "host/engine/scene_manager.h"

void SoundManager::Awake() {
    SingletonPersistent<SoundManager>::Awake();
    // An unregistered duplicate gets no players, so its music_ and effects_ stay null and its play
    // calls return early.
    if (!IsRegisteredInstance()) return;
    if (!masterMixer) masterMixer = host::AudioMixer::Main();
    // The two players are children, so they live as long as the manager.
    music_ = host::CreateGameObject("Music", gameObject())->AddComponent<host::AudioSource>();
    music_->loop = true;
    effects_ = host::CreateGameObject("Effects", gameObject())->AddComponent<host::AudioSource>();
}

void SoundManager::Start() {
    if (!IsRegisteredInstance() || !settingData) return;
    MusicSetting(settingData->isMusic);
    SoundSetting(settingData->isSound);
}

// The member pointer picks the flag to write, so one body serves both switches. Without
// settingData the volume still changes, but nothing is recorded.
void SoundManager::Switch(const std::string& group, bool isValue, bool SettingData::*flag) {
    if (masterMixer) masterMixer->SetFloat(group, isValue ? kOnDecibels : kOffDecibels);
    if (!settingData) return;
    (*settingData).*flag = isValue;
    if (dataSaver) dataSaver->Save<SettingData>(settingData.get(), [](bool) {});
}

void SoundManager::MusicSetting(bool isValue) {
    Switch(musicMixer, isValue, &SettingData::isMusic);
}
void SoundManager::SoundSetting(bool isValue) {
    Switch(soundMixer, isValue, &SettingData::isSound);
}

void SoundManager::PlayBackgroundMusic(const std::shared_ptr<host::AudioClip>& clip) {
    if (!music_ || !clip) return;
    // Asking again for the clip now playing must not restart it; once stopped, the same clip plays
    // from here.
    if (music_->clip == clip && music_->isPlaying()) return;
    if (masterMixer) music_->group = masterMixer->FindGroup(musicMixer);
    music_->clip = clip;
    music_->Play();
}

void SoundManager::PlaySound(const std::shared_ptr<host::AudioClip>& clip) {
    if (!effects_ || !clip) return;
    if (masterMixer) effects_->group = masterMixer->FindGroup(soundMixer);
    effects_->PlayOneShot(clip);
}
