#include "level_ui/ui_setting.h"

#include "game_state/game_constant.h"
#include "host/ui/toggle.h"
#include "level/sound_manager.h"

void SettingSwitches::Start() {
    if (!settingData) return;
    if (music) music->SetIsOnWithoutNotify(settingData->isMusic);
    if (sound) sound->SetIsOnWithoutNotify(settingData->isSound);
    if (vibration) vibration->SetIsOnWithoutNotify(settingData->isVibration);
}

void SettingSwitches::ChangeValueMusic(bool ischange) {
    if (SoundManager* manager = SoundManager::Instance()) manager->MusicSetting(ischange);
}

void SettingSwitches::ChangeValueSound(bool ischange) {
    if (SoundManager* manager = SoundManager::Instance()) manager->SoundSetting(ischange);
}

void SettingSwitches::ChangeValueVibration(bool ischange) {
    if (!settingData) return;
    settingData->isVibration = ischange;
    if (!dataSaver) return;
    std::shared_ptr<SettingData> data = settingData;
    // The switch holds for this run even when the store refuses it (that is reported apart).
    dataSaver->Save<SettingData>(data.get(),
                                 [data](bool) { GameConstant::isVibrate = data->isVibration; });
}
