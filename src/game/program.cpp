#include "game/program.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "common/save_load/save_load.h"
#include "common/ui/player_notices.h"
#include "game/design_tables.h"
#include "game/game_assets.h"
#include "game/hero_tracer.h"
#include "game/levels/level_check.h"
#include "game/replay.h"
#include "game/scenes/scenes.h"
#include "game/scenes/ui/notice_banner.h"
#include "game/services_setup.h"
#include "game/ui_dump.h"
#include "game_state/equipment.h"
#include "game_state/game_constant.h"
#include "game_state/player_data.h"
#include "host/audio/audio_backend.h"
#include "host/audio/audio_clip.h"
#include "host/audio/audio_mixer.h"
#include "host/data/json_text.h"
#include "host/engine/engine.h"
#include "host/engine/log.h"
#include "host/engine/number_text.h"
#include "host/engine/scene_manager.h"
#include "host/engine/time.h"
#include "host/input/input_manager.h"
#include "host/platform/clock.h"
#include "host/platform/data_folder.h"
#include "host/platform/database.h"
#include "host/platform/heap.h"
#include "host/platform/player_prefs.h"
#include "host/platform/preferences.h"
#include "host/platform/preferences_factory.h"
#include "host/platform/random.h"
#include "host/platform/reachability.h"
#include "host/platform/sqlite_preferences.h"
#include "host/platform/tamper_resistant_store.h"
#include "host/platformer/level_event.h"
#include "host/render/display.h"
#include "host/render/frame_pacer.h"
#include "host/render/idle_frames.h"
#include "host/render/render_system.h"
#include "host/render/sprite_art.h"
#include "host/render/svg_rasterizer.h"
#include "host/render/window_system.h"
#include "host/services/vibrator_device.h"
#include "host/ui/event_system.h"
#include "host/ui/layout.h"
#include "host/ui/selectable.h"
#include "level/vonk_control_sign.h"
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
    std::optional<double> killAt;
    std::optional<std::uint32_t> seed;
    std::optional<host::DateTime> now;
    bool offline = false;
    bool noRewardedVideo = false;
    bool trace = false;
    bool traceFrames = false;
    bool liveAfterReplay = false;
    bool verbose = false;
    std::optional<int> level;
    std::optional<Replay> replay;
    std::optional<double> traceHero;
    std::optional<fs::path> screenshot;
    std::optional<fs::path> dumpUi;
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

/// Whether a touch on the main menu's Play button would reach it now (nothing covers it).
bool MenuIsInteractive() {
    const host::Scene* scene = host::SceneManager::GetActiveScene();
    if (!scene || scene->name() != GameConstant::MainMenu) return false;
    host::GameObject* play = host::FindObjectByPath("MainMenuCanvas/BtnPlayNow");
    if (!play || !play->activeInHierarchy()) return false;
    const host::Rect rect = host::UiLayout::ToScreenPixels(host::UiLayout::TouchRect(*play));
    const host::Selectable* widget =
        host::EventSystem::Main().WidgetAt({rect.x + rect.width / 2, rect.y + rect.height / 2});
    return widget && widget->gameObject() == play && widget->IsInteractable();
}

/// One line on stderr and exit code 2, for anything wrong on the command line. The
/// user's own text in it goes out escaped.
int UsageError(std::string message) {
    for (char& c : message)
        if (c == '\n') c = ' ';
    std::fprintf(stderr, "vonk: %s\n", host::EscapeBytes(message).c_str());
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

/// Checks and applies --resolution and --safe-area, and takes --screenshot (checked on its
/// own); an error message, or empty.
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
    if (!screenshot.empty()) options.screenshot = fs::path(screenshot);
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

/// Every stored preference as one JSON object: saved records as their JSON when it reads,
/// anything else as text, bytes that are not UTF-8 escaped. Rows past a damaged part of the
/// file are still printed; 1 with one line on stderr when some could not be read.
int DumpPrefs(host::PreferencesStore& store) {
    std::string problem;
    auto* sqlite = dynamic_cast<host::SqlitePreferences*>(&store);
    const std::map<std::string, host::PrefValue> all = sqlite ? sqlite->All(problem) : store.All();
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : all) {
        const std::string name = host::EscapeBytes(key, /*controlsToo=*/false);
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            out[name] = *number;
            continue;
        }
        const std::string& text = std::get<std::string>(value);
        auto parsed = IsRecordKey(key) ? host::ParseJson<nlohmann::ordered_json>(text)
                                       : nlohmann::ordered_json(nlohmann::json::value_t::discarded);
        out[name] = !parsed.is_discarded() ? parsed
                                           : nlohmann::ordered_json(host::EscapeBytes(text, false));
    }
    std::cout << out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    if (problem.empty()) return 0;
    std::cout.flush();
    std::fprintf(stderr, "vonk: %s\n", host::EscapeBytes(problem).c_str());
    return 1;
}

/// The design tables and the shipped art, or nullptr after one line on stderr.
std::shared_ptr<GameAssets> LoadAssets(const fs::path& assetsDir) {
    RegisterResourceRoots(assetsDir);
    try {
        return GameAssets::Create(LoadDesignTables(assetsDir));
    } catch (const DesignError& error) {
        std::fprintf(stderr, "vonk: %s\n", host::EscapeBytes(error.what()).c_str());
        return nullptr;
    }
}

/// The clock, the random numbers, the network and the stop signals of this run.
void ApplyRunSettings(const Options& options) {
    if (options.now) host::Clock::SetOverride(*options.now);
    if (options.seed) host::Random::Seed(*options.seed);
    host::Reachability::ForceOffline(options.offline);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
}

/// A window when asked for and possible; headless runs draw offscreen only when a
/// screenshot needs the pixels.
std::unique_ptr<host::Display> OpenDisplay(const Options& options) {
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
    return host::Display::Create(displayOptions);
}

/// Drawing, the art cache and the player's input, for a display that shows something.
void ConnectDisplay(host::Display& display, host::Engine& engine, host::RenderSystem& render,
                    const fs::path& assetsDir) {
    const bool windowed = display.kind() == host::DisplayKind::Window;
    // Nothing is drawn: the art's sizes serve no one, and reading them would load the
    // vector art library and its dozens of dependencies.
    host::SetArtMeasured(display.kind() != host::DisplayKind::Null);
    if (display.kind() != host::DisplayKind::Null) {
        display.renderer().SetFont(assetsDir / "fonts" / "Quicksand-Bold.ttf");
        render.Attach(engine);
        host::SvgRasterizer::Shared().Prepare(assetsDir);
        // Art drawn in an earlier run is read back instead of drawn again.
        if (!host::DataFolder::Current().empty())
            host::SvgRasterizer::Shared().SetDiskCache(host::DataFolder::Current() / "art-cache");
    }
    if (windowed) host::InputManager::Main().OpenGamepads();
    // Only a window has a player: an offscreen display's own events (focus, pointer) must
    // not reach the input, or a headless run would depend on when SDL sends them.
    if (windowed)
        display.SetEventHook(
            [](const SDL_Event& event) { host::InputManager::Main().HandleSdlEvent(event); });
}

/// `--trace`: one stdout line per scene change, level event, mixer change, vibration,
/// notice and signpost change (analytics lines come from the service itself).
void ConnectTrace() {
    host::SceneManager::activeSceneChanged().Add(
        [](const std::string& name) { std::cout << "scene " << name << std::endl; });
    host::LevelEventBus::SetObserver([](host::LevelEventType type) {
        std::cout << "level-event " << host::ToString(type) << std::endl;
    });
    host::AudioMixer::Main()->SetObserver([](std::string_view parameter, float decibels) {
        std::cout << "mixer " << parameter << " " << decibels << std::endl;
    });
    host::VibratorDevice::SetObserver(
        [](std::int64_t milliseconds) { std::cout << "vibrate " << milliseconds << std::endl; });
    NoticeBanner::SetObserver(
        [](const std::string& text) { std::cout << "notice " << text << std::endl; });
    Vonk_ControlSign::SetObserver(
        [](const std::string& line) { std::cout << "sign " << line << std::endl; });
}

void DisconnectObservers() {
    host::LevelEventBus::SetObserver(nullptr);
    host::AudioMixer::Main()->SetObserver(nullptr);
    host::VibratorDevice::SetObserver(nullptr);
    NoticeBanner::SetObserver(nullptr);
    Vonk_ControlSign::SetObserver(nullptr);
    SetLevelLoadFailedHandler(nullptr);
}

/// `--level N`: after the normal start-up, the way Play would: once the menu is up, go to
/// the level. Headless, a level that cannot be loaded ends the run with exit code 1.
void GoToLevelAfterStartUp(int level, bool headless, int& exitCode) {
    // Responses run copies of their calls: the flag lives outside the call.
    auto started = std::make_shared<bool>(false);
    host::SceneManager::activeSceneChanged().Add([level, started](const std::string& name) {
        if (*started || name != GameConstant::MainMenu) return;
        *started = true;
        GameConstant::idCurrentLevel = level;
        if (Loading* loading = Loading::Instance())
            loading->LoadingScene(GameConstant::GamePlay, true);
    });
    if (headless) {
        SetLevelLoadFailedHandler([&exitCode](const std::string&) {
            exitCode = 1;
            g_stopRequested = 1;
        });
    }
}

/// `--replay`: its scene names checked against the build list, then played from the first
/// frame. Without --seconds (or --kill-at) it ends a short while after its last line, so a replay
/// that leaves the game on a popup still ends. An error message, or empty.
std::string StartReplay(const Replay& replay, bool endsOnItsOwn, host::Ref<ReplayPlayer>& started) {
    std::vector<std::string> scenes;
    scenes.reserve(host::SceneManager::sceneCountInBuildSettings());
    for (int i = 0; i < host::SceneManager::sceneCountInBuildSettings(); ++i)
        scenes.push_back(host::SceneManager::GetSceneNameByBuildIndex(i));
    if (std::string error = replay.CheckScenes(scenes); !error.empty()) return error;
    // Before the first scene, so a wait on the splash scene sees it become active.
    ReplayPlayer* player = ReplayPlayer::Create(replay);
    if (endsOnItsOwn) player->endGraceSeconds = kReplayEndGraceSeconds;
    started = host::Ref<ReplayPlayer>(player);
    return {};
}

/// Whether the first scene after the splash is on screen with no loading panel over it.
bool FirstScreenIsUp() {
    const host::Scene* scene = host::SceneManager::GetActiveScene();
    if (!scene || scene->name() == GameConstant::SplashScene) return false;
    const Loading* loading = Loading::Instance();
    return !loading || !loading->popLoading || !loading->popLoading->activeInHierarchy();
}

/// Logs, once each, the first frame on screen and the first frame in which a touch on the
/// main menu's Play would play (the start-up measures), and says when the first screen is
/// up, for the work that waits for it.
class StartUpMeasure {
public:
    void AfterFrame(long long frame, bool windowed) {
        if (frame == 0 && windowed) Report("display: first frame on screen");
        if (!interactive_ && MenuIsInteractive()) {
            interactive_ = true;
            Report("main menu interactive");
        }
        if (!up_ && (interactive_ || FirstScreenIsUp())) {
            up_ = true;
            host::AudioBackend::StartUpOver();
        }
    }

private:
    static void Report(const std::string& what) {
        const auto ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_started);
        host::Log::Debug(what + " " + std::to_string(static_cast<int>(ms.count())) +
                         " ms after start");
    }
    bool interactive_ = false;
    bool up_ = false;
};

/// `--trace-frames`: one stdout line per frame, `frame <index> <wall ms> <cpu ms> <scene>`,
/// the frame's work from its start to the end of presenting (the pacer's sleep left out)
/// and the CPU every thread of the process spent meanwhile (the art workers included).
class FrameTracer {
public:
    void Begin() {
        wall_ = std::chrono::steady_clock::now();
        cpu_ = ProcessCpuSeconds();
    }
    void End(long long frame) const {
        const double wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_)
                .count();
        const double cpuMs = (ProcessCpuSeconds() - cpu_) * 1000.0;
        const host::Scene* scene = host::SceneManager::GetActiveScene();
        std::printf("frame %lld %.3f %.3f %s\n", frame, wallMs, cpuMs,
                    scene ? scene->name().c_str() : "-");
    }

private:
    static double ProcessCpuSeconds() {
        timespec now{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
    std::chrono::steady_clock::time_point wall_;
    double cpu_ = 0;
};

/// The frame loop until the run's seconds are played, the window closes or a stop is asked.
/// Headless runs step a fixed 1/60 s as fast as they can; a window's frames follow real
/// time, held to 60 a second by vsync or the pacer, and while nothing moves they wait for
/// input until the next change is due (IdleFrames). A replay steps the fixed 1/60 s in a
/// window too (still paced), so that it plays there exactly as headless: input timed in
/// seconds lands on the same frames whatever the real frame times are; with
/// --live-after-replay the frames follow real time again once its last line has run.
void RunFrames(const Options& options, host::Engine& engine, host::Display& display,
               const host::Ref<ReplayPlayer>& replay) {
    const bool windowed = display.kind() == host::DisplayKind::Window;
    bool fixedSteps = !windowed || options.replay.has_value();
    constexpr double kFrameSeconds = 1.0 / 60.0;
    constexpr double kLongestFrameSeconds = 0.1;  // after a stall the game slows instead of jumping
    const long long frames = options.seconds ? std::llround(*options.seconds / kFrameSeconds) : -1;
    const long long killFrame = options.killAt ? std::llround(*options.killAt / kFrameSeconds) : -1;
    host::FramePacer pacer;
    pacer.SetFixedSteps(fixedSteps);
    host::IdleFrames idle;
    StartUpMeasure measure;
    FrameTracer tracer;
    double frameSeconds = kFrameSeconds;
    double played = 0;
    for (long long i = 0; !engine.quitRequested() && !g_stopRequested; ++i) {
        if (windowed ? options.killAt && played >= *options.killAt - 1e-6
                     : killFrame >= 0 && i >= killFrame) {
            // A crash at the frame boundary where --seconds would end cleanly: nothing more
            // runs, no shutdown, no save at quit.
            std::cout.flush();
            std::raise(SIGKILL);
        }
        if (windowed ? options.seconds && played >= *options.seconds - 1e-6
                     : frames >= 0 && i >= frames)
            break;
        if (options.traceFrames) tracer.Begin();
        if (!display.PumpEvents()) break;
        host::AudioBackend::TakeOpenedDevice();
        engine.Frame(frameSeconds);
        played += frameSeconds;
        display.Present();
        if (options.traceFrames) tracer.End(i);
        measure.AfterFrame(i, windowed);
        if (!windowed) continue;
        if (fixedSteps && options.liveAfterReplay && (!replay || replay->finished())) {
            fixedSteps = false;
            pacer.SetFixedSteps(false);
        }
        if (!fixedSteps) {
            // Input ends the wait at once; the pacer still holds the frame rate after it.
            const double next = idle.SecondsToNextFrame(
                host::Time::unscaledTime, host::InputManager::Main().secondsSinceInput(),
                display.renderer().presentedChange());
            host::WaitForWindowEvent(next - pacer.SecondsSinceFrameStart());
        }
        const double real = pacer.EndFrame();
        if (!fixedSteps) frameSeconds = std::min(real, kLongestFrameSeconds);
    }
}

/// The end of a run: the screenshot and the interface dump, the shutdown (records may save
/// at quit), the state line. The exit code: 1 when either file could not be written.
int FinishRun(const Options& options, host::Engine& engine, host::Display& display,
              host::RenderSystem& render, host::Stores& stores) {
    // Taken before shutdown destroys the scene; the records after it, which may save at quit.
    RunState state = options.trace ? CaptureRunState() : RunState{};
    int code = 0;
    if (options.screenshot) {
        // Drawn again rather than read after presenting: a window's back buffer is undefined then.
        render.DrawFrame();
        if (!display.SaveScreenshot(*options.screenshot)) code = 1;
    }
    if (options.dumpUi && !WriteInteractiveWidgets(*options.dumpUi)) {
        std::fprintf(stderr, "vonk: --dump-ui: %s could not be written\n",
                     host::EscapeBytes(options.dumpUi->string()).c_str());
        code = 1;
    }
    // Where the memory lies as the run ends (bench_memory reads it).
    if (options.verbose)
        host::Log::Debug("memory: " + host::Heap::ResidentReport() + ", " + render.MemoryReport());
    engine.Shutdown();
    if (options.trace) {
        state.records = stores.preferences->All();
        std::cout << StateLine(StateHash(state)) << std::endl;
    }
    DisconnectObservers();
    host::InputManager::Main().CloseGamepads();
    host::AudioBackend::Close();
    std::cout.flush();
    return code;
}

/// Plays the game: the start-up, the frames, the end of the run.
int Play(const Options& options, const std::shared_ptr<GameAssets>& assets, host::Stores& stores) {
    const fs::path assetsDir = AssetsDir();
    ApplyRunSettings(options);
    std::unique_ptr<host::Display> display = OpenDisplay(options);
    const bool windowed = display->kind() == host::DisplayKind::Window;
    host::Engine engine;
    host::Clock::FollowFrames(engine);
    host::RenderSystem render(display->renderer());
    ConnectDisplay(*display, engine, render, assetsDir);
    // The interface dump reports the hero's extent, which is the art's.
    if (options.dumpUi) host::SetArtMeasured(true);
    ServicesSetup services(assetsDir, stores,
                           ServicesSetup::Options{options.trace, options.noRewardedVideo});
    host::AudioClip::SetFolder(assetsDir / "audio");
    if (options.trace) ConnectTrace();
    // What the saved game's opening found (a repaired file, progress that cannot be saved)
    // is shown on the first screen.
    for (const std::string& notice : stores.notices)
        Harlune::Common::UI::PlayerNotices::Post("store", notice);
    int levelExitCode = 0;
    if (options.level) GoToLevelAfterStartUp(*options.level, !windowed, levelExitCode);
    AddScenesToBuild(assets);
    host::Ref<ReplayPlayer> replay;
    if (options.replay) {
        if (std::string error =
                StartReplay(*options.replay, !options.seconds && !options.killAt, replay);
            !error.empty())
            return UsageError(error);
    }
    if (options.trace && options.traceHero) HeroTracer::Create(*options.traceHero, std::cout);
    host::SceneManager::LoadScene(GameConstant::SplashScene);
    // After the other SDL subsystems have started: the device opens while the first frames draw.
    host::AudioBackend::OpenInBackground(!windowed);
    RunFrames(options, engine, *display, replay);
    const int code = FinishRun(options, engine, *display, render, stores);
    return levelExitCode != 0 ? levelExitCode : code;
}

/// `vonk prefs dump`, `analytics`, `notifications`: the store read as it is, never created
/// or written. 1 with one line on stderr when there is no store or part of it cannot be
/// read (what could be read is printed first).
int RunTool(Command command, const fs::path& folder) {
    std::string problem;
    std::optional<host::Stores> stores = host::OpenStoresForReading(folder, problem);
    if (!stores) {
        std::fprintf(stderr, "vonk: %s\n", host::EscapeBytes(problem).c_str());
        return 1;
    }
    try {
        switch (command) {
            case Command::PrefsDump:
                return DumpPrefs(*stores->preferences);
            case Command::Analytics:
                return PrintAnalytics(*stores);
            case Command::Notifications:
                return PrintNotifications(*stores);
            case Command::Play:
                break;
        }
    } catch (const std::exception& error) {
        std::cout.flush();
        std::fprintf(stderr, "vonk: %s\n", host::EscapeBytes(error.what()).c_str());
        return 1;
    }
    return 0;
}

}  // namespace

/// The options as given on the command line, before they are checked.
struct RawOptions {
    std::string dataDir, now, screenshot, dumpUi, resolution, safeArea, replay, seconds, killAt,
        traceHero;
};

/// Seconds from the command line: a finite number above 0 and at most a day's worth of
/// frames many times over; an error message naming the option, or empty.
std::string ParseSecondsOption(const std::string& option, const std::string& text,
                               std::optional<double>& out) {
    constexpr double kMostSeconds = 1e6;
    if (text.empty()) return {};
    const std::optional<double> parsed = host::ParseDouble(text);
    const double value = parsed.value_or(0);
    if (!parsed || !std::isfinite(value) || value <= 0 || value > kMostSeconds) {
        return option + ": \"" + text + "\" is not a number of seconds above 0 and at most 1000000";
    }
    out = value;
    return {};
}

/// Whether the run can write the option's file at its end: a file name in a folder that
/// exists and takes files. An error message, or empty.
std::string CheckOutputPath(const std::string& option, const fs::path& file,
                            const std::string& example) {
    std::error_code error;
    if (fs::is_directory(file, error))
        return option + ": " + file.string() + " is a folder; give a file name like " + example;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, error))
        return option + ": the folder " + folder.string() + " does not exist";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return option + ": the folder " + folder.string() + " cannot be written";
    return {};
}

/// An explicit --data-dir must be a folder the game can write, or one holding a saved game
/// to read. An error message, or empty.
std::string CheckDataDirOption(const fs::path& folder) {
    std::error_code error;
    if (fs::exists(folder, error) && !fs::is_directory(folder, error))
        return "--data-dir: " + folder.string() + " is not a folder";
    if (host::DataFolder::Ensure(folder)) return {};
    if (fs::is_regular_file(folder / host::kStoreFileName, error)) return {};  // read-only play
    return "--data-dir: " + folder.string() + " cannot be created or written";
}

/// Reads the command line into options; an exit code when the program should stop here
/// (2 with one line on stderr for anything wrong, 0 after --help).
std::optional<int> ParseCommandLine(int argc, char** argv, Options& options, bool& levelsCheck) {
    CLI::App app{"Vonk: a side-scrolling action platformer", "vonk"};
    app.fallthrough();
    RawOptions raw;
    app.add_option("--data-dir", raw.dataDir, "where saves live");
    app.add_flag("--headless", options.headless, "run without a window, as fast as possible");
    app.add_option("--seconds", raw.seconds, "end after this many seconds of game time");
    app.add_option("--kill-at", raw.killAt,
                   "kill the process (SIGKILL) after this many seconds of game time, to try "
                   "what a crash keeps");
    app.add_option("--seed", options.seed, "seed the random numbers");
    app.add_option("--now", raw.now, "local date-time the clock starts at (2026-12-23T10:00:00)");
    app.add_flag("--offline", options.offline, "the network reads as unreachable");
    app.add_flag("--no-rewarded-video", options.noRewardedVideo,
                 "the ad service has no rewarded video");
    app.add_flag("--trace", options.trace,
                 "print scene changes, level events, analytics events and notices on stdout, "
                 "and a state hash at exit");
    app.add_option(
        "--trace-hero", raw.traceHero,
        "with --trace, print the hero's position every this many seconds (tuning replays)");
    app.add_flag("--trace-frames", options.traceFrames,
                 "print each frame's wall and CPU milliseconds and scene on stdout");
    app.add_flag("--live-after-replay", options.liveAfterReplay,
                 "in a window, once the replay's last line has run, follow real time as a "
                 "player's game does (benchmarks of what follows)");
    app.add_flag("--verbose", options.verbose, "print debug log lines too");
    app.add_option("--level", options.level, "start this level after the normal start-up");
    app.add_option("--replay", raw.replay,
                   "play the timed input of this file (see assets/levels/*.replay)");
    app.add_option("--screenshot", raw.screenshot,
                   "write a PNG of the last frame to this file at the end");
    app.add_option("--dump-ui", raw.dumpUi,
                   "write the reachable buttons' screen rectangles as JSON to this file at the "
                   "end");
    app.add_option("--resolution", raw.resolution,
                   "window or offscreen size in pixels (default 1280x720)");
    app.add_option("--safe-area", raw.safeArea,
                   "pixels cut from the left,top,right,bottom edges, like a notch");
    CLI::App* prefs = app.add_subcommand("prefs", "the stored preferences");
    CLI::App* dump = prefs->add_subcommand("dump", "every stored preference as one JSON object");
    prefs->require_subcommand(1);
    CLI::App* analytics =
        app.add_subcommand("analytics", "the logged analytics events, one JSON object a line");
    CLI::App* notifications = app.add_subcommand("notifications", "the scheduled reminders");
    CLI::App* levels = app.add_subcommand("levels", "the shipped level maps");
    CLI::App* check = levels->add_subcommand("check", "checks every level map, one line a level");
    levels->require_subcommand(1);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        return UsageError(error.what());
    }
    for (const auto& [option, text, out] :
         {std::tuple{"--seconds", &raw.seconds, &options.seconds},
          std::tuple{"--kill-at", &raw.killAt, &options.killAt},
          std::tuple{"--trace-hero", &raw.traceHero, &options.traceHero}}) {
        if (std::string error = ParseSecondsOption(option, *text, *out); !error.empty())
            return UsageError(error);
    }
    if (!raw.now.empty()) {
        options.now = host::ParseIsoDateTime(raw.now);
        if (!options.now)
            return UsageError("--now: \"" + raw.now +
                              "\" is not a date-time like 2026-12-23T10:00:00");
    }
    if (std::string error =
            ApplyDisplayOptions(raw.resolution, raw.safeArea, raw.screenshot, options);
        !error.empty()) {
        return UsageError(error);
    }
    if (options.screenshot) {
        if (std::string error = CheckOutputPath("--screenshot", *options.screenshot, "shot.png");
            !error.empty())
            return UsageError(error);
    }
    if (!raw.dumpUi.empty()) {
        options.dumpUi = fs::path(raw.dumpUi);
        if (std::string error = CheckOutputPath("--dump-ui", *options.dumpUi, "ui.json");
            !error.empty())
            return UsageError(error);
    }
    if (!raw.replay.empty()) {
        ReplayParseResult parsed = Replay::Load(raw.replay);
        if (!parsed.replay) return UsageError(parsed.error);
        options.replay = std::move(parsed.replay);
    }
    if (!raw.dataDir.empty()) options.dataDir = fs::path(raw.dataDir);
    levelsCheck = check->parsed();
    if (dump->parsed()) options.command = Command::PrefsDump;
    if (analytics->parsed()) options.command = Command::Analytics;
    if (notifications->parsed()) options.command = Command::Notifications;
    return std::nullopt;
}

int RunProgram(int argc, char** argv) {
    g_started = std::chrono::steady_clock::now();
    Options options;
    bool levelsCheck = false;
    if (std::optional<int> code = ParseCommandLine(argc, argv, options, levelsCheck)) return *code;
    // Reads only the shipped assets: no data folder is opened.
    if (levelsCheck) return Levels::CheckAllLevels(std::cout, AssetsDir());
    host::Log::SetVerbose(options.verbose);
    const fs::path folder = host::DataFolder::Resolve(options.dataDir);
    if (options.command != Command::Play) return RunTool(options.command, folder);

    const std::shared_ptr<GameAssets> assets = LoadAssets(AssetsDir());
    if (!assets) return 1;
    if (options.level) {
        const int count = static_cast<int>(assets->design.levels->levels.size());
        if (*options.level < 1 || *options.level > count) {
            return UsageError("--level: " + std::to_string(*options.level) +
                              " is not a level (1.." + std::to_string(count) + ")");
        }
    }
    if (options.dataDir) {
        if (std::string error = CheckDataDirOption(*options.dataDir); !error.empty())
            return UsageError(error);
    }
    host::DataFolder::SetCurrent(folder);
    host::Stores stores = host::OpenStores(folder);
    host::PlayerPrefs::Use(stores.preferences.get());
    host::SecurePrefs::Use(stores.tamperResistant.get());
    // A plain preference the store refuses is reported like a record that was not saved,
    // and the code that wrote it goes on.
    host::PlayerPrefs::SetWriteFailureHandler(Harlune::Common::SaveLoadSystem::ReportSaveFailure);
    host::SecurePrefs::SetWriteFailureHandler(Harlune::Common::SaveLoadSystem::ReportSaveFailure);
    const int code = Play(options, assets, stores);
    host::PlayerPrefs::SetWriteFailureHandler(nullptr);
    host::SecurePrefs::SetWriteFailureHandler(nullptr);
    host::PlayerPrefs::Use(nullptr);
    host::SecurePrefs::Use(nullptr);
    return code;
}
