#include "common/events/game_event.h"

#include <algorithm>

#include "common/events/raise_walk.h"

namespace Harlune::Common::EventsSystem {

void GameEvent::RaiseEvent() {
    // Backwards, so a listener leaving during its own call only moves entries already called.
    for (std::size_t i = listeners.size(); i-- > 0;) {
        detail::CheckRaisePosition(i, listeners.size());
        listeners[i]->OnEventRaised();
    }
}

void GameEvent::Register(IEventListener<>* eventListener) { listeners.push_back(eventListener); }

void GameEvent::Unregister(IEventListener<>* eventListener) {
    auto it = std::find(listeners.begin(), listeners.end(), eventListener);
    if (it != listeners.end()) listeners.erase(it);
}

}  // namespace Harlune::Common::EventsSystem
