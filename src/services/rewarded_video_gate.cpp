/*
 * Decides whether a rewarded video can be shown, checking network, controller and ad readiness in
 * that order, and either passes the reward to AdsController or reports that ads are unavailable.
 */
#include "services/rewarded_video_gate.h"

#include "game_state/game_constant.h"
#include "host/platformer/level_event.h"
#include "services/ads_controller.h"

void RewardedVideoGate::Run(const std::function<void(bool)>& reward,
                            const std::function<void()>& raiseAdsUnavailable) {
    // The network comes first: an offline device never asks the SDK.
    if (!GameConstant::Internet()) {
        if (raiseAdsUnavailable) raiseAdsUnavailable();
        return;
    }
    AdsController* ads = AdsController::Instance();
    if (!ads) return;
    if (!ads->isRewardedAdReady()) {
        if (raiseAdsUnavailable) raiseAdsUnavailable();
        return;
    }
    ads->ShowRewardVideo(reward);
}

// Delegates to the full form, so both share one order of checks.
void RewardedVideoGate::Run(const std::function<void(bool)>& reward) {
    Run(reward, [] { host::LevelEventBus::Trigger(host::LevelEventType::AdsUnavailble); });
}
