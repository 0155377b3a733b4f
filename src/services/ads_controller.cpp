/*
 * Passes ad requests on to the SDK, which Init starts from the settings file; the methods that
 * load or show banners and show interstitials have empty bodies.
 */
#include "services/ads_controller.h"

#include "host/engine/log.h"
#include "host/services/ad_sdk.h"

void AdsController::Init() {
    const auto settings = host::AdSdk::LoadSettings(host::AdSdk::SettingsFile());
    if (!settings) return;
    if (settings->androidAppKey.empty()) {
        host::Log::Warning("the ad SDK cannot be started without an app key");
        return;
    }
    // The SDK is started before the first interstitial is requested from it.
    host::AdSdk::Init(settings->androidAppKey);
    LoadInterstitial();
}

void AdsController::LoadInterstitial() { host::AdSdk::LoadInterstitial(); }

void AdsController::LoadBanner(bool /*isLoad*/) {}

void AdsController::DisplayBanner() {}

void AdsController::ShowInterstitial() {}

void AdsController::HideBanner() { host::AdSdk::HideBanner(); }

bool AdsController::isRewardedAdReady() { return host::AdSdk::IsRewardedVideoAvailable(); }

void AdsController::ShowRewardVideo(const std::function<void(bool)>& result) {
    // Calling an empty std::function would throw std::bad_function_call, so a missing callback is
    // skipped.
    if (result) result(true);
}

void AdsController::LoadRewardedAds() {
    host::AdSdk::LoadDemandOnlyRewardedVideo(REWARDED_INSTANCE_ID);
}
