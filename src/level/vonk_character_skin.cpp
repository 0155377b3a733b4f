/*
 * Dresses the hero once at start, in the trial skin when the TrySkin key exists and in the
 * selected one otherwise.
 */
#include "level/vonk_character_skin.h"

#include "game_state/equipment.h"
#include "game_state/game_constant.h"
#include "host/engine/log.h"
#include "host/platform/player_prefs.h"
#include "host/render/sprite_skin.h"

void Vonk_CharacterSkin::Start() {
    if (!host::PlayerPrefs::HasKey(GameConstant::TrySkin)) {
        if (realTimeSelectSkin) ReplaceSkin(realTimeSelectSkin->model);
        return;
    }
    if (realTimeTrySkin) ReplaceSkin(realTimeTrySkin->model);
    // Deleted even if no trial skin was set, so the key counts for one start only.
    host::PlayerPrefs::DeleteKey(GameConstant::TrySkin);
}

void Vonk_CharacterSkin::ReplaceSkin(const std::shared_ptr<EquipmentModelRealTime>& equipment) {
    if (!equipment || !spriteLibrary) return;
    spriteLibrary->SetLibrary(equipment->asset());
    host::Log::Debug("hero wears skin " + equipment->assetName);
}
