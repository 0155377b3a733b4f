/*
 * Builds the run's shared assets around the design tables and fills the selected skin and weapon
 * from the entries that are both owned and in use.
 */
#include "game/game_assets.h"

std::shared_ptr<GameAssets> GameAssets::Create(DesignTables design) {
    auto assets = std::make_shared<GameAssets>();
    // The loops read the stored tables, since design has been moved from.
    assets->design = std::move(design);
    for (const auto& skin : assets->design.costumes->skins) {
        if (skin->isUnlock && skin->isUse)
            assets->selectedSkin->model = EquipmentModelRealTime::FromDesign(*skin);
    }
    for (const auto& weapon : assets->design.weapons->weapons) {
        if (weapon->isUnlock && weapon->isUse) *assets->selectedWeapon->model = *weapon;
    }
    return assets;
}
