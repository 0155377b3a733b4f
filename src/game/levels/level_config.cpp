/*
 * Turns a parsed Tiled map into a LevelConfig and refuses maps that break a rule. LoadLevelConfig
 * and ParseLevelConfig differ only in where the map comes from; both hand it to MakeLevelConfig,
 * which reads the two tile grids, the backdrop and the objects, and finally runs CheckWhole for
 * the rules that span several objects. Coordinates are converted once, on reading, from pixels
 * with y down to tiles with y up, and everything after that works in world units. Failures in
 * reading or checking reach the caller of those two functions as LevelError. MergeTiles works
 * separately, on a finished grid.
 */
#include "game/levels/level_config.h"

#include <array>
#include <cstdio>
#include <exception>
#include <map>
#include <set>
#include <utility>
#include <variant>

#include "host/data/tiled_map.h"

namespace Levels {
namespace {

// Read in both directions: ReadObject finds the kind for a map's class text and KindName the text
// for a kind. A kind without a row is refused as unknown in maps and printed as "?". The array
// size is written out, so it has to grow with the rows; a surplus slot would hold an empty text,
// which an object without a class would match.
constexpr std::array<std::pair<ObjectKind, std::string_view>, 25> kKinds{{
    {ObjectKind::PlayerStart, "PlayerStart"},
    {ObjectKind::Checkpoint, "Checkpoint"},
    {ObjectKind::Coin, "Coin"},
    {ObjectKind::Heart, "Heart"},
    {ObjectKind::Key, "Key"},
    {ObjectKind::FinishGate, "FinishGate"},
    {ObjectKind::Cage, "Cage"},
    {ObjectKind::Walker, "Walker"},
    {ObjectKind::Bat, "Bat"},
    {ObjectKind::Skeleton, "Skeleton"},
    {ObjectKind::Spikes, "Spikes"},
    {ObjectKind::PressurePlate, "PressurePlate"},
    {ObjectKind::Lever, "Lever"},
    {ObjectKind::Door, "Door"},
    {ObjectKind::MovingPlatform, "MovingPlatform"},
    {ObjectKind::JumpPad, "JumpPad"},
    {ObjectKind::CrumblingPlatform, "CrumblingPlatform"},
    {ObjectKind::Boulder, "Boulder"},
    {ObjectKind::AutoMoveZone, "AutoMoveZone"},
    {ObjectKind::ZoomZone, "ZoomZone"},
    {ObjectKind::AdsHeart, "AdsHeart"},
    {ObjectKind::AdsMagnet, "AdsMagnet"},
    {ObjectKind::AdsTrySkin, "AdsTrySkin"},
    {ObjectKind::Signpost, "Signpost"},
    {ObjectKind::KillZone, "KillZone"},
}};

// The texts are what a map must spell, and the row order is the order in which Choice lists them
// in its message.
constexpr std::array<std::pair<AutoDirection, std::string_view>, 5> kDirections{{
    {AutoDirection::None, "None"},
    {AutoDirection::Toggle, "Toggle"},
    {AutoDirection::ForceLeft, "ForceLeft"},
    {AutoDirection::ForceRight, "ForceRight"},
    {AutoDirection::ForceStop, "ForceStop"},
}};

constexpr std::array<std::pair<AutoRun, std::string_view>, 4> kRuns{{
    {AutoRun::None, "None"},
    {AutoRun::Toggle, "Toggle"},
    {AutoRun::ForceRun, "ForceRun"},
    {AutoRun::ForceWalk, "ForceWalk"},
}};

// The Signpost message in ReadObject spells this list out by hand, so a new entry has to be added
// there too.
constexpr std::array<std::string_view, 5> kSignArt{"move", "jump", "double", "attack", "high"};

// The noreturn attribute is what lets Choice end in a call to this without a return statement.
[[noreturn]] void Fail(const host::TiledObject& o, const std::string& what) {
    throw LevelError(o.file + ": " + o.Describe() + ": " + what);
}

// The match is exact, including case. The list of allowed texts grows while the loop searches, so
// it is complete just when nothing matched: a run of "walk" fails with "None, Toggle, ForceRun,
// ForceWalk".
template <class Enum, size_t N>
Enum Choice(const host::TiledObject& o, const std::string& property,
            const std::array<std::pair<Enum, std::string_view>, N>& choices) {
    const std::string value = o.String(property);
    std::string allowed;
    for (const auto& [e, text] : choices) {
        if (text == value) return e;
        allowed += (allowed.empty() ? "" : ", ") + std::string(text);
    }
    Fail(o, "property \"" + property + "\" is \"" + value + "\"; it must be one of " + allowed);
}

float Positive(const host::TiledObject& o, const std::string& property) {
    const float value = o.Float(property);
    // Written as a negated comparison so that NaN, for which every ordering test is false, is
    // refused as well.
    if (!(value > 0)) Fail(o, "property \"" + property + "\" must be above 0");
    return value;
}

/// A tile layer turned so that row 0 is the bottom row.
TileGrid Grid(const host::TiledMap& map, const std::string& layerName, bool required) {
    TileGrid grid;
    grid.width = map.width;
    grid.height = map.height;
    // Filled with zeros first, so a missing optional layer still yields a grid of the map's full
    // size in which nothing is filled.
    grid.cells.assign(static_cast<size_t>(map.width) * map.height, 0);
    const host::TiledTileLayer* layer = map.FindTileLayer(layerName);
    if (!layer) {
        if (required) throw LevelError(map.file + ": has no tile layer \"" + layerName + "\"");
        return grid;
    }
    // The loops below run over the map's size, so a layer of another size must be refused before
    // its cells are read.
    if (layer->width != map.width || layer->height != map.height)
        throw LevelError(map.file + ": layer \"" + layerName + "\" must be as large as the map");
    for (int row = 0; row < map.height; ++row)
        for (int column = 0; column < map.width; ++column) {
            const int id = layer->At(column, row);
            if (id < 0 || id > TileArt::Count)
                throw LevelError(map.file + ": layer \"" + layerName + "\": tile " +
                                 std::to_string(id) + " at column " + std::to_string(column) +
                                 ", row " + std::to_string(row) + " is not in the tileset");
            // Flips the rows: in a map 10 high, row 0 goes to y = 9 and row 9 to y = 0. The cast
            // makes the multiplication run in size_t instead of int.
            grid.cells[static_cast<size_t>(map.height - 1 - row) * map.width + column] = id;
        }
    return grid;
}

// Checks what one object can show by itself; rules that need the other objects wait for
// CheckWhole. The class is settled first, because the switch below reads only the properties of
// that kind.
LevelObject ReadObject(const host::TiledObject& o, const host::TiledMap& map) {
    LevelObject object;
    bool known = false;
    for (const auto& [kind, text] : kKinds)
        if (text == o.type) {
            object.kind = kind;
            known = true;
        }
    if (!known) Fail(o, o.type.empty() ? "has no type" : "unknown type \"" + o.type + "\"");
    object.id = o.id;
    object.name = o.name;
    const float tw = static_cast<float>(map.tileWidth), th = static_cast<float>(map.tileHeight);
    // The object's y is its top edge measured downwards, so the bottom edge is y + height,
    // subtracted from the map's height. With 16-pixel tiles and a map 10 high, x=32, y=48, width
    // 16, height 32 becomes x = 2, y = 10 - 80/16 = 5, width 1, height 2.
    object.area = {o.x / tw, map.height - (o.y + o.height) / th, o.width / tw, o.height / th};
    // Has to come before the bounds test, which a negative size could pass by pulling the right or
    // top edge back inside. Touching the map's edge is allowed.
    if (o.width < 0 || o.height < 0) Fail(o, "has a negative size");
    const float right = object.area.x + object.area.width, top = object.area.y + object.area.height;
    if (object.area.x < 0 || object.area.y < 0 || right > map.width || top > map.height)
        Fail(o, "lies outside the map");

    switch (object.kind) {
        case ObjectKind::PressurePlate:
        case ObjectKind::Lever:
            // Only stored here, since the Door or MovingPlatform may come later in the file;
            // CheckWhole looks it up.
            object.target = o.String("target");
            break;
        case ObjectKind::Door:
            if (o.name.empty()) Fail(o, "a Door needs a name for plates and levers to target");
            break;
        case ObjectKind::MovingPlatform:
            if (o.name.empty())
                Fail(o, "a MovingPlatform needs a name for plates and levers to target");
            object.travel = {o.Float("toX"), o.Float("toY")};
            object.speed = Positive(o, "speed");
            object.moveOnStart = o.Bool("moveOnStart");
            break;
        case ObjectKind::JumpPad:
            object.boost = Positive(o, "boost");
            object.fromBelow = o.Bool("fromBelow");
            break;
        case ObjectKind::CrumblingPlatform:
            object.width = o.Int("width");
            if (object.width < 1) Fail(o, "property \"width\" must be 1 or more");
            break;
        case ObjectKind::AutoMoveZone:
            object.direction = Choice(o, "direction", kDirections);
            object.run = Choice(o, "run", kRuns);
            break;
        case ObjectKind::ZoomZone:
            object.zoom = Positive(o, "zoom");
            break;
        case ObjectKind::Bat:
            // How far the bat sweeps from its place; a level may leave it to the default.
            object.travel = {o.Float("flyX", 4), o.Float("flyY", 0)};
            break;
        case ObjectKind::Signpost: {
            object.art = o.String("art");
            bool found = false;
            for (std::string_view art : kSignArt) found = found || art == object.art;
            if (!found)
                Fail(o, "property \"art\" is \"" + object.art +
                            "\"; it must be move, jump, double, attack or high");
            break;
        }
        default:
            break;
    }
    const bool zone = object.kind == ObjectKind::AutoMoveZone ||
                      object.kind == ObjectKind::ZoomZone || object.kind == ObjectKind::KillZone;
    // Negative sizes are already refused, so this catches a zero width or height, such as a zone
    // placed as a point.
    if (zone && (o.width <= 0 || o.height <= 0)) Fail(o, "a zone needs a width and a height");
    return object;
}

[[noreturn]] void Fail(const LevelConfig& level, const LevelObject& o, const std::string& what) {
    std::string text = "object " + std::to_string(o.id);
    if (!o.name.empty()) text += " \"" + o.name + "\"";
    throw LevelError(level.file + ": " + text + " (" + std::string(KindName(o.kind)) +
                     "): " + what);
}

// The steps build on each other: the count of ends comes before End() is used, and names are
// proved unique before targets are looked up. The first broken rule throws, so a map reports one
// fault at a time.
void CheckWhole(const LevelConfig& level) {
    const int starts = level.Count(ObjectKind::PlayerStart);
    if (starts == 0) throw LevelError(level.file + ": has no PlayerStart");
    // Blames the second start in file order.
    if (starts > 1)
        Fail(level, *level.All(ObjectKind::PlayerStart)[1], "a map has exactly one PlayerStart");
    const int ends = level.Count(ObjectKind::FinishGate) + level.Count(ObjectKind::Cage);
    if (ends == 0) throw LevelError(level.file + ": has no end (a FinishGate or a Cage)");
    if (ends > 1) {
        const LevelObject* extra = nullptr;
        // Runs to the end of the list on purpose of the count above: extra is the last end in file
        // order, and it cannot be null because ends is above 1.
        for (const auto& o : level.objects)
            if (o.kind == ObjectKind::FinishGate || o.kind == ObjectKind::Cage) extra = &o;
        Fail(level, *extra, "a map ends at exactly one FinishGate or Cage");
    }
    const int keys = level.Count(ObjectKind::Key);
    // A rescue level may hold several keys; it just needs one or more.
    if (level.IsRescue() && keys == 0) Fail(level, level.End(), "the cage has no Key to open it");
    if (!level.IsRescue() && keys > 0)
        Fail(level, *level.All(ObjectKind::Key)[0],
             "a Key needs a Cage to open; this map ends at a FinishGate");

    // Doors and platforms share one set of names because FindTarget searches both and returns the
    // first match. A Door and a MovingPlatform both called "A" would leave the second out of
    // reach.
    std::set<std::string> names;
    for (const auto& o : level.objects)
        if ((o.kind == ObjectKind::Door || o.kind == ObjectKind::MovingPlatform) &&
            !names.insert(o.name).second)
            Fail(level, o, "the name \"" + o.name + "\" is used by another Door or MovingPlatform");
    // An empty target fails here too, as ReadObject lets no Door or MovingPlatform through without
    // a name.
    for (const auto& o : level.objects)
        if ((o.kind == ObjectKind::PressurePlate || o.kind == ObjectKind::Lever) &&
            !level.FindTarget(o.target))
            Fail(level, o, "target \"" + o.target + "\" names no Door or MovingPlatform");
}

}  // namespace

std::string_view KindName(ObjectKind kind) {
    for (const auto& [k, text] : kKinds)
        if (k == kind) return text;
    return "?";
}

// The pointers lead into objects, so they dangle once that vector reallocates or the config is
// destroyed.
std::vector<const LevelObject*> LevelConfig::All(ObjectKind kind) const {
    std::vector<const LevelObject*> found;
    for (const auto& o : objects)
        if (o.kind == kind) found.push_back(&o);
    return found;
}

int LevelConfig::Count(ObjectKind kind) const { return static_cast<int>(All(kind).size()); }

// CheckWhole guarantees a start in a config made by MakeLevelConfig; the throw is for one filled
// in some other way.
const LevelObject& LevelConfig::Start() const {
    for (const auto& o : objects)
        if (o.kind == ObjectKind::PlayerStart) return o;
    throw LevelError(file + ": has no PlayerStart");
}

const LevelObject& LevelConfig::End() const {
    for (const auto& o : objects)
        if (o.kind == ObjectKind::FinishGate || o.kind == ObjectKind::Cage) return o;
    throw LevelError(file + ": has no end (a FinishGate or a Cage)");
}

const LevelObject* LevelConfig::FindTarget(const std::string& name) const {
    for (const auto& o : objects)
        if ((o.kind == ObjectKind::Door || o.kind == ObjectKind::MovingPlatform) && o.name == name)
            return &o;
    return nullptr;
}

// ReadBackdrop compares the map's text with these names, so the spelling lives here alone. A new
// Backdrop needs a case here and a place in the list ReadBackdrop tries, or it reads as "day".
const char* BackdropName(Backdrop backdrop) {
    switch (backdrop) {
        case Backdrop::Dusk:
            return "dusk";
        case Backdrop::Castle:
            return "castle";
        default:
            return "day";
    }
}

namespace {

Backdrop ReadBackdrop(const host::TiledMap& map) {
    const auto found = map.properties.find("backdrop");
    if (found == map.properties.end()) return Backdrop::Day;
    // Null when the property holds something other than a string; no name can then match and the
    // map is refused.
    const auto* text = std::get_if<std::string>(&found->second);
    for (Backdrop b : {Backdrop::Day, Backdrop::Dusk, Backdrop::Castle})
        if (text && *text == BackdropName(b)) return b;
    throw LevelError(map.file + ": map property \"backdrop\" must be day, dusk or castle");
}

}  // namespace

// The square-tile rule keeps one world unit the same length both ways. All object layers are
// joined into one list in file order, and CheckWhole runs last because it needs that list
// complete.
LevelConfig MakeLevelConfig(const host::TiledMap& map) {
    if (map.tileWidth != map.tileHeight)
        throw LevelError(map.file + ": tiles must be square (one tile is one world unit)");
    LevelConfig level;
    level.file = map.file;
    level.width = map.width;
    level.height = map.height;
    level.bounds = {0, 0, static_cast<float>(map.width), static_cast<float>(map.height)};
    level.ground = Grid(map, "Ground", true);
    level.platforms = Grid(map, "Platforms", false);
    level.backdrop = ReadBackdrop(map);
    for (const auto& layer : map.objectLayers)
        for (const auto& o : layer.objects) level.objects.push_back(ReadObject(o, map));
    CheckWhole(level);
    return level;
}

LevelConfig ParseLevelConfig(const std::string& text, const std::string& displayName) {
    try {
        return MakeLevelConfig(host::TiledMap::Parse(text, displayName));
    } catch (const LevelError&) {
        // LevelError derives from std::exception, so without this handler the last one would catch
        // it and wrap a message that already names the file.
        throw;
    } catch (const host::MapError& e) {
        throw LevelError(e.what());
    } catch (const std::exception& e) {
        // A JSON value of an unexpected kind where the reader asked for another.
        throw LevelError(displayName + ": is not a valid map: " + e.what());
    }
}

LevelConfig LoadLevelConfig(const std::filesystem::path& path, const std::string& displayName) {
    // The fallback to the file name is settled before the try, so the handlers can use it as well.
    const std::string name = displayName.empty() ? path.filename().string() : displayName;
    try {
        return MakeLevelConfig(host::TiledMap::Load(path, name));
    } catch (const LevelError&) {
        throw;
    } catch (const host::MapError& e) {
        throw LevelError(e.what());
    } catch (const std::exception& e) {
        throw LevelError(name + ": is not a valid map: " + e.what());
    }
}

// Filled cells join whatever their tile id, so grass beside stone gives one box. If rows 0 and 1
// are filled from x=0 to 2 and row 2 from 0 to 1, the result is a box at (0, 0) of 3 by 2 and one
// at (0, 2) of 2 by 1: the narrower run has another key and starts afresh.
std::vector<host::Rect> MergeTiles(const TileGrid& grid) {
    // Open boxes keyed by their run (start column, width); a run that continues the box of
    // the row below grows it upwards.
    std::vector<host::Rect> done;
    std::map<std::pair<int, int>, host::Rect> open;
    for (int y = 0; y < grid.height; ++y) {
        std::map<std::pair<int, int>, host::Rect> next;
        for (int x = 0; x < grid.width;) {
            if (!grid.Filled(x, y)) {
                ++x;
                continue;
            }
            // Stops at the grid's right edge by itself, since Filled is false outside the grid.
            int end = x;
            while (grid.Filled(end, y)) ++end;
            const std::pair<int, int> run{x, end - x};
            if (auto it = open.find(run); it != open.end()) {
                host::Rect box = it->second;
                box.height += 1;
                next[run] = box;
                // Taken out so that open is left with just the boxes this row did not continue;
                // otherwise the old, lower box would be put into done as well.
                open.erase(it);
            } else {
                next[run] = {static_cast<float>(x), static_cast<float>(y),
                             static_cast<float>(end - x), 1};
            }
            x = end;
        }
        for (const auto& [run, box] : open) done.push_back(box);
        open = std::move(next);
    }
    // Boxes that reach the top row have no later row to close them.
    for (const auto& [run, box] : open) done.push_back(box);
    return done;
}

// Pads to two digits but does not cut: 7 gives "level07.tmj" and 123 gives "level123.tmj". The
// buffer has room for any int.
std::string LevelFileName(int levelNumber) {
    char text[32];
    std::snprintf(text, sizeof text, "level%02d.tmj", levelNumber);
    return text;
}

}  // namespace Levels
