/*
 * Moves a struck-down body by setting its position, with raycasts to find walls, ceilings and
 * ground. Health's death response calls Begin, which sets the throw velocity and falling_. Update
 * then applies gravity and moves the body sideways first, then vertically from the new x. Landing
 * or a revive clears falling_, which ends the motion.
 */
#include "level/defeat_tumble.h"

#include <algorithm>
#include <cmath>

#include "host/engine/ref.h"
#include "host/engine/time.h"
#include "host/physics/physics2d.h"
#include "host/platformer/character.h"
#include "host/platformer/health.h"

void DefeatTumble::Start() {
    auto* health = gameObject()->GetComponent<host::Health>();
    if (!health) return;
    host::Ref<DefeatTumble> self(this);
    health->OnDeath.Add([self] {
        if (self) self->Begin();
    });
    health->OnRevive.Add([self] {
        if (self) self->falling_ = false;
    });
}

void DefeatTumble::Begin() {
    const host::Vector3 here = transform().position();
    float away = 1;
    for (const host::Character* c : host::Character::All())
        if (c->CharacterType == host::Character::CharacterTypes::Player) {
            // The sign points from the player to this object; an equal x counts as right.
            away = here.x >= c->transform().position().x ? 1.0f : -1.0f;
            break;
        }
    velocity_ = {Launch.x * away, Launch.y};
    falling_ = true;
}

void DefeatTumble::Update() {
    if (!falling_) return;
    // The blow's stop holds the throw too, so the hit is felt before it flies.
    if (const auto* character = gameObject()->GetComponent<host::Character>();
        character && character->InHitStop())
        return;
    const float dt = host::Time::deltaTime;
    if (dt <= 0) return;
    velocity_.y -= Gravity * dt;
    host::Vector3 p = transform().position();
    // Sideways: stop at a wall's face.
    if (const float dx = velocity_.x * dt; dx != 0) {
        const float side = dx > 0 ? 1.0f : -1.0f;
        // The ray starts at the centre, so Radius is added to cover the leading edge as well.
        const host::RaycastHit2D wall =
            host::Physics2D::Raycast({p.x, p.y}, {side, 0}, std::fabs(dx) + Radius, SolidMask);
        if (wall) {
            // Moving right to a wall at x = 5 with Radius 0.3, the centre stops at 4.7.
            p.x = wall.point.x - side * Radius;
            velocity_.x = 0;
        } else {
            p.x += dx;
        }
    }
    // Up and down: a ceiling stops the rise, the ground ends the fall.
    if (const float dy = velocity_.y * dt; dy != 0) {
        const float side = dy > 0 ? 1.0f : -1.0f;
        const host::RaycastHit2D hit =
            host::Physics2D::Raycast({p.x, p.y}, {0, side}, std::fabs(dy) + Radius, SolidMask);
        if (!hit) {
            p.y += dy;
        } else if (side > 0) {
            // Keeps the current height, or moves down if the ceiling is nearer than Radius.
            p.y = std::min(p.y, hit.point.y - Radius);
            velocity_.y = 0;
        } else {
            p.y = hit.point.y + Radius;
            // From here on Update returns at once until Begin runs again.
            falling_ = false;
        }
    }
    transform().SetPosition(p);
}
