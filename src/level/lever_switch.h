#pragma once

#include "host/engine/ref.h"
#include "level/base_trap.h"

namespace host {
class Collider2D;
class GameObject;
}  // namespace host

/// A lever the hero flips by walking into it: the handle turns, then `switchOn` or
/// `switchOff` fires and the state flips.
class LeverSwitch : public BaseTrap {
public:
    /// Where a turn ends, in degrees about z: switching on turns the handle to −35°,
    /// switching off to +35°, whatever angle it had.
    static constexpr float kOffToOnAngle = -35.0f;
    static constexpr float kOnToOffAngle = 35.0f;
    /// How long a turn lasts, in seconds of game time.
    static constexpr float kTurnSeconds = 1.0f;

    /// The lever's handle, turned about z.
    host::Ref<host::GameObject> _switch;
    /// Whether the lever is on; false each time the level loads.
    bool isOn = false;

    /// The lever starts off.
    void Start() override;
    /// A collider tagged "Player" starts a turn; every entry starts its own turn and flip.
    void OnTriggerEnter2D(host::Collider2D* other) override;
};
