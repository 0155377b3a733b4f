/*
 * Chains two timed sequences: a landing starts Fall, which waits, switches the collider off and
 * starts Return, which waits and switches it on again. With the default durations, a landing at 0
 * s removes the surface at 2 s and restores it at 5 s.
 */
#include "level/template_falling.h"

#include "host/animation/animator.h"
#include "host/physics/collider2d.h"
#include "host/physics/edge_collider2d.h"
#include "host/platformer/character_controller.h"

void TemplateFalling::Awake() {
    if (!animator) animator = gameObject()->GetComponent<host::Animator>();
    if (!edgeCollider) edgeCollider = gameObject()->GetComponent<host::EdgeCollider2D>();
}

void TemplateFalling::OnTriggerEnter2D(host::Collider2D* other) {
    if (!other) return;
    auto* controller = other->gameObject()->GetComponent<host::CharacterController>();
    // Only a landing counts: a character brushing past in the air does not crumble it.
    if (!controller || !controller->IsCollidingBelow()) return;
    StartSequence(Fall(fallingDuration));
}

host::Sequence TemplateFalling::Fall(float seconds) {
    if (host::Animator* a = animator.get()) a->SetTrigger("falling");
    co_await host::Wait(seconds);
    // Looked up after the wait, not before, since the reference may have gone empty in the
    // meantime.
    if (host::EdgeCollider2D* edge = edgeCollider.get()) edge->SetEnabled(false);
    StartSequence(Return(autoRespawnDuration));
}

host::Sequence TemplateFalling::Return(float seconds) {
    co_await host::Wait(seconds);
    if (host::EdgeCollider2D* edge = edgeCollider.get()) edge->SetEnabled(true);
    if (host::Animator* a = animator.get()) a->SetTrigger("revive");
}
