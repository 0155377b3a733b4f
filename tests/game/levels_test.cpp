/*
 * Checks the shipped levels, the reader that turns Tiled JSON maps into level configs, the layout
 * check, and the builder that turns a config into scene objects. Shipped maps are loaded from the
 * asset folder by number, while the reader and layout tests mostly start from one small valid map
 * that is edited in memory and then parsed as text. The builder tests run on a headless engine: a
 * config becomes a prefab, the prefab an instance, a few frames pass, and components are looked up
 * in the instance's tree. Design tuning has to be in the fixture's assets before a level is built.
 * Resource roots, the input manager and the top-bar hub outlive a test, so the tests that change
 * them put them back at the end.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/design_tables.h"
#include "game/game_assets.h"
#include "game/levels/level_builder.h"
#include "game/levels/level_check.h"
#include "game/levels/level_config.h"
#include "game_state/game_constant.h"
#include "host/data/resources.h"
#include "host/engine/prefab.h"
#include "host/engine/scene.h"
#include "host/engine/scene_manager.h"
#include "host/input/input_manager.h"
#include "host/physics/box_collider2d.h"
#include "host/physics/circle_collider2d.h"
#include "host/physics/collider2d.h"
#include "host/physics/edge_collider2d.h"
#include "host/physics/rigidbody2d.h"
#include "host/platformer/ai_act.h"
#include "host/platformer/ai_fly.h"
#include "host/platformer/ai_patrol.h"
#include "host/platformer/character.h"
#include "host/platformer/character_handle_weapon.h"
#include "host/platformer/character_horizontal_movement.h"
#include "host/platformer/checkpoint.h"
#include "host/platformer/coin.h"
#include "host/platformer/damage_on_touch.h"
#include "host/platformer/health.h"
#include "host/platformer/level_bounds.h"
#include "host/platformer/magnetic.h"
#include "host/platformer/pickable_item.h"
#include "host/platformer/platformer_layers.h"
#include "host/platformer/projectile_weapon.h"
#include "host/platformer/simple_object_pooler.h"
#include "host/render/sprite_art.h"
#include "host/render/sprite_renderer.h"
#include "host/render/world_text.h"
#include "host/ui/event_system.h"
#include "level/bat_bomber_attack.h"
#include "level/collecting_key.h"
#include "level/door.h"
#include "level/jumper_plate.h"
#include "level/level_completion.h"
#include "level/lever_switch.h"
#include "level/moving_platform.h"
#include "level/pressure_plate.h"
#include "level/skeleton_attack_choice.h"
#include "level/template_falling.h"
#include "level/ui_hub.h"
#include "level/vonk_auto_movement_control_zone.h"
#include "level/vonk_control_sign.h"
#include "level/vonk_falling_boulder.h"
#include "level/vonk_finish_level.h"
#include "level/vonk_open_cage.h"
#include "level/vonk_seleketon_attack.h"
#include "level/vonk_zoom_camera.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using LevelMap = Levels::LevelConfig;
using Levels::LevelError;
using Levels::ObjectKind;

namespace {

// Counts the entries of the level list, not the files in the folder, so a loop up to this number
// takes in a level as soon as it is listed. An unreadable list makes the JSON parser throw, which
// fails the calling test.
int ShippedLevelCount() {
    std::ifstream in(fs::path(VONK_ASSETS_DIR) / "data" / "levels.json");
    return static_cast<int>(Json::parse(in)["levels"].size());
}

// Takes the level's number counted from 1, which LevelFileName turns into a name such as
// level01.tmj. The config comes back by value, so a caller that keeps pointers into it has to hold
// it in a variable first.
LevelMap Shipped(int n) {
    return Levels::LoadLevelConfig(fs::path(VONK_ASSETS_DIR) / "levels" / Levels::LevelFileName(n));
}

// One entry of a Tiled "properties" array. The type is written as given and is not compared with
// the value, which lets a test declare a speed as "string" and expect the reader to refuse it.
Json Property(const std::string& name, const std::string& type, Json value) {
    return Json{{"name", name}, {"type", type}, {"value", std::move(value)}};
}

/// A small map, 10 × 6 tiles of 64 px: ground on the two bottom rows, a plank, a start, a
/// gate, a plate opening a door. Objects are in Tiled's pixels with y down.
struct MapFixture {
    // The raw document, open to the tests so that they can spoil any part of it before Parse().
    // The helpers below find the object layer by its place, index 2, so the order of the three
    // layers has to stay as the constructor lays it.
    Json map;

    // Lays down a map that parses without error, so a test that changes one thing knows where an
    // error comes from. Ids 1 to 5 are taken; objects added by a test need others unless the clash
    // is wanted.
    MapFixture() {
        const int w = 10, h = 6;
        Json ground = Json::array(), planks = Json::array();
        for (int row = 0; row < h; ++row)
            for (int column = 0; column < w; ++column) {
                // Tiled's rows run downwards: rows 4 and 5 of 6 are the world's rows 1 and 0,
                // which puts the ground top at y = 2.
                ground.push_back(row >= 4 ? 1 : 0);
                // The plank covers columns 6 and 7 of Tiled's row 1, which is the world's row 6 -
                // 1 - 1 = 4.
                planks.push_back(row == 1 && column >= 6 && column < 8 ? 4 : 0);
            }
        map = {{"type", "map"},     {"orientation", "orthogonal"},
               {"infinite", false}, {"width", w},
               {"height", h},       {"tilewidth", 64},
               {"tileheight", 64},  {"layers", Json::array()}};
        map["layers"].push_back({{"name", "Ground"},
                                 {"type", "tilelayer"},
                                 {"width", w},
                                 {"height", h},
                                 {"data", ground}});
        map["layers"].push_back({{"name", "Platforms"},
                                 {"type", "tilelayer"},
                                 {"width", w},
                                 {"height", h},
                                 {"data", planks}});
        // Has to be the third layer pushed, since Add, Object and Remove all reach it as
        // layers[2].
        map["layers"].push_back(
            {{"name", "Objects"}, {"type", "objectgroup"}, {"objects", Json::array()}});
        // The start's feet on the ground top (y = 2 in world units = 256 px down from the top).
        Add(1, "PlayerStart", "PlayerStart", 64, 128, 64, 128);
        // The gate's lower edge is at 64 + 192 = 256 px, the ground top, so it stands on the
        // ground in columns 8 and 9.
        Add(2, "", "FinishGate", 512, 64, 128, 192);
        // The plate names Door1 before the door is in the list, so parsing the fixture also shows
        // that a target may come later in the map than the object that points to it.
        Add(3, "", "PressurePlate", 192, 240, 64, 16, {Property("target", "string", "Door1")});
        Add(4, "Door1", "Door", 320, 64, 64, 192);
        Add(5, "", "Coin", 256, 192, 64, 64);
    }

    // Takes Tiled's pixels, with x and y at the upper left corner, and writes the properties array
    // even when it is empty. The returned reference points into the objects array and may dangle
    // after the next Add or Remove.
    Json& Add(int id, const std::string& name, const std::string& type, float x, float y, float w,
              float h, Json properties = Json::array()) {
        Json& objects = map["layers"][2]["objects"];
        objects.push_back({{"id", id},
                           {"name", name},
                           {"type", type},
                           {"x", x},
                           {"y", y},
                           {"width", w},
                           {"height", h},
                           {"properties", properties}});
        return objects.back();
    }
    // Gives a pointer into the document for editing in place, or null for an unknown id. The tests
    // dereference it without a check, so they pass ids the constructor has added. Adding or
    // removing an object can invalidate it.
    Json* Object(int id) {
        for (Json& o : map["layers"][2]["objects"])
            if (o["id"] == id) return &o;
        return nullptr;
    }
    // Expects an id to occur once in the map. An id that is not there leaves the map as it was.
    void Remove(int id) {
        Json& objects = map["layers"][2]["objects"];
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i]["id"] == id) objects.erase(i);
    }
    // Goes through text on purpose: the edited document is dumped and read by the same function
    // that reads a map's contents, so JSON reading is tested too. The name given here is the one
    // error messages have to mention.
    LevelMap Parse() const { return Levels::ParseLevelConfig(map.dump(), "fixture.tmj"); }
};

// Runs the load and returns the message of its LevelError, or an empty string when nothing was
// thrown. Other exception types pass through and fail the test, so the reader has to turn a JSON
// library error into a LevelError of its own.
std::string ErrorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const LevelError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

// --- the shipped levels ------------------------------------------------------------------

TEST(ShippedLevels, EveryLevelOfTheListChecksOk) {
    // The report is collected in a string so that a failure prints what the checker said about the
    // levels.
    std::ostringstream out;
    EXPECT_EQ(Levels::CheckAllLevels(out, VONK_ASSETS_DIR), 0) << out.str();
    const int count = ShippedLevelCount();
    // The tests that run over levels 1 to 12 by number rely on the list having at least that many.
    ASSERT_GE(count, 12);
    for (int n = 1; n <= count; ++n)
        EXPECT_NE(out.str().find(Levels::LevelFileName(n) + " ok\n"), std::string::npos)
            << out.str();
}

// Holds the first twelve levels to numbers of the design: coins, checkpoints, width, kind of
// ending and offers. A level edited outside these ranges fails here even if it parses and plays.
TEST(ShippedLevels, FollowTheLevelPlan) {
    // Rescue levels every third level; the offers where the plan puts them.
    const std::set<int> rescue{3, 6, 9, 12};
    // Pairs of level number and offer. Just the listed pairs are checked, so an additional offer
    // in another level does not fail the test.
    const std::vector<std::pair<int, ObjectKind>> offers{{5, ObjectKind::AdsMagnet},
                                                         {7, ObjectKind::AdsTrySkin},
                                                         {8, ObjectKind::AdsHeart},
                                                         {11, ObjectKind::AdsMagnet},
                                                         {12, ObjectKind::AdsHeart}};
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const LevelMap level = Shipped(n);
        const int coins = level.Count(ObjectKind::Coin);
        EXPECT_GE(coins, 40);
        EXPECT_LE(coins, 80);
        // Two or three along the way, and one more where the levers ask for it.
        const int checkpoints = level.Count(ObjectKind::Checkpoint);
        EXPECT_GE(checkpoints, 2);
        EXPECT_LE(checkpoints, 4);
        EXPECT_GE(level.width, 120);
        EXPECT_LE(level.width, 250);
        // A rescue level ends at a cage and holds exactly one key for it; the other levels end at
        // a gate. Level 6 takes the first branch, level 7 the second.
        if (rescue.count(n)) {
            EXPECT_EQ(level.End().kind, ObjectKind::Cage);
            EXPECT_EQ(level.Count(ObjectKind::Key), 1);
        } else {
            EXPECT_EQ(level.End().kind, ObjectKind::FinishGate);
        }
        for (const auto& [where, kind] : offers)
            if (where == n) {
                EXPECT_EQ(level.Count(kind), 1) << Levels::KindName(kind);
            }
    }
    EXPECT_GE(Shipped(1).Count(ObjectKind::Signpost), 2);
    EXPECT_GE(Shipped(2).Count(ObjectKind::Signpost), 1);
    // The double jump is taught where it is first needed, on the way to level 4's high wall.
    const LevelMap level4 = Shipped(4);  // All() points into it: it must outlive the search
    const auto signs4 = level4.All(ObjectKind::Signpost);
    EXPECT_TRUE(std::any_of(signs4.begin(), signs4.end(),
                            [](const Levels::LevelObject* o) { return o->art == "double"; }));
    // Level 9 is the running level: it needs at least four movement zones, among them a Toggle and
    // a ForceStop, and a zoom zone. The directions are gathered in a set because their order and
    // number do not matter.
    const LevelMap runner = Shipped(9);
    EXPECT_GE(runner.Count(ObjectKind::AutoMoveZone), 4);
    EXPECT_GE(runner.Count(ObjectKind::ZoomZone), 1);
    std::set<Levels::AutoDirection> directions;
    for (const auto* zone : runner.All(ObjectKind::AutoMoveZone))
        directions.insert(zone->direction);
    EXPECT_TRUE(directions.count(Levels::AutoDirection::Toggle));
    EXPECT_TRUE(directions.count(Levels::AutoDirection::ForceStop));
}

// A tapped jump rises about 1.6 units and a held one 3 (the hero's jump is cut short when the
// button is let go): a step of 2 or a gap of 3 on foot needs the jump held. The first such
// place in the game comes after a sign that shows it, on the same level.
TEST(ShippedLevels, HoldingTheJumpIsTaughtBeforeItIsFirstNeeded) {
    // Walks the ground from start to end, level by level, until it meets the first place that
    // needs a held jump, and then asks for a "high" sign before it. Later places and levels are
    // not examined.
    for (int n = 1; n <= ShippedLevelCount(); ++n) {
        const LevelMap level = Shipped(n);
        // Height of the column's highest filled ground tile, found by stepping down from the top
        // of the grid: 2 for a column with rows 0 and 1 filled, 0 for a column with no ground.
        // Planks are not counted.
        const auto top = [&](int x) {
            int y = level.ground.height;
            while (y > 0 && !level.ground.Filled(x, y - 1)) --y;
            return y;
        };
        // Places a pad, a lift, a shuttle or crumbling platforms carry the hero over.
        const auto carried = [&](float from, float to) {
            // The span is widened by one tile on both sides and touching does not count. For a pit
            // from 10 to 13, a pad at 8.5 to 9.5 reaches past 9 and carries the hero; one at 8 to
            // 9 does not. A moving platform counts by its placed area, without its travel.
            for (const Levels::LevelObject& o : level.objects)
                if ((o.kind == ObjectKind::JumpPad || o.kind == ObjectKind::MovingPlatform ||
                     o.kind == ObjectKind::CrumblingPlatform) &&
                    o.area.x < to + 1 && o.area.x + o.area.width > from - 1)
                    return true;
            return false;
        };
        // Columns of tiles under the feet: a start whose foot is at x = 1.5 gives column 1. The
        // search begins one column further, so x - 1 is at least the start's own column.
        const int from = static_cast<int>(level.Start().Foot().x);
        const int to = static_cast<int>(level.End().Foot().x);
        // Negative means no such place found yet; it also ends the loop below as soon as a place
        // is found.
        float needed = -1;
        for (int x = from + 1; x < to && needed < 0; ++x) {
            if (top(x) == 0) {  // a pit: measure it
                // Runs to the far rim or the level's end. With columns 10, 11 and 12 empty, x is
                // 10 and end becomes 13: a gap of 3, just wide enough to need the held jump.
                int end = x;
                while (end < to && top(end) == 0) ++end;
                if (end - x >= 3 && !carried(static_cast<float>(x), static_cast<float>(end)))
                    needed = static_cast<float>(x);
                // Jumps to the far rim; the loop's own step then moves one column beyond it, so
                // the next rise is measured from the rim's height and no column of the pit is
                // looked at twice.
                x = end;
            } else if (top(x - 1) > 0 && top(x) - top(x - 1) >= 2 &&
                       !carried(static_cast<float>(x - 1), static_cast<float>(x))) {
                // Reached for a rise of two tiles or more from one column to the next, such as
                // from top 2 to top 4. The test for top(x - 1) > 0 keeps a pit's far rim from
                // counting as a step up from nothing.
                needed = static_cast<float>(x);
            }
        }
        // A level that can be walked with tapped jumps needs no sign, so the search goes on in the
        // next one.
        if (needed < 0) continue;
        SCOPED_TRACE("level " + std::to_string(n) + ", x " + std::to_string(needed));
        const auto signs = level.All(ObjectKind::Signpost);
        // The sign has to stand to the left of the place itself; one beside or after it would be
        // read too late.
        EXPECT_TRUE(std::any_of(signs.begin(), signs.end(), [&](const Levels::LevelObject* o) {
            return o->art == "high" && o->area.x < needed;
        }));
        // The first need settles the test. Later levels may rely on what the player has learned
        // here.
        return;
    }
    // Reached when no level has such a place. Without this failure the test would pass while
    // checking nothing, for instance if the step or gap measurement stopped finding anything.
    ADD_FAILURE() << "no level asks for a held jump";
}

// A boulder waiting to fall must be seen, and must not be bumped: it hangs below the top of
// the view that the top bar leaves clear (the camera shows 8 units above the ground under
// the hero, the bar covers the upper 1.33) and above the head of a hero jumping under it
// (a held jump rises 3.2, the hero is 1.5 tall).
TEST(ShippedLevels, BouldersHangInSightAndAboveAJump) {
    // The two limits follow from the numbers above: 8 - 1.33 = 6.67 units of clear view, rounded
    // down to 6.6 for the boulder's top, and 3.2 + 1.5 = 4.7 for its lower edge.
    for (int n = 1; n <= ShippedLevelCount(); ++n) {
        const LevelMap level = Shipped(n);
        for (const Levels::LevelObject* boulder : level.All(ObjectKind::Boulder)) {
            const int x = static_cast<int>(boulder->Centre().x);
            // Starts at the boulder's lower edge and steps down to the first filled tile, so both
            // distances are measured from the ground under this boulder and not from y = 0.
            int ground = static_cast<int>(boulder->area.y);
            while (ground > 0 && !level.ground.Filled(x, ground - 1)) --ground;
            SCOPED_TRACE("level " + std::to_string(n) + ", boulder at x " + std::to_string(x));
            EXPECT_LE(boulder->area.y + boulder->area.height - ground, 6.6f);
            EXPECT_GE(boulder->area.y - ground, 4.7f);
        }
    }
}

// A runner that halts on his own goes on at a jump into the zone above: a jump sign stands
// over every such stop, or the player is left waiting.
TEST(ShippedLevels, EveryStopOfARunShowsTheJumpThatEndsIt) {
    // Covers the whole list, so a new level with a ForceStop zone is held to the rule without a
    // change here.
    for (int n = 1; n <= ShippedLevelCount(); ++n) {
        const LevelMap level = Shipped(n);
        const auto signs = level.All(ObjectKind::Signpost);
        for (const Levels::LevelObject* zone : level.All(ObjectKind::AutoMoveZone)) {
            if (zone->direction != Levels::AutoDirection::ForceStop) continue;
            SCOPED_TRACE("level " + std::to_string(n) + ", stop at x " +
                         std::to_string(zone->area.x));
            // A sign belongs to a stop when their centres are less than 1.5 tiles apart and their
            // lower edges less than half a tile. The second condition keeps a sign on another
            // storey above or below from counting.
            EXPECT_TRUE(std::any_of(signs.begin(), signs.end(), [&](const Levels::LevelObject* s) {
                return s->art == "jump" && std::fabs(s->Foot().x - zone->Foot().x) < 1.5f &&
                       std::fabs(s->area.y - zone->area.y) < 0.5f;
            }));
        }
    }
}

TEST(ShippedLevels, StartsAndEndsStandOnGround) {
    // Catches a flipped y: feet must rest on a filled tile with free space above.
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const LevelMap level = Shipped(n);
        for (const Levels::LevelObject* o : {&level.Start(), &level.End()}) {
            // Feet at y = 2.0 give tile row 2, which must be free, and row 1 below it, which must
            // be filled.
            const int x = static_cast<int>(o->Foot().x), y = static_cast<int>(o->Foot().y);
            EXPECT_TRUE(level.ground.Filled(x, y - 1))
                << Levels::KindName(o->kind) << " at " << x << "," << y;
            EXPECT_FALSE(level.ground.Filled(x, y))
                << Levels::KindName(o->kind) << " at " << x << "," << y;
        }
    }
}

// Reads the recorded input files as text, without playing them: the first instruction waits for
// the game scene, and the rest are timed lines in order.
TEST(ShippedLevels, ReplaysWaitForTheGameSceneFirst) {
    for (int n = 1; n <= 12; ++n) {
        std::string name = Levels::LevelFileName(n);
        // Swaps the ending, so level01.tmj becomes level01.replay in the same folder. Exactly the
        // four characters of ".tmj" are replaced.
        name.replace(name.find(".tmj"), 4, ".replay");
        std::ifstream in(fs::path(VONK_ASSETS_DIR) / "levels" / name);
        ASSERT_TRUE(in) << name;
        std::string line, first;
        // Starts below zero so that a first action at time 0 passes the order check.
        double last = -1;
        while (std::getline(in, line)) {
            // Blank lines and lines starting with # are skipped, so a comment may stand above the
            // waiting instruction.
            if (line.empty() || line[0] == '#') continue;
            if (first.empty()) {
                first = line;
                continue;
            }
            // stod reads the number the line begins with and ignores the action after it. A line
            // that does not begin with a number makes it throw, which fails the test. Equal times
            // are allowed, so two actions may share a moment.
            const double t = std::stod(line);
            EXPECT_GE(t, last) << name << ": " << line;
            last = t;
        }
        EXPECT_EQ(first, "wait scene Game Play") << name;
        // Fails for a replay with no timed line, where last is still -1, and for one whose last
        // action is at time 0.
        EXPECT_GT(last, 0) << name;
    }
}

// --- reading a map ---------------------------------------------------------------------

TEST(LevelConfig, ConvertsToWorldUnitsWithYUp) {
    const LevelMap level = MapFixture().Parse();
    // 640 by 384 px at 64 px a tile: the bounds are in tiles, from the lower left corner.
    EXPECT_EQ(level.bounds, (host::Rect{0, 0, 10, 6}));
    // Tiled's two bottom rows are the world's rows 0 and 1.
    EXPECT_TRUE(level.ground.Filled(0, 0));
    EXPECT_TRUE(level.ground.Filled(9, 1));
    EXPECT_FALSE(level.ground.Filled(0, 2));
    // Tiled's row 1 has become row 4 here, and the stored number is kept as the tile's art.
    EXPECT_EQ(level.platforms.At(6, 4), Levels::TileArt::Platform);
    // Cell (6, 1) is filled in the ground layer, so this shows that the two layers are kept apart.
    EXPECT_FALSE(level.platforms.Filled(6, 1));
    const Levels::LevelObject& start = level.Start();
    // The foot is the middle of the object's lower edge. For the start, (64 + 32) / 64 = 1.5
    // across and (384 - 256) / 64 = 2 up.
    EXPECT_FLOAT_EQ(start.Foot().x, 1.5f);
    EXPECT_FLOAT_EQ(start.Foot().y, 2.0f);
    const Levels::LevelObject& plate = *level.All(ObjectKind::PressurePlate)[0];
    // An area's y is its lower edge after the flip: the plate ends 256 px down, which is 2 units
    // up, and its 16 px make 0.25 units.
    EXPECT_FLOAT_EQ(plate.area.y, 2.0f);
    EXPECT_FLOAT_EQ(plate.area.height, 0.25f);
    EXPECT_EQ(plate.target, "Door1");
    EXPECT_EQ(level.FindTarget("Door1")->kind, ObjectKind::Door);
}

// Adds one object for several kinds that carry settings of their own and checks that the values
// arrive in the matching fields. The pixel positions are of little interest here.
TEST(LevelConfig, ReadsEachKindsProperties) {
    MapFixture f;
    // toX and toY are in tiles, not in pixels like the object's own rectangle, and positive y is
    // up, so the value 3.5 arrives unchanged as the travel.
    f.Add(10, "Lift", "MovingPlatform", 64, 0, 192, 32,
          {Property("toX", "float", 0), Property("toY", "float", 3.5),
           Property("speed", "float", 2), Property("moveOnStart", "bool", true)});
    f.Add(11, "", "JumpPad", 0, 224, 64, 32,
          {Property("boost", "float", 7), Property("fromBelow", "bool", true)});
    f.Add(12, "", "AutoMoveZone", 0, 0, 128, 128,
          {Property("direction", "string", "ForceLeft"), Property("run", "string", "Toggle")});
    f.Add(13, "", "CrumblingPlatform", 0, 0, 192, 32, {Property("width", "int", 3)});
    f.Add(14, "", "ZoomZone", 0, 0, 128, 128, {Property("zoom", "float", 7)});
    // A lever may name a platform as well as a door, so the platform needs a name to be found by.
    f.Add(15, "", "Lever", 0, 0, 64, 64, {Property("target", "string", "Lift")});
    const LevelMap level = f.Parse();
    const auto& lift = *level.All(ObjectKind::MovingPlatform)[0];
    EXPECT_EQ(lift.travel, (host::Vector2{0, 3.5f}));
    EXPECT_FLOAT_EQ(lift.speed, 2);
    EXPECT_TRUE(lift.moveOnStart);
    const auto& pad = *level.All(ObjectKind::JumpPad)[0];
    EXPECT_FLOAT_EQ(pad.boost, 7);
    EXPECT_TRUE(pad.fromBelow);
    const auto& zone = *level.All(ObjectKind::AutoMoveZone)[0];
    EXPECT_EQ(zone.direction, Levels::AutoDirection::ForceLeft);
    EXPECT_EQ(zone.run, Levels::AutoRun::Toggle);
    EXPECT_EQ(level.All(ObjectKind::CrumblingPlatform)[0]->width, 3);
    EXPECT_FLOAT_EQ(level.All(ObjectKind::ZoomZone)[0]->zoom, 7);
    // Compares addresses: the target has to be the very object in the level's list, not a copy of
    // it.
    EXPECT_EQ(level.FindTarget("Lift"), &lift);
}

// Each case spoils a fresh valid map in one way and lists the pieces of text the error must
// contain, so that a level designer can find the file, the object and the faulty value from the
// message alone.
TEST(LevelConfig, BrokenMapsNameTheFileAndTheObject) {
    struct Case {
        const char* what;
        // Edits the fixture before it is parsed. A case may add, remove or rewrite parts of the
        // document.
        std::function<void(MapFixture&)> breakIt;
        // Fragments, not whole messages: the wording can change as long as these parts stay in it.
        std::vector<std::string> mentions;
    };
    const std::vector<Case> cases{
        {"unknown type",
         [](MapFixture& f) { f.Add(7, "Odd", "Trampoline", 0, 0, 64, 64); },
         {"fixture.tmj", "object 7 \"Odd\"", "Trampoline"}},
        {"missing property",
         [](MapFixture& f) { f.Object(3)->erase("properties"); },
         {"fixture.tmj", "object 3", "PressurePlate", "target"}},
        {"wrong-typed property",
         [](MapFixture& f) {
             // The other three properties are right, so the message has to single out the speed.
             f.Add(8, "Lift", "MovingPlatform", 0, 0, 128, 32,
                   {Property("toX", "float", 0), Property("toY", "float", 2),
                    Property("speed", "string", "fast"), Property("moveOnStart", "bool", false)});
         },
         {"fixture.tmj", "object 8 \"Lift\"", "speed"}},
        {"unknown backdrop",
         [](MapFixture& f) {
             // The backdrop is a property of the map itself, so the message names no object. It is
             // expected to list the values that are allowed.
             f.map["properties"] = Json::array({Property("backdrop", "string", "noon")});
         },
         {"fixture.tmj", "backdrop", "day, dusk or castle"}},
        {"bad enumeration",
         [](MapFixture& f) {
             // The expected ForceLeft is not in the input: the message has to offer the valid
             // names next to the wrong one.
             f.Add(
                 9, "", "AutoMoveZone", 0, 0, 64, 64,
                 {Property("direction", "string", "Sideways"), Property("run", "string", "None")});
         },
         {"fixture.tmj", "object 9", "Sideways", "ForceLeft"}},
        {"bad target",
         [](MapFixture& f) { (*f.Object(3))["properties"][0]["value"] = "Door9"; },
         {"fixture.tmj", "object 3", "Door9"}},
        {"no PlayerStart", [](MapFixture& f) { f.Remove(1); }, {"fixture.tmj", "PlayerStart"}},
        {"two PlayerStarts",
         [](MapFixture& f) { f.Add(7, "", "PlayerStart", 0, 0, 64, 64); },
         {"fixture.tmj", "object 7", "PlayerStart"}},
        {"no end", [](MapFixture& f) { f.Remove(2); }, {"fixture.tmj", "FinishGate", "Cage"}},
        {"gate and cage",
         [](MapFixture& f) { f.Add(7, "", "Cage", 0, 0, 64, 64); },
         {"fixture.tmj", "object 7", "Cage"}},
        {"cage without key",
         [](MapFixture& f) {
             // The gate is taken out first, or the map would have two ends as well and the missing
             // key would not be its one mistake.
             f.Remove(2);
             f.Add(7, "", "Cage", 0, 0, 64, 64);
         },
         {"fixture.tmj", "object 7", "Key"}},
        {"door without name",
         [](MapFixture& f) { (*f.Object(4))["name"] = ""; },
         {"fixture.tmj", "object 4", "name"}},
        {"outside the map",
         [](MapFixture& f) { (*f.Object(5))["x"] = 5000; },
         {"fixture.tmj", "object 5", "outside"}},
        {"no Ground layer",
         [](MapFixture& f) { f.map["layers"][0]["name"] = "Soil"; },
         {"fixture.tmj", "Ground"}},
        {"tile not in the tileset",
         [](MapFixture& f) { f.map["layers"][0]["data"][0] = 9; },
         {"fixture.tmj", "Ground", "tileset"}},
        {"id of the wrong kind",
         [](MapFixture& f) { (*f.Object(5))["id"] = "five"; },
         {"fixture.tmj"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new map for each case, so that one case's damage does not reach the next.
        MapFixture f;
        c.breakIt(f);
        const std::string error = ErrorOf([&] { f.Parse(); });
        // An empty string means the spoiled map was accepted. The assertion then leaves the whole
        // test, because the fragments below would have no message to be looked for in.
        ASSERT_FALSE(error.empty());
        for (const std::string& part : c.mentions)
            EXPECT_NE(error.find(part), std::string::npos) << error;
    }
    // Text cut off in the middle has to come out as a LevelError naming the file too, not as the
    // JSON library's own exception.
    const std::string notJson =
        ErrorOf([] { Levels::ParseLevelConfig("{ \"width\": 10, ", "broken.tmj"); });
    EXPECT_NE(notJson.find("broken.tmj"), std::string::npos) << notJson;
    EXPECT_NE(notJson.find("JSON"), std::string::npos) << notJson;
    // A file that cannot be opened is reported through the same error type, so callers have a
    // single kind to catch.
    const std::string missing =
        ErrorOf([] { Levels::LoadLevelConfig("/nonexistent/level77.tmj"); });
    EXPECT_NE(missing.find("level77.tmj"), std::string::npos) << missing;
}

// Merging has to keep exactly the filled cells while using few boxes, since the boxes become the
// colliders of the ground.
TEST(MergeTiles, CoversEveryFilledCellOnceWithFewBoxes) {
    // y up: row 0 first. A floor, a two-high wall on it, and a floating block.
    const std::vector<std::string> rows{
        "##########", "##########", "#......##.", "#......##.", "...###....",
    };
    Levels::TileGrid grid;
    grid.width = 10;
    grid.height = static_cast<int>(rows.size());
    for (const std::string& row : rows)
        for (char c : row) grid.cells.push_back(c == '#' ? 1 : 0);
    const std::vector<host::Rect> boxes = Levels::MergeTiles(grid);
    // The floor is one box of 10 by 2, the left wall one of 1 by 2, the right wall one of 2 by 2
    // and the floating block one of 3 by 1.
    EXPECT_EQ(boxes.size(), 4u);
    // Counts how many boxes lie on each cell. Equality with the grid's 1 or 0 rules out a gap, an
    // overlap and a box reaching over an empty cell in one comparison.
    std::vector<int> covered(grid.cells.size(), 0);
    for (const host::Rect& b : boxes)
        for (int y = static_cast<int>(b.y); y < b.y + b.height; ++y)
            for (int x = static_cast<int>(b.x); x < b.x + b.width; ++x)
                ++covered[static_cast<size_t>(y) * 10 + x];
    for (size_t i = 0; i < covered.size(); ++i)
        EXPECT_EQ(covered[i], grid.cells[i]) << "cell " << i;
}

// Three listed levels, one good, one broken and one without a file: the checker has to go on after
// a failure and report all three.
TEST(CheckAllLevels, ReportsEachLevelAndFailsOnABrokenOne) {
    test::TempFolder assets;
    fs::create_directories(assets / "data");
    fs::create_directories(assets / "levels");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the checker opens it. The same holds for the other files written this way.
    std::ofstream(assets / "data" / "levels.json")
        << R"({"levels": [{"mName": "a"}, {"mName": "b"}, {"mName": "c"}]})";
    std::ofstream(assets / "levels" / "level01.tmj") << MapFixture().map.dump();
    MapFixture broken;
    broken.Add(7, "", "Trampoline", 0, 0, 64, 64);
    std::ofstream(assets / "levels" / "level02.tmj") << broken.map.dump();
    std::ostringstream out;
    // The result is 1 although two levels fail, so it is a status and not a number of failures.
    EXPECT_EQ(Levels::CheckAllLevels(out, assets.Path()), 1);
    const std::string text = out.str();
    EXPECT_NE(text.find("level01.tmj ok\n"), std::string::npos) << text;
    EXPECT_NE(text.find("level02.tmj: object 7"), std::string::npos) << text;
    EXPECT_NE(text.find("level03.tmj: cannot be opened"), std::string::npos) << text;
    // One line for each of the three levels, and no summary or second message besides.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;

    // Replaces the list with text that is not JSON. The checker has to report the list file and
    // return 1 instead of letting an exception out.
    std::ofstream(assets / "data" / "levels.json") << "not json";
    std::ostringstream list;
    EXPECT_EQ(Levels::CheckAllLevels(list, assets.Path()), 1);
    EXPECT_NE(list.str().find("levels.json"), std::string::npos) << list.str();
}

// The fixture's ground top is at y = 2 (256 px down); a lever at x = 3..4 opens Door1. A
// hero who dies past it must come back on its far side, or walking on turns it back.
TEST(LayoutProblems, AHeroWhoDiesPastALeverComesBackPastIt) {
    // Takes the place in tiles and the height in units and puts the object's lower edge on the
    // ground top. A lever at x = 3 with height 1 becomes x 192, y 256 - 64 = 192, and 64 by 64 px.
    auto standing = [](MapFixture& f, int id, const std::string& type, float x, float h,
                       Json properties = Json::array()) {
        f.Add(id, "", type, x * 64, 256 - h * 64, 64, h * 64, std::move(properties));
    };
    // Lies in the two ground rows, from 256 px down to the map's lower edge, like a pit's floor.
    // It takes id 21, so a case can lay one such zone.
    auto killZone = [](MapFixture& f, float x) { f.Add(21, "", "KillZone", x * 64, 256, 64, 128); };
    auto checkpointThenPit = [&](float checkpointX, float pitX) {
        // Captures by value because the lambda is stored in the table and called later, when
        // checkpointX and pitX no longer exist.
        return [=](MapFixture& f) {
            standing(f, 22, "Checkpoint", checkpointX, 2);
            killZone(f, pitX);
        };
    };
    struct Case {
        const char* what;
        std::function<void(MapFixture&)> lay;
        std::string problem;  ///< a fragment of the one message; empty when the layout is fine
    };
    // The lever spans x = 3 to 4 and the start's foot is at 1.5. A checkpoint laid at 4.5 brings
    // the hero back at 5, clear of the lever; one at 3.5 brings him back at 4, still within its
    // reach, and is refused.
    const std::vector<Case> cases{
        {"a pit past the lever, the start before it", [&](MapFixture& f) { killZone(f, 6); },
         "object 20 (Lever): a hero who dies at object 21 (KillZone) comes back at x=1.5"},
        {"a checkpoint between the lever and the pit", checkpointThenPit(4.5f, 6), ""},
        {"a checkpoint so close that the hero comes back inside the lever's reach",
         checkpointThenPit(3.5f, 6), "comes back at x=4"},
        {"the pit only past the next checkpoint", checkpointThenPit(5, 7), ""},
        {"the danger only before the lever",
         [&](MapFixture& f) { standing(f, 22, "Spikes", 2, 0.5f); }, ""},
        {"a bat from before the lever sweeping past it",
         [&](MapFixture& f) {
             // The bat starts at x = 1 to 2, before the lever, but its flight of 4 tiles takes it
             // to 5 to 6. The check has to look at the whole path, not just the place on the map.
             f.Add(22, "", "Bat", 64, 0, 64, 64,
                   {Property("flyX", "float", 4.0), Property("flyY", "float", 0.0)});
         },
         "dies at object 22 (Bat)"},
        {"a walker past the lever", [&](MapFixture& f) { standing(f, 22, "Walker", 6, 1); },
         "dies at object 22 (Walker)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapFixture f;
        // The same lever in every case, so the cases differ only in the dangers and checkpoints
        // around it.
        standing(f, 20, "Lever", 3, 1, {Property("target", "string", "Door1")});
        c.lay(f);
        const std::vector<std::string> problems = Levels::LayoutProblems(f.Parse());
        if (c.problem.empty()) {
            // The message is evaluated only when the expectation fails, and then there is a first
            // problem to print.
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        // Exactly one message: a single layout mistake must not be reported twice.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("fixture.tmj: "), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

// The map parses without error and is refused for its layout alone, which shows that the checker
// runs LayoutProblems after reading a level. The lever is at x = 3 and the pit at x = 6, with no
// checkpoint between them.
TEST(CheckAllLevels, RefusesALeverThatARespawnedHeroWalksThroughAgain) {
    test::TempFolder assets;
    fs::create_directories(assets / "data");
    fs::create_directories(assets / "levels");
    std::ofstream(assets / "data" / "levels.json") << R"({"levels": [{"mName": "a"}]})";
    MapFixture map;
    map.Add(20, "", "Lever", 192, 192, 64, 64, {Property("target", "string", "Door1")});
    map.Add(21, "", "KillZone", 384, 256, 64, 128);
    std::ofstream(assets / "levels" / "level01.tmj") << map.map.dump();
    std::ostringstream out;
    EXPECT_EQ(Levels::CheckAllLevels(out, assets.Path()), 1);
    // A search from the back limited to position 0 asks whether the report begins with this text.
    EXPECT_EQ(out.str().rfind("level01.tmj: object 20 (Lever): ", 0), 0u) << out.str();
    EXPECT_EQ(out.str().find(" ok"), std::string::npos) << out.str();
}

// --- building a map ----------------------------------------------------------------------

namespace {

/// A headless scene with the world art served, the level layers named and a game's assets.
class LevelBuilderTest : public EngineTest {
protected:
    // Roots registered earlier are dropped so that art comes from the shipped assets. The layers
    // are defined and the tuning loaded before any test builds a level, because the built parts
    // are checked against both.
    void SetUp() override {
        EngineTest::SetUp();
        host::Resources::ClearRoots();
        RegisterResourceRoots(VONK_ASSETS_DIR);
        host::PlatformerLayers::Define();
        assets->design.levelTuning = LoadDesignTables(VONK_ASSETS_DIR).levelTuning;
    }
    // The resource roots are shared by the whole program, so they are cleared for the tests that
    // follow.
    void TearDown() override {
        EngineTest::TearDown();
        host::Resources::ClearRoots();
    }
    // Goes through a prefab and an instance of it, so the references between parts that the tests
    // follow are those of the instance in the scene. Takes the tuning as it stands in assets at
    // the call.
    host::GameObject* Build(const LevelMap& config) {
        return host::Instantiate(Levels::BuildLevelPrefab(config, *assets));
    }
    // Looks at direct children only and returns the first match, or null. Deeper parts are reached
    // by calling it again on the result.
    static host::GameObject* Named(host::GameObject& root, const std::string& name) {
        for (int i = 0; i < root.transform.childCount(); ++i)
            if (root.transform.GetChild(i)->name == name) return root.transform.GetChild(i);
        return nullptr;
    }
    // Collects depth first, a parent's components before its children's, without asking whether an
    // object is active. Callers take at(0), which throws when a part is absent and so fails the
    // test instead of reading past the end.
    template <class T>
    static std::vector<T*> AllOf(host::GameObject& root) {
        std::vector<T*> found;
        // A std::function rather than auto, because the lambda has to call itself by name.
        std::function<void(host::GameObject&)> walk = [&](host::GameObject& go) {
            for (T* t : go.GetComponents<T>()) found.push_back(t);
            for (int i = 0; i < go.transform.childCount(); ++i) walk(*go.transform.GetChild(i));
        };
        walk(root);
        return found;
    }

    // Tests that need other numbers change the tuning in here before they call Build.
    std::shared_ptr<GameAssets> assets = std::make_shared<GameAssets>();
};

}  // namespace

// Follows a small map through the builder: its extent, merged ground and planks, the start, and
// the events by which a plate and a lever drive what they name.
TEST_F(LevelBuilderTest, BuildsBoundsGroundStartAndWiredSwitches) {
    MapFixture f;
    f.Add(6, "", "Checkpoint", 256, 128, 64, 128);
    f.Add(7, "", "Walker", 384, 192, 64, 64);
    f.Add(8, "", "KillZone", 0, 320, 64, 64);
    f.Add(9, "Lift", "MovingPlatform", 64, 0, 192, 32,
          {Property("toX", "float", 4), Property("toY", "float", 0), Property("speed", "float", 2),
           Property("moveOnStart", "bool", false)});
    f.Add(10, "", "Lever", 448, 192, 64, 64, {Property("target", "string", "Lift")});
    const LevelMap config = f.Parse();
    host::GameObject* root = Build(config);
    Frames(2);

    ASSERT_NE(root->GetComponent<host::LevelBounds>(), nullptr);
    EXPECT_EQ(root->GetComponent<host::LevelBounds>()->bounds, config.bounds);
    // The two ground rows are one box; the plank run its own one-way box.
    host::GameObject* ground = Named(*root, "Ground");
    ASSERT_NE(ground, nullptr);
    const auto solids = AllOf<host::BoxCollider2D>(*ground);
    // Twenty ground tiles give one collider of 10 by 2, so the hero walks over no seams between
    // tiles.
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(solids[0]->gameObject()->layer, host::PlatformerLayers::Ground);
    EXPECT_EQ(solids[0]->size, (host::Vector2{10, 2}));
    host::GameObject* planks = Named(*root, "OneWayPlatforms");
    ASSERT_NE(planks, nullptr);
    ASSERT_EQ(AllOf<host::BoxCollider2D>(*planks).size(), 1u);
    EXPECT_EQ(AllOf<host::BoxCollider2D>(*planks)[0]->gameObject()->layer,
              host::PlatformerLayers::OneWayPlatforms);

    host::GameObject* start = Named(*root, "PlayerStart");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->GetComponent<host::Checkpoint>(), nullptr);
    EXPECT_FLOAT_EQ(start->transform.position().x, 1.5f);
    EXPECT_FLOAT_EQ(start->transform.position().y, 2.0f);
    const auto checkpoints = AllOf<host::Checkpoint>(*root);
    // The start carries a Checkpoint component too, so the map's one checkpoint makes two.
    EXPECT_EQ(checkpoints.size(), 2u);

    // The plate opens its door; the lever toggles the lift at each flip.
    auto* plate = AllOf<PressurePlate>(*root).at(0);
    auto* door = AllOf<Door>(*root).at(0);
    EXPECT_FALSE(door->IsOpen());
    // The events are raised by hand, which tests the wiring without a hero stepping on the plate.
    plate->enter.Invoke();
    EXPECT_TRUE(door->IsOpen());
    // Leaving the plate must not close the door, so exit has no effect on it.
    plate->exit.Invoke();
    EXPECT_TRUE(door->IsOpen());
    auto* lever = AllOf<LeverSwitch>(*root).at(0);
    auto* lift = AllOf<MovingPlatform>(*root).at(0);
    // The lift was laid with moveOnStart false and waits for the lever.
    EXPECT_FALSE(lift->IsMoving());
    lever->switchOn.Invoke();
    EXPECT_TRUE(lift->IsMoving());
    // Both of the lever's events switch the lift over, so flipping back stops it.
    lever->switchOff.Invoke();
    EXPECT_FALSE(lift->IsMoving());
    // The target is the platform's centre at the far end. Its area runs from 1 to 4 across and 5.5
    // to 6 up, so the centre (2.5, 5.75) plus a travel of 4 gives (6.5, 5.75).
    EXPECT_EQ(lift->target, (host::Vector2{6.5f, 5.75f}));

    // The walker: an AI character with health, patrolling, hurting the player.
    auto* walker = AllOf<host::AIPatrol>(*root).at(0)->gameObject();
    EXPECT_EQ(walker->layer, host::PlatformerLayers::Enemies);
    ASSERT_NE(walker->GetComponent<host::Character>(), nullptr);
    EXPECT_EQ(walker->GetComponent<host::Character>()->CharacterType,
              host::Character::CharacterTypes::AI);
    EXPECT_NE(walker->GetComponent<host::Health>(), nullptr);
    const auto hurts = AllOf<host::DamageOnTouch>(*walker);
    ASSERT_EQ(hurts.size(), 1u);
    // The mask holds the player's layer alone, so walkers do not hurt each other or other enemies.
    EXPECT_EQ(hurts[0]->TargetLayerMask,
              host::PlatformerLayers::Bit(host::PlatformerLayers::Player));

    auto* coin = AllOf<host::Coin>(*root).at(0)->gameObject();
    EXPECT_NE(coin->GetComponent<host::Magnetic>(), nullptr);
    EXPECT_NE(AllOf<Vonk_FinishLevel>(*root).at(0)->animator.get(), nullptr);
    // Leaves out the first letter so that both "Error" and "error" in the log are caught.
    EXPECT_FALSE(log.Contains("rror"));
}

TEST_F(LevelBuilderTest, TheKeyOpensTheCageAndPitsKillTheHero) {
    MapFixture f;
    // The gate has to go, since a map may have either a gate or a cage as its end.
    f.Remove(2);
    f.Add(6, "", "Cage", 512, 128, 128, 128);
    f.Add(7, "", "Key", 448, 192, 64, 64);
    // 192 px from the map's top, so the zone fills y = 3 to 6 over the full width. The hero placed
    // further down at (3, 4.5) starts inside it.
    f.Add(8, "", "KillZone", 0, 0, 640, 192);
    host::GameObject* root = Build(f.Parse());
    Frames(2);
    auto* cage = AllOf<Vonk_OpenCage>(*root).at(0);
    EXPECT_FALSE(cage->HasKey());
    // The top bar shows the key from its pick-up until it opens the cage.
    struct KeyIcon : IUIHub {
        bool shown = false;
        void KeyCollecting() override { shown = true; }
        void KeyUsed() override { shown = false; }
    } topBar;
    // The hub keeps a pointer to this local object, so it has to be set back to null before the
    // test ends.
    UIHub::Set(&topBar);
    // Raises the pick-up event directly, with no hero touching the key, to test that the key is
    // tied to its cage.
    AllOf<CollectingKey>(*root)
        .at(0)
        ->gameObject()
        ->GetComponent<host::PickableItem>()
        ->picked.Invoke();
    EXPECT_TRUE(cage->HasKey());
    EXPECT_TRUE(topBar.shown);
    LevelCompletion::BeginLevel();
    host::GameObject* rescuer = host::SceneManager::GetActiveScene()->CreateGameObject("Rescuer");
    rescuer->tag = "Player";
    // Hands the cage a collider whose object is tagged Player, as a touch would. With the key
    // held, this finishes the level and takes the key off the top bar.
    cage->OnTriggerEnter2D(rescuer->AddComponent<host::BoxCollider2D>());
    EXPECT_TRUE(GameConstant::isFinishLevel);
    EXPECT_FALSE(topBar.shown);
    UIHub::Set(nullptr);

    host::GameObject* hero = host::SceneManager::GetActiveScene()->CreateGameObject("Hero");
    hero->tag = "Player";
    hero->layer = host::PlatformerLayers::Player;
    hero->transform.localPosition = {3, 4.5f, 0};
    // Without gravity the hero stays where he is put, so the death comes from the zone and not
    // from a fall.
    hero->AddComponent<host::Rigidbody2D>()->SetGravityScale(0);
    hero->AddComponent<host::BoxCollider2D>()->size = {0.7f, 1.5f};
    auto* health = hero->AddComponent<host::Health>();
    health->Invulnerable = true;  // a pit ends a life whatever protects it
    Frames(5);
    EXPECT_TRUE(health->IsDead());
}

// Lays one of each enemy and trap and checks the components and references they cannot work
// without.
TEST_F(LevelBuilderTest, EnemiesAndTrapsGetTheirParts) {
    MapFixture f;
    f.Add(6, "", "Bat", 256, 0, 64, 64,
          {Property("flyX", "float", 5), Property("flyY", "float", 0)});
    f.Add(7, "", "Skeleton", 384, 128, 64, 128);
    f.Add(8, "", "Boulder", 448, 0, 64, 64);
    f.Add(9, "", "CrumblingPlatform", 0, 64, 192, 32, {Property("width", "int", 3)});
    f.Add(10, "", "JumpPad", 0, 224, 64, 32,
          {Property("boost", "float", 7), Property("fromBelow", "bool", false)});
    f.Add(11, "", "AutoMoveZone", 0, 0, 128, 128,
          {Property("direction", "string", "ForceStop"), Property("run", "string", "ForceRun")});
    f.Add(12, "", "ZoomZone", 0, 0, 128, 128, {Property("zoom", "float", 8)});
    host::GameObject* root = Build(f.Parse());
    Frames(2);

    auto* bat = AllOf<BatBomberAttack>(*root).at(0)->gameObject();
    EXPECT_NE(bat->GetComponent<host::SimpleObjectPooler>(), nullptr);
    EXPECT_EQ(bat->GetComponent<host::AIFly>()->Offset, (host::Vector2{5, 0}));
    // Exactly one handler: a second one would make the bat act twice at each interval.
    EXPECT_EQ(bat->GetComponent<host::AIAct>()->act.Count(), 1);
    auto* skeleton = AllOf<Vonk_SeleketonAttack>(*root).at(0);
    EXPECT_NE(skeleton->weapon1.get(), nullptr);
    EXPECT_NE(skeleton->weapon2.get(), nullptr);
    EXPECT_NE(skeleton->weapon1.get(), skeleton->weapon2.get());
    // Switching must put the second weapon in the hands, and the check above has made sure that
    // the two weapons are different objects.
    skeleton->ChangeWepon2();
    EXPECT_EQ(skeleton->characterHandleWeapon->CurrentWeapon(), skeleton->weapon2.get());
    // The value comes from the shipped tuning data loaded in SetUp, so changing the skeleton's
    // health there means changing this number.
    EXPECT_EQ(skeleton->gameObject()->GetComponent<host::Health>()->MaximumHealth, 2);

    auto* boulder = AllOf<Vonk_FallingBoulder>(*root).at(0);
    // A kinematic body is not moved by gravity, so the boulder hangs still until something lets it
    // go.
    EXPECT_EQ(boulder->rigid->bodyType(), host::RigidbodyType2D::Kinematic);
    auto* falling = AllOf<TemplateFalling>(*root).at(0);
    ASSERT_NE(falling->edgeCollider.get(), nullptr);
    // Three tiles centred on the platform's own origin run from -1.5 to 1.5.
    EXPECT_FLOAT_EQ(falling->edgeCollider->points.front().x, -1.5f);
    EXPECT_FLOAT_EQ(AllOf<JumperPlate>(*root).at(0)->JumpPlatformBoost, 7);
    auto* zone = AllOf<Vonk_AutoMovementControlZone>(*root).at(0);
    EXPECT_EQ(zone->DirectionMode, DirectionModes::ForceStop);
    EXPECT_EQ(zone->RunMode, RunModes::ForceRun);
    EXPECT_FLOAT_EQ(AllOf<Vonk_ZoomCamera>(*root).at(0)->zoomValue, 8);
    EXPECT_FALSE(log.Contains("rror"));
}

// The designers' numbers reach what the builder places; the skeleton's choice of weapon
// follows the hero's distance against its sword distance.
TEST_F(LevelBuilderTest, TuningFromTheDesignDataReachesTheParts) {
    // A reference into the fixture's assets: the values have to be set before Build, which reads
    // them.
    LevelTuning& tuning = assets->design.levelTuning;
    // In order: health, walking speed and patrol distance, as the checks on the walker below
    // confirm.
    tuning.walker = {3, 2.5f, 4};
    tuning.bat.bombs = 5;
    tuning.bat.attackInterval = 0.75f;
    tuning.skeleton.health = 6;
    tuning.skeleton.swordDistance = 3;
    tuning.skeleton.bowCooldown = 2.5f;
    tuning.pickups.coinRadius = 0.7f;
    MapFixture f;
    f.Add(6, "", "Walker", 256, 192, 64, 64);
    f.Add(7, "", "Bat", 256, 0, 64, 64);
    f.Add(8, "", "Skeleton", 384, 128, 64, 128);
    f.Add(9, "", "Coin", 512, 64, 32, 32);
    host::GameObject* root = Build(f.Parse());
    Frames(1);

    auto* walker = AllOf<host::AIPatrol>(*root).at(0)->gameObject();
    EXPECT_EQ(walker->GetComponent<host::Health>()->MaximumHealth, 3);
    EXPECT_FLOAT_EQ(walker->GetComponent<host::CharacterHorizontalMovement>()->WalkSpeed, 2.5f);
    EXPECT_FLOAT_EQ(walker->GetComponent<host::AIPatrol>()->Distance, 4);
    auto* bat = AllOf<BatBomberAttack>(*root).at(0)->gameObject();
    // The bomb count becomes the size of the bat's pool of objects.
    EXPECT_EQ(bat->GetComponent<host::SimpleObjectPooler>()->PoolSize, 5);
    EXPECT_FLOAT_EQ(bat->GetComponent<host::AIAct>()->Interval, 0.75f);
    EXPECT_FLOAT_EQ(AllOf<host::Coin>(*root)
                        .at(0)
                        ->gameObject()
                        ->GetComponent<host::CircleCollider2D>()
                        ->radius,
                    0.7f);

    auto* choice = AllOf<SkeletonAttackChoice>(*root).at(0);
    auto* skeleton = choice->gameObject()->GetComponent<Vonk_SeleketonAttack>();
    EXPECT_EQ(choice->gameObject()->GetComponent<host::Health>()->MaximumHealth, 6);
    EXPECT_FLOAT_EQ(AllOf<host::ProjectileWeapon>(*root).at(0)->TimeBetweenUses, 2.5f);
    // A hero 2.5 units away: within this skeleton's sword distance of 3, beyond the shipped 2.
    host::GameObject* hero = host::CreateGameObject("Hero");
    // The hero is added after the skeleton has been built and has run a frame, so the choice has
    // to find him later than its own start.
    hero->AddComponent<host::Character>()->CharacterType = host::Character::CharacterTypes::Player;
    struct Case {
        float dx;
        bool sword;
    };
    // With a sword distance of 3, offsets of 2.5 and -2.9 call for the sword and 3.5 for the bow.
    // The negative one shows that the distance counts without its sign while the facing follows
    // it.
    for (const Case c : {Case{2.5f, true}, Case{-2.9f, true}, Case{3.5f, false}}) {
        SCOPED_TRACE(c.dx);
        const host::Vector3 at = choice->transform().position();
        // Places the hero at the skeleton's own height, so the distance is the horizontal offset
        // alone.
        hero->transform.SetPosition({at.x + c.dx, at.y, 0});
        choice->Act();
        EXPECT_EQ(skeleton->characterHandleWeapon->CurrentWeapon(),
                  c.sword ? skeleton->weapon1.get() : skeleton->weapon2.get());
        // The picture has to change together with the weapon, or the skeleton would show a bow
        // while using the sword.
        EXPECT_EQ(choice->picture->sprite, c.sword ? choice->swordLook : choice->bowLook);
        EXPECT_EQ(choice->character->IsFacingRight(), c.dx > 0);
    }
}

TEST_F(LevelBuilderTest, ShippedLevelsAreDressedAndBackedByTheirThemeWithNothingToCollide) {
    // One level for each of the three backdrops: sky, dusk and castle.
    for (int n : {1, 10, 12}) {
        SCOPED_TRACE("level " + std::to_string(n));
        const LevelMap config = Shipped(n);
        host::GameObject* root = Build(config);
        Frames(1);
        // Scenery, pits and backdrop are only pictures, each with its art: the hero never
        // bumps into them.
        for (const char* group : {"Dressing", "Pits", "Backdrop", "GroundArt"}) {
            host::GameObject* scenery = Named(*root, group);
            ASSERT_NE(scenery, nullptr) << group;
            EXPECT_TRUE(AllOf<host::Collider2D>(*scenery).empty()) << group;
            const auto sprites = AllOf<host::SpriteRenderer>(*scenery);
            EXPECT_GT(sprites.size(), 0u) << group;
            for (host::SpriteRenderer* sprite : sprites)
                EXPECT_NE(sprite->sprite, nullptr) << group << " " << sprite->gameObject()->name;
        }
        // The first picture under Sky stands for the backdrop. Its art name is compared with the
        // one the level's theme asks for.
        const std::string sky = Named(*Named(*root, "Backdrop"), "Sky")
                                    ->transform.GetChild(0)
                                    ->GetComponent<host::SpriteRenderer>()
                                    ->sprite->name;
        const char* expected = n == 10   ? "World/background/dusk_sky"
                               : n == 12 ? "World/background/castle_wall"
                                         : "World/background/sky";
        EXPECT_EQ(sky, expected);
        // The ground's edges show: a level has corners and walls, not one repeated tile.
        std::set<std::string> tiles;
        for (host::SpriteRenderer* sprite : AllOf<host::SpriteRenderer>(*Named(*root, "GroundArt")))
            tiles.insert(sprite->sprite->name);
        EXPECT_GE(tiles.size(), 5u);
        // Takes the level out before the next one is built, so two levels do not share the scene.
        host::DestroyNow(root);
    }
}

TEST_F(LevelBuilderTest, EveryShippedLevelBuildsWithoutErrors) {
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const LevelMap config = Shipped(n);
        host::GameObject* root = Build(config);
        Frames(1);
        EXPECT_EQ(AllOf<host::Coin>(*root).size(),
                  static_cast<size_t>(config.Count(ObjectKind::Coin)));
        // One more than the map's checkpoints, because the start counts as one too.
        EXPECT_EQ(AllOf<host::Checkpoint>(*root).size(),
                  static_cast<size_t>(config.Count(ObjectKind::Checkpoint) + 1));
        // Adding both counts allows either kind of end but demands exactly one in total.
        EXPECT_EQ(AllOf<Vonk_OpenCage>(*root).size() + AllOf<Vonk_FinishLevel>(*root).size(), 1u);
        // The last log line is printed as a hint. The check for an empty log keeps back() from
        // being called with no lines.
        EXPECT_FALSE(log.Contains("rror")) << (log.Lines().empty() ? "" : log.Lines().back().text);
        host::DestroyNow(root);
    }
}

// Each pickup reads as its own thing: no two pickups' pictures (the key's halo included)
// overlap in any shipped level, or a coin seems part of the key beside it.
TEST_F(LevelBuilderTest, ShippedPickupsStandClearOfEachOther) {
    for (int n = 1; n <= ShippedLevelCount(); ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        host::GameObject* root = Build(Shipped(n));
        Frames(1);
        struct Art {
            std::string name;
            host::Vector2 centre, half;
        };
        // Centres and half sizes in world units, which is all the overlap test needs. The size is
        // the picture's own in pixels, divided by the pixels per unit; the object's scale is not
        // taken in.
        std::vector<Art> pickups;
        for (host::SpriteRenderer* sprite : AllOf<host::SpriteRenderer>(*root)) {
            host::GameObject& go = *sprite->gameObject();
            // Chosen by layer, so an additional picture such as the key's halo counts when it is
            // on the pickups' layer.
            if (go.layer != host::PlatformerLayers::Pickups || !sprite->sprite) continue;
            const host::Vector3 at = go.transform.position();
            const host::Vector2 size = host::SpriteNativeSize(*sprite->sprite);
            pickups.push_back({sprite->sprite->name + " at x " + std::to_string(at.x),
                               {at.x, at.y},
                               {size.x / host::kReferencePixelsPerUnit / 2,
                                size.y / host::kReferencePixelsPerUnit / 2}});
        }
        // Without this a level whose pickups were on another layer would pass with nothing
        // compared.
        ASSERT_FALSE(pickups.empty());
        for (size_t i = 0; i < pickups.size(); ++i)
            for (size_t j = i + 1; j < pickups.size(); ++j) {
                const Art& a = pickups[i];
                const Art& b = pickups[j];
                // Two boxes overlap when their centres are closer than the sum of the half sizes
                // on both axes. With halves of 0.5, centres 0.9 apart overlap in that direction,
                // while 1.0 apart just touch and are allowed.
                EXPECT_FALSE(std::fabs(a.centre.x - b.centre.x) < a.half.x + b.half.x &&
                             std::fabs(a.centre.y - b.centre.y) < a.half.y + b.half.y)
                    << a.name << " overlaps " << b.name;
            }
        host::DestroyNow(root);
    }
}

namespace {

// A zeroed event with the type and scancode filled in; the key itself only has to tell the input
// manager that the keyboard is in use.
SDL_Event KeyDown(SDL_Scancode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = key;
    return e;
}

SDL_Event PadDown(SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// SDL gives finger positions as fractions of the window, so 0.5 is its middle.
SDL_Event FingerDown() {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.x = e.tfinger.y = 0.5f;
    return e;
}

/// What a built sign draws: per cap, its art's resource path, its label and its icon's path.
std::string Drawn(host::GameObject& sign) {
    // Puts the sign into one line that can be compared: fields split by bars, caps by spaces, and
    // a dash for a picture that is not set. A touch cap without a label reads
    // "World/signs/touch||UI/icons/attack".
    std::string drawn;
    for (int i = 0; i < sign.transform.childCount(); ++i) {
        host::GameObject* cap = sign.transform.GetChild(i);
        // Other children and caps switched off are left out, so the text holds what the player
        // would see.
        if (cap->name != "Cap" || !cap->activeSelf()) continue;
        const auto* art = cap->GetComponent<host::SpriteRenderer>();
        // Relies on the icon being the cap's first child.
        const auto* icon = cap->transform.GetChild(0)->GetComponent<host::SpriteRenderer>();
        drawn += (drawn.empty() ? "" : " ") + (art->sprite ? art->sprite->name : "-") + "|" +
                 cap->GetComponent<host::WorldText>()->text + "|" +
                 (icon->sprite ? icon->sprite->name : "-");
    }
    return drawn;
}

}  // namespace

TEST_F(LevelBuilderTest, SignpostsShowTheControlsOfTheInputInUse) {
    host::InputManager& input = host::InputManager::Main();
    input.SetEventSystem(nullptr);  // no widgets here; the finger must only change the kind
    host::GameObject* root = Build(Shipped(2));
    Frames(1);
    const std::vector<Vonk_ControlSign*> signs = AllOf<Vonk_ControlSign>(*root);
    const auto attack = std::find_if(signs.begin(), signs.end(), [](Vonk_ControlSign* s) {
        return s->control == SignControl::Attack;
    });
    // Checked before the iterator is dereferenced on the next line, since a level without an
    // attack sign would give the end of the list.
    ASSERT_NE(attack, signs.end());
    host::GameObject& sign = *(*attack)->gameObject();
    // It stands before the first enemy, to be read before it is needed.
    const LevelMap level2 = Shipped(2);  // All() points into it: it must outlive the loop
    for (const Levels::LevelObject* walker : level2.All(ObjectKind::Walker))
        EXPECT_LT(sign.transform.position().x, walker->area.x);

    // The steps build on each other and their order matters: the device chosen by one step and the
    // bindings changed by another stay in force for those after it.
    const struct {
        const char* what;
        std::function<void()> act;
        std::string drawn;
    } steps[] = {
        {"a key", [&] { input.HandleSdlEvent(KeyDown(SDL_SCANCODE_D)); }, "World/signs/key|J|-"},
        {"a pad button", [&] { input.HandleSdlEvent(PadDown(SDL_CONTROLLER_BUTTON_B)); },
         "World/signs/pad_x|X|-"},
        {"a touch", [&] { input.HandleSdlEvent(FingerDown()); },
         "World/signs/touch||UI/icons/attack"},
        {"a rebinding while on touch",
         [&] {
             // Gives the attack Enter and the pad's Y while touch is in use. The touch picture
             // must stay, and the two later steps show the new bindings, Enter on the wide key cap
             // because of its longer label.
             std::vector<host::InputBinding> table = host::DefaultBindings();
             table[3].keys = {SDL_SCANCODE_RETURN};
             table[3].buttons = {SDL_CONTROLLER_BUTTON_Y};
             input.SetBindings(table);
         },
         "World/signs/touch||UI/icons/attack"},
        {"the keyboard again", [&] { input.HandleSdlEvent(KeyDown(SDL_SCANCODE_A)); },
         "World/signs/key_wide|Enter|-"},
        {"the pad again", [&] { input.HandleSdlEvent(PadDown(SDL_CONTROLLER_BUTTON_A)); },
         "World/signs/pad_y|Y|-"},
    };
    // The rebinding step changes the table's entry 3 by index, so this makes sure that it is the
    // attack before any step runs.
    ASSERT_EQ(host::InputAction::Attack, host::DefaultBindings()[3].action);
    for (const auto& step : steps) {
        step.act();
        // No frame passes between the event and this check, so the sign has to redraw itself at
        // once when the input changes.
        EXPECT_EQ(Drawn(sign), step.drawn) << step.what;
    }
    // The caps' art exists (a typo would draw nothing).
    input.HandleSdlEvent(KeyDown(SDL_SCANCODE_D));
    // Goes over all signs of the level, not just the attack sign, with the keyboard's caps showing
    // again. A size of zero would mean that the art was not found.
    for (Vonk_ControlSign* each : signs)
        for (host::SpriteRenderer* art : AllOf<host::SpriteRenderer>(*each->gameObject()))
            if (art->sprite) {
                EXPECT_GT(host::SpriteNativeSize(*art->sprite).x, 0) << art->sprite->name;
            }

    // The input manager is shared by the whole program. Its bindings, pressed buttons and event
    // system are put back after the signs are gone, so later tests start from the defaults.
    host::DestroyNow(root);
    input.SetBindings(host::DefaultBindings());
    input.ReleaseAll();
    input.SetEventSystem(&host::EventSystem::Main());
}
