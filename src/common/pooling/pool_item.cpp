/*
 * Records which group a pooled object belongs to and whether it is in use.
 */
#include "common/pooling/pool_item.h"

namespace Harlune::Common::BaseSystem::PoolingSystem {

void PoolItem::StartLifeCycle(int poolControlTypeId) {
    groupInstanceId_ = poolControlTypeId;
    isUsing_ = true;
    // Runs last, so the responses already see the new group and the in-use mark.
    OnInitDataEvent.Invoke();
}

void PoolItem::EndPoolLifeCycle() {
    isUsing_ = false;
    gameObject()->SetActive(false);
}

void PoolItem::ReleasePool(int poolType) {
    // The group outlives EndPoolLifeCycle, so idle items match too.
    if (groupInstanceId_ == poolType) host::Destroy(gameObject());
}

}  // namespace Harlune::Common::BaseSystem::PoolingSystem
