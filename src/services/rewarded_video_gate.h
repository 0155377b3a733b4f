#pragma once

#include <functional>

/// The test every watch-a-video control runs before paying out.
class RewardedVideoGate {
public:
    /// Offline: raiseAdsUnavailable(), without asking the ad SDK. Online without an ads
    /// controller: nothing at all. Online but no rewarded video available:
    /// raiseAdsUnavailable(). Otherwise the controller's ShowRewardVideo(reward), which pays
    /// before this returns. Either callable may be empty.
    static void Run(const std::function<void(bool)>& reward,
                    const std::function<void()>& raiseAdsUnavailable);
    /// The same, raising the level event AdsUnavailble when no video can be shown.
    static void Run(const std::function<void(bool)>& reward);
};
