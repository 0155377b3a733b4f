#pragma once

#include <string>
#include <vector>

#include "host/engine/math.h"

namespace Levels {

struct LevelConfig;
struct TileGrid;

/// The art of the ground tile at (x, y): its material ("grass", "stone", "brick") and the
/// sides where the ground ends, in the order t, l, r, b ("tiles/grass_tl": nothing above
/// nor to the left; "tiles/brick_fill": closed all round). Beyond the map's left, right and
/// bottom edges the ground counts as going on; above its top as open.
std::string GroundTileArt(const TileGrid& ground, int x, int y);

/// One piece of scenery on the ground: no collider, nothing the hero touches.
struct Dressing {
    std::string art;       ///< world art, "props/tree"
    host::Vector2 centre;  ///< world units
    host::Vector2 foot;    ///< the middle of the ground top it stands on (or hangs above)
    bool front = false;    ///< drawn in front of the hero (only low pieces are)
};

/// The dressing of a level, placed from its map alone (the same map gives the same
/// dressing): tufts, flowers, rocks, bushes, fences and trees on the tops of grass ground;
/// torches, banners and bones in a castle. Nothing stands where an object of the map (a
/// hazard, a switch, an enemy, the start or the end) is or comes within a tile of it, nor
/// under a ceiling too low for it.
std::vector<Dressing> PlanDressing(const LevelConfig& level);

/// A column with no ground at the map's bottom row: falling in is falling out of the level.
struct PitColumn {
    int x = 0;
    /// Height of the lower rim beside it (or of the lowest ground above it in the column),
    /// so that the pit's falloff fills the hole up to where the ground begins.
    int depth = 0;
};
std::vector<PitColumn> FindPits(const TileGrid& ground);

}  // namespace Levels
