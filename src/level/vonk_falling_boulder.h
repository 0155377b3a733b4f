#pragma once

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class Animator;
class Collider2D;
class Rigidbody2D;
}  // namespace host

/// A boulder that shakes when a character passes below and then drops for good.
class Vonk_FallingBoulder : public host::Behaviour {
public:
    /// Seconds of shaking before the fall.
    float TimeBeforeFall = 2;
    /// The boulder's body; the designer keeps it from moving until it falls (made dynamic then).
    host::Ref<host::Rigidbody2D> rigid;
    /// Gets the bool "Shaking" while the boulder shakes.
    host::Ref<host::Animator> animator;
    /// Whether the shaking countdown runs.
    bool isFalling = false;

    /// Seconds left before the fall.
    float timer() const { return _timer; }

    /// Fills missing body and animator references from the same object.
    void Awake() override;
    /// Takes the body and animator on its own object and sets the timer to TimeBeforeFall.
    void Start() override;
    /// A collider whose object has a character controller starts the shaking.
    void OnTriggerEnter2D(host::Collider2D* other) override;
    /// Counts down one physics step at a time, then lets the boulder fall.
    void FixedUpdate() override;

private:
    float _timer = 0;
};
