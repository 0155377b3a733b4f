#pragma once

#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/engine/sequence.h"

namespace host {
class Animator;
class Collider2D;
class EdgeCollider2D;
class FeedbackPlayer;
}  // namespace host

/// A crumbling platform: a character landing on it makes it give way after
/// `fallingDuration` seconds; it comes back `autoRespawnDuration` seconds later.
class TemplateFalling : public host::Behaviour {
public:
    /// Gets "falling" when the fall starts and "revive" when the platform is back.
    host::Ref<host::Animator> animator;
    /// The surface the character stands on; switched off while the platform is gone.
    host::Ref<host::EdgeCollider2D> edgeCollider;
    /// Seconds from the landing to the collider going off.
    float fallingDuration = 2;
    /// Seconds from the collider going off to it coming back.
    float autoRespawnDuration = 3;
    /// Kept for the designer; this component does not play it.
    host::Ref<host::FeedbackPlayer> ActivationFeedback;

    /// Fills missing animator and collider references from the same object.
    void Awake() override;
    /// A controller touching ground below starts a fall; each entry starts its own.
    void OnTriggerEnter2D(host::Collider2D* other) override;

private:
    host::Sequence Fall(float seconds);
    host::Sequence Return(float seconds);
};
