/*
 * Finds a bomb pool on its own object and hands out bombs from it. SpawnProjectile returns nullptr
 * until Start has found a pool or ObjectPooler has been set by other means. It places and
 * activates the bomb but does not move it afterwards.
 */
#include "level/bat_bomber_attack.h"

#include <string>

#include "host/engine/log.h"
#include "host/platformer/multiple_object_pooler.h"
#include "host/platformer/poolable_object.h"
#include "host/platformer/simple_object_pooler.h"

void BatBomberAttack::Start() {
    if (_poolInitialized) return;
    host::GameObject* self = gameObject();
    if (auto* multiple = self->GetComponent<host::MultipleObjectPooler>()) ObjectPooler = multiple;
    // A one-kind pool on the same object takes precedence.
    if (auto* simple = self->GetComponent<host::SimpleObjectPooler>()) ObjectPooler = simple;
    // A pooler assigned beforehand also passes this test, even with none on the object.
    if (!ObjectPooler) {
        host::Log::Warning(
            self->name +
            " : no object pooler (simple or multiple) is attached to this Projectile "
            "Weapon, it won't be able to shoot anything.");
        // The flag stays false, so a further call to Start searches again.
        return;
    }
    _poolInitialized = true;
}

host::GameObject* BatBomberAttack::SpawnProjectile() {
    host::ObjectPooler* pool = ObjectPooler.get();
    if (!pool) return nullptr;
    host::GameObject* bomb = pool->GetPooledGameObject();
    if (!bomb) return nullptr;
    if (!bomb->GetComponent<host::PoolableObject>()) {
        host::Log::Error(gameObject()->name +
                         " is trying to spawn objects that don't have a PoolableObject component.");
        return nullptr;
    }
    const host::GameObject* from = spawnPosition ? spawnPosition.get() : gameObject();
    bomb->transform.SetPosition(from->transform.position());
    // Activated only after it has been placed, so whatever runs on enabling sees the spawn
    // position rather than the place of its last use.
    bomb->SetActive(true);
    return bomb;
}
