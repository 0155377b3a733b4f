#pragma once

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {

class Transform;

/// Something a Magnet can pull (a coin): once told to follow, it flies to the followed
/// transform at Speed.
class Magnetic : public Behaviour {
public:
    /// Units per second.
    float Speed = 10;

    void StartFollowing(Transform* target);
    void StopFollowing();
    bool IsFollowing() const;

    void OnDisable() override;
    void Update() override;

private:
    Ref<GameObject> target_;
};

}  // namespace host
