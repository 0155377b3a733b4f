#include "host/platformer/object_pooler.h"

#include "host/engine/prefab.h"
#include "host/engine/scene_manager.h"

namespace host {

std::string ObjectPooler::PoolName() const { return gameObject()->name; }

GameObject* ObjectPooler::Waiting() {
    if (!waiting_) {
        // A root of its own, so pooled objects do not move with (or vanish with the
        // deactivation of) the object that owns the pool.
        waiting_ = CreateGameObject("[Pool] " + PoolName());
    }
    return waiting_.get();
}

GameObject* ObjectPooler::AddOne(const Prefab& prefab) {
    GameObject* room = Waiting();
    GameObject* copy = Instantiate(prefab, room);
    if (copy) copy->SetActive(false);
    return copy;
}

}  // namespace host
