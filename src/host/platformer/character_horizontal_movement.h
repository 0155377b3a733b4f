#pragma once

#include "host/platformer/character_ability.h"

namespace host {

/// Walks the character left and right: eases the controller's horizontal speed towards
/// the wanted one and turns the character to face where it goes.
class CharacterHorizontalMovement : public CharacterAbility {
public:
    /// Units per second at full input.
    float WalkSpeed = 6;
    /// Units per second squared towards the wanted speed (on the ground and in the air).
    float Acceleration = 80;
    /// Scales WalkSpeed (auto movement runs with it).
    float MovementSpeedMultiplier = 1;

    /// −1..1: where to go this frame and how hard. Players' input feeds it each frame.
    void SetHorizontalMove(float value);
    float HorizontalMove() const { return move_; }
    /// Leaves the horizontal speed alone for that many seconds (a knock-back plays out).
    void SuspendControl(float seconds) { suspendedLeft_ = seconds; }

    void ProcessAbility() override;
    void ResetAbility() override {
        move_ = 0;
        suspendedLeft_ = 0;
    }

private:
    float move_ = 0;
    float suspendedLeft_ = 0;
};

}  // namespace host
