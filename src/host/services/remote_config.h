#pragma once

#include <map>
#include <string>

#include "host/platform/clock.h"
#include "host/services/async_task.h"

namespace host {

/// Status of the last remote-config fetch.
enum class LastFetchStatus { Success, Failure, Pending };
/// Why the last fetch failed.
enum class FetchFailureReason { None, Error, Throttled };

/// What the remote-config service knows of its last fetch.
struct RemoteConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    /// Local time of the last successful fetch.
    DateTime fetchTime;
    /// Local time until which fetches are refused after a throttled one.
    DateTime throttledEndTime;
};

/// Stand-in for the remote-config service: there is no server, so a fetch succeeds at once
/// (on a worker thread) and its values are the defaults. Main thread only, except Info.
class RemoteConfig {
public:
    /// The cache expiry used by FetchAsync without an argument.
    static constexpr TimeSpan kDefaultCacheExpiration{TimeSpan::kTicksPerSecond * 12 * 3600};

    static void SetDefaults(std::map<std::string, std::string> defaults);
    /// Starts a fetch; the task ends once the last-fetch information describes it.
    static AsyncTask FetchAsync(TimeSpan cacheExpiration);
    static AsyncTask FetchAsync();
    /// Makes the fetched values the active ones; true when that changed them.
    static bool Activate();
    /// Any thread.
    static RemoteConfigInfo Info();

    /// The next fetch ends with this status, reason and throttle end instead of succeeding
    /// (a failed fetch's task is faulted). For tests of the failure paths.
    static void SimulateNextFetch(LastFetchStatus status, FetchFailureReason reason,
                                  DateTime throttledEndTime = {});

    /// Back to a fresh start (tests): no defaults, values or fetch information. Wait for the
    /// background work first (AnalyticsService::WaitForCompletions).
    static void Reset();
};

}  // namespace host
