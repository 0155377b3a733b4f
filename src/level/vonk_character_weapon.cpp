/*
 * Puts a weapon's pictures on the hero at start, the trial weapon taking precedence while its key
 * exists.
 */
#include "level/vonk_character_weapon.h"

#include "game_state/game_constant.h"
#include "game_state/weapon.h"
#include "host/platform/player_prefs.h"
#include "host/render/sprite_renderer.h"

void Vonk_CharacterWeapon::Start() {
    if (!host::PlayerPrefs::HasKey(GameConstant::TryWeapon)) {
        if (weapon) ReplaceWeapon(*weapon);
        return;
    }
    if (weaponTry) ReplaceWeapon(*weaponTry);
    // One start uses the trial up, whether or not a weapon was shown.
    host::PlayerPrefs::DeleteKey(GameConstant::TryWeapon);
}

void Vonk_CharacterWeapon::ReplaceWeapon(const Weapon& newWeapon) {
    // Without a model all five renderers keep their pictures.
    if (!newWeapon.model) return;
    const SpriteWeapon& s = newWeapon.model->sprWeapon;
    if (sprweapon) sprweapon->sprite = s.weapon;
    if (fx) fx->sprite = s.fx;
    if (fx_end) fx_end->sprite = s.fx_end;
    if (fx_smash) fx_smash->sprite = s.fx_smash;
    if (fx_smash_end) fx_smash_end->sprite = s.fx_smash_end;
}
