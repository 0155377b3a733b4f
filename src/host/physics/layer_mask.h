#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace host {

/// The project's named layers (0..31) and masks of them. Names are project-wide; which
/// layers collide is per world (Physics2D::IgnoreLayerCollision). Built in: 0 "Default",
/// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"; the game adds its own.
class LayerMask {
public:
    static constexpr int kMaxLayers = 32;
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr int kIgnoreRaycastLayer = 2;
    /// What queries see unless told otherwise: everything but "Ignore Raycast".
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

    /// The layer of that name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    /// The name of a layer; empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    /// The mask of the named layers; unknown names add nothing.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    /// Names the first free user layer (8..31, then 3, 6, 7) and returns it; a name that
    /// exists returns its layer. -1 with an error when every layer is taken.
    static int AddLayer(std::string_view name);
    /// Names a given layer (replacing its old name), for data that stores layer numbers.
    static void DefineLayer(int layer, std::string_view name);
    /// The bit of one layer; 0 for an invalid one (e.g. NameToLayer's -1).
    static constexpr std::uint32_t Bit(int layer) {
        return layer >= 0 && layer < kMaxLayers ? 1u << layer : 0u;
    }
};

}  // namespace host
