#pragma once

#include <string>

#include "host/engine/responses.h"
#include "host/platformer/character_ability.h"

namespace host {

/// Jumps to JumpHeight, with a jump buffer (a press just before landing still jumps), coyote
/// time (a jump just after walking off a ledge still counts as from the ground), air jumps
/// up to NumberOfJumps and a jump cut when the button is released early.
class CharacterJump : public CharacterAbility {
public:
    /// World units of the apex above the take-off.
    float JumpHeight = 3.2f;
    /// Jumps before landing again, the ground one included (2: a double jump).
    int NumberOfJumps = 2;
    /// Releasing the button while rising cuts the jump short.
    bool JumpIsProportionalToThePressTime = true;
    /// Seconds after leaving the ground that a jump still counts as from the ground.
    float CoyoteTime = 0.1f;
    /// Seconds a press is remembered until a jump becomes possible.
    float InputBufferDuration = 0.12f;
    /// What the cut keeps of the rising speed.
    float JumpCutFactor = 0.5f;
    std::string JumpTrigger = "Jump";
    /// After each jump (sound feedback).
    Responses<> jumped;

    int NumberOfJumpsLeft() const { return jumpsLeft_; }
    void SetNumberOfJumpsLeft(int jumps) { jumpsLeft_ = jumps; }
    /// false: the next release does not cut the jump (bounces); back to true on landing.
    void SetCanJumpStop(bool canStop) { canJumpStop_ = canStop; }

    /// A jump press: jumps now when allowed, else remembers it for InputBufferDuration.
    void JumpStart();
    /// A jump release: cuts the rise when allowed.
    void JumpStop();
    /// Units per second a jump starts with for that height under the controller's gravity.
    float JumpSpeedFor(float height);

    void Start() override;
    void ProcessAbility() override;
    void ResetAbility() override;

private:
    bool TryJump();
    void Jump();

    int jumpsLeft_ = 2;
    bool canJumpStop_ = true;
    bool jumping_ = false;        // rising from a jump of ours
    float bufferLeft_ = 0;        // seconds a press stays remembered
    float sinceGrounded_ = 1e9f;  // seconds since the feet left the ground
};

}  // namespace host
