#pragma once

#include <cstdint>

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/platformer/platformer_layers.h"

namespace host {

class Collider2D;
class Rigidbody2D;

/// Something thrown: flies along Direction at Speed (or falls under gravity with
/// UseGravity, a bomb), deactivates (back to its pool) on hitting HitMask or after LifeTime.
/// Needs a trigger collider; gets a Rigidbody2D at Awake when it has none. A DamageOnTouch on
/// the same object does the hurting.
class Projectile : public Behaviour {
public:
    Vector2 Direction{1, 0};
    /// Units per second.
    float Speed = 8;
    /// Seconds before it vanishes on its own.
    float LifeTime = 3;
    /// A bomb: a dynamic body thrown with Direction·Speed that gravity pulls down.
    bool UseGravity = false;
    std::uint32_t HitMask = PlatformerLayers::kSolidMask;

    /// Aims it (normalised) and restarts its life; call before activating, or after.
    void SetDirection(Vector2 direction);
    /// Who threw it: never hit, and the DamageOnTouch beside it spares them too.
    void SetOwner(GameObject* owner);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(Collider2D* other) override;

private:
    void Launch();

    Ref<Rigidbody2D> body_;
    Ref<GameObject> owner_;
    float age_ = 0;
    bool hit_ = false;  // deactivates at the next Update
};

}  // namespace host
