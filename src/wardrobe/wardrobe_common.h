#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/save_load/data_saver.h"
#include "host/engine/ref.h"

namespace host {
class GameObject;
class SpriteRenderer;
}  // namespace host

struct EquipmentModelRealTime;
struct LevelConfig;
struct PlayerData;
struct SpriteWeapon;

/// The five renderers of a weapon in a hand: the blade and its four slash effects.
struct WeaponPictures {
    host::Ref<host::SpriteRenderer> sprWeapon;
    host::Ref<host::SpriteRenderer> fx;
    host::Ref<host::SpriteRenderer> fx_end;
    host::Ref<host::SpriteRenderer> fx_smash;
    host::Ref<host::SpriteRenderer> fx_smash_end;

    /// Puts the weapon's five pictures on the five renderers (missing renderers are skipped).
    void Show(const SpriteWeapon& weapon) const;
};

namespace Wardrobe {

/// Whether the skin belongs on the Coin shelf: a coin skin, or one of no kind at all (the
/// starting skin), which would otherwise sit in no tab and could never be worn again once
/// another skin was chosen.
bool OnCoinShelf(const EquipmentModelRealTime& skin);

/// Shows or hides an object; a missing one is skipped.
void SetShown(const host::Ref<host::GameObject>& object, bool shown);

/// The "level" of "Buy_Skin": the level played last (current − 1) once a level was
/// started in this run, else the unlocked level.
std::string BuySkinLevel(const PlayerData* playerData);
/// Logs "Buy_Skin" for the skin with that asset name, paid by type ("Coin", "Ads").
void LogBuySkin(const std::string& assetName, const char* type, const PlayerData* playerData);

/// The level a trial plays: the unlocked level, the last one once every level is finished.
int TrialLevel(int levelUnlock, int levelCount);
/// Sets the current level for a trial (when the level list is known) and opens "Game Play"
/// through the loading screen, or directly without one.
void StartTrialLevel(const LevelConfig* levelConfig, const PlayerData* playerData);

/// Saves record as T, then calls done once with whether it was written (a refused write is
/// reported by the save itself); without a saver, or one with nothing to write to, nothing
/// is written and done(false) follows, so the caller's next step always comes.
template <class T>
void SaveReporting(Harlune::Common::SaveLoadSystem::DataSaver* saver, const T* record,
                   const std::function<void(bool)>& done) {
    bool reported = false;
    bool written = false;
    if (saver && record)
        saver->Save<T>(record, [&](bool ok) {
            reported = true;
            written = ok;
        });
    if (done) done(reported && written);
}

}  // namespace Wardrobe
