/*
 * Turns the JSON text of a map into a TiledMap and gives typed access to the custom properties of
 * its objects. Load reads the file and passes the text to Parse, which checks the map's header
 * first and then fills the layers in file order. A failed check throws, so a caller gets a whole
 * map or none. Each object carries the file's name, which lets the property getters name file and
 * object long after loading.
 */
#include "host/data/tiled_map.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "host/data/json_text.h"

namespace host {
namespace {

using Json = nlohmann::json;

// Builds "file: where: what", leaving out the middle for problems of the whole map. Being
// noreturn, it lets callers go on after a check without an else branch.
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
    throw MapError(file + ": " + (where.empty() ? "" : where + ": ") + what);
}

// The result refers into j, so it must not outlive the parsed document.
const Json& Member(const Json& j, const char* key, const std::string& file,
                   const std::string& where) {
    const auto it = j.find(key);
    if (it == j.end()) Fail(file, where, std::string("has no \"") + key + "\"");
    return *it;
}

int IntMember(const Json& j, const char* key, const std::string& file, const std::string& where) {
    const Json& v = Member(j, key, file, where);
    // A value written as 3.0 is a floating number in JSON and is refused here.
    if (!v.is_number_integer())
        Fail(file, where, std::string("\"") + key + "\" must be an integer");
    return v.get<int>();
}

float NumberOr(const Json& j, const char* key, float fallback, const std::string& file,
               const std::string& where) {
    const auto it = j.find(key);
    // The fallback stands in only for an absent key; a key holding something other than a number
    // still fails.
    if (it == j.end()) return fallback;
    if (!it->is_number()) Fail(file, where, std::string("\"") + key + "\" must be a number");
    return it->get<float>();
}

// Each value is stored as the variant alternative its declared type calls for, and the getters
// later depend on that. An owner without properties gives an empty map; when a name is repeated,
// the last value wins.
std::map<std::string, TiledValue> Properties(const Json& owner, const std::string& file,
                                             const std::string& where) {
    std::map<std::string, TiledValue> out;
    const auto it = owner.find("properties");
    if (it == owner.end()) return out;
    if (!it->is_array()) Fail(file, where, "\"properties\" must be a list");
    for (const Json& p : *it) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value"))
            Fail(file, where, "a property needs a name and a value");
        const std::string name = p["name"];
        // A property that declares no type is read as a string.
        const std::string type = p.value("type", "string");
        const Json& v = p["value"];
        // The message is made only for a property that fails.
        const auto bad = [&] {
            return fmt::format("property \"{}\" does not hold a {}", name, type);
        };
        if (type == "bool") {
            if (!v.is_boolean()) Fail(file, where, bad());
            out[name] = v.get<bool>();
        } else if (type == "int" || type == "object") {
            if (!v.is_number_integer()) Fail(file, where, bad());
            out[name] = v.get<int>();
        } else if (type == "float") {
            // Whole numbers pass too: a float property saved as 2 is stored as the float 2, not as
            // an int.
            if (!v.is_number()) Fail(file, where, bad());
            out[name] = v.get<float>();
        } else {
            // Types not named above, such as colours and files, end up here and must hold JSON
            // text.
            if (!v.is_string()) Fail(file, where, bad());
            out[name] = v.get<std::string>();
        }
    }
    return out;
}

// The cases follow the order of alternatives in TiledValue; changing that order means changing
// these numbers.
const char* KindName(const TiledValue& v) {
    switch (v.index()) {
        case 0:
            return "bool";
        case 1:
            return "int";
        case 2:
            return "float";
        default:
            return "string";
    }
}

// Serves the four getters: finds the property and demands the exact type, with one exception for
// floats. The kind text is used only in the error message.
template <class T>
T Get(const TiledObject& o, const std::string& property, const char* kind) {
    const auto it = o.properties.find(property);
    if (it == o.properties.end())
        throw MapError(o.file + ": " + o.Describe() + ": has no property \"" + property + "\"");
    if constexpr (std::is_same_v<T, float>) {
        // An int property holding 3 reads as 3.0 through Float. The reverse is not allowed: Int on
        // a float property throws, so no fraction is lost unnoticed.
        if (const int* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
    }
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    throw MapError(o.file + ": " + o.Describe() + ": property \"" + property + "\" must be a " +
                   kind + ", not a " + KindName(it->second));
}

}  // namespace

// Empty parts are left out, so an object may read as "object 12", or in full as "object 12 "Coin"
// (pickup)".
std::string TiledObject::Describe() const {
    std::string text = "object " + std::to_string(id);
    if (!name.empty()) text += " \"" + name + "\"";
    if (!type.empty()) text += " (" + type + ")";
    return text;
}

float TiledObject::Float(const std::string& p) const { return Get<float>(*this, p, "float"); }
int TiledObject::Int(const std::string& p) const { return Get<int>(*this, p, "int"); }
bool TiledObject::Bool(const std::string& p) const { return Get<bool>(*this, p, "bool"); }
std::string TiledObject::String(const std::string& p) const {
    return Get<std::string>(*this, p, "string");
}
// Presence is checked first, so the fallback covers only a missing property; one of the wrong kind
// still reaches the throwing getter.
float TiledObject::Float(const std::string& p, float fallback) const {
    return Has(p) ? Float(p) : fallback;
}
int TiledObject::Int(const std::string& p, int fallback) const {
    return Has(p) ? Int(p) : fallback;
}
bool TiledObject::Bool(const std::string& p, bool fallback) const {
    return Has(p) ? Bool(p) : fallback;
}
std::string TiledObject::String(const std::string& p, const std::string& fallback) const {
    return Has(p) ? String(p) : fallback;
}

TiledMap TiledMap::Load(const std::filesystem::path& path, const std::string& displayName) {
    std::ifstream in(path);
    if (!in) throw MapError(displayName + ": cannot be opened");
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), displayName);
}

TiledMap TiledMap::Parse(const std::string& text, const std::string& file) {
    std::string problem;
    const Json j = ParseJson<Json>(text, &problem);
    // A discarded value is the JSON library's mark for text that did not parse; problem then
    // serves as the message.
    if (j.is_discarded()) Fail(file, "", problem);
    if (!j.is_object()) Fail(file, "", "the top level must be an object");
    // A missing orientation counts as orthogonal, and a missing "infinite" below counts as false.
    if (j.value("orientation", "orthogonal") != "orthogonal")
        Fail(file, "", "only orthogonal maps are supported");
    if (j.value("infinite", false))
        Fail(file, "", "infinite maps are not supported; give the map a fixed size");
    TiledMap map;
    map.file = file;
    map.width = IntMember(j, "width", file, "");
    map.height = IntMember(j, "height", file, "");
    map.tileWidth = IntMember(j, "tilewidth", file, "");
    map.tileHeight = IntMember(j, "tileheight", file, "");
    if (map.width <= 0 || map.height <= 0 || map.tileWidth <= 0 || map.tileHeight <= 0)
        Fail(file, "", "width, height and tile size must be above 0");
    map.properties = Properties(j, file, "");
    const Json& layers = Member(j, "layers", file, "");
    if (!layers.is_array()) Fail(file, "", "\"layers\" must be a list");
    for (const Json& layer : layers) {
        const std::string name = layer.value("name", "");
        const std::string where = "layer \"" + name + "\"";
        const std::string type = layer.value("type", "");
        if (type == "tilelayer") {
            // Without an "encoding" key the data is a plain list, which is accepted; base64 stops
            // here.
            if (layer.contains("encoding") && layer["encoding"] != "csv")
                Fail(file, where, "tile data must be saved uncompressed (CSV layer format)");
            TiledTileLayer tiles;
            tiles.name = name;
            // The layer's own size is read, not the map's, because the data check and At both
            // depend on it.
            tiles.width = IntMember(layer, "width", file, where);
            tiles.height = IntMember(layer, "height", file, where);
            const Json& data = Member(layer, "data", file, where);
            // At indexes without a range check, so the count has to match exactly. A layer of 3 ×
            // 2 needs 6 ids, and At(2, 1) reads index 1 * 3 + 2 = 5, the last one. The cast comes
            // before the multiplication so that the product is computed in size_t, not int.
            if (!data.is_array() || data.size() != static_cast<size_t>(tiles.width) * tiles.height)
                Fail(file, where, "\"data\" must hold width × height tile ids");
            // Ids are read unsigned because a flipped tile can exceed the int range: 0x80000005
            // becomes 5 after the mask.
            for (const Json& id : data) {
                if (!id.is_number_unsigned() && !id.is_number_integer())
                    Fail(file, where, "tile ids must be integers");
                // The top bits carry flips; the tile itself is the rest.
                tiles.data.push_back(static_cast<int>(id.get<std::uint32_t>() & 0x0FFFFFFFu));
            }
            tiles.properties = Properties(layer, file, where);
            map.tileLayers.push_back(std::move(tiles));
        } else if (type == "objectgroup") {
            TiledObjectLayer group;
            group.name = name;
            const Json& objects = Member(layer, "objects", file, where);
            if (!objects.is_array()) Fail(file, where, "\"objects\" must be a list");
            for (const Json& o : objects) {
                TiledObject object;
                object.file = file;
                object.id = o.value("id", 0);
                object.name = o.value("name", "");
                // "class" wins when both keys are present.
                object.type = o.contains("class") ? o.value("class", "") : o.value("type", "");
                // Taken only after id, name and type are set, since the messages below are built
                // from them.
                const std::string at = object.Describe();
                object.x = NumberOr(o, "x", 0, file, at);
                object.y = NumberOr(o, "y", 0, file, at);
                object.width = NumberOr(o, "width", 0, file, at);
                object.height = NumberOr(o, "height", 0, file, at);
                object.rotation = NumberOr(o, "rotation", 0, file, at);
                object.point = o.value("point", false);
                // The points stay relative to the object; add its x and y to place them on the
                // map.
                if (o.contains("polyline")) {
                    for (const Json& p : o["polyline"])
                        object.polyline.emplace_back(p.value("x", 0.0f), p.value("y", 0.0f));
                }
                object.properties = Properties(o, file, at);
                group.objects.push_back(std::move(object));
            }
            map.objectLayers.push_back(std::move(group));
        } else if (type != "imagelayer" && type != "group") {
            Fail(file, where, "has an unknown layer type \"" + type + "\"");
        }
    }
    return map;
}

// Returns the first layer with exactly this name, or nullptr. The pointer refers into the map's
// own vector, so it is good only while the map lives and its layers are not added to or removed.
const TiledTileLayer* TiledMap::FindTileLayer(const std::string& name) const {
    for (const auto& layer : tileLayers)
        if (layer.name == name) return &layer;
    return nullptr;
}

// Follows the same rules as FindTileLayer, but searches object layers, so a tile layer and an
// object layer may share a name.
const TiledObjectLayer* TiledMap::FindObjectLayer(const std::string& name) const {
    for (const auto& layer : objectLayers)
        if (layer.name == name) return &layer;
    return nullptr;
}

}  // namespace host
