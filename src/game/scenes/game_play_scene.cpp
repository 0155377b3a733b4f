#include "game/game_assets.h"
#include "game/scenes/scenes.h"
#include "host/engine/object.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"

// The level and its interface arrive with the level-play work; for now the scene holds
// its canvas.
void BuildGamePlayScene(host::Scene& scene, const std::shared_ptr<GameAssets>& /*assets*/) {
    host::GameObject* canvas = scene.CreateGameObject("GamePlayCanvas");
    canvas->AddComponent<host::Canvas>();
    canvas->AddComponent<host::RectTransform>()->Stretch();
}
