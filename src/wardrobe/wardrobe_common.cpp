/*
 * Helpers that draw a weapon in a hand, sort skins onto the Coin shelf, report purchases and send
 * the player into a trial level. GameConstant::idCurrentLevel ties the last two together:
 * StartTrialLevel writes it and BuySkinLevel reads it for the purchase event. Null renderers,
 * objects and records are tolerated.
 */
#include "wardrobe/wardrobe_common.h"

#include <algorithm>

#include "game_state/analytics_events.h"
#include "game_state/analytics_tracking.h"
#include "game_state/equipment.h"
#include "game_state/game_constant.h"
#include "game_state/level_tables.h"
#include "game_state/player_data.h"
#include "game_state/weapon.h"
#include "host/engine/object.h"
#include "host/render/sprite_renderer.h"
#include "services/loading.h"

void WeaponPictures::Show(const SpriteWeapon& weapon) const {
    auto put = [](const host::Ref<host::SpriteRenderer>& renderer,
                  const std::shared_ptr<host::Sprite>& sprite) {
        if (renderer) renderer->sprite = sprite;
    };
    put(sprWeapon, weapon.weapon);
    put(fx, weapon.fx);
    put(fx_end, weapon.fx_end);
    put(fx_smash, weapon.fx_smash);
    put(fx_smash_end, weapon.fx_smash_end);
}

namespace Wardrobe {

bool OnCoinShelf(const EquipmentModelRealTime& skin) {
    // isCoin wins over the other flags, so a skin that is both coin and premium is still listed
    // here.
    return skin.isCoin || (!skin.isPremium && !skin.isRescue);
}

void SetShown(const host::Ref<host::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

std::string BuySkinLevel(const PlayerData* playerData) {
    // A current level of 6 is reported as "5"; at 0 the unlocked level is used, or "0" without
    // player data.
    if (GameConstant::idCurrentLevel > 0) return std::to_string(GameConstant::idCurrentLevel - 1);
    return std::to_string(playerData ? playerData->levelUnlock : 0);
}

void LogBuySkin(const std::string& assetName, const char* type, const PlayerData* playerData) {
    AnalyticsTracking::TrackEvent(AnalyticsEvents::BuySkin,
                                  AnalyticsArgs{{AnalyticsParams::Skin, assetName},
                                                {AnalyticsParams::Level, BuySkinLevel(playerData)},
                                                {AnalyticsParams::Type, std::string(type)}});
}

int TrialLevel(int levelUnlock, int levelCount) {
    // Returning early keeps std::clamp from getting an upper bound below its lower one, which is
    // undefined.
    if (levelCount < 1) return std::max(levelUnlock, 1);
    // With 10 levels, an unlocked level of 11 gives 10, 14 gives 13 and is clamped to 10, and 0 is
    // raised to 1.
    const int level = levelUnlock > levelCount ? levelUnlock - 1 : levelUnlock;
    // A shrunk level list or a blank record must not start a level that does not exist.
    return std::clamp(level, 1, levelCount);
}

void StartTrialLevel(const LevelConfig* levelConfig, const PlayerData* playerData) {
    // Without both records the current level keeps its old value, and the scene is opened all the
    // same.
    if (levelConfig && playerData)
        GameConstant::idCurrentLevel =
            TrialLevel(playerData->levelUnlock, static_cast<int>(levelConfig->levels.size()));
    Loading::GoToScene(GameConstant::GamePlay);
}

}  // namespace Wardrobe
