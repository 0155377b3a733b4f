#pragma once

#include <atomic>

#include "host/engine/object.h"

/// Brings the analytics service's background completions to the main thread: a completion
/// sets a flag (on its worker thread), and the next frame turns it into a call on the
/// analytics controller. Added by the controller to its own object; it reports one
/// completion and is then removed.
class RemoteConfigTrigger : public host::Behaviour {
public:
    /// Set by a completion (any thread); cleared here after calling
    /// AnalyticsController::OnFetchDataComplete.
    std::atomic<bool> isFetchedData{false};
    /// Set by a failed or pending fetch; cleared after OnFetchDataCompleteWithErrorStatus.
    std::atomic<bool> isFetchedDataError{false};

    /// Waits for running completions, so none writes into a removed trigger.
    ~RemoteConfigTrigger() override;

    void Update() override;
};
