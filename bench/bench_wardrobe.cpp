// The wardrobe on one core: from the Skins button's click to the first frame that shows
// the popup (with its art already drawn once this run), and one game frame while the grid
// scrolls by a row (only the rows coming in are filled).
#include <chrono>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "game/design_tables.h"
#include "game/game_assets.h"
#include "game/scenes/scenes.h"
#include "game/services_setup.h"
#include "game_state/equipment.h"
#include "game_state/game_constant.h"
#include "host/data/resources.h"
#include "host/engine/engine.h"
#include "host/engine/log.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/render/render_system.h"
#include "host/render/sdl/sdl_renderer.h"
#include "host/render/svg_rasterizer.h"
#include "host/ui/event_system.h"
#include "host/ui/list_view.h"
#include "host/ui/screen.h"
#include "scratch_stores.h"

namespace {

namespace fs = std::filesystem;
const fs::path kAssets = VONK_ASSETS_DIR;
constexpr const char* kPopup = "MainMenuCanvas/PopupSkin";

/// The program up to an idle main menu, drawn offscreen at 1920×1080 on one core.
struct Menu {
    explicit Menu(int extraCoinSkins = 0) {
        host::Log::SetPrinting(false);
        host::Screen::Set(1920, 1080);
        renderer = host::SdlRenderer::Offscreen(1920, 1080);
        renderer->SetFont(kAssets / "fonts" / "Quicksand-Bold.ttf");
        system = std::make_unique<host::RenderSystem>(*renderer);
        system->SetRasterThreads(1);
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
        // A long Coin tab: copies of the coin skins, so that the grid has rows to scroll.
        auto& skins = assets->realTimeCostumeData->skins;
        const size_t designed = skins.size();
        for (int i = 0; i < extraCoinSkins; ++i) {
            const auto& from = skins[1 + static_cast<size_t>(i) % (designed - 1)];
            auto copy = std::make_shared<EquipmentModelRealTime>();
            copy->CopyValuesFrom(*from);
            copy->id = static_cast<int>(skins.size());
            copy->isCoin = true;
            copy->isPremium = copy->isRescue = false;
            skins.push_back(copy);
        }
        Run(3);  // the loading screen fades out and the opening tweens settle
        // A fresh player's first menu opens the daily reward over everything.
        Click("MainMenuCanvas/PopupDailyReward/Panel/BtnClose");
        Run(1);
    }
    ~Menu() {
        engine->Shutdown();
        services.reset();
        engine.reset();
        host::Resources::ClearRoots();
        system.reset();
        renderer.reset();
        host::SvgRasterizer::Shared().Clear();
    }
    void Frame() {
        engine->Frame(1.0 / 60);
        system->DrawFrame();
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Frame();
    }
    bool Click(const char* path) { return host::EventSystem::Main().Click(path); }
    bool PopupOpen() const {
        const host::GameObject* popup = host::FindObjectByPath(kPopup);
        return popup && popup->activeInHierarchy();
    }
    /// Opens the wardrobe and lets its zoom finish, then closes it again.
    void OpenAndClose() {
        Click("MainMenuCanvas/BtnSkin");
        Run(1);
        Click("MainMenuCanvas/PopupSkin/Panel/BtnClose");
        Run(1);
    }

    ScratchStores scratch;  // first in, last out: the stores outlive the engine
    std::unique_ptr<host::SdlRenderer> renderer;
    std::unique_ptr<host::RenderSystem> system;
    std::shared_ptr<GameAssets> assets;
    std::unique_ptr<host::Engine> engine;
    std::unique_ptr<ServicesSetup> services;
};

/// From the click on Skins to the end of the first frame drawn with the popup on screen,
/// every tab's art drawn before (a player who has opened it once this run).
void BM_OpenWardrobe(benchmark::State& state) {
    Menu menu;
    for (const char* tab : {"TglPremium", "TglCoin", "TglWeapon", "TglRescue"}) {
        menu.Click("MainMenuCanvas/BtnSkin");
        menu.Run(1);
        menu.Click((std::string(kPopup) + "/Panel/Tabs/" + tab).c_str());
        menu.Run(0.5);
        menu.Click("MainMenuCanvas/PopupSkin/Panel/BtnClose");
        menu.Run(1);
    }
    double frames = 0;
    for (auto _ : state) {
        menu.Click("MainMenuCanvas/BtnSkin");
        menu.Frame();
        if (!menu.PopupOpen()) {
            state.SkipWithError("the wardrobe did not open");
            break;
        }
        state.PauseTiming();
        for (int i = 0; i < 60; ++i) menu.Frame();
        menu.Click("MainMenuCanvas/PopupSkin/Panel/BtnClose");
        for (int i = 0; i < 60; ++i) menu.Frame();
        frames += 1;
        state.ResumeTiming();
    }
    state.counters["opened"] = frames;
}
BENCHMARK(BM_OpenWardrobe)->Unit(benchmark::kMillisecond)->Iterations(20);

/// One game frame (no drawing) while the Coin tab's grid moves by a whole row each frame:
/// the rows that come in are filled again, the others only move.
void BM_ScrollGridByARow(benchmark::State& state) {
    Menu menu(60);
    menu.OpenAndClose();
    menu.Click("MainMenuCanvas/BtnSkin");
    menu.Run(1);
    menu.Click("MainMenuCanvas/PopupSkin/Panel/Tabs/TglCoin");
    menu.Run(0.5);
    host::GameObject* grid = host::FindObjectByPath("MainMenuCanvas/PopupSkin/Panel/Grid");
    auto* list = grid ? grid->GetComponent<host::ListView>() : nullptr;
    if (!list || list->maxScrollOffset() <= 0) {
        state.SkipWithError("no grid to scroll");
        return;
    }
    const float row = list->settings.itemSize + list->settings.spacing;
    float offset = 0;
    float direction = 1;
    for (auto _ : state) {
        offset += direction * row;
        if (offset > list->maxScrollOffset() || offset < 0) {
            direction = -direction;
            offset += 2 * direction * row;
        }
        list->SetScrollOffset(offset);
        menu.engine->Frame(1.0 / 60);
    }
    state.counters["rows_made"] = list->rowCount();
    state.counters["items"] = list->itemCount();
}
BENCHMARK(BM_ScrollGridByARow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
