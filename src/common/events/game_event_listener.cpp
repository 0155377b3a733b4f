/*
 * Ties a parameterless channel to a set of responses for as long as the component is enabled.
 */
#include "common/events/game_event_listener.h"

#include "host/engine/log.h"

namespace Harlune::Common::EventsSystem {

void GameEventListener::OnEnable() {
    if (!gameEvent) {
        host::Log::Warning("GameEventListener on \"" + gameObject()->name +
                           "\" has no channel to listen to");
        return;
    }
    gameEvent->Register(this);
    registeredTo_ = gameEvent;
}

void GameEventListener::OnDisable() {
    // Empty when OnEnable found no channel, so there is nothing to leave.
    if (!registeredTo_) return;
    registeredTo_->Unregister(this);
    registeredTo_.reset();
}

void GameEventListener::OnEventRaised() { responseEvent.Invoke(); }

}  // namespace Harlune::Common::EventsSystem
