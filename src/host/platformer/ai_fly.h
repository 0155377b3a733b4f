#pragma once

#include "host/engine/math.h"
#include "host/engine/object.h"

namespace host {

/// Moves its object from its start to start + Offset and back at Speed, forever (a bat). No
/// controller needed; faces a Character on the object the way it flies.
class AIFly : public Behaviour {
public:
    Vector2 Offset{3, 0};
    /// Units per second.
    float Speed = 2;

    void Start() override;
    void Update() override;

private:
    Vector2 start_;
    float travelled_ = 0;  // 0..length forward, then back
    bool outward_ = true;
};

}  // namespace host
