#include "game/scenes/parallax.h"

#include <cmath>

#include "host/render/camera.h"

namespace {
// The camera's half-height that the backdrop art is drawn for (a 1080-pixel-tall view).
constexpr float kReferenceHalfHeight = 1080.0f / 64 / 2;
}  // namespace

void Parallax::LateUpdate() {
    host::Camera* camera = host::Camera::main();
    if (!camera) return;
    const host::Vector3 centre = camera->gameObject()->transform.position();
    const float scale = camera->orthographicSize / kReferenceHalfHeight;
    const float width = period * scale;
    // The layer's own frame moves at `follow` of the camera; pick the copy under the view.
    const float frame = centre.x * follow;
    const float copy = width > 0 ? std::round((centre.x - frame) / width) : 0;
    gameObject()->transform.localPosition = {frame + copy * width, centre.y + height * scale, 0};
    gameObject()->transform.localScale = {scale, scale, 1};
}
