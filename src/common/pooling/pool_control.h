#pragma once

#include <queue>

#include "host/engine/ref.h"

namespace host {
class GameObject;
class Prefab;
}  // namespace host

namespace Harlune::Common::BaseSystem::PoolingSystem {

class PoolItem;

/// The idle items of one template, oldest first.
class PoolControl {
public:
    /// Idle items. Entries are weak: an item destroyed while queued (its scene closed) reads
    /// as absent here.
    std::queue<host::Ref<PoolItem>> resources;

    bool IsAvailable() const { return !resources.empty(); }

    /// The oldest idle item, moved under parent when parent is given (else it stays where it
    /// was, and stays switched off); with none idle, a new copy of the template under parent.
    /// Null when the template's root has no PoolItem, or when the oldest idle item was
    /// destroyed while queued (both logged as errors).
    PoolItem* SpawnPoolItem(const host::Prefab& prefab, host::GameObject* parent);
    /// Queues an idle item.
    void AddPool(PoolItem* poolItem);
    /// Forgets the idle items; their objects are not destroyed.
    void ClearResources();
};

}  // namespace Harlune::Common::BaseSystem::PoolingSystem
