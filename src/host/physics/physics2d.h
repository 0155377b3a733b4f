#pragma once

#include <cstdint>
#include <vector>

#include "host/engine/math.h"
#include "host/physics/layer_mask.h"

namespace host {

class Collider2D;

/// What a ray cast found. Tests false when nothing was hit.
struct RaycastHit2D {
    Vector2 point;       ///< world point where the ray met the collider
    Vector2 normal;      ///< unit surface normal there, pointing back towards the ray
    float distance = 0;  ///< world units from the ray's origin
    float fraction = 0;  ///< distance / the cast's length
    /// The collider hit; valid for this frame only (keep a Ref to hold on to it).
    Collider2D* collider = nullptr;

    explicit operator bool() const { return collider != nullptr; }
};

/// The running engine's 2D physics world (Box2D 2.4), one per engine, stepped at every fixed
/// step with Time::fixedDeltaTime, before FixedUpdate. After each step, bodies write their
/// pose back to their transforms and the trigger and collision hooks are sent.
///
/// Queries see the bodies as of the last step plus bodies created since; call
/// SyncTransforms() first to see transform edits made since the step. A ray that starts
/// inside a collider does not hit that collider (handy for a controller casting from inside
/// its own box).
class Physics2D {
public:
    /// World units per second squared. Tiles are one unit and the hero under two, so the
    /// physical −9.81 reads floaty on screen; −30 makes props fall like a platformer hero
    /// falls under a typical controller gravity.
    static constexpr Vector2 kDefaultGravity{0, -30};
    static constexpr float kMaxRayDistance = 100000;  ///< longer casts are cut to this

    static Vector2 gravity();
    static void SetGravity(Vector2 unitsPerSecondSquared);

    /// Whether queries report trigger colliders (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    /// Makes two layers pass through each other (or collide again with ignore = false). The
    /// matrix is symmetric and starts with every pair colliding; contacts that the change
    /// rules out end at the next step. Applies to contacts and triggers, not to queries.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    /// The closest collider on the ray from origin along direction (any length, not zero)
    /// within distance, among the layers of layerMask.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kMaxRayDistance,
                                std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
    /// Every collider on the ray, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(
        Vector2 origin, Vector2 direction, float distance = kMaxRayDistance,
        std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers);

    /// A collider overlapping the box (centre, full size, rotation in degrees), or nullptr.
    static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angleDegrees = 0,
                                  std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
    /// Every collider overlapping the box, each once.
    static std::vector<Collider2D*> OverlapBoxAll(
        Vector2 point, Vector2 size, float angleDegrees = 0,
        std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vector2 point, float radius,
                                     std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(
        Vector2 point, float radius, std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
    static Collider2D* OverlapPoint(Vector2 point,
                                    std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers);

    /// Pushes transform and collider edits made since the last step into the bodies now.
    static void SyncTransforms();
};

}  // namespace host
