/*
 * Turns a weapon use into a shot from the pool on the same object.
 */
#include "host/platformer/projectile_weapon.h"

#include "host/platformer/character.h"
#include "host/platformer/object_pooler.h"
#include "host/platformer/projectile.h"

namespace host {

void ProjectileWeapon::Use() {
    auto* pool = gameObject()->GetComponent<ObjectPooler>();
    if (!pool) return;
    GameObject* shot = pool->GetPooledGameObject();
    // Fire has already started the cooldown, so a use that gets no shot still costs
    // TimeBetweenUses.
    if (!shot) return;
    Character* owner = Owner();
    const bool right = !owner || owner->IsFacingRight();
    const Vector3 origin = owner ? owner->transform().position() : transform().position();
    shot->transform.SetPosition(
        {origin.x + (right ? SpawnOffset.x : -SpawnOffset.x), origin.y + SpawnOffset.y, origin.z});
    auto* projectile = shot->GetComponent<Projectile>();
    if (projectile) {
        projectile->SetDirection(
            {right ? ProjectileDirection.x : -ProjectileDirection.x, ProjectileDirection.y});
        projectile->SetOwner(owner ? owner->gameObject() : gameObject());
    }
    // Activated last, so that OnEnable launches from the final position with the aim and owner
    // already set.
    shot->SetActive(true);
    last_ = shot;
}

}  // namespace host
