#pragma once

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "menus/effect_placement.h"

/// Makes a decoration pop to endValue, then pulse between startValue and endValue for as
/// long as it is shown. Restarts at every activation.
class SacleEffect : public host::Behaviour {
public:
    float duration = 1;  ///< seconds, of the pop and of each half of a pulse
    host::Vector3 endValue;
    host::Vector3 startValue;

    /// Pop (linear, current scale → endValue), then endless yoyo to startValue and back.
    void OnEnable() override;
    /// Stops the pulse, so a reactivated decoration runs one pulse, not two.
    void OnDisable() override;

private:
    TweenLease tweens_;
};
