#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/engine/scene.h"

struct GameAssets;

/// The scene builders, the way a designer's scene files would lay the scenes out.
void BuildSplashScene(host::Scene& scene, const std::shared_ptr<GameAssets>& assets);
void BuildMainMenuScene(host::Scene& scene, const std::shared_ptr<GameAssets>& assets);
void BuildGamePlayScene(host::Scene& scene, const std::shared_ptr<GameAssets>& assets);

/// Called with the message when a level's map cannot be loaded (the game then goes back to
/// the main menu with a notice); the program's headless `--level` run ends with exit 1.
void SetLevelLoadFailedHandler(std::function<void(const std::string&)> handler);

/// Puts the three scenes in the build list, in build order.
void AddScenesToBuild(const std::shared_ptr<GameAssets>& assets);
