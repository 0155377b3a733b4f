#pragma once

#include <cstdint>

#include "host/platformer/character_ability.h"
#include "host/platformer/platformer_layers.h"

namespace host {

/// Falling onto an enemy that has Health damages it and bounces the character up.
class CharacterStomp : public CharacterAbility {
public:
    std::uint32_t StompMask = PlatformerLayers::Bit(PlatformerLayers::Enemies);
    int Damage = 1;
    /// World units the bounce rises.
    float BounceHeight = 2;
    /// Rays across the feet.
    int Rays = 3;

    void FixedUpdate() override;
};

}  // namespace host
