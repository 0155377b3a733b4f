#include "game/program.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "game/design_tables.h"
#include "game/game_assets.h"
#include "game/scenes/scenes.h"
#include "game/services_setup.h"
#include "game_state/equipment.h"
#include "game_state/game_constant.h"
#include "game_state/player_data.h"
#include "host/engine/engine.h"
#include "host/engine/log.h"
#include "host/engine/scene_manager.h"
#include "host/platform/clock.h"
#include "host/platform/data_folder.h"
#include "host/platform/database.h"
#include "host/platform/player_prefs.h"
#include "host/platform/preferences.h"
#include "host/platform/preferences_factory.h"
#include "host/platform/random.h"
#include "host/platform/reachability.h"
#include "host/platform/tamper_resistant_store.h"

namespace {

namespace fs = std::filesystem;

enum class Command { Play, PrefsDump, Analytics, Notifications };

struct Options {
    Command command = Command::Play;
    std::optional<fs::path> dataDir;
    bool headless = false;
    std::optional<double> seconds;
    std::optional<std::uint32_t> seed;
    std::optional<host::DateTime> now;
    bool offline = false;
    bool noRewardedVideo = false;
    bool trace = false;
    bool verbose = false;
};

/// The shipped assets: the source tree's, unless VONK_ASSETS points elsewhere.
fs::path AssetsDir() {
    if (const char* dir = std::getenv("VONK_ASSETS"); dir && *dir) return dir;
    return VONK_ASSETS_DIR;
}

volatile std::sig_atomic_t g_stopRequested = 0;

/// Ctrl-C or a polite kill ends the run at the next frame, through the normal shutdown.
void RequestStop(int) { g_stopRequested = 1; }

/// One line on stderr and exit code 2, for anything wrong on the command line.
int UsageError(std::string message) {
    for (char& c : message)
        if (c == '\n') c = ' ';
    std::fprintf(stderr, "vonk: %s\n", message.c_str());
    return 2;
}

bool IsRecordKey(const std::string& key) {
    for (std::string_view name : {PlayerData::ClassName, SettingData::ClassName, RealTimeCostumeData::ClassName,
                                  WeaponData::ClassName, SpinWheelEQ::ClassName, GiftData::ClassName}) {
        if (key == name) return true;
    }
    return false;
}

int DumpPrefs(host::PreferencesStore& store) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : store.All()) {
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            out[key] = *number;
            continue;
        }
        const std::string& text = std::get<std::string>(value);
        auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
        out[key] = IsRecordKey(key) && !parsed.is_discarded() ? parsed : nlohmann::ordered_json(text);
    }
    std::cout << out.dump(2) << '\n';
    return 0;
}

int Play(const Options& options, host::Stores& stores) {
    const fs::path assetsDir = AssetsDir();
    RegisterResourceRoots(assetsDir);
    std::shared_ptr<GameAssets> assets;
    try {
        assets = GameAssets::Create(LoadDesignTables(assetsDir));
    } catch (const DesignError& error) {
        std::fprintf(stderr, "vonk: %s\n", error.what());
        return 1;
    }
    if (options.now) host::Clock::SetOverride(*options.now);
    if (options.seed) host::Random::Seed(*options.seed);
    host::Reachability::ForceOffline(options.offline);

    host::Engine engine;
    ServicesSetup services(assetsDir, stores, ServicesSetup::Options{options.trace, options.noRewardedVideo});
    if (options.trace) {
        host::SceneManager::activeSceneChanged().Add([](const std::string& name) {
            std::cout << "scene " << name << std::endl;
        });
    }
    AddScenesToBuild(assets);
    host::SceneManager::LoadScene(GameConstant::SplashScene);

    // Headless runs step a fixed 1/60 s as fast as they can; otherwise frames keep pace
    // with real time.
    constexpr double kFrameSeconds = 1.0 / 60.0;
    const bool paced = !options.headless;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    const long long frames = options.seconds ? static_cast<long long>(*options.seconds / kFrameSeconds + 0.5) : -1;
    auto next = std::chrono::steady_clock::now();
    for (long long i = 0; (frames < 0 || i < frames) && !engine.quitRequested() && !g_stopRequested; ++i) {
        engine.Frame(kFrameSeconds);
        if (paced) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    engine.Shutdown();
    std::cout.flush();
    return 0;
}

}  // namespace

int RunProgram(int argc, char** argv) {
    Options options;
    CLI::App app{"Vonk: a side-scrolling action platformer", "vonk"};
    app.fallthrough();
    std::string dataDir, now;
    app.add_option("--data-dir", dataDir, "where saves live");
    app.add_flag("--headless", options.headless, "run without a window, as fast as possible");
    app.add_option("--seconds", options.seconds, "end after this many seconds of game time")
        ->check(CLI::PositiveNumber);
    app.add_option("--seed", options.seed, "seed the random numbers");
    app.add_option("--now", now, "local date-time the clock starts at (2026-12-23T10:00:00)");
    app.add_flag("--offline", options.offline, "the network reads as unreachable");
    app.add_flag("--no-rewarded-video", options.noRewardedVideo, "the ad service has no rewarded video");
    app.add_flag("--trace", options.trace, "print scene changes and analytics events on stdout");
    app.add_flag("--verbose", options.verbose, "print debug log lines too");
    CLI::App* prefs = app.add_subcommand("prefs", "the stored preferences");
    CLI::App* dump = prefs->add_subcommand("dump", "every stored preference as one JSON object");
    prefs->require_subcommand(1);
    CLI::App* analytics = app.add_subcommand("analytics", "the logged analytics events, one JSON object a line");
    CLI::App* notifications = app.add_subcommand("notifications", "the scheduled reminders");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        return UsageError(error.what());
    }
    if (!now.empty()) {
        options.now = host::ParseIsoDateTime(now);
        if (!options.now) return UsageError("--now: \"" + now + "\" is not a date-time like 2026-12-23T10:00:00");
    }
    if (!dataDir.empty()) options.dataDir = fs::path(dataDir);
    if (dump->parsed()) options.command = Command::PrefsDump;
    if (analytics->parsed()) options.command = Command::Analytics;
    if (notifications->parsed()) options.command = Command::Notifications;

    host::Log::SetVerbose(options.verbose);
    const fs::path folder = host::DataFolder::Resolve(options.dataDir);
    host::DataFolder::SetCurrent(folder);
    host::Stores stores = host::OpenStores(folder);
    host::PlayerPrefs::Use(stores.preferences.get());
    host::SecurePrefs::Use(stores.tamperResistant.get());
    int code = 0;
    switch (options.command) {
        case Command::Play: code = Play(options, stores); break;
        case Command::PrefsDump: code = DumpPrefs(*stores.preferences); break;
        case Command::Analytics: code = PrintAnalytics(stores); break;
        case Command::Notifications: code = PrintNotifications(stores); break;
    }
    host::PlayerPrefs::Use(nullptr);
    host::SecurePrefs::Use(nullptr);
    return code;
}
