#include "game/game_assets.h"
#include "game/scenes/scenery.h"
#include "game/scenes/scenes.h"
#include "game_state/game_constant.h"
#include "host/engine/object.h"

// The level and its components arrive with the level-play work; until then the scene shows
// the hero on ground of the same art under the level's top bar.
void BuildGamePlayScene(host::Scene& scene, const std::shared_ptr<GameAssets>& assets) {
    Scenery::AddCamera(scene);
    Scenery::AddBackdrop(scene);
    Scenery::AddGround(scene, -20, 19, -4);
    Scenery::AddHero(scene, *assets, {-8, -4, 0}, 1.5f);
    host::GameObject* canvas = Scenery::AddCanvas(scene, "GamePlayCanvas", 0);
    Scenery::AddTopBar(*canvas, *assets, "Level " + std::to_string(std::max(GameConstant::idCurrentLevel, 1)));
}
