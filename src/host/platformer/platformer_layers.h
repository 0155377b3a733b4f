#pragma once

#include <cstdint>

#include "host/physics/layer_mask.h"

namespace host {

/// The layers that levels are made of, at fixed numbers so maps and saves can name them.
namespace PlatformerLayers {
inline constexpr int Player = 8;
inline constexpr int Enemies = 9;
inline constexpr int Ground = 10;           ///< solid
inline constexpr int Platforms = 11;        ///< solid
inline constexpr int OneWayPlatforms = 12;  ///< solid only from above
inline constexpr int MovingPlatforms = 13;  ///< solid, carries what stands on it
inline constexpr int Pickups = 14;
inline constexpr int Projectiles = 15;
inline constexpr int Triggers = 16;

/// Names the layers above (idempotent); every level scene calls it before building.
inline void Define() {
    LayerMask::DefineLayer(Player, "Player");
    LayerMask::DefineLayer(Enemies, "Enemies");
    LayerMask::DefineLayer(Ground, "Ground");
    LayerMask::DefineLayer(Platforms, "Platforms");
    LayerMask::DefineLayer(OneWayPlatforms, "OneWayPlatforms");
    LayerMask::DefineLayer(MovingPlatforms, "MovingPlatforms");
    LayerMask::DefineLayer(Pickups, "Pickups");
    LayerMask::DefineLayer(Projectiles, "Projectiles");
    LayerMask::DefineLayer(Triggers, "Triggers");
}

inline constexpr std::uint32_t Bit(int layer) { return 1u << layer; }
/// What a character stands on and bumps into.
inline constexpr std::uint32_t kSolidMask = Bit(Ground) | Bit(Platforms) | Bit(MovingPlatforms);
inline constexpr std::uint32_t kOneWayMask = Bit(OneWayPlatforms);
}  // namespace PlatformerLayers

}  // namespace host
