/*
 * Drives a kinematic body between two points, one physics step at a time. Awake makes sure the
 * body exists, Start records the near end, and FixedUpdate asks for one move per step while
 * moving_ is set. FixedUpdate waits for started() because start_ is not taken until Start.
 */
#include "level/moving_platform.h"

#include <cmath>

#include "host/engine/time.h"
#include "host/physics/box_collider2d.h"
#include "host/physics/collider2d.h"
#include "host/physics/rigidbody2d.h"
#include "host/platformer/platformer_layers.h"

void MovingPlatform::Awake() {
    host::GameObject* self = gameObject();
    self->layer = host::PlatformerLayers::MovingPlatforms;
    if (!self->GetComponent<host::Collider2D>()) self->AddComponent<host::BoxCollider2D>();
    body_ = self->GetComponent<host::Rigidbody2D>();
    if (!body_) body_ = self->AddComponent<host::Rigidbody2D>();
    // Moved by MovePosition, so the controller of a character on top sees it move and rides it.
    body_->SetBodyType(host::RigidbodyType2D::Kinematic);
    body_->SetFreezeRotation(true);
}

void MovingPlatform::Start() {
    const host::Vector3 p = transform().position();
    start_ = {p.x, p.y};
    if (MoveOnStart) StartMoving();
}

void MovingPlatform::StartMoving() { moving_ = true; }

void MovingPlatform::StopMoving() {
    moving_ = false;
    // Overrides the move already asked of the next step, so it stops where it is now.
    if (host::Rigidbody2D* body = body_.get(); body && started())
        body->MovePosition(body->position());
}

void MovingPlatform::Toggle() {
    if (moving_)
        StopMoving();
    else
        StartMoving();
}

void MovingPlatform::FixedUpdate() {
    host::Rigidbody2D* body = body_.get();
    if (!moving_ || !body || !started() || speed <= 0) return;
    const host::Vector2 goal = towardTarget_ ? target : start_;
    const host::Vector2 now = body->position();
    const host::Vector2 gap = goal - now;
    const float distance = std::hypot(gap.x, gap.y);
    const float step = speed * host::Time::fixedDeltaTime;
    // The last step of a leg lands exactly on the goal, so the platform never overshoots. At speed
    // 2 and a 0.02 s step, step is 0.04: a gap of 0.03 ends the leg, a gap of 1 covers 4% of the
    // way. This also keeps distance above zero for the division below.
    if (distance <= step) {
        body->MovePosition(goal);
        towardTarget_ = !towardTarget_;
        return;
    }
    body->MovePosition(now + gap * (step / distance));
}
