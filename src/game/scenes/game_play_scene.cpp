#include <algorithm>
#include <exception>

#include "common/ui/player_notices.h"
#include "game/art/control_art.h"
#include "game/game_assets.h"
#include "game/levels/level_builder.h"
#include "game/levels/level_config.h"
#include "game/scenes/hero_player.h"
#include "game/scenes/scenery.h"
#include "game/scenes/scenes.h"
#include "game/scenes/ui/level_popups.h"
#include "game/scenes/ui/notice_banner.h"
#include "game_state/game_constant.h"
#include "host/audio/audio_clip.h"
#include "host/engine/log.h"
#include "host/engine/object.h"
#include "host/input/on_screen_controls.h"
#include "host/platformer/camera_controller.h"
#include "host/platformer/fader.h"
#include "host/platformer/feedback_player.h"
#include "host/platformer/gui_manager.h"
#include "host/platformer/platformer_layers.h"
#include "host/render/camera.h"
#include "host/ui/text.h"
#include "level/level_coin_counter.h"
#include "level/level_manager.h"
#include "level/map_data.h"
#include "level/sound_manager.h"
#include "services/loading.h"

namespace {

std::function<void(const std::string&)>& LevelLoadFailed() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

/// Placed on the empty map of a level that could not be loaded: back to the main menu
/// before anything is played.
class BackToMainMenu : public host::Behaviour {
public:
    void Start() override { Loading::GoToScene(GameConstant::MainMenu); }
};

/// A broken map: its error logged, the player told, and the way back to the menu.
void ReportBrokenLevel(host::GameObject& root, int level, const std::string& error) {
    host::Log::Error(error);
    static int failures = 0;
    // A notice each time: the player may try the level again after an update.
    Harlune::Common::UI::PlayerNotices::Post(
        "level load " + std::to_string(++failures),
        "Level " + std::to_string(level) + " could not be loaded; back to the main menu");
    root.AddComponent<BackToMainMenu>();
    if (LevelLoadFailed()) LevelLoadFailed()(error);
}

/// One template per level of the level list. A map is read and built only when its level
/// is played, so the start-up reads no map; a broken map builds nothing and sends the
/// player back to the main menu.
std::shared_ptr<MapData> LevelMaps(const std::shared_ptr<GameAssets>& assets) {
    auto data = std::make_shared<MapData>();
    const int count = static_cast<int>(assets->design.levels->levels.size());
    const std::filesystem::path folder = assets->design.assetsDir / "levels";
    for (int level = 1; level <= count; ++level) {
        const std::string file = Levels::LevelFileName(level);
        data->maps.push_back(Map{std::make_shared<host::Prefab>(
            file, [assets, folder, file, level](host::GameObject& root) {
                try {
                    const Levels::LevelConfig config = Levels::LoadLevelConfig(folder / file, file);
                    Levels::BuildLevelPrefab(config, *assets).builder(root);
                } catch (const std::exception& error) {
                    ReportBrokenLevel(root, level, error.what());
                }
            })});
    }
    return data;
}

void AddCameraRig(host::Scene& scene) {
    host::GameObject* camera = Scenery::AddCamera(scene);
    auto* controller = camera->AddComponent<host::CameraController>();
    // One steady zoom: the art is drawn at the size it is seen, and a zoom that breathes with
    // the hero's speed would make all of it again every frame. Zoom zones still change it.
    controller->MinimumZoom = 6;
    controller->MaximumZoom = 6;
}

void AddInterface(host::Scene& scene, const std::shared_ptr<GameAssets>& assets) {
    host::GameObject* canvas = Scenery::AddCanvas(scene, "GamePlayCanvas", 0);
    host::GameObject* bar = Scenery::AddTopBar(
        *canvas, *assets, "Level " + std::to_string(std::max(GameConstant::idCurrentLevel, 1)));
    const host::OnScreenControls controls =
        host::OnScreenControls::Build(canvas, OnScreenControlsLook());
    auto* gui = canvas->AddComponent<host::GUIManager>();
    gui->Arrows = controls.arrowsGroup;
    gui->Buttons = controls.buttonsGroup;
    if (host::GameObject* level = bar->transform.Find("Level"))
        if (host::GameObject* label = level->transform.Find("TxtLevel"))
            gui->LevelText = label->GetComponent<host::Text>();
    if (host::GameObject* coin = bar->transform.Find("Coin"))
        if (host::GameObject* label = coin->transform.Find("TxtCoin"))
            label->AddComponent<LevelCoinCounter>()->text = label->GetComponent<host::Text>();
    // Touch controls are for touch play; a keyboard or a gamepad plays without them.
    auto* touchOnly = canvas->AddComponent<host::TouchControlsSwitch>();
    touchOnly->arrowsGroup = controls.arrowsGroup;
    touchOnly->buttonsGroup = controls.buttonsGroup;

    const LevelPopups popups = BuildLevelPopups(*canvas, *bar, assets);
    if (UIManager* hub = AddUIManager(*canvas, *bar, assets)) WireLevelPopups(*hub, popups);

    scene.CreateGameObject("Fader")->AddComponent<host::Fader>();
    AddNoticeBanner(scene);
}

}  // namespace

void SetLevelLoadFailedHandler(std::function<void(const std::string&)> handler) {
    LevelLoadFailed() = std::move(handler);
}

void BuildGamePlayScene(host::Scene& scene, const std::shared_ptr<GameAssets>& assets) {
    host::PlatformerLayers::Define();
    host::FeedbackPlayer::playSound = [](const host::AudioClip& clip) {
        // Clips are cached by name: this finds the very clip, kept alive while it plays.
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlaySound(host::AudioClip::Load(clip.name));
    };
    AddCameraRig(scene);  // the level's map brings its own backdrop
    AddInterface(scene, assets);

    host::GameObject* managerObject = scene.CreateGameObject("LevelManager");
    managerObject->SetActive(false);  // wired first, then woken: Awake builds the map
    auto* manager = managerObject->AddComponent<LevelManager>();
    manager->mapData = LevelMaps(assets);
    manager->PlayerPrefab = HeroPlayerPrefab(assets);
    managerObject->SetActive(true);

    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayBackgroundMusic(host::AudioClip::Load("music_level"));
}
