#pragma once

#include <string_view>

#include "common/save_load/base_data.h"

/// The player's progress, saved under "PlayerData".
struct PlayerData : Harlune::Common::SaveLoadSystem::Record<PlayerData> {
    static constexpr std::string_view ClassName = "PlayerData";

    int levelUnlock = 0;  ///< highest level unlocked, from 1
    int live = 0;         ///< hearts
    int coin = 0;

    template <class V>
    void Fields(V& v) {
        v("levelUnlock", levelUnlock);
        v("live", live);
        v("coin", coin);
    }
};

/// Music, sound and vibration switches, saved under "SettingData"; all on at first.
struct SettingData : Harlune::Common::SaveLoadSystem::Record<SettingData> {
    static constexpr std::string_view ClassName = "SettingData";

    bool isMusic = true;
    bool isSound = true;
    bool isVibration = true;

    template <class V>
    void Fields(V& v) {
        v("isMusic", isMusic);
        v("isSound", isSound);
        v("isVibration", isVibration);
    }
};
