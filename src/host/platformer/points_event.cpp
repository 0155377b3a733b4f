/*
 * Passes score changes to registered callbacks, each identified by a token from a rising counter.
 * Trigger calls a copy of the list, so a listener removed during an event still hears that one.
 */
#include "host/platformer/points_event.h"

#include <utility>
#include <vector>

namespace host {

namespace {
struct Entry {
    int token;
    PointsEvent::Listener listener;
};
// Built on first use, so registering during static initialization finds a ready list.
std::vector<Entry>& Listeners() {
    static std::vector<Entry> listeners;
    return listeners;
}
int nextToken = 1;
}  // namespace

void PointsEvent::Trigger(PointsMethods method, int points) {
    // A listener may unregister itself (or others) while it hears the event.
    const auto listeners = Listeners();
    for (const auto& entry : listeners)
        if (entry.listener) entry.listener(method, points);
}

int PointsEvent::Register(Listener listener) {
    const int token = nextToken++;
    Listeners().push_back({token, std::move(listener)});
    return token;
}

void PointsEvent::Unregister(int token) {
    auto& listeners = Listeners();
    std::erase_if(listeners, [token](const Entry& e) { return e.token == token; });
}

int PointsEvent::ListenerCount() { return static_cast<int>(Listeners().size()); }

}  // namespace host
