/*
 * Chooses a walking direction each frame and hands it to the character's
 * CharacterHorizontalMovement. A wall, a missing floor or too great a distance from the start asks
 * for a turn, and however many of them apply, the direction flips at most once per frame.
 */
#include "host/platformer/ai_patrol.h"

#include <cmath>

#include "host/physics/collider2d.h"
#include "host/physics/physics2d.h"
#include "host/platformer/character.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/character_horizontal_movement.h"

namespace host {

namespace {
// Looks at all hits along the ray, because a trigger or the caster's own collider may lie before a
// real wall. Walking up the parents makes colliders on self's child objects count as its own.
bool SolidHit(Vector2 origin, Vector2 direction, float distance, std::uint32_t mask,
              const GameObject* self) {
    for (const RaycastHit2D& hit : Physics2D::RaycastAll(origin, direction, distance, mask)) {
        if (hit.collider->isTrigger) continue;
        bool own = false;
        for (const GameObject* o = hit.collider->gameObject(); o; o = o->transform.parent())
            own = own || o == self;
        if (!own) return true;
    }
    return false;
}
}  // namespace

void AIPatrol::Start() {
    direction_ = StartRight ? 1 : -1;
    startX_ = transform().position().x;
}

void AIPatrol::Update() {
    auto* walk = gameObject()->GetComponent<CharacterHorizontalMovement>();
    auto* mover = gameObject()->GetComponent<CharacterController>();
    if (!walk || !mover) return;
    if (Character* character = gameObject()->GetComponent<Character>();
        character && character->ConditionState() != Character::ConditionStates::Normal) {
        // The walk stops but direction_ is kept, so the patrol later resumes the same way.
        walk->SetHorizontalMove(0);
        return;
    }
    const Rect box = mover->Bounds();
    const float dir = static_cast<float>(direction_);
    const float front = dir > 0 ? box.x + box.width : box.x;
    // The wall rays start this far inside the front edge and are longer by as much, so they reach
    // LookAhead past the box.
    const float skin = mover->skinWidth;

    bool turn = dir > 0 ? mover->IsCollidingRight() : mover->IsCollidingLeft();
    // A wall just ahead, at knee and head height.
    for (float y : {box.y + skin * 2, box.y + box.height * 0.5f, box.y + box.height - skin})
        turn = turn || SolidHit({front - dir * skin, y}, {dir, 0}, LookAhead + skin,
                                mover->platformMask, gameObject());
    // No floor just past the front foot: a ledge.
    if (!turn && mover->IsGrounded()) {
        // The ray starts just above the feet and drops 0.5, so a small step down is no ledge.
        // One-way platforms count as floor here, though not as walls above.
        const Vector2 foot{front + dir * LookAhead, box.y + skin};
        turn = !SolidHit(foot, {0, -1}, 0.5f, mover->platformMask | mover->oneWayPlatformMask,
                         gameObject());
    }
    if (!turn && Distance > 0) {
        const float fromStart = transform().position().x - startX_;
        // Only distance in the walking direction counts: with Distance 4, standing at -4.1 gives
        // 4.1 walking left and turns, but -4.1 walking right, so it does not turn again next
        // frame.
        turn = fromStart * dir >= Distance;
    }
    if (turn) {
        direction_ = -direction_;
        mover->SetHorizontalForce(0);
    }
    walk->SetHorizontalMove(static_cast<float>(direction_));
}

}  // namespace host
