#pragma once

#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/engine/responses.h"

namespace Harlune::Common::BaseSystem::PoolingSystem {

/// Marks a scene object as poolable: which group (template) it belongs to and whether it
/// is handed out. Sits on the root of a pool template.
class PoolItem : public host::Behaviour {
public:
    /// The item's main component, for the users of the item (set by the designer).
    host::Ref<host::Component> componentMain;
    /// Called each time the item is handed out, to reset its data. This is also where an
    /// item reused from the queue is switched back on; the pool does not do it.
    host::Responses<> OnInitDataEvent;

    host::Component* ComponentMain() const { return componentMain.get(); }
    /// The group (template instance id) the item belongs to; 0 until handed out.
    int GroupInstanceId() const { return groupInstanceId_; }
    void SetGroupInstanceId(int value) { groupInstanceId_ = value; }
    /// True from hand-out to return.
    bool IsUsing() const { return isUsing_; }
    void SetIsUsing(bool value) { isUsing_ = value; }

    /// Hands the item out as a member of group poolControlTypeId (also adopts an item made
    /// elsewhere): sets the group, marks it in use and calls OnInitDataEvent.
    void StartLifeCycle(int poolControlTypeId);
    /// Marks it idle and switches its object off.
    void EndPoolLifeCycle();
    /// Destroys its object (at the end of the frame) when it belongs to group poolType.
    void ReleasePool(int poolType);

private:
    int groupInstanceId_ = 0;
    bool isUsing_ = false;
};

}  // namespace Harlune::Common::BaseSystem::PoolingSystem
