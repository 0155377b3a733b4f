#pragma once

#include <string>

#include "host/engine/ref.h"
#include "host/platformer/character_ability.h"

namespace host {

class Weapon;

/// Holds the character's weapon: equips one (activating its object) and uses it.
class CharacterHandleWeapon : public CharacterAbility {
public:
    /// Equipped at Start when set.
    Ref<Weapon> InitialWeapon;

    Weapon* CurrentWeapon() const { return current_.get(); }
    const std::string& CurrentWeaponID() const { return weaponId_; }
    /// Deactivates the old weapon's object, activates the new one's and makes this character
    /// its owner. nullptr unequips. weaponID names it for the game (empty: the weapon's own
    /// WeaponID); combo is accepted for designers' calls and changes nothing (no combo weapons).
    void ChangeWeapon(Weapon* newWeapon, std::string weaponID = "", bool combo = false);
    /// Uses the current weapon (no-op without one or when not permitted).
    void ShootStart();

    void Start() override;

private:
    Ref<Weapon> current_;
    std::string weaponId_;
};

}  // namespace host
