#pragma once

#include <memory>

#include "host/engine/scene.h"

struct GameAssets;

/// The scene builders, the way a designer's scene files would lay the scenes out.
void BuildSplashScene(host::Scene& scene, const std::shared_ptr<GameAssets>& assets);
void BuildMainMenuScene(host::Scene& scene, const std::shared_ptr<GameAssets>& assets);
void BuildGamePlayScene(host::Scene& scene, const std::shared_ptr<GameAssets>& assets);

/// Puts the three scenes in the build list, in build order.
void AddScenesToBuild(const std::shared_ptr<GameAssets>& assets);
