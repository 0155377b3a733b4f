/*
 * Moves configuration values through three maps: SetDefaults fills the defaults, a fetch copies
 * them to the fetched values on a worker thread, and Activate copies those to the active ones. The
 * mutex guards the maps and the fetch information, which the worker and the callers share. A
 * simulated outcome is used up by one fetch and changes the information without touching the
 * values.
 */
#include "host/services/remote_config.h"

#include <mutex>
#include <optional>
#include <utility>

#include "host/services/background_work.h"

namespace host {
namespace {

struct Remote {
    std::mutex mutex;
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> active;
    RemoteConfigInfo info;
    std::optional<RemoteConfigInfo> simulatedNext;  // main thread only
};

Remote& RemoteState() {
    static Remote state;
    return state;
}

}  // namespace

void RemoteConfig::SetDefaults(std::map<std::string, std::string> defaults) {
    Remote& r = RemoteState();
    std::lock_guard lock(r.mutex);
    r.defaults = std::move(defaults);
}

AsyncTask RemoteConfig::FetchAsync(TimeSpan /*cacheExpiration*/) {
    // There is no server and so no cache to expire: every fetch "downloads" the defaults.
    Remote& r = RemoteState();
    AsyncTask task;
    const DateTime now = Clock::Now();  // the clock is read on the main thread
    // Taken and cleared here, before the work is queued, so it applies to one fetch and the worker
    // has no need to read the main thread's field.
    std::optional<RemoteConfigInfo> outcome = std::exchange(r.simulatedNext, std::nullopt);
    BackgroundWork::Shared().Run([task, now, outcome]() mutable {
        Remote& remote = RemoteState();
        AsyncTask::Status end = AsyncTask::Status::RanToCompletion;
        {
            std::lock_guard lock(remote.mutex);
            if (outcome) {
                // The fetch time is not copied, so it still tells when values were last really
                // fetched.
                remote.info.lastFetchStatus = outcome->lastFetchStatus;
                remote.info.lastFetchFailureReason = outcome->lastFetchFailureReason;
                remote.info.throttledEndTime = outcome->throttledEndTime;
                if (outcome->lastFetchStatus == LastFetchStatus::Failure) {
                    end = AsyncTask::Status::Faulted;
                }
            } else {
                // Copies the defaults as they are when the worker runs, which may be later than
                // the call to FetchAsync.
                remote.fetched = remote.defaults;
                remote.info.lastFetchStatus = LastFetchStatus::Success;
                remote.info.lastFetchFailureReason = FetchFailureReason::None;
                remote.info.fetchTime = now;
            }
        }
        // Done after the lock is released, so the information is complete once the task ends and
        // whoever reacts to that can call Info without blocking on this lock.
        task.Finish(end);
    });
    return task;
}

AsyncTask RemoteConfig::FetchAsync() { return FetchAsync(kDefaultCacheExpiration); }

bool RemoteConfig::Activate() {
    Remote& r = RemoteState();
    std::lock_guard lock(r.mutex);
    // Compared before the copy makes both equal. A second Activate without new values returns
    // false, as does one before any fetch, when both maps are empty.
    const bool changed = r.active != r.fetched;
    r.active = r.fetched;
    return changed;
}

RemoteConfigInfo RemoteConfig::Info() {
    Remote& r = RemoteState();
    std::lock_guard lock(r.mutex);
    return r.info;
}

void RemoteConfig::SimulateNextFetch(LastFetchStatus status, FetchFailureReason reason,
                                     DateTime throttledEndTime) {
    // Replaces an outcome still waiting for its fetch; the empty fetch time is not read.
    RemoteState().simulatedNext = RemoteConfigInfo{status, reason, {}, throttledEndTime};
}

void RemoteConfig::Reset() {
    Remote& r = RemoteState();
    // Work still queued would take this lock later and write its result into the cleared state.
    std::lock_guard lock(r.mutex);
    r.defaults.clear();
    r.fetched.clear();
    r.active.clear();
    r.info = RemoteConfigInfo{};
    r.simulatedNext.reset();
}

}  // namespace host
