/*
 * Routes items between callers and per-template pools. The template's instance id links both
 * directions: spawning stamps it on the item as its group, and returning the item looks its pool
 * up by that group.
 */
#include "common/pooling/pool_manager.h"

#include <string>

#include "common/pooling/pool_item.h"
#include "host/engine/log.h"
#include "host/engine/prefab.h"

namespace Harlune::Common::BaseSystem::PoolingSystem {

PoolItem* PoolManager::SpawnPoolItem(const host::Prefab& poolItem, host::GameObject* parent) {
    const int key = poolItem.GetInstanceID();
    // Indexing creates an empty pool for an unseen key, and that pool stays even when the spawn
    // gives null.
    PoolItem* item = allPoolControls[key].SpawnPoolItem(poolItem, parent);
    if (item) item->StartLifeCycle(key);
    return item;
}

bool PoolManager::CheckExitPoolingType(int hashCode) const {
    return allPoolControls.contains(hashCode);
}

PoolControl* PoolManager::GetPoolControlByType(int hashCode) {
    auto it = allPoolControls.find(hashCode);
    return it == allPoolControls.end() ? nullptr : &it->second;
}

void PoolManager::EndPoolLifeCycle(PoolItem* poolItem) {
    if (!poolItem) return;
    poolItem->EndPoolLifeCycle();
    if (PoolControl* control = GetPoolControlByType(poolItem->GroupInstanceId())) {
        control->AddPool(poolItem);
    } else {
        host::Log::Error("Khong tim thay poolControl voi Id = " +
                         std::to_string(poolItem->GroupInstanceId()));
    }
}

void PoolManager::ClearPoolControl(int poolType) {
    // Only the queue is emptied; the map entry stays, so items still in use can be returned to
    // this group later.
    if (PoolControl* control = GetPoolControlByType(poolType)) control->ClearResources();
}

}  // namespace Harlune::Common::BaseSystem::PoolingSystem
