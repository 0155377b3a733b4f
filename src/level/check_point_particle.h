#pragma once

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class GameObject;
}

/// A checkpoint's glow: hidden at start, shown once the checkpoint is reached.
class CheckPointParticle : public host::Behaviour {
public:
    /// The effect object.
    host::Ref<host::GameObject> particle;

    /// Hides the particle.
    void Start() override;
    /// Shows the particle; wired to the checkpoint's reached notification.
    void CheckPoint();
};
