#include "game/game_assets.h"
#include "game/scenes/scenery.h"
#include "game/scenes/scenes.h"
#include "game_state/game_constant.h"
#include "host/data/resources.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"

#include <algorithm>
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "host/audio/audio_clip.h"
#include "level/button_sound.h"
#include "level/sound_manager.h"
#include "services/loading.h"

namespace {

/// Starts the newest unlocked level through the loading screen.
void PlayNextLevel(const std::shared_ptr<GameAssets>& assets) {
    const int count = static_cast<int>(assets->design.levels->levels.size());
    GameConstant::idCurrentLevel = std::clamp(assets->playerData->levelUnlock, 1, count);
    if (Loading* loading = Loading::Instance()) {
        loading->LoadingScene(GameConstant::GamePlay, true);
    } else {
        host::SceneManager::LoadSceneAsync(GameConstant::GamePlay);
    }
}

void AddPlayButton(host::GameObject& canvas, const std::shared_ptr<GameAssets>& assets) {
    host::GameObject* button = canvas.scene()->CreateGameObject("BtnPlayNow", &canvas);
    auto* rect = button->AddComponent<host::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.72f, 0.22f};
    rect->sizeDelta = {480, 144};
    button->AddComponent<host::Image>()->sprite = host::Resources::Load<host::Sprite>("UI/panels/button_green");
    auto* click = button->AddComponent<ButtonSound>();
    click->soundfx = host::AudioClip::Load("click");
    auto* play = button->AddComponent<host::Button>();
    play->onClick.Add([click] { click->PlaySound(); });
    play->onClick.Add([assets] { PlayNextLevel(assets); });
    host::GameObject* label = canvas.scene()->CreateGameObject("TxtPlay", button);
    label->AddComponent<host::RectTransform>()->Stretch();
    auto* text = label->AddComponent<host::Text>();
    text->text = "PLAY";
    text->fontSize = 72;

    host::GameObject* progress = canvas.scene()->CreateGameObject("TxtLevelProgress", &canvas);
    auto* progressRect = progress->AddComponent<host::RectTransform>();
    progressRect->anchorMin = progressRect->anchorMax = {0.72f, 0.36f};
    progressRect->sizeDelta = {600, 80};
    auto* progressText = progress->AddComponent<host::Text>();
    progressText->text = "Level " + std::to_string(assets->playerData->levelUnlock);
    progressText->fontSize = 56;
}

}  // namespace

// The menu's other screens arrive with the core-loop work; this is the hero on show, the
// counters and Play.
void BuildMainMenuScene(host::Scene& scene, const std::shared_ptr<GameAssets>& assets) {
    Scenery::AddCamera(scene);
    Scenery::AddBackdrop(scene);
    Scenery::AddGround(scene, -20, 19, -5);
    Scenery::AddHero(scene, *assets, {-5, -5, 0}, 2.5f);
    host::GameObject* canvas = Scenery::AddCanvas(scene, "MainMenuCanvas", 0);
    Scenery::AddTopBar(*canvas, *assets, "Level " + std::to_string(assets->playerData->levelUnlock));
    AddPlayButton(*canvas, assets);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBackgroundMusic(host::AudioClip::Load("music_menu"));
}
