#pragma once

#include <cstdint>

#include "host/engine/math.h"
#include "host/engine/ref.h"
#include "host/platformer/platformer_layers.h"
#include "host/platformer/weapon.h"

namespace host {

class DamageOnTouch;

/// A swing: a damage area (a trigger box with DamageOnTouch on a child "DamageArea" it
/// makes itself) appears in front of the owner InitialDelay after the use, for
/// ActiveDuration seconds.
class MeleeWeapon : public Weapon {
public:
    Vector2 AreaSize{1, 1};
    /// From the owner's origin, for an owner facing right (mirrored when facing left).
    Vector2 AreaOffset{0.7f, 0.5f};
    float InitialDelay = 0.05f;
    float ActiveDuration = 0.2f;
    int DamageCaused = 1;
    /// Given to the area's DamageOnTouch: the push on what is struck (x away from the owner,
    /// y up, units per second), the seconds it fades over, and the hit-stop of both, seconds.
    Vector2 KnockbackForce{6, 6};
    float KnockbackControlDelay = 0.2f;
    float HitStopDuration = 0;
    std::uint32_t TargetLayerMask = PlatformerLayers::Bit(PlatformerLayers::Enemies);

    /// The area's object (made at Awake).
    GameObject* DamageArea() const { return area_.get(); }
    bool AreaActive() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

protected:
    void Use() override;

private:
    void PlaceArea();

    Ref<GameObject> area_;
    Ref<DamageOnTouch> damage_;
    float delayLeft_ = -1;  // seconds until the area appears (<0: none pending)
    float activeLeft_ = 0;  // seconds the area stays
};

}  // namespace host
