#pragma once

#include "host/engine/object.h"
#include "host/engine/responses.h"

/// Base of the switch-like level pieces: four designer-wired call lists that the plates and
/// levers invoke; the map builder binds them to doors, platforms and the like.
class BaseTrap : public host::Behaviour {
public:
    /// Invoked when something has pressed or entered the trap.
    host::Responses<> enter;
    /// Invoked when something has left or released the trap.
    host::Responses<> exit;
    /// Invoked when a switch has been turned on.
    host::Responses<> switchOn;
    /// Invoked when a switch has been turned off.
    host::Responses<> switchOff;
};
