#pragma once

namespace host {

/// Stand-in for the store-review prompt. On the desktop there is no store: the prompt may be
/// requested once per run, and a request only logs a debug line. Main thread only.
class ReviewPrompt {
public:
    /// Whether Request would show the prompt now.
    static bool CanRequest();
    /// Shows the prompt when allowed; otherwise does nothing.
    static void Request();
    static int RequestCount();
    /// Back to a fresh run (tests).
    static void Reset();
};

}  // namespace host
