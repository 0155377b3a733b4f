#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "common/singleton_persistent.h"
#include "game_state/analytics_tracking.h"
#include "host/engine/ref.h"
#include "host/services/analytics_service.h"
#include "host/services/remote_config.h"
#include "services/remote_config_trigger.h"

/// The game's entry point to the analytics and remote-config services; lives for the whole
/// run and is the target of AnalyticsTracking. Events logged through the TrackEvent forms
/// before the service's dependency check has succeeded are dropped (and the check started
/// again when it is not running). Main thread only, except that the check's completion
/// writes the atomic flags below from a worker thread.
class AnalyticsController : public SingletonPersistent<AnalyticsController>,
                            public IAnalyticsController {
public:
    /// Result of the last dependency check.
    std::atomic<host::DependencyStatus> dependencyStatus{host::DependencyStatus::UnavailableOther};
    /// The service is ready; the TrackEvent forms log only when true.
    std::atomic<bool> analyticsInitialized{false};
    /// A dependency check is running.
    std::atomic<bool> analyticsIniting{false};
    /// The hand-off component on this object, while one is alive.
    host::Ref<RemoteConfigTrigger> triggerFetchedData;
    /// The service's application object, disposed at quit.
    std::atomic<host::AnalyticsApp*> appInstance{nullptr};

    /// Waits for running completions, which write into this controller.
    ~AnalyticsController() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    /// Starts the dependency check unless the service is ready or a check is running.
    void InitializeAnalytics();
    /// True when ready; otherwise starts initialisation and returns whether it is ready now.
    bool IsAnalyticsReady();

    /// One parameter per entry, in order: int → integer, double → double, anything else
    /// text. An error is logged and the event lost; the game goes on.
    void TrackEvent(const std::string& eventName, const AnalyticsArgs& paramList) override;
    void TrackEvent(const std::string& eventName, const std::string& paramsName,
                    const std::string& paramsValue) override;
    void TrackEvent(const std::string& eventName) override;
    /// Without the readiness check; level 0 logs nothing. Parameters "character", the level
    /// and "type", all text.
    void TrackEventBuy(const std::string& eventName, const std::string& charName,
                       const std::string& type, int level) override;
    /// Without the readiness check: the level (text) and "Count_WatchVideo" (integer).
    void TrackRetention(const std::string& logName, const std::string& level) override;

    /// Remote configuration: nothing in the game calls these or reads a remote value.
    void SetDefaultRemoteConfig();
    /// Fetches with a cache expiry of zero; FetchComplete runs on the main thread in the
    /// first frame after the fetch ended, and the returned task ends after it.
    host::AsyncTask FetchDataAsync();
    /// Logs how the fetch ended and the service's last-fetch state, then signals the trigger.
    void FetchComplete(const host::AsyncTask& fetchTask);
    /// Both remove the trigger, so a trigger reports one completion only.
    void OnFetchDataComplete();
    void OnFetchDataCompleteWithErrorStatus();
    void ParseAdsConfigAndLoadAds();
    void OnParseAdsConfigInterstitialCondition();

private:
    struct PendingFetch {
        host::AsyncTask fetch;
        host::AsyncTask continuation;
    };
    void RemoveTrigger();

    std::vector<PendingFetch> pendingFetches_;
};
