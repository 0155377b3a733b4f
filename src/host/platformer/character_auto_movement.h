#pragma once

#include "host/platformer/character_ability.h"

namespace host {

/// Keeps the character running on its own; the player only jumps. While AutoMove is on it
/// drives CharacterHorizontalMovement and the player's left/right input is ignored.
class CharacterAutoMovement : public CharacterAbility {
public:
    /// Off until a zone or the designer turns it on.
    bool AutoMove = false;
    /// Speed multipliers of walking and running.
    float WalkMultiplier = 1;
    float RunMultiplier = 1.6f;

    /// −1, 0 or +1.
    int Direction() const { return direction_; }
    /// Turns around; 0 stays 0.
    void ChangeDirection() { direction_ = -direction_; }
    /// Moves that way from now on (sign of direction) and turns AutoMove on.
    void ForceDirection(int direction);
    bool Running() const { return running_; }
    void SetRun(bool run) { running_ = run; }
    void ToggleRun() { running_ = !running_; }

    void ProcessAbility() override;

private:
    int direction_ = 1;
    bool running_ = false;
    bool drove_ = false;  // set the multiplier last frame, to restore it when stopped
};

}  // namespace host
