#pragma once

#include <memory>

#include "host/engine/object.h"

namespace Harlune::Common::EventsSystem {
class GameEvent;
}

/// The level's key: picking it raises the key channel (the UI hub shows the key icon, a
/// cage that needs the key opens).
class CollectingKey : public host::Behaviour {
public:
    std::shared_ptr<Harlune::Common::EventsSystem::GameEvent> collectkeyEvent;

    /// Raises collectkeyEvent. Bound to the key pickup's picked responses.
    void OnCollecting();
};
