/*
 * Parses Tiled maps from strings in the code and checks layers, objects, typed properties and the
 * text of each error. The path given to Parse appears at the front of every message, followed by
 * the layer or object concerned, so a level designer can find the spot. Errors come as MapError,
 * either from Parse for a broken map or later, when a property is asked for by the wrong name or
 * type.
 */
#include <string>

#include <gtest/gtest.h>

#include "host/data/tiled_map.h"

namespace host {
namespace {

// Tile data runs row by row, so column 2 of row 1 is entry 1 * 3 + 2 = 5, the last one. Its value
// 2147483651 is 2^31 + 3, and without the top bit the tile id 3 remains.
const char* kMap = R"({
  "orientation": "orthogonal", "infinite": false, "width": 3, "height": 2, "tilewidth": 64, "tileheight": 64,
  "properties": [{"name": "music", "type": "string", "value": "level"}],
  "layers": [
    {"type": "tilelayer", "name": "Ground", "width": 3, "height": 2, "data": [0, 0, 0, 1, 2, 2147483651]},
    {"type": "objectgroup", "name": "Things", "objects": [
      {"id": 7, "name": "Coin", "class": "Coin", "x": 96, "y": 32, "width": 0, "height": 0, "point": true,
       "properties": [{"name": "value", "type": "int", "value": 5}, {"name": "speed", "type": "float", "value": 2.5},
                      {"name": "once", "type": "bool", "value": true}]},
      {"id": 8, "type": "Platform", "x": 0, "y": 0, "width": 128, "height": 16,
       "polyline": [{"x": 0, "y": 0}, {"x": 64, "y": -32}]}
    ]}
  ]
})";

}  // namespace

TEST(TiledMap, ReadsLayersObjectsAndTypedProperties) {
    const TiledMap map = TiledMap::Parse(kMap, "assets/levels/test.tmj");
    EXPECT_EQ(map.width, 3);
    EXPECT_EQ(map.tileWidth, 64);
    ASSERT_NE(map.FindTileLayer("Ground"), nullptr);
    EXPECT_EQ(map.FindTileLayer("Ground")->At(2, 1), 3);  // the flip bit is dropped
    const TiledObjectLayer* things = map.FindObjectLayer("Things");
    ASSERT_NE(things, nullptr);
    ASSERT_EQ(things->objects.size(), 2u);
    const TiledObject& coin = things->objects[0];
    EXPECT_EQ(coin.type, "Coin");
    EXPECT_TRUE(coin.point);
    EXPECT_EQ(coin.Int("value"), 5);
    EXPECT_FLOAT_EQ(coin.Float("value"), 5.0f);  // ints serve where floats are asked
    EXPECT_FLOAT_EQ(coin.Float("speed"), 2.5f);
    EXPECT_TRUE(coin.Bool("once"));
    // With a fallback argument a missing property is no error; without one, asking for it throws,
    // as the next test shows.
    EXPECT_EQ(coin.String("missing", "x"), "x");
    EXPECT_EQ(things->objects[1].type, "Platform");  // older files say "type"
    EXPECT_EQ(things->objects[1].polyline.size(), 2u);
    EXPECT_EQ(std::get<std::string>(map.properties.at("music")), "level");
}

TEST(TiledMap, PropertyErrorsNameTheFileAndTheObject) {
    const TiledMap map = TiledMap::Parse(kMap, "assets/levels/test.tmj");
    const TiledObject& coin = map.FindObjectLayer("Things")->objects[0];
    try {
        coin.Int("delay");
        // Reached only if no exception came, so a silently returned default fails the test.
        FAIL();
    } catch (const MapError& e) {
        EXPECT_STREQ(e.what(),
                     R"(assets/levels/test.tmj: object 7 "Coin" (Coin): has no property "delay")");
    }
    try {
        // The property exists but holds an int. Ints are converted when a float is asked for, but
        // not to a string.
        coin.String("value");
        FAIL();
    } catch (const MapError& e) {
        EXPECT_STREQ(
            e.what(),
            R"(assets/levels/test.tmj: object 7 "Coin" (Coin): property "value" must be a string, not a int)");
    }
}

TEST(TiledMap, BrokenFilesAreRefusedWithAClearMessage) {
    // Each case breaks one thing. The layer of 2 × 1 tiles holds a single id where two are needed,
    // and the property declares a float but contains text. The object there has no class, so its
    // message lacks the part in parentheses that the coin's has.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"width\": 3", "m.tmj: is not valid JSON"},
        {"{\"layers\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "m.tmj: is nested deeper than 64 levels"},
        {R"({"width":3,"height":2,"tilewidth":64,"tileheight":64,"infinite":true,"layers":[]})",
         "m.tmj: infinite maps are not supported; give the map a fixed size"},
        {R"({"height":2,"tilewidth":64,"tileheight":64,"layers":[]})", "m.tmj: has no \"width\""},
        {R"({"width":2,"height":1,"tilewidth":64,"tileheight":64,"layers":[{"type":"tilelayer","name":"G","width":2,"height":1,"data":[1]}]})",
         "m.tmj: layer \"G\": \"data\" must hold width × height tile ids"},
        {R"({"width":2,"height":1,"tilewidth":64,"tileheight":64,"layers":[{"type":"objectgroup","name":"O","objects":[{"id":3,"name":"Pad","properties":[{"name":"force","type":"float","value":"high"}]}]}]})",
         "m.tmj: object 3 \"Pad\": property \"force\" does not hold a float"},
    };
    for (const auto& [text, message] : cases) {
        try {
            TiledMap::Parse(text, "m.tmj");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const MapError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

}  // namespace host
