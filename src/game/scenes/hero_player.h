#pragma once

#include <memory>

#include "host/engine/math.h"
#include "host/engine/prefab.h"

struct GameAssets;

/// The hero's collision box in world units; its bottom edge is at the hero's feet (origin).
inline constexpr host::Vector2 kHeroBodySize{0.7f, 1.5f};
/// The blade's damage area (facing right, centre from the feet): as far and as high as the
/// drawn swing reaches.
inline constexpr host::Vector2 kHeroBladeSize{1.05f, 1.76f};
inline constexpr host::Vector2 kHeroBladeOffset{0.73f, 0.88f};
/// What the blade does to what it strikes: thrown back (units per second, x away from the
/// hero, y up; the push fades over kHeroBladeKnockbackSeconds) after both stand still for
/// kHeroHitStopSeconds (three physics steps), so a hit is felt.
inline constexpr host::Vector2 kHeroBladeKnockback{8, 4};
inline constexpr float kHeroBladeKnockbackSeconds = 0.25f;
inline constexpr float kHeroHitStopSeconds = 0.06f;
/// Back from a lost heart, the hero blinks and nothing hurts him for this long (a pit
/// still ends him), so the enemy that took the heart cannot take the next at once.
inline constexpr float kHeroRespawnGraceSeconds = 1.5f;

/// The playable hero of a level: a Player character tagged "Player" whose origin is at its
/// feet, with the kinematic controller, walking, jumping (double jump), stomping, a melee
/// blade, one life of health, the coin magnet (off until granted) and the skin and weapon
/// of the wardrobe (or of a trial). The rig is the child "Model", so turning round flips
/// the picture and never the colliders.
host::Prefab HeroPlayerPrefab(std::shared_ptr<GameAssets> assets);
