#pragma once

#include "host/engine/object.h"

/// Lets a figure on show sway in steps once the player has left the game alone: after
/// kQuietSeconds without input, the Animator on this object shows its pose kStepsPerSecond
/// times a second instead of every frame (the sway keeps its speed, in steps of about a
/// pixel), and any input brings every frame back at once. An idle menu then draws a third
/// of its frames anew and leaves the rest as they are.
class IdlePace : public host::Behaviour {
public:
    static constexpr double kQuietSeconds = 3;
    static constexpr float kStepsPerSecond = 20;

    void Update() override;
};
