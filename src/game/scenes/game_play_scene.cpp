#include "game/game_assets.h"
#include "game/scenes/scenery.h"
#include "game/scenes/scenes.h"
#include "game_state/game_constant.h"
#include "host/audio/audio_clip.h"
#include "host/engine/object.h"
#include "level/sound_manager.h"

// The level and its components arrive with the level-play work; until then the scene shows
// the hero on ground of the same art under the level's top bar.
void BuildGamePlayScene(host::Scene& scene, const std::shared_ptr<GameAssets>& assets) {
    Scenery::AddCamera(scene);
    Scenery::AddBackdrop(scene);
    Scenery::AddGround(scene, -20, 19, -4);
    Scenery::AddProp(scene, "props/signpost_move", {-11.5f, -3, 0});
    for (int i = 0; i < 5; ++i) Scenery::AddProp(scene, "pickups/coin", {-3.0f + 1.5f * i, -2.2f, 0});
    Scenery::AddProp(scene, "props/bush", {5, -3.4f, 0});
    Scenery::AddProp(scene, "gate/gate_closed", {11, -2.5f, 0});
    Scenery::AddHero(scene, *assets, {-8, -4, 0}, 1.5f);
    host::GameObject* canvas = Scenery::AddCanvas(scene, "GamePlayCanvas", 0);
    Scenery::AddTopBar(*canvas, *assets, "Level " + std::to_string(std::max(GameConstant::idCurrentLevel, 1)));
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBackgroundMusic(host::AudioClip::Load("music_level"));
}
