#pragma once

#include <vector>

#include "common/events/i_event_listener.h"

namespace Harlune::Common::EventsSystem {

/// A parameterless channel: a shared data asset (held by std::shared_ptr) that raisers and
/// listeners both reference. It keeps no value between raises.
class GameEvent {
public:
    /// Registration order; the same listener may appear more than once. An entry is valid
    /// only while registered: listener components leave in OnDisable, before they die.
    std::vector<IEventListener<>*> listeners;

    /// Calls every registered listener, the most recently registered first, before returning.
    /// A listener may unregister itself; one registered during the raise is first called by
    /// the next raise. Throws std::out_of_range when a listener removed more than itself and
    /// the walk runs past the end of the shortened list.
    void RaiseEvent();
    /// Appends, without a check for duplicates.
    void Register(IEventListener<>* eventListener);
    /// Removes the first occurrence; a listener that is not registered is ignored.
    void Unregister(IEventListener<>* eventListener);
};

}  // namespace Harlune::Common::EventsSystem
