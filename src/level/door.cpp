/*
 * Slides a kinematic block between its placed position and one height above it. Open and Close
 * only set a flag once the closed position is known. FixedUpdate does the moving, one bounded step
 * at a time, so reversing in mid-slide continues from the current position.
 */
#include "level/door.h"

#include <cmath>

#include "host/engine/time.h"
#include "host/physics/box_collider2d.h"
#include "host/physics/rigidbody2d.h"
#include "host/platformer/platformer_layers.h"

void Door::Awake() {
    host::GameObject* self = gameObject();
    self->layer = host::PlatformerLayers::Ground;
    box_ = self->GetComponent<host::BoxCollider2D>();
    if (!box_) box_ = self->AddComponent<host::BoxCollider2D>();
    body_ = self->GetComponent<host::Rigidbody2D>();
    if (!body_) body_ = self->AddComponent<host::Rigidbody2D>();
    // Kinematic so that a slide sweeps (and carries a character standing on top) instead of
    // teleporting a static shape.
    body_->SetBodyType(host::RigidbodyType2D::Kinematic);
    body_->SetFreezeRotation(true);
}

void Door::Start() { Place(); }

void Door::Place() {
    // Taken once: a door opened before its Start keeps the position from that call, and later
    // calls cannot record a half-open place as closed.
    if (placed_) return;
    const host::Vector3 p = transform().position();
    closedPosition_ = {p.x, p.y};
    placed_ = true;
}

float Door::Height() const {
    const host::BoxCollider2D* box = box_.get();
    return box ? box->size.y * std::fabs(transform().localScale.y) : 0;
}

void Door::Open() {
    Place();
    open_ = true;
}

void Door::Close() {
    Place();
    open_ = false;
}

void Door::Toggle() {
    if (open_)
        Close();
    else
        Open();
}

void Door::FixedUpdate() {
    host::Rigidbody2D* body = body_.get();
    if (!body || !placed_) return;
    const float height = Height();
    const host::Vector2 goal{closedPosition_.x, closedPosition_.y + (open_ ? height : 0)};
    const host::Vector2 now = body->position();
    const float gap = goal.y - now.y;
    // The x test keeps a door that has been shifted sideways from counting as arrived.
    if (std::fabs(gap) < 1e-4f && now.x == goal.x) return;
    // At height 3, 0.6 seconds and a physics step of 0.02 seconds this is 0.1 units; a
    // slideSeconds of zero or less covers the whole height in one step.
    const float step =
        slideSeconds > 0 ? height / slideSeconds * host::Time::fixedDeltaTime : height;
    const float move = std::fabs(gap) <= step ? gap : (gap > 0 ? step : -step);
    body->MovePosition({goal.x, now.y + move});
}
