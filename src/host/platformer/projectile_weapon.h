#pragma once

#include "host/engine/math.h"
#include "host/platformer/weapon.h"

namespace host {

class ObjectPooler;

/// Fires pooled projectiles: takes the ObjectPooler on its object, places the pooled object
/// at SpawnOffset from the weapon (mirrored with the owner), aims its Projectile the way the
/// owner faces and activates it.
class ProjectileWeapon : public Weapon {
public:
    Vector2 SpawnOffset{0.6f, 0.5f};
    /// Direction for an owner facing right (x mirrored when facing left).
    Vector2 ProjectileDirection{1, 0};

    /// The last object fired (nullptr before the first use or without a pool).
    GameObject* LastSpawned() const { return last_.get(); }

protected:
    void Use() override;

private:
    Ref<GameObject> last_;
};

}  // namespace host
