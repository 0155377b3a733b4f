/*
 * Joins the progress saved on the device with the design tables and leaves the result in records
 * held by shared pointer. Start runs the steps in a fixed order because later ones read what
 * earlier ones filled: the worn skin and held weapon come from the merged tables, and the
 * retention report carries the loaded level. Saved rows match design rows by position, not by id,
 * so reordering a design table would hand a player's unlocks to other items. The loading steps
 * return early when a record they need is null.
 */
#include "game_state/data_manager.h"

#include <string>

#include "game_state/analytics_events.h"
#include "game_state/analytics_tracking.h"
#include "game_state/game_constant.h"
#include "host/engine/guarded.h"
#include "host/platform/clock.h"
#include "host/platform/player_prefs.h"

namespace {

// Given to Save where the outcome is not acted on.
void NoCallback(bool) {}

}  // namespace

void DataManager::Start() {
    // An instance that is not the registered one stops here and leaves the shared records alone.
    if (!IsRegisteredInstance()) return;
    // A failed save in one step must not keep the later steps from loading the player's
    // progress: a record left at its empty state would be saved over the real one later.
    host::Guarded("DataManager.LoadingSkins", [this] { LoadingSkins(); });
    host::Guarded("DataManager.LoadingSkinUse", [this] { LoadingSkinUse(); });
    host::Guarded("DataManager.LoadingWeapon", [this] { LoadingWeapon(); });
    host::Guarded("DataManager.LoadingWeaponUse", [this] { LoadingWeaponUse(); });
    host::Guarded("DataManager.LoadingPlayerData", [this] { LoadingPlayerData(); });
    host::Guarded("DataManager.LoadingSettingData", [this] { LoadingSettingData(); });
    // The level is read when the lambda runs, after LoadingPlayerData has filled it; without a
    // player record the report carries level 0.
    host::Guarded("DataManager.CheckRetention",
                  [this] { CheckRetention(playerData ? playerData->levelUnlock : 0); });
}

// Must run before the record is saved again, since it reads the text still stored under key.
// Without a loader or its provider no copy is made and only the warning is logged.
void DataManager::KeepStoredTextAside(std::string_view key, const char* why) {
    std::string message = "saved record \"" + std::string(key) + "\" " + why;
    auto* loader = dataLoader.get();
    if (loader && loader->provider) {
        const std::string text = loader->provider->Read(key);
        message += "; its text is kept under \"" + loader->provider->KeepAside(key, text) + "\"";
    }
    host::Log::Warning(message);
}

// With no saved record the table is built from the design and stored at once. Otherwise the saved
// flags are laid over fresh design rows: with 10 saved skins and 12 in the design, rows 0 to 9
// take the player's flags and rows 10 and 11 start with the design's own.
void DataManager::LoadingSkins() {
    if (!costumesData || !realTimeCostumeData) return;
    auto& design = costumesData->skins;
    auto& table = realTimeCostumeData->skins;
    if (!host::PlayerPrefs::HasKey(RealTimeCostumeData::ClassName)) {
        table.clear();
        for (const auto& d : design) table.push_back(EquipmentModelRealTime::FromDesign(*d));
        if (dataSaver) dataSaver->Save<RealTimeCostumeData>(realTimeCostumeData.get(), NoCallback);
        return;
    }
    if (dataLoader) dataLoader->Load<RealTimeCostumeData>(realTimeCostumeData.get());
    // The shared pointers in modelRealTimes keep the loaded rows alive while the table is emptied
    // and rebuilt.
    for (const auto& saved : table) modelRealTimes.push_back(saved);
    table.clear();
    size_t n = modelRealTimes.size();
    if (n > design.size()) {
        // Positions link the tables, so saved skins past the design table have no
        // catalogue entry; keep the player's text before the shorter table is saved.
        KeepStoredTextAside(RealTimeCostumeData::ClassName,
                            ("holds " + std::to_string(n) + " skins but the design table only " +
                             std::to_string(design.size()) + "; the extra ones are dropped")
                                .c_str());
        n = design.size();
    }
    for (size_t i = 0; i < n; ++i) {
        // Starting from the design row lets prices, names and sprites follow the current
        // catalogue; just the two flags below come from the save.
        auto merged = EquipmentModelRealTime::FromDesign(*design[i]);
        merged->isUnlock = modelRealTimes[i]->isUnlock;
        merged->isUse = modelRealTimes[i]->isUse;
        table.push_back(merged);
    }
    for (size_t j = n; j < design.size(); ++j)
        table.push_back(EquipmentModelRealTime::FromDesign(*design[j]));
    // Stores the merged table, so the saved record has one row per design skin again.
    if (dataSaver) dataSaver->Save<RealTimeCostumeData>(realTimeCostumeData.get(), NoCallback);
}

void DataManager::LoadingSkinUse() {
    if (!costumesData || !realTimeSelectSkin || !realTimeCostumeData) return;
    for (const auto& skin : realTimeCostumeData->skins) {
        // Copies the values instead of sharing the pointer, so the selected skin stays a record of
        // its own. If several rows are marked as worn the last one wins; if none is, the model
        // keeps what it had.
        if (skin->isUnlock && skin->isUse) realTimeSelectSkin->model->CopyValuesFrom(*skin);
    }
}

void DataManager::LoadingWeapon() {
    if (!weaponData) return;
    if (!host::PlayerPrefs::HasKey(WeaponData::ClassName)) {
        if (dataSaver) dataSaver->Save<WeaponData>(weaponData.get(), NoCallback);
        return;
    }
    if (!temporaryWeaponData) return;
    // Loads into a scratch record, so the design table keeps its sprites and any rows the save
    // does not cover.
    if (dataLoader) dataLoader->Load<WeaponData>(temporaryWeaponData.get());
    const auto& saved = temporaryWeaponData->weapons;
    size_t count = saved.size();
    if (count > weaponData->weapons.size()) {
        KeepStoredTextAside(
            WeaponData::ClassName,
            ("holds " + std::to_string(count) + " weapons but the design table only " +
             std::to_string(weaponData->weapons.size()) + "; the extra ones are dropped")
                .c_str());
        count = weaponData->weapons.size();
    }
    // Design weapons past the saved count keep their own flags. The merged table is not written
    // back here.
    for (size_t i = 0; i < count; ++i) {
        WeaponModel& w = *weaponData->weapons[i];
        w.id = saved[i]->id;
        w.isUnlock = saved[i]->isUnlock;
        w.isUse = saved[i]->isUse;
    }
}

void DataManager::LoadingWeaponUse() {
    if (!weaponData || !weaponSelected) return;
    for (const auto& w : weaponData->weapons) {
        if (!w->isUnlock || !w->isUse) continue;
        WeaponModel& held = *weaponSelected->model;
        held.isUnlock = true;
        held.isUse = true;
        // The two flags and the sprite are all that goes across; the last weapon both unlocked and
        // in use wins.
        held.sprWeapon = w->sprWeapon;
    }
}

// Without a loader the record is left untouched, even by the starting values. Nothing is saved
// here, so a new player's record is not stored by this step.
void DataManager::LoadingPlayerData() {
    if (!playerData || !dataLoader) return;
    const bool saved = host::PlayerPrefs::HasKey(PlayerData::ClassName);
    // A new player's values; a saved record then overwrites what it can. Members that a
    // damaged text cannot give (its text is kept aside) stay at a new player's values
    // instead of zero hearts on level 0.
    playerData->levelUnlock = 1;
    playerData->live = 3;
    playerData->coin = 0;
    if (saved) dataLoader->Load<PlayerData>(playerData.get());
}

void DataManager::LoadingSettingData() {
    if (!settingData) return;
    if (host::PlayerPrefs::HasKey(SettingData::ClassName) && dataLoader) {
        dataLoader->Load<SettingData>(settingData.get());
    }
    // Runs with or without a saved record, so the shared flag also picks up the default held in
    // settingData.
    GameConstant::isVibrate = settingData->isVibration;
}

// The first run stores today's date and reports nothing. Later runs count whole calendar days, as
// both dates drop their time: first login on 1 March and today 4 March give d = 3 and the day 3
// event, while 3 March gives d = 2 and no event.
void DataManager::CheckRetention(int currentLevel) {
    const host::DateTime today = host::Clock::Now().Date();
    if (!host::PlayerPrefs::HasKey("FirstLogin")) {
        host::PlayerPrefs::SetString("FirstLogin", host::FormatShortDate(today));
        return;
    }
    const auto first = host::ParseDateTime(host::PlayerPrefs::GetString("FirstLogin"));
    if (!first) {
        host::Log::Warning("saved date \"FirstLogin\" could not be read; no retention report");
        return;
    }
    const std::int64_t d = (today - first->Date()).Days();
    const char* logName = d == 1    ? AnalyticsEvents::D1Retention
                          : d == 3  ? AnalyticsEvents::D3Retention
                          : d == 7  ? AnalyticsEvents::D7Retention
                          : d == 14 ? AnalyticsEvents::D14Retention
                                    : nullptr;
    if (logName) AnalyticsTracking::TrackRetention(logName, std::to_string(currentLevel));
}
