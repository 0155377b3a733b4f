#pragma once

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class Animator;
class CharacterController;
class CharacterJump;
class Collider2D;
class FeedbackPlayer;
}  // namespace host

/// A jump pad: a character falling inside its trigger area is thrown up to
/// `JumpPlatformBoost` units under its controller's gravity.
class JumperPlate : public host::Behaviour {
public:
    /// The height, in world units, that the throw reaches.
    float JumpPlatformBoost = 40;
    /// Whether a collider entering from below the plate also counts.
    bool CanBeActivatedFromBelow = false;
    /// The plate's animator; gets the trigger "swap" on each counted entry.
    host::Ref<host::Animator> animator;
    /// Played at each throw when set.
    host::Ref<host::FeedbackPlayer> ActivationFeedback;

    /// The controller currently remembered on the plate (nullptr when none).
    host::CharacterController* controller() const { return _controller.get(); }
    /// The jump ability found at the last throw (nullptr when none).
    host::CharacterJump* characterJump() const { return _characterJump.get(); }

    /// Remembers the entering controller (unless it comes from below and that is not
    /// allowed) and sets "swap".
    void OnTriggerEnter2D(host::Collider2D* other) override;
    /// Forgets the controller when its object leaves.
    void OnTriggerExit2D(host::Collider2D* other) override;
    /// Throws the remembered controller while it is falling and not on the ground.
    void LateUpdate() override;

private:
    host::Ref<host::CharacterController> _controller;
    host::Ref<host::CharacterJump> _characterJump;
};
