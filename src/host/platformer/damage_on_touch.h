#pragma once

#include <cstdint>
#include <vector>

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/engine/responses.h"
#include "host/platformer/platformer_layers.h"

namespace host {

class Collider2D;

/// On a trigger collider: hurts what enters it, and keeps hurting what stays in it each
/// time its invulnerability ends. The target is a collider on TargetLayerMask whose object
/// (or a parent) has Health; the owner of this area is never hurt, and neither is anyone
/// through another damage area (a trigger with a DamageOnTouch: a weapon, not a body).
class DamageOnTouch : public Behaviour {
public:
    std::uint32_t TargetLayerMask = PlatformerLayers::Bit(PlatformerLayers::Player);
    int DamageCaused = 1;
    float FlickerDuration = 0.5f;
    float InvincibilityDuration = 0.6f;
    /// Units per second given to the target's controller, also by a blow that kills (the
    /// fallen one is thrown back): x away from the owner, y up.
    Vector2 KnockbackForce{6, 6};
    /// Seconds the target's walking leaves a knock-back alone; its push fades out meanwhile.
    float KnockbackControlDelay = 0.2f;
    /// Seconds the target and the owner, when they are characters, stop after a hit that
    /// landed (a hit-stop: the blow is felt); the knock-back starts when it ends. 0: none.
    float HitStopDuration = 0;
    /// After each hit that landed.
    Responses<> hitDamageable;

    /// Who deals the damage (knock-back pushes away from it); this object when unset.
    GameObject* Owner() const;
    void SetOwner(GameObject* owner) {
        owner_ = owner;
        hasOwner_ = owner != nullptr;
    }

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    void FixedUpdate() override;
    void OnDisable() override { inside_.clear(); }

private:
    void TryDamage(Collider2D* other);

    Ref<GameObject> owner_;
    bool hasOwner_ = false;
    std::vector<Ref<Collider2D>> inside_;
};

}  // namespace host
