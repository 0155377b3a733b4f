#pragma once

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class Rigidbody2D;
}

/// A kinematic platform on the "MovingPlatforms" layer that goes back and forth between the
/// place it starts at and `target`, carrying what stands on it. It adds a box collider and a
/// kinematic body when they are missing.
class MovingPlatform : public host::Behaviour {
public:
    /// The far end of the run, in world units.
    host::Vector2 target;
    /// Units per second.
    float speed = 2;
    /// Whether it starts moving before its first frame.
    bool MoveOnStart = true;

    /// Goes on from where it is, toward the end it was heading for.
    void StartMoving();
    /// Stops where it is (the step in progress included).
    void StopMoving();
    void Toggle();
    bool IsMoving() const { return moving_; }
    /// The place it started at.
    host::Vector2 startPosition() const { return start_; }

    /// Puts it on the "MovingPlatforms" layer and adds its collider and kinematic body.
    void Awake() override;
    /// Takes the start position; starts moving when MoveOnStart.
    void Start() override;
    /// Moves speed × step length toward the current end, turning round on reaching it.
    void FixedUpdate() override;

private:
    host::Ref<host::Rigidbody2D> body_;
    host::Vector2 start_;
    bool towardTarget_ = true;
    bool moving_ = false;
};
