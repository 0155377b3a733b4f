#pragma once

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class Character;
class CharacterController;
class CharacterHandleWeapon;
class Weapon;
}  // namespace host

/// Switches a character between a ground attack and an air attack: once per landing and
/// once per take-off, the first frame on the ground equipping the ground attack.
class Vonk_AutoChangeStyleAttack : public host::Behaviour {
public:
    /// Whose animator gets "MeleeAttack" = false on landing.
    host::Ref<host::Character> character;
    /// Says whether the character is on the ground.
    host::Ref<host::CharacterController> controller;
    /// Equips the weapons; nothing happens without it or the controller.
    host::Ref<host::CharacterHandleWeapon> handleWeapon;
    /// Equipped on the ground and in the air.
    host::Ref<host::Weapon> normalAttack;
    host::Ref<host::Weapon> airAttack;
    /// The switch due next: to normalAttack when isNormal, to airAttack when isAir.
    bool isNormal = true;
    bool isAir = false;

    /// Fills missing character, controller and weapon-handling references from the same object.
    void Awake() override;
    void Start() override;
    void Update() override;
};
