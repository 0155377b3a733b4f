#pragma once

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class CharacterHandleWeapon;
class Weapon;
}  // namespace host

/// The skeleton's two-weapon switcher, driven by its animation events or AI actions.
class Vonk_SeleketonAttack : public host::Behaviour {
public:
    /// The skeleton's weapon-handling ability; nothing happens without it.
    host::Ref<host::CharacterHandleWeapon> characterHandleWeapon;
    /// The two weapons it switches between (usually children of the skeleton).
    host::Ref<host::Weapon> weapon1;
    host::Ref<host::Weapon> weapon2;

    /// Equips weapon1 (no weapon id, no combo).
    void ChangeWepon1();
    /// Equips weapon2 (no weapon id, no combo).
    void ChangeWepon2();
    /// Uses the equipped weapon.
    void Attack2();
};
