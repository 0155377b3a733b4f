/*
 * Registers the splash, main menu and game play builders under their scene names, in that order.
 * Each builder holds a share of the one asset set, which therefore outlives this call.
 */
#include "game/scenes/scenes.h"
#include "game_state/game_constant.h"
#include "host/engine/scene_manager.h"

void AddScenesToBuild(const std::shared_ptr<GameAssets>& assets) {
    using host::SceneManager;
    SceneManager::AddToBuild(GameConstant::SplashScene,
                             [assets](host::Scene& s) { BuildSplashScene(s, assets); });
    SceneManager::AddToBuild(GameConstant::MainMenu,
                             [assets](host::Scene& s) { BuildMainMenuScene(s, assets); });
    SceneManager::AddToBuild(GameConstant::GamePlay,
                             [assets](host::Scene& s) { BuildGamePlayScene(s, assets); });
}
