#pragma once

#include <memory>

#include "host/engine/object.h"
#include "host/engine/ref.h"

struct Weapon;

namespace host {
class SpriteRenderer;
}

/// Shows the hero's selected weapon, or once the trial weapon ("Try Weapon").
class Vonk_CharacterWeapon : public host::Behaviour {
public:
    std::shared_ptr<Weapon> weapon;
    std::shared_ptr<Weapon> weaponTry;
    /// The blade and the four slash effects.
    host::Ref<host::SpriteRenderer> sprweapon;
    host::Ref<host::SpriteRenderer> fx;
    host::Ref<host::SpriteRenderer> fx_end;
    host::Ref<host::SpriteRenderer> fx_smash;
    host::Ref<host::SpriteRenderer> fx_smash_end;

    /// Puts the weapon's five pictures on the five renderers (a missing renderer is skipped).
    void ReplaceWeapon(const Weapon& newWeapon);

    void Start() override;
};
