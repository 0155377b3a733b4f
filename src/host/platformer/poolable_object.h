#pragma once

#include "host/engine/object.h"
#include "host/engine/responses.h"

namespace host {

/// An object handed out by a pool. It returns to the pool by deactivating itself, either
/// through Destroy() or on its own after LifeTime seconds of being active.
class PoolableObject : public Behaviour {
public:
    /// Seconds of scaled time an activation lasts; 0 keeps it out until Destroy().
    float LifeTime = 0;
    /// Invoked each time the object comes out of the pool (activation).
    Responses<> OnSpawnComplete;

    /// Back to the pool: the object is deactivated, not removed.
    void Destroy();

    void OnEnable() override;
    void Update() override;

private:
    float activeSeconds_ = 0;
};

}  // namespace host
