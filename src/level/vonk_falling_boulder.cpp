#include "level/vonk_falling_boulder.h"

#include "host/animation/animator.h"
#include "host/engine/time.h"
#include "host/physics/collider2d.h"
#include "host/physics/rigidbody2d.h"
#include "host/platformer/character_controller.h"

void Vonk_FallingBoulder::Awake() {
    if (!rigid) rigid = gameObject()->GetComponent<host::Rigidbody2D>();
    if (!animator) animator = gameObject()->GetComponent<host::Animator>();
}

void Vonk_FallingBoulder::Start() {
    // The object's own parts win; a reference the designer set elsewhere stays otherwise.
    if (auto* body = gameObject()->GetComponent<host::Rigidbody2D>()) rigid = body;
    if (auto* a = gameObject()->GetComponent<host::Animator>()) animator = a;
    _timer = TimeBeforeFall;
}

void Vonk_FallingBoulder::OnTriggerEnter2D(host::Collider2D* other) {
    if (!other || !other->gameObject()->GetComponent<host::CharacterController>()) return;
    isFalling = true;
    if (host::Animator* a = animator.get()) a->SetBool("Shaking", true);
}

void Vonk_FallingBoulder::FixedUpdate() {
    if (!isFalling) return;
    // One physics step's worth of time, so the shake lasts TimeBeforeFall whatever the frame rate.
    _timer -= host::Time::fixedDeltaTime;
    if (_timer > 0) return;
    if (host::Animator* a = animator.get()) a->SetBool("Shaking", false);
    if (host::Rigidbody2D* body = rigid.get()) body->SetBodyType(host::RigidbodyType2D::Dynamic);
    isFalling = false;
}
