#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {

/// The ad-mediation settings asset: one app key per platform.
struct AdSettings {
    std::string androidAppKey;
    std::string iosAppKey;
};

/// What the game asked of the ad SDK in this run, for checks and tests.
struct AdSdkCalls {
    int init = 0;
    int loadInterstitial = 0;
    int hideBanner = 0;
    int isRewardedVideoAvailable = 0;
    int loadDemandOnlyRewardedVideo = 0;
    /// The key of the last Init; kept in memory only, never written anywhere.
    std::string appKey;
    std::string lastInstanceId;
};

/// Stand-in for the phone's ad-mediation SDK: it starts, loads and hides nothing on screen
/// and records each call. A rewarded video is always available unless switched off
/// (`--no-rewarded-video`). Main thread only.
class AdSdk {
public:
    /// The settings asset, relative to the assets folder.
    static constexpr std::string_view kSettingsAsset = "data/ads_settings.json";

    /// Reads a settings file `{"androidAppKey": "...", "iosAppKey": "..."}`. A missing file
    /// gives nullopt silently; a file that is not a JSON object gives nullopt and a warning
    /// naming it. A missing key member reads as empty; one that is not a text reads as empty
    /// with a warning.
    static std::optional<AdSettings> LoadSettings(const std::filesystem::path& file);
    /// Where the controller finds the settings asset (the program sets it from its assets
    /// folder); empty, the default, means there is none.
    static void SetSettingsFile(std::filesystem::path file);
    static const std::filesystem::path& SettingsFile();

    /// Starts the SDK with that app key (all ad formats). The key is never logged.
    static void Init(std::string_view appKey);
    static bool IsInitialized();
    static void LoadInterstitial();
    static void HideBanner();
    /// Whether a rewarded video can be shown now.
    static bool IsRewardedVideoAvailable();
    /// The `--no-rewarded-video` option sets false; true at start.
    static void SetRewardedVideoAvailable(bool available);
    static void LoadDemandOnlyRewardedVideo(std::string_view instanceId);

    static const AdSdkCalls& Calls();
    /// Back to a fresh start: not started, video available, no calls, no settings file.
    static void Reset();
};

}  // namespace host
