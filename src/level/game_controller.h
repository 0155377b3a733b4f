#pragma once

#include "host/engine/object.h"

/// A component whose object survives every scene change from the moment it is created.
class GameController : public host::Behaviour {
public:
    void Awake() override;
    /// Nothing to set up.
    void InitComponent();
};
