#include "level/vonk_calculate_tiling.h"

#include <string>

#include "host/engine/log.h"
#include "host/render/sprite_renderer.h"

namespace {

/// How many tiles fit along one axis; a non-positive tile size would repeat the texture
/// without end, so that axis stretches instead.
float Repeats(float scale, float tile, bool& warned, const std::string& name) {
    if (tile > 0) return scale / tile;
    if (!warned) {
        host::Log::Warning(name +
                           ": tiling Offset must be above 0; the texture stretches instead.");
        warned = true;
    }
    return 1;
}

}  // namespace

void Vonk_CalculateTiling::Awake() {
    if (!rend) rend = gameObject()->GetComponent<host::SpriteRenderer>();
    if (scale == host::Vector3{}) scale = transform().localScale;
}

void Vonk_CalculateTiling::Start() {
    scale = transform().localScale;
    bool warned = false;
    const std::string& name = gameObject()->name;
    textureScale = {Repeats(scale.x, Offset.x, warned, name),
                    Repeats(scale.y, Offset.y, warned, name)};
}
