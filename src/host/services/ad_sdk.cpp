/*
 * Keeps one process-wide record of what was asked of the ad SDK and of the answers it gives. The
 * calls change counters, flags or remembered values in that single state, which Calls exposes and
 * Reset replaces as a whole. Loading the settings stands apart: LoadSettings takes a path, returns
 * the keys and leaves the state alone, so a caller passes a key from there to Init itself.
 */
#include "host/services/ad_sdk.h"

#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "host/data/json_text.h"
#include "host/engine/log.h"
#include "host/platform/data_folder.h"

namespace host {
namespace {

struct State {
    bool initialized = false;
    bool rewardedVideoAvailable = true;
    std::filesystem::path settingsFile;
    AdSdkCalls calls;
};

State& Self() {
    static State state;
    return state;
}

std::string ReadKey(const nlohmann::ordered_json& settings, const char* member,
                    const std::filesystem::path& file) {
    // A lookup with find leaves the object unchanged, and a missing member becomes an empty key
    // without a warning.
    const auto it = settings.find(member);
    if (it == settings.end()) return {};
    if (!it->is_string()) {
        Log::Warning(fmt::format("{}: \"{}\" is not a text; read as empty", file.string(), member));
        return {};
    }
    return it->get<std::string>();
}

}  // namespace

std::optional<AdSettings> AdSdk::LoadSettings(const std::filesystem::path& file) {
    std::error_code error;
    // The overload with an error code does not throw; a path whose status cannot be determined
    // counts as missing and stays silent.
    if (file.empty() || !std::filesystem::exists(file, error)) return std::nullopt;
    std::string problem;
    const std::optional<std::string> text = DataFolder::ReadFile(file, problem);
    if (!text) {
        Log::Warning(fmt::format("{}: cannot read the ad settings: {}", file.string(), problem));
        return std::nullopt;
    }
    const auto settings = ParseJson<nlohmann::ordered_json>(*text);
    if (settings.is_discarded() || !settings.is_object()) {
        Log::Warning(fmt::format("{}: the ad settings are not a JSON object", file.string()));
        return std::nullopt;
    }
    return AdSettings{ReadKey(settings, "androidAppKey", file),
                      ReadKey(settings, "iosAppKey", file)};
}

void AdSdk::SetSettingsFile(std::filesystem::path file) { Self().settingsFile = std::move(file); }

const std::filesystem::path& AdSdk::SettingsFile() { return Self().settingsFile; }

void AdSdk::Init(std::string_view appKey) {
    State& s = Self();
    ++s.calls.init;
    // The view may point at text that ends with the call, so the state keeps its own copy.
    s.calls.appKey = std::string(appKey);
    s.initialized = true;
    Log::Debug("ad SDK started");
}

bool AdSdk::IsInitialized() { return Self().initialized; }

void AdSdk::LoadInterstitial() { ++Self().calls.loadInterstitial; }

void AdSdk::HideBanner() { ++Self().calls.hideBanner; }

bool AdSdk::IsRewardedVideoAvailable() {
    State& s = Self();
    ++s.calls.isRewardedVideoAvailable;
    return s.rewardedVideoAvailable;
}

void AdSdk::SetRewardedVideoAvailable(bool available) { Self().rewardedVideoAvailable = available; }

void AdSdk::LoadDemandOnlyRewardedVideo(std::string_view instanceId) {
    State& s = Self();
    ++s.calls.loadDemandOnlyRewardedVideo;
    s.calls.lastInstanceId = std::string(instanceId);
}

const AdSdkCalls& AdSdk::Calls() { return Self().calls; }

// Assigns into the same static object, so references from Calls and SettingsFile stay valid but
// show the fresh values.
void AdSdk::Reset() { Self() = State{}; }

}  // namespace host
