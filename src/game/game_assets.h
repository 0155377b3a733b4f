#pragma once

#include <memory>

#include "common/save_load/json_serialize_settings.h"
#include "common/save_load/prefs_serialize_provider.h"
#include "game/design_tables.h"
#include "game_state/equipment.h"
#include "game_state/player_data.h"
#include "game_state/weapon.h"

/// Every shared data asset of the run: the design tables, the saved records, the holders
/// and the save strategies. Made once at start; scenes reference it, nothing copies it.
struct GameAssets {
    DesignTables design;
    std::shared_ptr<RealTimeCostumeData> realTimeCostumeData =
        std::make_shared<RealTimeCostumeData>();
    std::shared_ptr<RealTimeEquipment> selectedSkin = std::make_shared<RealTimeEquipment>();
    std::shared_ptr<RealTimeEquipment> trySkin = std::make_shared<RealTimeEquipment>();
    std::shared_ptr<RealTimeEquipment> newSkin = std::make_shared<RealTimeEquipment>();
    std::shared_ptr<Weapon> selectedWeapon = std::make_shared<Weapon>();
    std::shared_ptr<Weapon> tryWeapon = std::make_shared<Weapon>();
    /// The empty scratch table that receives the saved weapon flags at start.
    std::shared_ptr<WeaponData> temporaryWeaponData = std::make_shared<WeaponData>();
    std::shared_ptr<PlayerData> playerData = std::make_shared<PlayerData>();
    std::shared_ptr<SettingData> settingData = std::make_shared<SettingData>();
    std::shared_ptr<Harlune::Common::SaveLoadSystem::JsonSerializeSettings> jsonSettings =
        std::make_shared<Harlune::Common::SaveLoadSystem::JsonSerializeSettings>();
    std::shared_ptr<Harlune::Common::SaveLoadSystem::PrefsSerializeProvider> prefsProvider =
        std::make_shared<Harlune::Common::SaveLoadSystem::PrefsSerializeProvider>();

    /// Builds the assets from the design tables: the holders start with the design's
    /// starting skin and weapon.
    static std::shared_ptr<GameAssets> Create(DesignTables design);
};
