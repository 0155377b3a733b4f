#pragma once

#include <functional>

namespace host {

/// How a points event changes the score.
enum class PointsMethods { Add, Set };

/// The score channel: pickups and defeated enemies raise it, the game manager listens.
/// Listeners are called synchronously in registration order. Main thread only.
class PointsEvent {
public:
    using Listener = std::function<void(PointsMethods, int)>;

    /// Tells every registered listener; nothing happens without listeners.
    static void Trigger(PointsMethods method, int points);
    /// Adds a listener; the returned token (never 0) removes it again.
    static int Register(Listener listener);
    /// Removes the listener of that token; an unknown token does nothing.
    static void Unregister(int token);
    static int ListenerCount();
};

}  // namespace host
