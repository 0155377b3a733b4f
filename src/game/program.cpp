#include "game/program.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "game/design_tables.h"
#include "game/game_assets.h"
#include "game/hero_tracer.h"
#include "game/levels/level_check.h"
#include "game/replay.h"
#include "game/scenes/scenes.h"
#include "game/services_setup.h"
#include "game_state/equipment.h"
#include "game_state/game_constant.h"
#include "game_state/player_data.h"
#include "host/audio/audio_backend.h"
#include "host/audio/audio_clip.h"
#include "host/audio/audio_mixer.h"
#include "host/engine/engine.h"
#include "host/engine/log.h"
#include "host/engine/scene_manager.h"
#include "host/input/input_manager.h"
#include "host/platform/clock.h"
#include "host/platform/data_folder.h"
#include "host/platform/database.h"
#include "host/platform/player_prefs.h"
#include "host/platform/preferences.h"
#include "host/platform/preferences_factory.h"
#include "host/platform/random.h"
#include "host/platform/reachability.h"
#include "host/platform/tamper_resistant_store.h"
#include "host/platformer/level_event.h"
#include "host/render/display.h"
#include "host/render/frame_pacer.h"
#include "host/render/render_system.h"
#include "host/render/svg_rasterizer.h"
#include "host/services/vibrator_device.h"
#include "host/ui/event_system.h"
#include "host/ui/layout.h"
#include "host/ui/selectable.h"
#include "services/loading.h"

namespace {

// How long a replay without --seconds goes on after its last line: long enough for a
// finished level to reach the main menu and bank its coins.
constexpr double kReplayEndGraceSeconds = 10;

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
    std::optional<int> level;
    std::optional<Replay> replay;
    std::optional<double> traceHero;
    std::optional<fs::path> screenshot;
    int width = 1280;
    int height = 720;
    std::optional<host::SafeAreaInsets> safeArea;
};

/// When RunProgram began, for the time to the first frame on screen.
std::chrono::steady_clock::time_point g_started;

/// The shipped assets: the source tree's, unless VONK_ASSETS points elsewhere.
fs::path AssetsDir() {
    if (const char* dir = std::getenv("VONK_ASSETS"); dir && *dir) return dir;
    return VONK_ASSETS_DIR;
}

volatile std::sig_atomic_t g_stopRequested = 0;

/// Ctrl-C or a polite kill ends the run at the next frame, through the normal shutdown.
void RequestStop(int) { g_stopRequested = 1; }

/// One line on stderr and exit code 2, for anything wrong on the command line.
/// Whether a touch on the main menu's Play button would reach it now (nothing covers it).
bool MenuIsInteractive() {
    const host::Scene* scene = host::SceneManager::GetActiveScene();
    if (!scene || scene->name() != GameConstant::MainMenu) return false;
    host::GameObject* play = host::FindObjectByPath("MainMenuCanvas/BtnPlayNow");
    if (!play || !play->activeInHierarchy()) return false;
    const host::Rect rect = host::UiLayout::ToScreenPixels(host::UiLayout::ResolveRect(*play));
    const host::Selectable* widget =
        host::EventSystem::Main().WidgetAt({rect.x + rect.width / 2, rect.y + rect.height / 2});
    return widget && widget->gameObject() == play && widget->IsInteractable();
}

int UsageError(std::string message) {
    for (char& c : message)
        if (c == '\n') c = ' ';
    std::fprintf(stderr, "vonk: %s\n", message.c_str());
    return 2;
}

/// Whole numbers separated by one character: "1280x720", "0,40,0,0". Nothing else passes.
std::optional<std::vector<int>> ParseNumbers(const std::string& text, char separator,
                                             std::size_t count) {
    std::vector<int> numbers;
    std::size_t start = 0;
    while (numbers.size() < count) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        const std::string part = text.substr(start, end - start);
        if (part.empty() || part.size() > 5 ||
            part.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        numbers.push_back(std::stoi(part));
        start = end + 1;
        if (end == text.size()) break;
    }
    if (numbers.size() != count || start <= text.size()) return std::nullopt;
    return numbers;
}

/// Checks and applies --resolution, --safe-area and --screenshot; an error message, or empty.
std::string ApplyDisplayOptions(const std::string& resolution, const std::string& safeArea,
                                const std::string& screenshot, Options& options) {
    if (!resolution.empty()) {
        const auto size = ParseNumbers(resolution, 'x', 2);
        if (!size || (*size)[0] < 1 || (*size)[1] < 1 || (*size)[0] > 16384 || (*size)[1] > 16384) {
            return "--resolution: \"" + resolution + "\" is not a size like 1280x720";
        }
        options.width = (*size)[0];
        options.height = (*size)[1];
    }
    if (!safeArea.empty()) {
        const auto cut = ParseNumbers(safeArea, ',', 4);
        if (!cut)
            return "--safe-area: \"" + safeArea +
                   "\" is not four pixel counts like 0,40,0,0 (left,top,right,bottom)";
        options.safeArea = host::SafeAreaInsets{(*cut)[0], (*cut)[1], (*cut)[2], (*cut)[3]};
        if ((*cut)[0] + (*cut)[2] >= options.width || (*cut)[1] + (*cut)[3] >= options.height) {
            return "--safe-area: \"" + safeArea + "\" leaves nothing of the " +
                   std::to_string(options.width) + "x" + std::to_string(options.height) + " screen";
        }
    }
    if (!screenshot.empty()) {
        const fs::path file(screenshot);
        const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        std::error_code error;
        if (!fs::is_directory(folder, error))
            return "--screenshot: the folder " + folder.string() + " does not exist";
        options.screenshot = file;
    }
    return {};
}

bool IsRecordKey(const std::string& key) {
    for (std::string_view name :
         {PlayerData::ClassName, SettingData::ClassName, RealTimeCostumeData::ClassName,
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
        out[key] =
            IsRecordKey(key) && !parsed.is_discarded() ? parsed : nlohmann::ordered_json(text);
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

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    // A window when asked for and possible; headless runs draw offscreen only when a
    // screenshot needs the pixels.
    host::DisplayOptions displayOptions;
    displayOptions.width = options.width;
    displayOptions.height = options.height;
    displayOptions.safeArea = options.safeArea;
    displayOptions.kind = !options.headless    ? host::DisplayKind::Window
                          : options.screenshot ? host::DisplayKind::Offscreen
                                               : host::DisplayKind::Null;
    if (displayOptions.kind == host::DisplayKind::Window && options.screenshot == std::nullopt &&
        !host::Display::WindowSystemAvailable()) {
        displayOptions.kind = host::DisplayKind::Null;
    }
    std::unique_ptr<host::Display> display = host::Display::Create(displayOptions);
    const bool windowed = display->kind() == host::DisplayKind::Window;

    host::Engine engine;
    host::Clock::FollowFrames(engine);
    host::RenderSystem render(display->renderer());
    if (display->kind() != host::DisplayKind::Null) {
        display->renderer().SetFont(assetsDir / "fonts" / "Quicksand-Bold.ttf");
        render.Attach(engine);
        // Art drawn in an earlier run is read back instead of drawn again.
        if (!host::DataFolder::Current().empty())
            host::SvgRasterizer::Shared().SetDiskCache(host::DataFolder::Current() / "art-cache");
    }
    ServicesSetup services(assetsDir, stores,
                           ServicesSetup::Options{options.trace, options.noRewardedVideo});
    host::AudioClip::SetFolder(assetsDir / "audio");
    if (windowed) host::InputManager::Main().OpenGamepads();
    // Only a window has a player: an offscreen display's own events (focus, pointer) must
    // not reach the input, or a headless run would depend on when SDL sends them.
    if (windowed)
        display->SetEventHook(
            [](const SDL_Event& event) { host::InputManager::Main().HandleSdlEvent(event); });
    if (options.trace) {
        host::SceneManager::activeSceneChanged().Add(
            [](const std::string& name) { std::cout << "scene " << name << std::endl; });
        host::LevelEventBus::SetObserver([](host::LevelEventType type) {
            std::cout << "level-event " << host::ToString(type) << std::endl;
        });
        host::AudioMixer::Main()->SetObserver([](std::string_view parameter, float decibels) {
            std::cout << "mixer " << parameter << " " << decibels << std::endl;
        });
        host::VibratorDevice::SetObserver([](std::int64_t milliseconds) {
            std::cout << "vibrate " << milliseconds << std::endl;
        });
    }
    if (options.level) {
        const int count = static_cast<int>(assets->design.levels->levels.size());
        if (*options.level < 1 || *options.level > count) {
            return UsageError("--level: " + std::to_string(*options.level) +
                              " is not a level (1.." + std::to_string(count) + ")");
        }
        // After the normal start-up, the way Play would: once the menu is up, go to the level.
        // Responses run copies of their calls: the flag lives outside the call.
        auto started = std::make_shared<bool>(false);
        host::SceneManager::activeSceneChanged().Add(
            [level = *options.level, started](const std::string& name) {
                if (*started || name != GameConstant::MainMenu) return;
                *started = true;
                GameConstant::idCurrentLevel = level;
                if (Loading* loading = Loading::Instance())
                    loading->LoadingScene(GameConstant::GamePlay, true);
            });
    }
    AddScenesToBuild(assets);
    if (options.replay) {
        std::vector<std::string> scenes;
        for (int i = 0; i < host::SceneManager::sceneCountInBuildSettings(); ++i) {
            scenes.push_back(host::SceneManager::GetSceneNameByBuildIndex(i));
        }
        if (std::string error = options.replay->CheckScenes(scenes); !error.empty())
            return UsageError(error);
        // Before the first scene, so a wait on the splash scene sees it become active.
        ReplayPlayer* player = ReplayPlayer::Create(*options.replay);
        // Without --seconds a replay ends a short while after its last line, so a replay
        // that leaves the game on a popup still ends.
        if (!options.seconds) player->endGraceSeconds = kReplayEndGraceSeconds;
    }
    if (options.trace && options.traceHero) HeroTracer::Create(*options.traceHero, std::cout);
    host::SceneManager::LoadScene(GameConstant::SplashScene);
    // After the other SDL subsystems have started: the device opens while the first frames draw.
    host::AudioBackend::OpenInBackground(!windowed);

    // Headless runs step a fixed 1/60 s as fast as they can; a window's frames follow real
    // time, held to 60 a second by vsync or the pacer. A replay steps the fixed 1/60 s in a
    // window too (still paced), so that it plays there exactly as headless: input timed in
    // seconds lands on the same frames whatever the real frame times are.
    const bool fixedSteps = !windowed || options.replay.has_value();
    constexpr double kFrameSeconds = 1.0 / 60.0;
    constexpr double kLongestFrameSeconds = 0.1;  // after a stall the game slows instead of jumping
    const long long frames =
        options.seconds ? static_cast<long long>(*options.seconds / kFrameSeconds + 0.5) : -1;
    host::FramePacer pacer;
    double frameSeconds = kFrameSeconds;
    double played = 0;
    bool interactive = false;
    for (long long i = 0; !engine.quitRequested() && !g_stopRequested; ++i) {
        if (windowed ? options.seconds && played >= *options.seconds - 1e-6
                     : frames >= 0 && i >= frames)
            break;
        if (!display->PumpEvents()) break;
        host::AudioBackend::TakeOpenedDevice();
        engine.Frame(frameSeconds);
        played += frameSeconds;
        display->Present();
        if (i == 0 && windowed) {
            const auto ms = std::chrono::duration<double, std::milli>(
                std::chrono::steady_clock::now() - g_started);
            host::Log::Debug("display: first frame on screen " +
                             std::to_string(static_cast<int>(ms.count())) + " ms after start");
        }
        if (!interactive && MenuIsInteractive()) {
            // The start-up measure: the first frame in which a touch on Play would play.
            interactive = true;
            const auto ms = std::chrono::duration<double, std::milli>(
                std::chrono::steady_clock::now() - g_started);
            host::Log::Debug("main menu interactive " +
                             std::to_string(static_cast<int>(ms.count())) + " ms after start");
        }
        if (windowed) {
            const double real = pacer.EndFrame();
            if (!fixedSteps) frameSeconds = std::min(real, kLongestFrameSeconds);
        }
    }
    // Taken before shutdown destroys the scene; the records after it, which may save at quit.
    RunState state = options.trace ? CaptureRunState() : RunState{};
    int code = 0;
    if (options.screenshot) {
        // Drawn again rather than read after presenting: a window's back buffer is undefined then.
        render.DrawFrame();
        if (!display->SaveScreenshot(*options.screenshot)) code = 1;
    }
    engine.Shutdown();
    if (options.trace) {
        state.records = stores.preferences->All();
        std::cout << StateLine(StateHash(state)) << std::endl;
    }
    host::LevelEventBus::SetObserver(nullptr);
    host::AudioMixer::Main()->SetObserver(nullptr);
    host::VibratorDevice::SetObserver(nullptr);
    host::InputManager::Main().CloseGamepads();
    host::AudioBackend::Close();
    std::cout.flush();
    return code;
}

}  // namespace

int RunProgram(int argc, char** argv) {
    g_started = std::chrono::steady_clock::now();
    Options options;
    CLI::App app{"Vonk: a side-scrolling action platformer", "vonk"};
    app.fallthrough();
    std::string dataDir, now, screenshot, resolution, safeArea, replay;
    app.add_option("--data-dir", dataDir, "where saves live");
    app.add_flag("--headless", options.headless, "run without a window, as fast as possible");
    app.add_option("--seconds", options.seconds, "end after this many seconds of game time")
        ->check(CLI::PositiveNumber);
    app.add_option("--seed", options.seed, "seed the random numbers");
    app.add_option("--now", now, "local date-time the clock starts at (2026-12-23T10:00:00)");
    app.add_flag("--offline", options.offline, "the network reads as unreachable");
    app.add_flag("--no-rewarded-video", options.noRewardedVideo,
                 "the ad service has no rewarded video");
    app.add_flag("--trace", options.trace,
                 "print scene changes, level events and analytics events on stdout, and a state "
                 "hash at exit");
    app.add_option(
           "--trace-hero", options.traceHero,
           "with --trace, print the hero's position every this many seconds (tuning replays)")
        ->check(CLI::PositiveNumber);
    app.add_flag("--verbose", options.verbose, "print debug log lines too");
    app.add_option("--level", options.level, "start this level after the normal start-up");
    app.add_option("--replay", replay,
                   "play the timed input of this file (see assets/levels/*.replay)");
    app.add_option("--screenshot", screenshot,
                   "write a PNG of the last frame to this file at the end");
    app.add_option("--resolution", resolution,
                   "window or offscreen size in pixels (default 1280x720)");
    app.add_option("--safe-area", safeArea,
                   "pixels cut from the left,top,right,bottom edges, like a notch");
    CLI::App* prefs = app.add_subcommand("prefs", "the stored preferences");
    CLI::App* dump = prefs->add_subcommand("dump", "every stored preference as one JSON object");
    prefs->require_subcommand(1);
    CLI::App* analytics =
        app.add_subcommand("analytics", "the logged analytics events, one JSON object a line");
    CLI::App* notifications = app.add_subcommand("notifications", "the scheduled reminders");
    CLI::App* levels = app.add_subcommand("levels", "the shipped level maps");
    CLI::App* levelsCheck =
        levels->add_subcommand("check", "checks every level map, one line a level");
    levels->require_subcommand(1);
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
        if (!options.now)
            return UsageError("--now: \"" + now + "\" is not a date-time like 2026-12-23T10:00:00");
    }
    if (std::string error = ApplyDisplayOptions(resolution, safeArea, screenshot, options);
        !error.empty()) {
        return UsageError(error);
    }
    if (!replay.empty()) {
        ReplayParseResult parsed = Replay::Load(replay);
        if (!parsed.replay) return UsageError(parsed.error);
        options.replay = std::move(parsed.replay);
    }
    // Reads only the shipped assets: no data folder is opened.
    if (levelsCheck->parsed()) return Levels::CheckAllLevels(std::cout, AssetsDir());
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
        case Command::Play:
            code = Play(options, stores);
            break;
        case Command::PrefsDump:
            code = DumpPrefs(*stores.preferences);
            break;
        case Command::Analytics:
            code = PrintAnalytics(stores);
            break;
        case Command::Notifications:
            code = PrintNotifications(stores);
            break;
    }
    host::PlayerPrefs::Use(nullptr);
    host::SecurePrefs::Use(nullptr);
    return code;
}
