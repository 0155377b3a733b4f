/*
 * Turns the stored move value into a target speed and steps the controller's horizontal speed
 * towards it each frame.
 */
#include "host/platformer/character_horizontal_movement.h"

#include <algorithm>

#include "host/engine/time.h"
#include "host/platformer/character.h"
#include "host/platformer/character_controller.h"

namespace host {

void CharacterHorizontalMovement::SetHorizontalMove(float value) {
    move_ = std::clamp(value, -1.0f, 1.0f);
}

void CharacterHorizontalMovement::ProcessAbility() {
    CharacterController* mover = controller();
    if (!mover) return;
    // The frame that uses up the time still returns; control resumes on the next.
    if (suspendedLeft_ > 0) {
        suspendedLeft_ -= Time::deltaTime;
        return;
    }
    if (Character* owner = character(); owner && move_ != 0) owner->Face(move_ > 0);
    const float target = move_ * WalkSpeed * MovementSpeedMultiplier;
    const float current = mover->Speed().x;
    const float step = Acceleration * Time::deltaTime;
    float next = target;
    // The clamp prevents overshoot: with a step of 1.6 and target 6, speed goes 0, 1.6, 3.2, 4.8,
    // 6.
    if (current < target) next = std::min(current + step, target);
    if (current > target) next = std::max(current - step, target);
    mover->SetHorizontalForce(next);
}

}  // namespace host
