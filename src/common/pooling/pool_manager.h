#pragma once

#include <unordered_map>

#include "common/pooling/pool_control.h"

namespace host {
class GameObject;
class Prefab;
}  // namespace host

namespace Harlune::Common::BaseSystem::PoolingSystem {

class PoolItem;

/// The pools of every template, keyed by the template's instance id: a data asset (held by
/// std::shared_ptr) that outlives scenes, while the pooled objects belong to their scene.
/// Clear a group with ClearPoolControl before its scene closes.
class PoolManager {
public:
    /// Group id (template instance id) → its pool.
    std::unordered_map<int, PoolControl> allPoolControls;

    /// Hands out an item of template poolItem under parent (may be null), creating the
    /// template's pool on first use: marks it in use and calls its OnInitDataEvent. A reused
    /// item is not switched back on. Null when the pool could not give one (logged).
    PoolItem* SpawnPoolItem(const host::Prefab& poolItem, host::GameObject* parent);
    /// A pool exists for that group id.
    bool CheckExitPoolingType(int hashCode) const;
    /// The pool of that group id, or null.
    PoolControl* GetPoolControlByType(int hashCode);
    /// Takes an item back: marks it idle, switches it off and queues it in its group's pool.
    /// Null is ignored; an item whose group has no pool is logged and left off, untracked.
    void EndPoolLifeCycle(PoolItem* poolItem);
    /// Forgets the idle items of that group; their objects are not destroyed.
    void ClearPoolControl(int poolType);
};

}  // namespace Harlune::Common::BaseSystem::PoolingSystem
