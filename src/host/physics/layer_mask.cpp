/*
 * Turns layer names into numbers 0..31, bit masks and back, through one process-wide table of 32
 * strings in which an empty string marks a free slot. Lookups scan that table from slot 0, and the
 * two calls that name layers write to it, so a new name is found by the next lookup.
 */
#include "host/physics/layer_mask.h"

#include <array>

#include "host/engine/log.h"

namespace host {
namespace {

std::array<std::string, LayerMask::kMaxLayers>& Names() {
    static std::array<std::string, LayerMask::kMaxLayers> names = [] {
        std::array<std::string, LayerMask::kMaxLayers> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Free slots hold empty strings, so without this test an empty name would match the first of
    // them, slot 3 at the start.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kMaxLayers; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kMaxLayers) return {};
    return Names()[layer];
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) mask |= Bit(NameToLayer(name));
    return mask;
}

int LayerMask::AddLayer(std::string_view name) {
    if (const int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = Names();
    for (int slot : {8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                     22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 3,  6,  7}) {
        if (names[slot].empty()) {
            names[slot] = std::string(name);
            return slot;
        }
    }
    Log::Error("no free layer for \"" + std::string(name) + "\": all 32 are named");
    return -1;
}

void LayerMask::DefineLayer(int layer, std::string_view name) {
    if (layer < 0 || layer >= kMaxLayers) {
        Log::Error("layer " + std::to_string(layer) + " for \"" + std::string(name) +
                   "\" is outside 0..31");
        return;
    }
    auto& names = Names();
    // Clearing comes before the assignment: in the other order, the loop would wipe the name just
    // given to this layer.
    for (auto& other : names)
        if (other == name) other.clear();  // one layer per name
    names[layer] = std::string(name);
}

}  // namespace host
