#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/levels/level_config.h"
#include "game/levels/level_dressing.h"

using Levels::Backdrop;
using Levels::ObjectKind;
using Levels::TileGrid;

namespace {

/// A grid from rows of text, the top row first: '#' grass, 's' stone, 'b' brick, '.' empty.
TileGrid Grid(const std::vector<std::string>& rows) {
    TileGrid g;
    g.height = static_cast<int>(rows.size());
    g.width = static_cast<int>(rows.front().size());
    g.cells.assign(static_cast<size_t>(g.width * g.height), 0);
    for (int row = 0; row < g.height; ++row)
        for (int x = 0; x < g.width; ++x) {
            const char c = rows[static_cast<size_t>(row)][static_cast<size_t>(x)];
            const int tile = c == '#'   ? Levels::TileArt::Grass
                             : c == 's' ? Levels::TileArt::Stone
                             : c == 'b' ? Levels::TileArt::Brick
                                        : 0;
            g.cells[static_cast<size_t>((g.height - 1 - row) * g.width + x)] = tile;
        }
    return g;
}

Levels::LevelConfig Shipped(int n) {
    return Levels::LoadLevelConfig(std::filesystem::path(VONK_ASSETS_DIR) / "levels" /
                                   Levels::LevelFileName(n));
}

TEST(GroundTileArt, EdgesFollowTheNeighboursAndTheMapGoesOnPastItsSides) {
    const TileGrid g = Grid({
        ".....###",  // y = 5: an overhang over the gap
        "..#.....",  // y = 4: a one-tile pillar top
        ".###..ss",  // y = 3
        "####..bb",  // y = 2
        "####..bb",  // y = 1
        "####..bb",  // y = 0
    });
    struct Case {
        int x, y;
        const char* art;
    } cases[] = {
        {2, 4, "tiles/grass_tlr"},   // pillar: open above and on both sides
        {1, 3, "tiles/grass_tl"},    // a left corner
        {0, 2, "tiles/grass_t"},     // the map's left edge counts as ground going on
        {3, 3, "tiles/grass_tr"},    // a right corner
        {3, 1, "tiles/grass_r"},     // a wall down to the pit
        {3, 0, "tiles/grass_r"},     // the map's bottom is closed
        {1, 1, "tiles/grass_fill"},  // inside
        {5, 5, "tiles/grass_tlb"},   // the overhang's tip, open below
        {7, 5, "tiles/grass_tb"},    // the right edge goes on; the gap below is open
        {6, 3, "tiles/stone_tl"},    // castle floor
        {7, 2, "tiles/brick_fill"},  // castle wall under it, materials meet closed
        {6, 0, "tiles/brick_l"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(Levels::GroundTileArt(g, c.x, c.y), c.art);
    }
}

TEST(FindPits, FillEachHoleUpToItsLowerRim) {
    const TileGrid g = Grid({
        "..........",
        "######....",  // y = 4: a shelf over the right part of the first pit
        "##..##....",
        "#...##...#",  // y = 2
        "#...##...#",
        "#...##...#",  // y = 0
    });
    std::vector<std::pair<int, int>> found;
    for (const Levels::PitColumn& pit : Levels::FindPits(g)) found.emplace_back(pit.x, pit.depth);
    // The first pit: both rims are 5 high, but the shelf closes column 1 at 3 and columns 2
    // and 3 at 4. The second: rims 5 and 3, and the lower one counts.
    const std::vector<std::pair<int, int>> expected{{1, 3}, {2, 4}, {3, 4}, {6, 3}, {7, 3}, {8, 3}};
    EXPECT_EQ(found, expected);
}

TEST(PlanDressing, EveryShippedLevelIsDressedWithoutCoveringItsPlay) {
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const Levels::LevelConfig level = Shipped(n);
        const std::vector<Levels::Dressing> pieces = Levels::PlanDressing(level);
        std::set<std::string> kinds;
        for (const Levels::Dressing& piece : pieces) {
            SCOPED_TRACE(piece.art + " at " + std::to_string(piece.foot.x) + "," +
                         std::to_string(piece.foot.y));
            kinds.insert(piece.art);
            const int x = static_cast<int>(std::floor(piece.foot.x));
            const int y = static_cast<int>(std::lround(piece.foot.y));
            // It stands on a ground top, in the open, never inside the ground or a plank.
            EXPECT_TRUE(level.ground.Filled(x, y - 1));
            EXPECT_FALSE(level.ground.Filled(x, y));
            EXPECT_FALSE(level.platforms.Filled(x, y));
            // What stands in front of the hero stays low, so it hides no hazard.
            if (piece.front) {
                EXPECT_LT(piece.centre.y - piece.foot.y, 0.45f);
            }
            // Nothing within a tile of an object the player must see: hazards, switches,
            // enemies, the start and the end.
            for (const Levels::LevelObject& o : level.objects) {
                if (o.kind == ObjectKind::Coin || o.kind == ObjectKind::AutoMoveZone ||
                    o.kind == ObjectKind::ZoomZone)
                    continue;
                const bool besideX =
                    piece.foot.x > o.area.x - 1 && piece.foot.x < o.area.x + o.area.width + 1;
                const bool besideY =
                    piece.foot.y >= o.area.y - 1 && piece.foot.y <= o.area.y + o.area.height + 1;
                EXPECT_FALSE(besideX && besideY) << "next to object " << o.id;
            }
        }
        // A level looks lived-in: plenty of pieces, of the kinds its place has.
        EXPECT_GE(pieces.size(), 25u);
        if (level.backdrop == Backdrop::Castle) {
            EXPECT_TRUE(kinds.count("props/wall_torch"));
            EXPECT_FALSE(kinds.count("props/tree")) << "no trees indoors";
            EXPECT_FALSE(kinds.count("props/flower_red"));
        } else {
            EXPECT_TRUE(kinds.count("props/tree"));
            EXPECT_TRUE(kinds.count("props/grass_tuft"));
            EXPECT_FALSE(kinds.count("props/wall_torch"));
        }
    }
}

}  // namespace
