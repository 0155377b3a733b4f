#pragma once

#include <algorithm>
#include <vector>

#include "common/events/i_event_listener.h"
#include "common/events/raise_walk.h"

namespace Harlune::Common::EventsSystem {

/// A channel carrying a T; the base of the concrete typed channels (BooleanEvent, …), which
/// are shared data assets held by std::shared_ptr. It keeps no value between raises.
template <class T>
class Event {
public:
    virtual ~Event() = default;

    /// Registration order; the same listener may appear more than once. An entry is valid
    /// only while registered: listener components leave in OnDisable, before they die.
    std::vector<IEventListener<T>*> listeners;

    /// Calls every registered listener with value, the most recently registered first,
    /// before returning. A listener may unregister itself; one registered during the raise
    /// is first called by the next raise. Throws std::out_of_range when a listener removed
    /// more than itself and the walk runs past the end of the shortened list.
    void RaiseEvent(T value) {
        for (std::size_t i = listeners.size(); i-- > 0;) {
            detail::CheckRaisePosition(i, listeners.size());
            listeners[i]->OnEventRaised(value);
        }
    }
    /// Appends, without a check for duplicates.
    void Register(IEventListener<T>* eventListener) { listeners.push_back(eventListener); }
    /// Removes the first occurrence; a listener that is not registered is ignored.
    void Unregister(IEventListener<T>* eventListener) {
        auto it = std::find(listeners.begin(), listeners.end(), eventListener);
        if (it != listeners.end()) listeners.erase(it);
    }

protected:
    Event() = default;
};

}  // namespace Harlune::Common::EventsSystem
