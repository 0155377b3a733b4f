#pragma once

#include <cstdint>

#include "host/engine/math.h"
#include "host/engine/object.h"

/// A flier's defeat that reads at a glance: struck down, it is thrown up and away from the
/// hero, then drops under gravity and comes to rest on what is below it, never through the
/// ground or a wall (its picture's animator does the tumbling and the fading). The throw
/// waits for the hit-stop of the blow. Without a Health on its object it does nothing.
class DefeatTumble : public host::Behaviour {
public:
    /// Units per second at the throw: x away from the hero, y up.
    host::Vector2 Launch{3.5f, 6};
    /// Units per second squared, downwards.
    float Gravity = 30;
    /// Half the size of the falling body (units): it rests this far above the ground.
    float Radius = 0.3f;
    /// The layers it cannot pass (ground, platforms).
    std::uint32_t SolidMask = 0;

    /// Whether it has been thrown and has not yet come to rest.
    bool falling() const { return falling_; }
    /// Throws it, away from the player character (or forwards when there is none).
    void Begin();

    void Start() override;
    void Update() override;

private:
    bool falling_ = false;
    host::Vector2 velocity_;
};
