#include <vector>

#include "game/game_assets.h"
#include "game/scenes/menu_stage.h"
#include "game/scenes/scenery.h"
#include "game/scenes/scenes.h"
#include "game/scenes/ui/level_popups.h"
#include "game/scenes/ui/main_menu_ui.h"
#include "game/scenes/ui/menu_clearance.h"
#include "game/scenes/ui/notice_banner.h"
#include "game/scenes/ui/wardrobe_ui.h"
#include "host/audio/audio_clip.h"
#include "host/engine/object.h"
#include "host/engine/scene.h"
#include "host/render/camera.h"
#include "host/ui/rect_transform.h"
#include "level/sound_manager.h"

// The hero on show, the counters, Play and the offers; the hub banks a finished level's
// coins with the coin burst.
void BuildMainMenuScene(host::Scene& scene, const std::shared_ptr<GameAssets>& assets) {
    host::GameObject* camera = Scenery::AddCamera(scene);
    host::GameObject* backdrop = Scenery::AddBackdrop(scene);
    // Wide enough for 32:9, and deep enough for a portrait screen, whose camera sinks to
    // lift the ground above the buttons.
    Scenery::AddGround(scene, -32, 31, -5, 12);
    host::GameObject* hero = Scenery::AddHero(scene, *assets, {-5, -5, 0}, 2.5f);
    host::GameObject* canvas = Scenery::AddCanvas(scene, "MainMenuCanvas", 0);
    host::GameObject* bar = Scenery::AddTopBar(
        *canvas, *assets, "Level " + std::to_string(assets->playerData->levelUnlock));
    // The menu reads the doubling offer before the hub banks the level's coins.
    const MainMenuUi ui = BuildMainMenuUi(*canvas, assets);
    const WardrobeUi wardrobe = BuildWardrobeUi(*canvas, *hero, assets, ui.coinChannel);
    {
        std::vector<host::GameObject*> widgets = ui.ownWidgets;
        // The preview's arrows one by one: its frame is as wide as the hero's stage.
        if (host::GameObject* preview = wardrobe.previewControls)
            for (int i = 0; i < preview->transform.childCount(); ++i)
                widgets.push_back(preview->transform.GetChild(i));
        KeepMenuClearOfPanels(*canvas, widgets);
    }
    {
        auto* stage = scene.CreateGameObject("MenuStage")->AddComponent<MenuStage>();
        stage->camera = camera->GetComponent<host::Camera>();
        stage->hero = hero;
        stage->backdrop = backdrop;
        if (wardrobe.previewControls)
            stage->controls = wardrobe.previewControls->GetComponent<host::RectTransform>();
    }
    if (UIManager* hub = AddUIManager(*canvas, *bar, assets, ui.coinChannel)) {
        WireMainMenuUi(*hub, ui);
        WireWardrobeUi(*hub, wardrobe);
    }
    AddNoticeBanner(scene);
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayBackgroundMusic(host::AudioClip::Load("music_menu"));
}
