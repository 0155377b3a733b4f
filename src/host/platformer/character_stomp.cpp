#include "host/platformer/character_stomp.h"

#include <algorithm>
#include <cmath>

#include "host/engine/time.h"
#include "host/physics/collider2d.h"
#include "host/physics/physics2d.h"
#include "host/platformer/character.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/character_jump.h"
#include "host/platformer/health.h"

namespace host {

void CharacterStomp::FixedUpdate() {
    CharacterController* mover = controller();
    if (!mover || !AbilityPermitted || mover->Speed().y >= 0) return;
    if (Character* owner = character();
        owner && owner->ConditionState() != Character::ConditionStates::Normal)
        return;
    const Rect box = mover->Bounds();
    const float skin = mover->skinWidth;
    // Far enough to see what the next step's fall reaches, with a little margin.
    const float reach = skin + std::fabs(mover->Speed().y) * Time::fixedDeltaTime * 2 + 0.05f;
    const int rays = std::max(2, Rays);
    for (int i = 0; i < rays; ++i) {
        const float x = box.x + skin + (box.width - 2 * skin) * static_cast<float>(i) / (rays - 1);
        // From a little inside the box, so an enemy the feet already sink into still counts.
        for (const RaycastHit2D& hit : Physics2D::RaycastAll(
                 {x, box.y + box.height * 0.5f}, {0, -1}, box.height * 0.5f + reach, StompMask)) {
            // Only a top below the lower part of the box: not an enemy met side by side.
            if (hit.point.y > box.y + box.height * 0.25f) continue;
            Health* health = Health::Of(hit.collider->gameObject());
            if (!health || health->IsDead() || health->gameObject() == gameObject()) continue;
            // Meet the head before bouncing, so the bounce rises from the contact.
            const float drop = box.y - hit.point.y;
            if (drop > 0) {
                const Vector3 p = transform().position();
                transform().SetPosition({p.x, p.y - drop, p.z});
            }
            health->Damage(Damage, gameObject(), 0, 0);
            const float bounce = std::sqrt(2 * std::fabs(mover->gravity * mover->gravityScale) *
                                           std::max(0.0f, BounceHeight));
            mover->SetVerticalForce(bounce);
            if (auto* jump = gameObject()->GetComponent<CharacterJump>()) {
                // The bounce is not the player's jump: releasing the button keeps it whole,
                // and one air jump is left.
                jump->SetCanJumpStop(false);
                jump->SetNumberOfJumpsLeft(
                    std::max(jump->NumberOfJumpsLeft(), jump->NumberOfJumps - 1));
            }
            return;
        }
    }
}

}  // namespace host
