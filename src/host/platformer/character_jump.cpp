#include "host/platformer/character_jump.h"

#include <cmath>

#include "host/engine/time.h"
#include "host/platformer/character.h"
#include "host/platformer/character_controller.h"

namespace host {

void CharacterJump::Start() { jumpsLeft_ = NumberOfJumps; }

float CharacterJump::JumpSpeedFor(float height) {
    float g = 30;
    if (CharacterController* mover = controller())
        g = std::fabs(mover->gravity * mover->gravityScale);
    return std::sqrt(2 * g * std::fmax(height, 0.0f));
}

void CharacterJump::JumpStart() {
    if (!AbilityPermitted || !isActiveAndEnabled()) return;
    if (!TryJump()) bufferLeft_ = InputBufferDuration;
}

void CharacterJump::JumpStop() {
    bufferLeft_ = 0;
    if (!JumpIsProportionalToThePressTime || !canJumpStop_ || !jumping_) return;
    CharacterController* mover = controller();
    if (!mover || mover->Speed().y <= 0) return;
    mover->SetVerticalForce(mover->Speed().y * JumpCutFactor);
    jumping_ = false;
}

bool CharacterJump::TryJump() {
    CharacterController* mover = controller();
    if (!mover) return false;
    if (Character* owner = character();
        owner && owner->ConditionState() != Character::ConditionStates::Normal)
        return false;
    // Rising (a jump pad's throw, a bounce) is never a jump from the ground, even if the
    // feet touched it a moment ago: only walking off an edge earns coyote time.
    const bool fromGround =
        mover->Speed().y <= 0 && (mover->IsGrounded() || sinceGrounded_ <= CoyoteTime);
    if (fromGround) {
        jumpsLeft_ = NumberOfJumps;
    } else if (jumpsLeft_ == NumberOfJumps) {
        // Walked off a ledge: the ground jump is gone, only the air jumps remain.
        --jumpsLeft_;
    }
    if (jumpsLeft_ <= 0) return false;
    Jump();
    return true;
}

void CharacterJump::Jump() {
    CharacterController* mover = controller();
    --jumpsLeft_;
    bufferLeft_ = 0;
    sinceGrounded_ = 1e9f;  // a jump uses up the coyote time
    jumping_ = true;
    mover->SetVerticalForce(JumpSpeedFor(JumpHeight));
    if (Character* owner = character()) owner->SetAnimatorTrigger(JumpTrigger);
    jumped.Invoke();
}

void CharacterJump::ProcessAbility() {
    CharacterController* mover = controller();
    if (!mover) return;
    const bool onGround = mover->IsGrounded() && mover->Speed().y <= 0;
    if (onGround) {
        jumpsLeft_ = NumberOfJumps;
        sinceGrounded_ = 0;
        jumping_ = false;
        canJumpStop_ = true;
    } else if (sinceGrounded_ < 1e8f) {
        sinceGrounded_ += Time::deltaTime;
    }
    if (mover->Speed().y <= 0) jumping_ = false;
    if (bufferLeft_ > 0) {
        if (!TryJump()) bufferLeft_ -= Time::deltaTime;
    }
}

void CharacterJump::ResetAbility() {
    jumpsLeft_ = NumberOfJumps;
    bufferLeft_ = 0;
    jumping_ = false;
    canJumpStop_ = true;
    sinceGrounded_ = 1e9f;
}

}  // namespace host
