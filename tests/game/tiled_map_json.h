#pragma once

#include <functional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

/// Small Tiled maps for tests that build a level: one object of a map's object layer, in
/// Tiled's pixels (64 a tile, y down from the map's top).
inline nlohmann::ordered_json TiledObject(
    int id, const std::string& name, const std::string& type, float x, float y, float width,
    float height, nlohmann::ordered_json properties = nlohmann::ordered_json::array()) {
    return {
        {"id", id}, {"name", name},   {"type", type},     {"x", x},
        {"y", y},   {"width", width}, {"height", height}, {"properties", std::move(properties)}};
}

/// A map of width x height tiles whose "Ground" layer is filled where solid(column, row)
/// (row 0 at the top), with one object layer holding objects.
inline nlohmann::ordered_json TiledMap(int width, int height,
                                       const std::function<bool(int column, int row)>& solid,
                                       nlohmann::ordered_json objects) {
    nlohmann::ordered_json ground = nlohmann::ordered_json::array();
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) ground.push_back(solid(column, row) ? 1 : 0);
    return {
        {"type", "map"},
        {"orientation", "orthogonal"},
        {"infinite", false},
        {"width", width},
        {"height", height},
        {"tilewidth", 64},
        {"tileheight", 64},
        {"layers",
         nlohmann::ordered_json::array(
             {{{"name", "Ground"},
               {"type", "tilelayer"},
               {"width", width},
               {"height", height},
               {"data", std::move(ground)}},
              {{"name", "Objects"}, {"type", "objectgroup"}, {"objects", std::move(objects)}}})}};
}
