#pragma once

#include <memory>

#include "common/save_load/data_saver.h"
#include "game_state/player_data.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class Toggle;
}

/// The music, sound and vibration switches that the settings popup and the pause popup
/// share. The toggles' value-changed events are wired to the ChangeValue… operations.
class SettingSwitches : public host::Behaviour {
public:
    host::Ref<Harlune::Common::SaveLoadSystem::DataSaver> dataSaver;
    std::shared_ptr<SettingData> settingData;
    host::Ref<host::Toggle> music;
    host::Ref<host::Toggle> sound;
    host::Ref<host::Toggle> vibration;

    /// Each toggle shows its stored switch (without calling back).
    void Start() override;
    /// Through the sound manager: mutes or unmutes the music group and saves the switch.
    void ChangeValueMusic(bool ischange);
    /// Through the sound manager: mutes or unmutes the effects group and saves the switch.
    void ChangeValueSound(bool ischange);
    /// Saves the vibration switch; once saved the vibration service obeys it.
    void ChangeValueVibration(bool ischange);
};

/// The main menu's settings popup.
class Setting : public SettingSwitches {};
