#pragma once

#include <memory>
#include <vector>

#include "common/save_load/data_saver.h"
#include "common/singleton_persistent.h"
#include "game_state/equipment.h"
#include "game_state/player_data.h"
#include "game_state/weapon.h"
#include "host/engine/ref.h"

/// Brings the shared records into their run-time state once per run, before its first
/// frame: merges the saved skin flags into the design skin table by position, restores
/// the selected skin and weapon, the weapon flags, the player and the settings, then
/// runs the retention report.
class DataManager : public SingletonPersistent<DataManager> {
public:
    host::Ref<Harlune::Common::SaveLoadSystem::DataLoader> dataLoader;
    host::Ref<Harlune::Common::SaveLoadSystem::DataSaver> dataSaver;
    std::shared_ptr<allCostumes> costumesData;
    std::shared_ptr<RealTimeCostumeData> realTimeCostumeData;
    std::shared_ptr<RealTimeEquipment> realTimeSelectSkin;
    std::shared_ptr<WeaponData> weaponData;
    std::shared_ptr<WeaponData> temporaryWeaponData;
    std::shared_ptr<Weapon> weaponSelected;
    std::shared_ptr<PlayerData> playerData;
    std::shared_ptr<SettingData> settingData;
    std::vector<std::shared_ptr<EquipmentModelRealTime>> modelRealTimes;
    std::vector<std::shared_ptr<WeaponModel>> weaponModels;

    void Start() override;

    void LoadingSkins();
    void LoadingSkinUse();
    void LoadingWeapon();
    void LoadingWeaponUse();
    void LoadingPlayerData();
    void LoadingSettingData();
    /// The day-N retention report; logs through the analytics front.
    void CheckRetention(int currentLevel);

private:
    /// Keeps the stored text of key aside before a shorter table replaces it.
    void KeepStoredTextAside(std::string_view key, const char* why);
};
