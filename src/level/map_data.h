#pragma once

// The level maps are the data model's `MapData` (a `Map` holds a shared template).
#include "game_state/level_tables.h"
