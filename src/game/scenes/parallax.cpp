#include "game/scenes/parallax.h"

#include <algorithm>
#include <cmath>

#include "host/render/camera.h"
#include "host/ui/screen.h"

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
    host::Vector2 stretch{scale, scale};
    if (cover && size.x > 0 && size.y > 0) {
        const float aspect = host::Screen::height > 0
                                 ? static_cast<float>(host::Screen::width) / host::Screen::height
                                 : 16.0f / 9;
        const float viewHeight = 2 * camera->orthographicSize;
        // A hair more than the view, so rounding never leaves a column of the clear colour.
        stretch.x = std::max(scale, viewHeight * aspect / size.x * 1.01f);
        stretch.y = std::max(scale, viewHeight / size.y * 1.01f);
    }
    gameObject()->transform.SetPosition({frame + copy * width, centre.y + height * scale, 0});
    gameObject()->transform.localScale = {stretch.x, stretch.y, 1};
}
