#pragma once

#include "host/engine/math.h"

namespace host {

class GameObject;

/// Where a scene object sits for the physics: world position, summed z-rotation and the
/// product of the scales from the root down.
struct Pose2D {
    Vector2 position;
    float angleDegrees = 0;
    Vector2 scale{1, 1};
    friend bool operator==(const Pose2D&, const Pose2D&) = default;
};

/// The object's pose now (position exactly as Transform::position() gives it).
Pose2D WorldPose(const GameObject& object);

}  // namespace host
