#include <utility>

#include "common/save_load/data_saver.h"
#include "game/game_assets.h"
#include "game/scenes/loading_art.h"
#include "game/scenes/scenery.h"
#include "game/scenes/scenes.h"
#include "game/scenes/ui/ui_kit.h"
#include "game_state/data_manager.h"
#include "host/engine/object.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "level/game_manager.h"
#include "level/sound_manager.h"
#include "level/ui_hub.h"
#include "services/ads_controller.h"
#include "services/analytics_controller.h"
#include "services/loading.h"
#include "services/local_push.h"

namespace {

using Harlune::Common::SaveLoadSystem::DataLoader;
using Harlune::Common::SaveLoadSystem::DataSaver;

/// Dark ink on the title's yellow plate, as on the screens' header plates.
constexpr host::Color kTitleInk{0.17f, 0.18f, 0.26f, 1};

/// A loader and a saver on the object, both with the game's JSON settings and preferences
/// provider.
std::pair<DataLoader*, DataSaver*> AddSaveLoad(host::GameObject& go, const GameAssets& assets) {
    auto* loader = go.AddComponent<DataLoader>();
    auto* saver = go.AddComponent<DataSaver>();
    loader->settings = saver->settings = assets.jsonSettings;
    loader->provider = saver->provider = assets.prefsProvider;
    return {loader, saver};
}

void AddDataManager(host::Scene& scene, const std::shared_ptr<GameAssets>& assets) {
    host::GameObject* go = scene.CreateGameObject("DataManager");
    auto* manager = go->AddComponent<DataManager>();
    const auto [loader, saver] = AddSaveLoad(*go, *assets);
    manager->dataLoader = loader;
    manager->dataSaver = saver;
    manager->costumesData = assets->design.costumes;
    manager->realTimeCostumeData = assets->realTimeCostumeData;
    manager->realTimeSelectSkin = assets->selectedSkin;
    manager->weaponData = assets->design.weapons;
    manager->temporaryWeaponData = assets->temporaryWeaponData;
    manager->weaponSelected = assets->selectedWeapon;
    manager->playerData = assets->playerData;
    manager->settingData = assets->settingData;
}

/// The title on its plate and the hero in the skin worn, over the loading panel's sky; both
/// fade with the panel's background.
void AddLoadingArt(host::GameObject& bg, host::Image* background,
                   const std::shared_ptr<GameAssets>& assets) {
    auto follow = [background](host::GameObject* go) {
        go->AddComponent<FollowOpacity>()->source = background;
    };
    host::GameObject* plate = UiKit::Child(bg, "Title");
    UiKit::Place(plate, UiKit::kCentre, {0, 200}, {980, 250});
    UiKit::SlicedPicture(plate, "UI/panels/panel_header");
    follow(plate);
    host::Text* title = UiKit::Label(*plate, "TxtTitle", "VONK", 170, {0, 8}, {940, 230});
    title->color = kTitleInk;
    follow(title->gameObject());

    host::GameObject* hero = UiKit::Child(bg, "Hero");
    UiKit::Place(hero, UiKit::kCentre, {0, -200}, {420, 420});
    host::Image* figure = UiKit::Picture(hero, "");
    const auto& skins = assets->design.costumes->skins;
    if (!skins.empty() && skins.front()) figure->sprite = skins.front()->iconCharacter();
    hero->AddComponent<SelectedSkinPicture>()->selectedSkin = assets->selectedSkin;
    follow(hero);
}

void AddLoading(host::Scene& scene, const std::shared_ptr<GameAssets>& assets) {
    host::GameObject* go = scene.CreateGameObject("Loading");
    auto* loading = go->AddComponent<Loading>();
    host::GameObject* panel = scene.CreateGameObject("PopLoading", go);
    auto* canvas = panel->AddComponent<host::Canvas>();
    canvas->sortingOrder = 1000;  // above every screen
    canvas->overrideSorting = true;
    panel->AddComponent<host::RectTransform>()->Stretch();
    host::GameObject* bgObject = scene.CreateGameObject("Bg", panel);
    bgObject->AddComponent<host::RectTransform>()->Stretch();
    auto* bg = bgObject->AddComponent<host::Image>();
    // The first frame already looks like the game: the menu's own sky (the menu stretches it
    // over the view the same way, so it stands still while the menu fades in over it), the
    // title and the hero. Without the sky's art a dark panel covers the first frame.
    bg->sprite = Scenery::MenuSky();
    bg->color = bg->sprite ? host::Color{1, 1, 1, 1} : host::Color{0.08f, 0.10f, 0.16f, 1};
    bg->type = host::Image::Type::Filled;
    AddLoadingArt(*bgObject, bg, assets);
    panel->SetActive(false);
    loading->bg = bg;
    loading->popLoading = panel;
}

void AddGameManager(host::Scene& scene, const std::shared_ptr<GameAssets>& assets) {
    host::GameObject* go = scene.CreateGameObject("GameManager");
    const auto [loader, saver] = AddSaveLoad(*go, *assets);
    auto* manager = go->AddComponent<GameManager>();
    manager->playerData = assets->playerData;
    manager->MaximumLives = assets->design.maximumLives;
    manager->dataSaver = saver;
    manager->dataLoader = loader;
    // The interface's heart counter follows every saved heart change.
    manager->livesSaved.Add([] {
        if (IUIHub* hub = UIHub::Instance()) hub->UpdateHeat();
    });
}

void AddSoundManager(host::Scene& scene, const std::shared_ptr<GameAssets>& assets) {
    host::GameObject* go = scene.CreateGameObject("SoundManager");
    const auto [loader, saver] = AddSaveLoad(*go, *assets);
    auto* sound = go->AddComponent<SoundManager>();
    sound->dataSaver = saver;
    sound->dataLoader = loader;
    sound->settingData = assets->settingData;
}

}  // namespace

void BuildSplashScene(host::Scene& scene, const std::shared_ptr<GameAssets>& assets) {
    AddDataManager(scene, assets);
    AddLoading(scene, assets);
    scene.CreateGameObject("AdsController")->AddComponent<AdsController>();
    scene.CreateGameObject("AnalyticsController")->AddComponent<AnalyticsController>();
    scene.CreateGameObject("LocalPush")->AddComponent<LocalPush>();
    AddGameManager(scene, assets);
    AddSoundManager(scene, assets);
}
