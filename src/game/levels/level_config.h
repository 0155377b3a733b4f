#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/math.h"

namespace host {
struct TiledMap;
}

/// The playfields of the numbered levels: what a map file holds, read and checked.
namespace Levels {

/// A level map that cannot be read or breaks a rule of the vocabulary. The message names
/// the file and, where there is one, the object ("level03.tmj: object 12 "Exit" (Cage): ...").
class LevelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The object classes a map may use (the Tiled class of an object, spelled as here).
enum class ObjectKind {
    PlayerStart,
    Checkpoint,
    Coin,
    Heart,
    Key,
    FinishGate,
    Cage,
    Walker,
    Bat,
    Skeleton,
    Spikes,
    PressurePlate,
    Lever,
    Door,
    MovingPlatform,
    JumpPad,
    CrumblingPlatform,
    Boulder,
    AutoMoveZone,
    ZoomZone,
    AdsHeart,
    AdsMagnet,
    AdsTrySkin,
    Signpost,
    KillZone,
};

/// The class name of a kind ("MovingPlatform").
std::string_view KindName(ObjectKind kind);

/// What an automatic-movement zone does to the hero's direction and pace on entry.
enum class AutoDirection { None, Toggle, ForceLeft, ForceRight, ForceStop };
enum class AutoRun { None, Toggle, ForceRun, ForceWalk };

/// One typed object of the map, in world units with y up (the map's bottom row is y = 0).
/// Only the fields of its kind are meaningful; the rest keep their defaults.
struct LevelObject {
    ObjectKind kind = ObjectKind::Coin;
    int id = 0;        ///< the editor's object id
    std::string name;  ///< the editor's name; Door and MovingPlatform are targeted by it
    host::Rect area;   ///< x, y = bottom-left corner; zero size for a point object

    std::string target;        ///< PressurePlate, Lever: the Door or MovingPlatform they toggle
    host::Vector2 travel;      ///< MovingPlatform: the far end minus the start (toX, toY), units
    float speed = 0;           ///< MovingPlatform: units per second
    bool moveOnStart = false;  ///< MovingPlatform
    float boost = 0;           ///< JumpPad: the height it throws the hero to, units
    bool fromBelow = false;    ///< JumpPad: also fires when hit from below
    int width = 0;             ///< CrumblingPlatform: in tiles
    AutoDirection direction = AutoDirection::None;  ///< AutoMoveZone
    AutoRun run = AutoRun::None;                    ///< AutoMoveZone
    float zoom = 0;   ///< ZoomZone: the camera's half-height inside, units
    std::string art;  ///< Signpost: "move", "jump", "double", "attack" or "high"

    /// The centre of the area.
    host::Vector2 Centre() const { return {area.x + area.width / 2, area.y + area.height / 2}; }
    /// The middle of the area's bottom edge: where feet stand.
    host::Vector2 Foot() const { return {area.x + area.width / 2, area.y}; }
};

/// A tile layer as a grid with y up: row 0 is the map's bottom row. 0 = empty, otherwise
/// the tile id (see TileArt).
struct TileGrid {
    int width = 0, height = 0;
    std::vector<int> cells;

    int At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return cells[static_cast<size_t>(y) * width + x];
    }
    bool Filled(int x, int y) const { return At(x, y) != 0; }
};

/// Tile ids of the map's one tileset (first gid 1).
namespace TileArt {
inline constexpr int Grass = 1;     ///< grass over soil (top face when nothing is above)
inline constexpr int Stone = 2;     ///< castle stone
inline constexpr int Brick = 3;     ///< castle wall
inline constexpr int Platform = 4;  ///< wooden one-way plank
inline constexpr int Count = 4;
}  // namespace TileArt

/// What lies behind a level and how its ground is dressed: the map's "backdrop" property.
enum class Backdrop { Day, Dusk, Castle };

/// "day", "dusk", "castle".
const char* BackdropName(Backdrop backdrop);

/// A parsed, checked level.
struct LevelConfig {
    std::string file;                   ///< the display name used in messages ("level03.tmj")
    int width = 0, height = 0;          ///< in tiles = world units
    host::Rect bounds;                  ///< (0, 0, width, height)
    TileGrid ground;                    ///< solid tiles ("Ground")
    TileGrid platforms;                 ///< one-way tiles ("Platforms"); may be empty
    Backdrop backdrop = Backdrop::Day;  ///< the map's "backdrop" property (day when absent)
    std::vector<LevelObject> objects;

    /// The objects of one kind, in file order.
    std::vector<const LevelObject*> All(ObjectKind kind) const;
    int Count(ObjectKind kind) const;
    /// The single PlayerStart.
    const LevelObject& Start() const;
    /// The FinishGate or the Cage.
    const LevelObject& End() const;
    bool IsRescue() const { return Count(ObjectKind::Cage) > 0; }
    /// The Door or MovingPlatform of that name, or nullptr.
    const LevelObject* FindTarget(const std::string& name) const;
};

/// Reads and checks the map at path; throws LevelError. displayName names it in messages
/// (default: the file name).
LevelConfig LoadLevelConfig(const std::filesystem::path& path, const std::string& displayName = "");
/// The same from map text already read (tests, tools).
LevelConfig ParseLevelConfig(const std::string& text, const std::string& displayName);
/// The same from a map already parsed.
LevelConfig MakeLevelConfig(const host::TiledMap& map);

/// The filled cells of grid as few boxes: runs of a row, then equal runs of consecutive
/// rows joined. World units, y up; x, y = bottom-left.
std::vector<host::Rect> MergeTiles(const TileGrid& grid);

/// "level07.tmj" for 7.
std::string LevelFileName(int levelNumber);

}  // namespace Levels
