/*
 * Forwards calls without arguments to the weapon-handling ability, which swaps in one of the two
 * referenced weapons or starts a shot with the equipped one; each call does nothing while that
 * ability is unset.
 */
#include "level/vonk_seleketon_attack.h"

#include "host/animation/animator.h"
#include "host/platformer/character.h"
#include "host/platformer/character_handle_weapon.h"
#include "host/platformer/weapon.h"

void Vonk_SeleketonAttack::ChangeWepon1() {
    if (host::CharacterHandleWeapon* handle = characterHandleWeapon.get())
        handle->ChangeWeapon(weapon1.get(), "", false);
}

void Vonk_SeleketonAttack::ChangeWepon2() {
    if (host::CharacterHandleWeapon* handle = characterHandleWeapon.get())
        handle->ChangeWeapon(weapon2.get(), "", false);
}

void Vonk_SeleketonAttack::Attack2() {
    if (host::CharacterHandleWeapon* handle = characterHandleWeapon.get()) handle->ShootStart();
}
