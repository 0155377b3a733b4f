#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace host {

/// A map file that cannot be read or breaks the format; the message names the file and,
/// where there is one, the layer or object.
class MapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A custom property of a map object: bool, int, float or string (Tiled's kinds; colours
/// and files read as strings, object references as int).
using TiledValue = std::variant<bool, int, float, std::string>;

/// One object of an object layer, in map pixels with y down (as the editor stores it).
struct TiledObject {
    int id = 0;
    std::string name;
    std::string type;  ///< the object's class ("type" in older files)
    float x = 0, y = 0, width = 0, height = 0;
    float rotation = 0;
    bool point = false;
    std::vector<std::pair<float, float>> polyline;  ///< relative to x, y
    std::map<std::string, TiledValue> properties;

    /// "object 12 "Coin"" for messages.
    std::string Describe() const;
    bool Has(const std::string& property) const { return properties.count(property) > 0; }
    /// A property of that kind; throws MapError (naming the object) when it is missing or of
    /// another kind. Ints are accepted where floats are asked for.
    float Float(const std::string& property) const;
    int Int(const std::string& property) const;
    bool Bool(const std::string& property) const;
    std::string String(const std::string& property) const;
    /// The same with a default when the property is absent (a wrong kind still throws).
    float Float(const std::string& property, float fallback) const;
    int Int(const std::string& property, int fallback) const;
    bool Bool(const std::string& property, bool fallback) const;
    std::string String(const std::string& property, const std::string& fallback) const;

    /// Set by the loader, for messages.
    std::string file;
};

/// A tile layer: width × height global tile ids, row by row from the top (0 = empty).
struct TiledTileLayer {
    std::string name;
    int width = 0, height = 0;
    std::vector<int> data;
    std::map<std::string, TiledValue> properties;
    int At(int column, int row) const { return data[static_cast<size_t>(row) * width + column]; }
};

struct TiledObjectLayer {
    std::string name;
    std::vector<TiledObject> objects;
};

/// A map saved by the Tiled editor in its JSON format (.tmj), orthogonal, uncompressed.
struct TiledMap {
    std::string file;                   ///< as given to Load, for messages
    int width = 0, height = 0;          ///< in tiles
    int tileWidth = 0, tileHeight = 0;  ///< in pixels
    std::map<std::string, TiledValue> properties;
    std::vector<TiledTileLayer> tileLayers;
    std::vector<TiledObjectLayer> objectLayers;

    /// Reads and checks a map; throws MapError. displayName names it in messages.
    static TiledMap Load(const std::filesystem::path& path, const std::string& displayName);
    /// The same from text already read.
    static TiledMap Parse(const std::string& text, const std::string& displayName);

    const TiledTileLayer* FindTileLayer(const std::string& name) const;
    const TiledObjectLayer* FindObjectLayer(const std::string& name) const;
};

}  // namespace host
