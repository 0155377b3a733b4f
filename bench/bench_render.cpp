// Drawing through the software renderer at 1920×1080, on one core: a frame of the main
// menu as the program builds it, a busy interface frame and a level-like world frame
// made of the shipped art (that one at three window sizes), the rasterizing of every
// SVG under assets/ at start, a backdrop's copy and turned art's draw.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "game/design_tables.h"
#include "game/game_assets.h"
#include "game/scenes/scenes.h"
#include "game/services_setup.h"
#include "game_state/game_constant.h"
#include "host/data/resources.h"
#include "host/engine/engine.h"
#include "host/engine/log.h"
#include "host/engine/scene_manager.h"
#include "host/platform/data_folder.h"
#include "host/platform/player_prefs.h"
#include "host/platform/preferences_factory.h"
#include "host/platform/tamper_resistant_store.h"
#include "host/render/camera.h"
#include "host/render/render_system.h"
#include "host/render/sdl/sdl_renderer.h"
#include "host/render/sdl/software_blend.h"
#include "host/render/sprite_renderer.h"
#include "host/render/svg_rasterizer.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/screen.h"
#include "host/ui/text.h"
#include "scratch_stores.h"

namespace {

namespace fs = std::filesystem;
const fs::path kAssets = VONK_ASSETS_DIR;

/// The SVG files of one assets folder, sorted, as sprites.
std::vector<std::shared_ptr<host::Sprite>> Art(const fs::path& folder) {
    std::vector<std::shared_ptr<host::Sprite>> sprites;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(kAssets / folder, error))
        if (entry.path().extension() == ".svg")
            sprites.push_back(
                std::make_shared<host::Sprite>(entry.path().stem().string(), entry.path()));
    std::sort(sprites.begin(), sprites.end(),
              [](const auto& a, const auto& b) { return a->file < b->file; });
    return sprites;
}

/// Every SVG file under assets/.
std::vector<fs::path> AllSvgFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    return files;
}

/// An engine, an offscreen software renderer (1920×1080 unless told) and a render system.
struct Drawing {
    explicit Drawing(int width = 1920, int height = 1080) {
        host::Log::SetPrinting(false);
        host::Screen::Set(width, height);
        renderer = host::SdlRenderer::Offscreen(width, height);
        renderer->SetFont(kAssets / "fonts" / "Quicksand-Bold.ttf");
        system = std::make_unique<host::RenderSystem>(*renderer);
    }
    ~Drawing() {
        system.reset();
        renderer.reset();
        host::SvgRasterizer::Shared().Clear();
    }
    void Measure(benchmark::State& state) {
        // The first frame rasterizes what the screen shows (on the render system's worker
        // threads); the benchmark is the frames after it.
        const auto started = std::chrono::steady_clock::now();
        system->DrawFrame();
        const double firstFrameMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        renderer->ReadPixels();
        // Every frame is drawn whole, as when everything on screen moves (a scrolling level):
        // the worst case. The software renderer draws at the frame's end, inside DrawFrame.
        for (auto _ : state) {
            renderer->RedrawWhole();
            system->DrawFrame();
        }
        state.counters["textures"] = system->textures().count();
        state.counters["rasterized"] = host::SvgRasterizer::Shared().rasterizedCount();
        state.counters["first_frame_ms"] = firstFrameMs;
    }

    std::unique_ptr<host::SdlRenderer> renderer;
    std::unique_ptr<host::RenderSystem> system;
};

/// The program's start: real stores in a scratch folder, design tables, services, the
/// build list, then frames until the main menu is the active scene.
struct ProgramStart {
    ProgramStart() {
        RegisterResourceRoots(kAssets);
        assets = GameAssets::Create(LoadDesignTables(kAssets));
        engine = std::make_unique<host::Engine>();
        services =
            std::make_unique<ServicesSetup>(kAssets, *scratch.stores, ServicesSetup::Options{});
        AddScenesToBuild(assets);
        host::SceneManager::LoadScene(GameConstant::SplashScene);
        for (int i = 0; i < 1200; ++i) {
            const host::Scene* active = host::SceneManager::GetActiveScene();
            if (active && active->name() == GameConstant::MainMenu) break;
            engine->Frame(1.0 / 60);
        }
        engine->RunSeconds(3);  // the loading screen fades out and the opening tweens settle
    }
    ~ProgramStart() {
        engine->Shutdown();
        services.reset();
        engine.reset();
        host::Resources::ClearRoots();
    }

    ScratchStores scratch;  // first in, last out: the stores outlive the engine
    std::shared_ptr<GameAssets> assets;
    std::unique_ptr<host::Engine> engine;
    std::unique_ptr<ServicesSetup> services;
};

/// An engine with one empty scene for hand-made content.
struct EmptyScene {
    EmptyScene() {
        host::SceneManager::AddToBuild("Bench", [](host::Scene&) {});
        host::SceneManager::LoadScene("Bench");
    }
    host::Engine engine;
};

host::GameObject* UiObject(const char* name, host::GameObject* parent, host::Vector2 anchor,
                           host::Vector2 position, host::Vector2 size) {
    host::GameObject* o = host::CreateGameObject(name, parent);
    auto* rect = o->AddComponent<host::RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return o;
}

void AddImage(host::GameObject* parent, const std::shared_ptr<host::Sprite>& sprite,
              host::Vector2 anchor, host::Vector2 position, host::Vector2 size) {
    UiObject("Image", parent, anchor, position, size)->AddComponent<host::Image>()->sprite = sprite;
}

void AddText(host::GameObject* parent, std::string text, host::Vector2 anchor,
             host::Vector2 position, float fontSize) {
    auto* label = UiObject("Text", parent, anchor, position, {400, 80})->AddComponent<host::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
}

host::GameObject* FullScreenCanvas(const char* name, int order) {
    host::GameObject* canvas = host::CreateGameObject(name);
    canvas->AddComponent<host::Canvas>()->sortingOrder = order;
    canvas->AddComponent<host::RectTransform>()->Stretch();
    return canvas;
}

/// A top bar of counters, the way the menu and the level's HUD show them.
void AddTopBar(host::GameObject* canvas) {
    const auto icons = Art("ui/icons");
    for (int i = 0; i < 3 && i < static_cast<int>(icons.size()); ++i) {
        AddImage(canvas, icons[i], {0, 1}, {80.0f + 260 * i, -60}, {72, 72});
        AddText(canvas, std::to_string(12345 * (i + 1)), {0, 1}, {260.0f + 260 * i, -60}, 44);
    }
}

void BM_MainMenuFrame(benchmark::State& state) {
    Drawing drawing;
    ProgramStart program;
    drawing.Measure(state);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);

/// The idle main menu as it plays: a game frame (its tweens and the hero's idle move) and
/// the drawing of what that frame changed.
void BM_MainMenuIdleFrame(benchmark::State& state) {
    Drawing drawing;
    ProgramStart program;
    drawing.system->DrawFrame();
    long long redrawn = 0;
    for (auto _ : state) {
        program.engine->Frame(1.0 / 60);
        drawing.system->DrawFrame();
        redrawn += drawing.renderer->redrawnPixels();
    }
    state.counters["redrawn_share"] =
        static_cast<double>(redrawn) / (1920.0 * 1080.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MainMenuIdleFrame)->Unit(benchmark::kMillisecond);

/// A busy menu: full-screen sky, a panel, twelve level buttons with numbers, a row of
/// skin cards, round buttons and the counters.
void BM_InterfaceFrame(benchmark::State& state) {
    Drawing drawing;
    EmptyScene scene;
    host::GameObject* canvas = FullScreenCanvas("MainMenuCanvas", 0);
    const auto sky = Art("world/background");
    if (!sky.empty()) {
        host::GameObject* back = host::CreateGameObject("Background", canvas);
        back->AddComponent<host::RectTransform>()->Stretch();
        back->AddComponent<host::Image>()->sprite = sky.back();
    }
    const auto panels = Art("ui/panels");
    if (!panels.empty())
        AddImage(canvas, panels[std::min<size_t>(10, panels.size() - 1)], {0.5f, 0.5f}, {0, 0},
                 {1400, 800});
    const auto levels = Art("ui/LevelIcon");
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto column = static_cast<int>(i % 6), row = static_cast<int>(i / 6);
        const host::Vector2 at{-500.0f + 200 * column, 150.0f - 220 * row};
        AddImage(canvas, levels[i], {0.5f, 0.5f}, at, {160, 160});
        AddText(canvas, std::to_string(i + 1), {0.5f, 0.5f}, at, 48);
    }
    const auto shop = Art("skins/ic_shop");
    for (size_t i = 0; i < shop.size() && i < 6; ++i)
        AddImage(canvas, shop[i], {0.5f, 0}, {-500.0f + 200 * i, 160}, {170, 170});
    for (size_t i = 0; i < panels.size() && i < 4; ++i) {
        AddImage(canvas, panels[i], {1, 0}, {-200, 120.0f + 140 * i}, {320, 110});
        AddText(canvas, "PLAY", {1, 0}, {-200, 120.0f + 140 * i}, 48);
    }
    AddTopBar(canvas);
    drawing.Measure(state);
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMillisecond);

/// A level seen by the camera: three parallax layers, two rows of ground tiles across the
/// view and more, floating platforms, props, pickups, enemies and traps, a dressed hero
/// made of the parts of a skin, and the HUD; at the window size of the arguments.
void BM_LevelFrame(benchmark::State& state) {
    Drawing drawing(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    EmptyScene scene;
    host::GameObject* cameraObject = host::CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform.localPosition = {0, 2, -10};
    cameraObject->AddComponent<host::Camera>();

    auto sprite = [](const std::shared_ptr<host::Sprite>& art, host::Vector3 at, int order) {
        host::GameObject* o = host::CreateGameObject(art->name);
        o->transform.localPosition = at;
        auto* r = o->AddComponent<host::SpriteRenderer>();
        r->sprite = art;
        r->sortingOrder = order;
        return o;
    };
    // The day backdrop and the ground's tiles by name: the folders hold every theme and
    // every edge of the ground.
    auto named = [](const std::string& art) {
        return std::make_shared<host::Sprite>(art, kAssets / "world" / (art + ".svg"));
    };
    const float layerY[] = {-1, -3, 2};
    const int layerOrder[] = {-9, -8, -10};
    const char* layers[] = {"background/hills_far", "background/hills_near", "background/sky"};
    for (size_t i = 0; i < 3; ++i) sprite(named(layers[i]), {0, layerY[i] + 2, 0}, layerOrder[i]);
    const auto top = named("tiles/grass_t"), soil = named("tiles/grass_fill");
    for (int x = -20; x <= 20; ++x) {
        sprite(top, {static_cast<float>(x), -5, 0}, 0);
        sprite(soil, {static_cast<float>(x), -6, 0}, 0);
    }
    const auto plank = named("tiles/platform_wood");
    for (int x = -6; x <= 6; x += 1) sprite(plank, {x * 1.0f, 0.5f, 0}, 0);
    int n = 0;
    for (const char* folder :
         {"world/props", "world/pickups", "world/enemies", "world/traps", "world/gate"}) {
        for (const auto& art : Art(folder)) {
            sprite(art, {-13.0f + (n * 1.7f), -4.0f + (n % 3) * 2.0f, 0}, 1);
            ++n;
        }
    }
    if (const auto library =
            host::Resources::Load<host::SpriteLibraryAsset>("Equipment/Skin/hero_classic")) {
        host::GameObject* hero = host::CreateGameObject("Hero");
        hero->transform.localPosition = {0, -3.5f, 0};
        int order = 10;
        for (const std::string& part : library->Categories()) {
            if (const auto art = library->GetSprite(part)) {
                host::GameObject* piece = sprite(art, {0, 0, 0}, order++);
                piece->transform.SetParent(hero);
            }
        }
    }
    AddTopBar(FullScreenCanvas("HUD", 0));
    drawing.Measure(state);
}
BENCHMARK(BM_LevelFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({2400, 1080})
    ->Unit(benchmark::kMillisecond);

/// Every SVG under assets/, parsed and rasterized whole at its reference size, from cold.
void BM_RasterizeAllArt(benchmark::State& state) {
    host::Log::SetPrinting(false);
    const std::vector<fs::path> files = AllSvgFiles();
    const float scale = static_cast<float>(state.range(0)) / 1080;
    double pixels = 0;
    for (auto _ : state) {
        host::SvgRasterizer rasterizer;
        pixels = 0;
        for (const fs::path& file : files)
            if (const auto image = rasterizer.RasterizeAtScale(file, "", scale))
                pixels += image->width * image->height;
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["Mpixels"] = pixels / 1e6;
}
BENCHMARK(BM_RasterizeAllArt)->Arg(1080)->Arg(720)->Unit(benchmark::kMillisecond);

/// Every SVG again as a returning player's run gets it: read back from the disk cache that
/// an earlier run filled (the first, untimed pass here), nothing drawn.
void BM_RasterizeAllArtFromDiskCache(benchmark::State& state) {
    host::Log::SetPrinting(false);
    const std::vector<fs::path> files = AllSvgFiles();
    std::string pattern = (fs::temp_directory_path() / "vonk-art-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const fs::path folder = pattern;
    const float scale = static_cast<float>(state.range(0)) / 1080;
    {
        host::SvgRasterizer earlierRun;
        earlierRun.SetDiskCache(folder);
        for (const fs::path& file : files) earlierRun.RasterizeAtScale(file, "", scale);
    }
    int drawn = 0;
    for (auto _ : state) {
        host::SvgRasterizer rasterizer;
        rasterizer.SetDiskCache(folder);
        for (const fs::path& file : files)
            benchmark::DoNotOptimize(rasterizer.RasterizeAtScale(file, "", scale));
        drawn = rasterizer.rasterizedCount();
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["drawn"] = drawn;
    fs::remove_all(folder);
}
BENCHMARK(BM_RasterizeAllArtFromDiskCache)->Arg(1080)->Arg(720)->Unit(benchmark::kMillisecond);

/// The same spread over worker threads, each with its own rasterizer (librsvg handles
/// and cairo surfaces are independent per thread): what a parallel warm-up would take.
void BM_RasterizeAllArtThreads(benchmark::State& state) {
    host::Log::SetPrinting(false);
    const std::vector<fs::path> files = AllSvgFiles();
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::atomic<size_t> next{0};
        std::vector<std::thread> workers;
        workers.reserve(threads);
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&] {
                host::SvgRasterizer rasterizer;
                for (size_t i = next++; i < files.size(); i = next++)
                    benchmark::DoNotOptimize(rasterizer.RasterizeAtScale(files[i], "", 1));
            });
        }
        for (auto& worker : workers) worker.join();
    }
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_RasterizeAllArtThreads)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Only reading and measuring every SVG (parsing, no pixels).
void BM_ParseAllArt(benchmark::State& state) {
    host::Log::SetPrinting(false);
    const std::vector<fs::path> files = AllSvgFiles();
    for (auto _ : state) {
        host::SvgRasterizer rasterizer;
        for (const fs::path& file : files) benchmark::DoNotOptimize(rasterizer.Bounds(file, ""));
    }
}
BENCHMARK(BM_ParseAllArt)->Unit(benchmark::kMillisecond);

}  // namespace

/// One backdrop copied whole onto a 1920×1080 target, unscaled: the day sky (opaque) and the
/// far hills (see-through above their ridge), held as words (0) or as spans of one colour (1).
void BM_BackdropCopy(benchmark::State& state) {
    const char* art = state.range(0) == 0 ? "background/sky" : "background/hills_far";
    const auto image =
        host::SvgRasterizer::Shared().Rasterize(kAssets / "world" / (std::string(art) + ".svg"), "",
                                                1920, state.range(0) == 0 ? 1080 : 600);
    const host::SoftwareImage software =
        host::SoftwareImage::From(*image, state.range(1) == 1 ? 0 : static_cast<std::size_t>(-1));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGB888);
    const host::software_blend::Clip all{0, 0, 1920, 1080};
    for (auto _ : state) {
        host::software_blend::DrawImage(target, all, 0, 0, software, software.width, false, false,
                                        1);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(target);
    state.counters["spanned"] = software.spanned();
}
BENCHMARK(BM_BackdropCopy)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

/// A swung weapon (the katana at a level's 1080p size, 101×203) drawn turned at 36 angles
/// onto a 1920×1080 target, with the plain loop (0) or four pixels at a time (1).
void BM_TurnedArt(benchmark::State& state) {
    const auto image = host::SvgRasterizer::Shared().Rasterize(
        kAssets / "weapons" / "katana" / "weapon.svg", "", 101, 203);
    host::SoftwareImage software = host::SoftwareImage::From(*image);
    software.Expand();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGB888);
    const host::software_blend::Clip all{0, 0, 1920, 1080};
    if (!host::software_blend::SetWideVectors(state.range(0) == 1) && state.range(0) == 1)
        state.SkipWithError("no wide vectors on this processor");
    for (auto _ : state) {
        for (int step = 0; step < 36; ++step)
            host::software_blend::DrawTransformed(target, all, software, {200.0f + step * 45, 540},
                                                  {101, 203}, step * 10.0f + 3, false, false, 1,
                                                  {1, 1, 1, 1});
        benchmark::ClobberMemory();
    }
    host::software_blend::SetWideVectors(true);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_TurnedArt)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
