#pragma once

#include <functional>

#include "common/singleton_persistent.h"

/// The game's single entry point to the ad-mediation SDK; lives for the whole run. Callers
/// test Instance() before every call. Main thread only.
class AdsController : public SingletonPersistent<AdsController> {
public:
    /// The instance id of demand-only rewarded videos.
    static constexpr const char* REWARDED_INSTANCE_ID = "0";

    /// Starts the SDK by hand from the settings asset's Android key: nothing without the
    /// asset; one warning and no start with an empty key (the key itself is never logged);
    /// otherwise starts it and loads an interstitial.
    void Init();
    void LoadInterstitial();
    /// Banners and interstitials are never shown: these leave the screen as it is.
    void LoadBanner(bool isLoad);
    void DisplayBanner();
    void ShowInterstitial();
    void HideBanner();
    /// The SDK's answer: is a rewarded video available now?
    bool isRewardedAdReady();
    /// Grants at once: calls result(true) before returning, on the caller's thread; no
    /// video is played.
    void ShowRewardVideo(const std::function<void(bool)>& result);
    /// Asks the SDK for a demand-only rewarded video of REWARDED_INSTANCE_ID.
    void LoadRewardedAds();
};
