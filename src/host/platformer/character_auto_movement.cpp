/*
 * Steers the walking ability by overwriting its move value and speed multiplier, so it has to run
 * before that ability in the frame.
 */
#include "host/platformer/character_auto_movement.h"

#include "host/platformer/character_horizontal_movement.h"

namespace host {

void CharacterAutoMovement::ForceDirection(int direction) {
    direction_ = direction > 0 ? 1 : direction < 0 ? -1 : 0;
    AutoMove = true;
}

void CharacterAutoMovement::ProcessAbility() {
    auto* walk = gameObject()->GetComponent<CharacterHorizontalMovement>();
    if (!walk) return;
    if (!AutoMove) {
        // Restored once, on the first frame after driving, so a multiplier set later stays.
        if (drove_) walk->MovementSpeedMultiplier = 1;
        drove_ = false;
        return;
    }
    walk->MovementSpeedMultiplier = running_ ? RunMultiplier : WalkMultiplier;
    walk->SetHorizontalMove(static_cast<float>(direction_));
    drove_ = true;
}

}  // namespace host
