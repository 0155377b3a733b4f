#include "game/game_assets.h"
#include "game/scenes/scenes.h"
#include "host/engine/object.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"

// The menu's screens arrive with the interface work; for now the scene holds its canvas.
void BuildMainMenuScene(host::Scene& scene, const std::shared_ptr<GameAssets>& /*assets*/) {
    host::GameObject* canvas = scene.CreateGameObject("MainMenuCanvas");
    canvas->AddComponent<host::Canvas>();
    canvas->AddComponent<host::RectTransform>()->Stretch();
    host::GameObject* title = scene.CreateGameObject("TxtTitle", canvas);
    title->AddComponent<host::RectTransform>();
    title->AddComponent<host::Text>()->text = "Vonk";
}
