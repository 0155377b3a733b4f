#pragma once

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class BoxCollider2D;
class Rigidbody2D;
}  // namespace host

/// A solid block on the "Ground" layer that slides up by its own height to open and back
/// down to close. It adds the box collider and kinematic body it needs when they are missing.
class Door : public host::Behaviour {
public:
    /// Seconds for a full slide.
    float slideSeconds = 0.6f;

    /// Slides up by the door's height from where it was placed.
    void Open();
    /// Slides back to where it was placed.
    void Close();
    /// Opens a closed door, closes an open one.
    void Toggle();
    /// Whether the door is open or opening.
    bool IsOpen() const { return open_; }

    /// Puts the door on the "Ground" layer and adds its collider and kinematic body.
    void Awake() override;
    /// Takes the closed position from where the door stands.
    void Start() override;
    /// Slides toward the open or closed position, one physics step at a time.
    void FixedUpdate() override;

private:
    float Height() const;
    void Place();
    host::Ref<host::BoxCollider2D> box_;
    host::Ref<host::Rigidbody2D> body_;
    host::Vector2 closedPosition_;
    bool placed_ = false;  // closedPosition_ taken
    bool open_ = false;
};
