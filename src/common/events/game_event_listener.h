#pragma once

#include <memory>

#include "common/events/game_event.h"
#include "common/events/i_event_listener.h"
#include "host/engine/object.h"
#include "host/engine/responses.h"

namespace Harlune::Common::EventsSystem {

/// Follows a parameterless channel while its object is active and forwards every raise to
/// its responses, in their listed order.
class GameEventListener : public host::Behaviour, public IEventListener<> {
public:
    GameEventListener() = default;
    /// With the channel set before the first OnEnable (AddComponent wakes at once).
    explicit GameEventListener(std::shared_ptr<GameEvent> channel)
        : gameEvent(std::move(channel)) {}

    /// The channel; must be set by the designer, else the listener cannot register.
    std::shared_ptr<GameEvent> gameEvent;
    host::Responses<> responseEvent;

    void OnEnable() override;
    void OnDisable() override;
    void OnEventRaised() override;

private:
    // The channel joined in OnEnable, so OnDisable leaves that one even if the field changed.
    std::shared_ptr<GameEvent> registeredTo_;
};

}  // namespace Harlune::Common::EventsSystem
