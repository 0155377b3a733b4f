#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Harlune::Common::UI {

/// Messages for the player from code that has no screen of its own (saving, opening the
/// saved game, loading a level). Each topic is shown at most once per run; the interface of
/// whichever scene is open takes them in order. Main thread only.
class PlayerNotices {
public:
    /// Queues text under topic; false when that topic, or the very same text, was already
    /// posted this run.
    static bool Post(std::string_view topic, std::string text);
    /// The oldest notice not yet taken, removed from the queue.
    static std::optional<std::string> Take();
    /// Whether topic was posted this run (taken or not).
    static bool WasPosted(std::string_view topic);
    /// Forgets every notice and topic (a new run, in tests).
    static void Reset();
};

}  // namespace Harlune::Common::UI
