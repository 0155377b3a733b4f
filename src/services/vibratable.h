#pragma once

#include "host/engine/object.h"

/// Bound to interface or effect events that should buzz briefly.
class Vibratable : public host::Behaviour {
public:
    /// Vibrator::Vibrate(25).
    void Vibrate();
};
