/*
 * Starts the analytics service, sends events to it and follows remote config fetches. Start begins
 * a dependency check whose callback, on a worker thread, sets the atomic flags that
 * IsAnalyticsReady reads; the TrackEvent overloads drop their event while those flags say not
 * ready. FetchDataAsync queues a fetch, and Update notices its end on a later frame, runs
 * FetchComplete and finishes the task the caller holds. Results of both paths are published as
 * flags on the RemoteConfigTrigger component, which RemoveTrigger destroys.
 */
#include "services/analytics_controller.h"

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "game_state/analytics_events.h"
#include "game_state/prefs.h"
#include "host/engine/log.h"
#include "host/platform/clock.h"

namespace {

// The value's text form as the reports have always shown it ("True", not "true").
host::AnalyticsParameter ToParameter(const std::string& name, const AnalyticsArg& value) {
    // The branch is picked at compile time for each type the variant can hold.
    return std::visit(
        [&](const auto& v) -> host::AnalyticsParameter {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int>) {
                // The braces widen int to 64 bits without narrowing, so the value stays a number.
                return {name, std::int64_t{v}};
            } else if constexpr (std::is_same_v<V, double> || std::is_same_v<V, std::string>) {
                return {name, v};
            } else if constexpr (std::is_same_v<V, bool>) {
                return {name, std::string(v ? "True" : "False")};
            } else {
                // Remaining types are sent as text in fmt's default form.
                return {name, fmt::format("{}", v)};
            }
        },
        value);
}

}  // namespace

// The worker's callback captures this, so the object must outlive a check still running.
AnalyticsController::~AnalyticsController() { host::AnalyticsService::WaitForCompletions(); }

void AnalyticsController::Awake() {
    SingletonPersistent<AnalyticsController>::Awake();
    // A duplicate that is not the registered instance neither binds itself as the tracking target
    // nor, in Start, begins initialization.
    if (IsRegisteredInstance()) AnalyticsTracking::Bind(this, this);
}

void AnalyticsController::Start() {
    if (IsRegisteredInstance()) InitializeAnalytics();
}

void AnalyticsController::Update() {
    if (pendingFetches_.empty()) return;
    // Finished fetches are moved out first and handled afterwards, so a fetch queued during the
    // handling cannot change the vector while erase_if walks it. With three pending and one done,
    // two stay queued and one is handled.
    std::vector<PendingFetch> ended;
    std::erase_if(pendingFetches_, [&](PendingFetch& p) {
        if (!p.fetch.IsDone()) return false;
        ended.push_back(std::move(p));
        return true;
    });
    for (PendingFetch& p : ended) {
        // FetchComplete runs before Finish, so the trigger's flags are set by the time the
        // caller's task ends. That task ends as RanToCompletion even for a failed or canceled
        // fetch; the outcome is in the flags.
        FetchComplete(p.fetch);
        p.continuation.Finish(host::AsyncTask::Status::RanToCompletion);
    }
}

void AnalyticsController::OnApplicationQuit() {
    // The exchange takes the pointer and clears it in one atomic step, so a second call finds null
    // and disposes nothing.
    host::AnalyticsApp* app = appInstance.exchange(nullptr);
    if (!app) return;
    try {
        app->Dispose();
    } catch (const std::exception& e) {
        host::Log::Error(std::string("OnApplicationQuit") + e.what());
    }
}

void AnalyticsController::InitializeAnalytics() {
    // Each event sent before analytics is ready comes through here again, so a finished or running
    // check returns at once.
    if (analyticsInitialized || analyticsIniting) return;
    // A trigger that is being removed counts as gone: it would vanish at the end of the frame.
    if (!triggerFetchedData || triggerFetchedData->IsMarkedForDestroy()) {
        triggerFetchedData = gameObject()->AddComponent<RemoteConfigTrigger>();
    }
    RemoteConfigTrigger* trigger = triggerFetchedData.get();
    // Both flags are set before the check starts, because the worker may answer at any moment and
    // its writes must come last.
    trigger->isFetchedData = false;
    analyticsIniting = true;
    try {
        // Runs on the worker thread: only atomic flags are written. The trigger and this
        // controller wait for the worker before they are freed.
        host::AnalyticsService::CheckAndFixDependenciesAsync(
            [this, trigger](host::DependencyStatus status) {
                analyticsIniting = false;
                dependencyStatus = status;
                if (status == host::DependencyStatus::Available) {
                    host::AnalyticsService::SetAnalyticsCollectionEnabled(true);
                    appInstance = host::AnalyticsService::DefaultInstance();
                    analyticsInitialized = true;
                } else {
                    // Set although nothing was fetched: on this path and in the catch below, the
                    // flag tells that initialization has ended without analytics, not that data
                    // arrived.
                    trigger->isFetchedData = true;
                }
            });
    } catch (const std::exception&) {
        // Clearing this lets the next event try the initialization again.
        analyticsIniting = false;
        trigger->isFetchedData = true;
    }
}

// The answer comes through a callback, so the first call usually starts the check and returns
// false. The flag is read again at the end in case the callback has already run.
bool AnalyticsController::IsAnalyticsReady() {
    if (analyticsInitialized) return true;
    InitializeAnalytics();
    return analyticsInitialized;
}

void AnalyticsController::TrackEvent(const std::string& eventName, const AnalyticsArgs& paramList) {
    if (!IsAnalyticsReady()) return;
    // A failure while converting or sending costs only this event: it is logged and does not reach
    // the game code that reported it.
    try {
        std::vector<host::AnalyticsParameter> parameters;
        parameters.reserve(paramList.size());
        for (const auto& [name, value] : paramList) parameters.push_back(ToParameter(name, value));
        host::AnalyticsService::LogEvent(eventName, parameters);
    } catch (const std::exception& e) {
        host::Log::Error(fmt::format("analytics event {} was lost: {}", eventName, e.what()));
    }
}

void AnalyticsController::TrackEvent(const std::string& eventName, const std::string& paramsName,
                                     const std::string& paramsValue) {
    if (!IsAnalyticsReady()) return;
    host::AnalyticsService::LogEvent(eventName, paramsName, paramsValue);
}

void AnalyticsController::TrackEvent(const std::string& eventName) {
    if (!IsAnalyticsReady()) return;
    host::AnalyticsService::LogEvent(eventName);
}

void AnalyticsController::TrackEventBuy(const std::string& eventName, const std::string& charName,
                                        const std::string& type, int level) {
    // Level 0 reports nothing; other levels are sent as text, so 7 becomes "7".
    if (level == 0) return;
    host::AnalyticsService::LogEvent(
        eventName, {{AnalyticsParams::Character, charName},
                    {host::AnalyticsService::ParameterLevel, std::to_string(level)},
                    {AnalyticsParams::Type, type}});
}

// The level goes out as the text it was given, the watched video count as a 64-bit number.
void AnalyticsController::TrackRetention(const std::string& logName, const std::string& level) {
    host::AnalyticsService::LogEvent(
        logName, {{host::AnalyticsService::ParameterLevel, level},
                  {AnalyticsParams::CountWatchVideo, std::int64_t{Prefs::CountWatchVideo()}}});
}

void AnalyticsController::SetDefaultRemoteConfig() { host::RemoteConfig::SetDefaults({}); }

host::AsyncTask AnalyticsController::FetchDataAsync() {
    PendingFetch pending{host::RemoteConfig::FetchAsync(host::TimeSpan(0)), host::AsyncTask()};
    // Copied before pending is moved into the queue, since the moved-from object can no longer be
    // relied on. The caller waits on this task, not on the fetch itself, and it ends only when
    // Update runs.
    host::AsyncTask continuation = pending.continuation;
    pendingFetches_.push_back(std::move(pending));
    return continuation;
}

// The task's own state is only logged here; the service's last fetch status decides what happens
// next and which flag the trigger gets.
void AnalyticsController::FetchComplete(const host::AsyncTask& fetchTask) {
    if (fetchTask.IsCanceled()) {
        host::Log::Debug("Fetch canceled.");
    } else if (fetchTask.IsFaulted()) {
        host::Log::Debug("Fetch encountered an error.");
    } else if (fetchTask.IsCompletedSuccessfully()) {
        host::Log::Debug("Fetch completed successfully!");
    }
    const host::RemoteConfigInfo info = host::RemoteConfig::Info();
    switch (info.lastFetchStatus) {
        case host::LastFetchStatus::Success:
            host::Log::Debug(fmt::format("Remote data loaded and ready (last fetch time {}).",
                                         host::FormatGeneralDateLongTime(info.fetchTime)));
            host::RemoteConfig::FetchAsync();
            host::RemoteConfig::Activate();
            break;
        case host::LastFetchStatus::Failure:
            switch (info.lastFetchFailureReason) {
                case host::FetchFailureReason::Throttled:
                    host::Log::Debug("Fetch throttled until " +
                                     host::FormatGeneralDateLongTime(info.throttledEndTime));
                    break;
                case host::FetchFailureReason::Error:
                    host::Log::Debug("Fetch failed for unknown reason");
                    break;
                case host::FetchFailureReason::None:
                    break;
            }
            break;
        case host::LastFetchStatus::Pending:
            host::Log::Debug("Latest Fetch call still pending.");
            break;
    }
    RemoteConfigTrigger* trigger = triggerFetchedData.get();
    // The trigger may have been removed while the fetch ran, and then there is nothing to flag.
    if (!trigger) return;
    if (info.lastFetchStatus == host::LastFetchStatus::Success) {
        trigger->isFetchedData = true;
    } else {
        // Any status but Success lands here, so a fetch still Pending is flagged like a failed
        // one.
        trigger->isFetchedDataError = true;
    }
}

// Both endings, with or without an error, only remove the trigger.
void AnalyticsController::OnFetchDataComplete() { RemoveTrigger(); }

void AnalyticsController::OnFetchDataCompleteWithErrorStatus() { RemoveTrigger(); }

void AnalyticsController::ParseAdsConfigAndLoadAds() {}

void AnalyticsController::OnParseAdsConfigInterstitialCondition() {}

void AnalyticsController::RemoveTrigger() {
    // Destruction waits for the end of the frame, which is why InitializeAnalytics also tests for
    // a trigger marked for it.
    if (RemoteConfigTrigger* trigger = triggerFetchedData.get()) host::Destroy(trigger);
}
