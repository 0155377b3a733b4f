/*
 * Keeps at most one weapon equipped and passes attack presses on to it while the character's
 * condition is Normal.
 */
#include "host/platformer/character_handle_weapon.h"

#include "host/platformer/character.h"
#include "host/platformer/weapon.h"

namespace host {

void CharacterHandleWeapon::Start() {
    // A weapon equipped before Start wins over InitialWeapon.
    if (InitialWeapon && !current_) ChangeWeapon(InitialWeapon.get(), InitialWeapon->WeaponID);
}

void CharacterHandleWeapon::ChangeWeapon(Weapon* newWeapon, std::string weaponID, bool /*combo*/) {
    Weapon* old = current_.get();
    // Equipping the same weapon again skips this, so its object is not switched off and on.
    if (old && old != newWeapon) old->gameObject()->SetActive(false);
    current_ = newWeapon;
    weaponId_ = std::move(weaponID);
    // Unequipping ends here; weaponId_ keeps whatever ID was passed.
    if (!newWeapon) return;
    if (weaponId_.empty()) weaponId_ = newWeapon->WeaponID;
    newWeapon->SetOwner(character());
    newWeapon->gameObject()->SetActive(true);
}

void CharacterHandleWeapon::ShootStart() {
    if (!AbilityPermitted || !isActiveAndEnabled()) return;
    if (Character* owner = character();
        owner && owner->ConditionState() != Character::ConditionStates::Normal)
        return;
    if (Weapon* weapon = current_.get()) weapon->WeaponStart();
}

}  // namespace host
