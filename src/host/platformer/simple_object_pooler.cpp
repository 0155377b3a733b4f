/*
 * Lends out the first inactive prefab copy from a list, adding one when none is free and expansion
 * is allowed.
 */
#include "host/platformer/simple_object_pooler.h"

namespace host {

std::string SimpleObjectPooler::PoolName() const {
    return GameObjectToPool.name.empty() ? gameObject()->name : GameObjectToPool.name;
}

void SimpleObjectPooler::Start() { Fill(); }

void SimpleObjectPooler::Fill() {
    // Without a builder filled_ stays false, so a later call can still fill the pool.
    if (filled_ || !GameObjectToPool.builder) return;
    filled_ = true;
    for (int i = 0; i < PoolSize; ++i)
        if (GameObject* copy = AddOne(GameObjectToPool)) pooled_.emplace_back(copy);
}

GameObject* SimpleObjectPooler::GetPooledGameObject() {
    // A weapon may ask before this pool's Start ran.
    Fill();
    if (!GameObjectToPool.builder) return nullptr;
    // Destroyed copies leave empty references, which the loop below would dereference.
    std::erase_if(pooled_, [](const Ref<GameObject>& r) { return !r; });
    // Nothing marks a copy as lent: until the caller activates it, the next call returns the same
    // one.
    for (const auto& object : pooled_)
        if (!object->activeSelf() && !object->IsMarkedForDestroy()) return object.get();
    if (!PoolCanExpand) return nullptr;
    GameObject* copy = AddOne(GameObjectToPool);
    if (copy) pooled_.emplace_back(copy);
    return copy;
}

int SimpleObjectPooler::Count() const {
    int count = 0;
    for (const auto& object : pooled_)
        if (object) ++count;
    return count;
}

}  // namespace host
