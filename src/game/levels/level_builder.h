#pragma once

#include "host/engine/prefab.h"

struct GameAssets;

namespace Levels {

struct LevelConfig;

/// The playfield of a level as a template: a root named after the file holding a
/// host::LevelBounds, the merged ground and one-way colliders with their tiles, a
/// host::Checkpoint named "PlayerStart" and every map object with its components wired.
/// The config and assets are copied/referenced by the template; assets must outlive it.
host::Prefab BuildLevelPrefab(const LevelConfig& config, const GameAssets& assets);

}  // namespace Levels
