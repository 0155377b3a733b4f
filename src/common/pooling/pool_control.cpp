/*
 * Serves one template's items from a first-in, first-out queue of idle ones, and copies the
 * template only when that queue is empty.
 */
#include "common/pooling/pool_control.h"

#include <string>

#include "common/pooling/pool_item.h"
#include "host/engine/log.h"
#include "host/engine/object.h"
#include "host/engine/prefab.h"

namespace Harlune::Common::BaseSystem::PoolingSystem {

PoolItem* PoolControl::SpawnPoolItem(const host::Prefab& prefab, host::GameObject* parent) {
    if (IsAvailable()) {
        PoolItem* item = resources.front().get();
        resources.pop();
        // The entry is already popped, so a dead one costs one failed call and is not met again:
        // with two dead entries queued, two calls return null and the third makes a new copy.
        if (!item) {
            host::Log::Error(
                "an idle item of pool \"" + prefab.name +
                "\" was destroyed while queued; clear the pool before its scene closes");
            return nullptr;
        }
        if (parent) item->transform().SetParent(parent);
        return item;
    }
    host::GameObject* object = host::Instantiate(prefab, parent);
    auto* item = object->GetComponent<PoolItem>();
    if (!item) {
        host::Log::Error("pool template \"" + prefab.name + "\" has no PoolItem on its root");
        // Without a PoolItem the copy could never be handed back, so it is not left in the scene;
        // item is null here and becomes the result.
        host::Destroy(object);
    }
    return item;
}

void PoolControl::AddPool(PoolItem* poolItem) { resources.push(host::Ref<PoolItem>(poolItem)); }

void PoolControl::ClearResources() { resources = {}; }

}  // namespace Harlune::Common::BaseSystem::PoolingSystem
