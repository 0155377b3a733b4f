#include "game/levels/level_dressing.h"

#include <algorithm>
#include <cstdint>

#include "game/levels/level_config.h"

namespace Levels {
namespace {

/// Filled for the tile art: beyond the left, right and bottom edges the ground goes on.
bool Solid(const TileGrid& grid, int x, int y) {
    if (y < 0) return true;
    if (y >= grid.height) return false;
    return grid.Filled(std::clamp(x, 0, grid.width - 1), y);
}

const char* Material(int tile) {
    switch (tile) {
        case TileArt::Stone:
            return "stone";
        case TileArt::Brick:
            return "brick";
        default:
            return "grass";
    }
}

/// A well-mixed number from a position, the same on every run and platform.
uint32_t Hash(int x, int y, uint32_t salt) {
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    h ^= salt * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

/// Heights of the dressing pictures, in units (their documents' heights over 64 px).
struct Piece {
    const char* art;
    float height;
    float sink;  // how far its foot sits below the ground's top
};
constexpr Piece kTree{"props/tree", 3.5f, 0.1f};
constexpr Piece kBush{"props/bush", 1.0f, 0.15f};
constexpr Piece kRock{"props/rock", 0.75f, 0.12f};
constexpr Piece kFence{"props/fence", 1.0f, 0.1f};
constexpr Piece kMushroom{"props/mushroom", 0.625f, 0.05f};
constexpr Piece kTuft{"props/grass_tuft", 0.5f, 0.12f};
constexpr Piece kFlowerRed{"props/flower_red", 0.75f, 0.12f};
constexpr Piece kFlowerYellow{"props/flower_yellow", 0.75f, 0.12f};
constexpr Piece kPebbles{"props/pebbles", 0.375f, 0.08f};
constexpr Piece kTorch{"props/wall_torch", 1.75f, -1.1f};
constexpr Piece kBanner{"props/banner", 2.5f, -1.3f};
constexpr Piece kBones{"props/bones", 0.375f, 0.06f};

bool Keeps(ObjectKind kind) {
    // Coins float in the air and zones are unseen: dressing may stand under them.
    switch (kind) {
        case ObjectKind::Coin:
        case ObjectKind::AutoMoveZone:
        case ObjectKind::ZoomZone:
            return false;
        default:
            return true;
    }
}

/// Whether the column x, from the top at y up to `height` above it, is clear of the map's
/// objects (by a tile on each side), of ground and of planks.
bool Clear(const LevelConfig& level, int x, int y, float height) {
    const int rows = static_cast<int>(height + 0.99f);
    for (int r = 1; r <= rows; ++r)
        if (level.ground.Filled(x, y + r) || level.platforms.Filled(x, y + r)) return false;
    const float left = static_cast<float>(x) - 1, right = static_cast<float>(x) + 2;
    const float bottom = static_cast<float>(y), top = static_cast<float>(y + 1) + height + 1;
    for (const LevelObject& o : level.objects) {
        if (!Keeps(o.kind)) continue;
        if (o.area.x + o.area.width < left || o.area.x > right) continue;
        if (o.area.y + o.area.height < bottom || o.area.y > top) continue;
        return false;
    }
    return true;
}

/// Whether (x, y) is a ground top with ground tops of the same height on both sides.
bool Flat(const TileGrid& g, int x, int y, int reach) {
    for (int dx = -reach; dx <= reach; ++dx)
        if (!g.Filled(x + dx, y) || g.Filled(x + dx, y + 1)) return false;
    return true;
}

}  // namespace

std::string GroundTileArt(const TileGrid& g, int x, int y) {
    std::string sides;
    if (!Solid(g, x, y + 1)) sides += 't';
    if (!Solid(g, x - 1, y)) sides += 'l';
    if (!Solid(g, x + 1, y)) sides += 'r';
    if (!Solid(g, x, y - 1)) sides += 'b';
    return std::string("tiles/") + Material(g.At(x, y)) + "_" + (sides.empty() ? "fill" : sides);
}

std::vector<Dressing> PlanDressing(const LevelConfig& level) {
    std::vector<Dressing> out;
    const TileGrid& g = level.ground;
    const bool castle = level.backdrop == Backdrop::Castle;
    const uint32_t salt = static_cast<uint32_t>(level.width * 131 + level.height);
    int lastTall = -100;  // column of the last tree or torch: they keep their distance
    auto place = [&](const Piece& piece, float x, int y, bool front) {
        const float top = static_cast<float>(y + 1);
        out.push_back({piece.art, {x, top - piece.sink + piece.height / 2}, {x, top}, front});
    };
    for (int x = 0; x < g.width; ++x)
        for (int y = 0; y < g.height; ++y) {
            if (!g.Filled(x, y) || g.Filled(x, y + 1)) continue;
            const uint32_t roll = Hash(x, y, salt) % 100;
            const float cx = static_cast<float>(x) + 0.5f;
            const bool castleTile = castle || g.At(x, y) != TileArt::Grass;
            if (castleTile) {
                if (roll < 16 && x - lastTall >= 5 && Clear(level, x, y, 3)) {
                    place(kTorch, cx, y, false);
                    lastTall = x;
                } else if (roll >= 20 && roll < 28 && x - lastTall >= 3 && Clear(level, x, y, 4)) {
                    place(kBanner, cx, y, false);
                    lastTall = x;
                } else if (roll >= 40 && roll < 64 && Clear(level, x, y, 1)) {
                    place(roll < 50 ? kBones : kPebbles, cx, y, true);
                }
                continue;
            }
            if (roll < 8 && x - lastTall >= 6 && Flat(g, x, y, 1) && Clear(level, x, y, 4)) {
                place(kTree, cx, y, false);
                lastTall = x;
            } else if (roll >= 8 && roll < 16 && Clear(level, x, y, 1)) {
                place(kBush, cx, y, false);
            } else if (roll >= 16 && roll < 22 && Clear(level, x, y, 1)) {
                place(kRock, cx, y, false);
            } else if (roll >= 22 && roll < 28 && Flat(g, x, y, 0) && g.Filled(x + 1, y) &&
                       !g.Filled(x + 1, y + 1) && Clear(level, x, y, 1) &&
                       Clear(level, x + 1, y, 1)) {
                // A fence runs over two tiles.
                place(kFence, cx, y, false);
                place(kFence, cx + 1, y, false);
            } else if (roll >= 28 && roll < 32 && Clear(level, x, y, 1)) {
                place(kMushroom, cx, y, false);
            } else if (roll >= 40 && roll < 80 && Clear(level, x, y, 1)) {
                const Piece& low = roll < 62   ? kTuft
                                   : roll < 68 ? kFlowerRed
                                   : roll < 74 ? kFlowerYellow
                                               : kPebbles;
                // Off the tile's middle, so a row of tufts does not look planted.
                const float shift = static_cast<float>(Hash(y, x, salt) % 5) * 0.1f - 0.2f;
                place(low, cx + shift, y, true);
            }
        }
    return out;
}

std::vector<PitColumn> FindPits(const TileGrid& g) {
    auto surface = [&g](int x) {
        int y = 0;
        while (y < g.height && g.Filled(x, y)) ++y;
        return y;
    };
    std::vector<PitColumn> pits;
    for (int x = 0; x < g.width; ++x) {
        if (g.Filled(x, 0)) continue;
        int left = -1, right = -1;
        for (int l = x - 1; l >= 0 && left < 0; --l)
            if (g.Filled(l, 0)) left = surface(l);
        for (int r = x + 1; r < g.width && right < 0; ++r)
            if (g.Filled(r, 0)) right = surface(r);
        int depth = left < 0 ? right : right < 0 ? left : std::min(left, right);
        for (int y = 0; y < g.height; ++y)
            if (g.Filled(x, y)) {
                depth = std::min(depth, y);
                break;
            }
        if (depth > 0) pits.push_back({x, depth});
    }
    return pits;
}

}  // namespace Levels
