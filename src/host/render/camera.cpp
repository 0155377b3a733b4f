/*
 * Picks the camera that draws the world and converts between world units and screen pixels. Both
 * conversions use one scale taken from the current Screen height and flip y about the view's
 * centre.
 */
#include "host/render/camera.h"

#include "host/engine/scene_manager.h"
#include "host/ui/screen.h"

namespace host {
namespace {

// Depth first, parents before children: an inactive object hides its whole subtree, a tagged find
// ends the search, and first keeps the earliest fallback.
void Collect(GameObject* object, Camera*& tagged, Camera*& first) {
    if (tagged || !object->activeSelf()) return;
    if (Camera* camera = object->GetComponent<Camera>(); camera && camera->enabled()) {
        if (object->tag == "MainCamera") {
            tagged = camera;
            return;
        }
        if (!first) first = camera;
    }
    for (int i = 0; i < object->transform.childCount(); ++i)
        Collect(object->transform.GetChild(i), tagged, first);
}

}  // namespace

Camera* Camera::main() {
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (int i = 0; i < scene->rootCount(); ++i) Collect(scene->GetRoot(i), tagged, first);
    Scene& persistent = SceneManager::PersistentScene();
    for (int i = 0; i < persistent.rootCount(); ++i) Collect(persistent.GetRoot(i), tagged, first);
    return tagged ? tagged : first;
}

float Camera::pixelsPerUnit() const {
    // At height 1080 the default size 8.4375 gives 1080 / 16.875 = 64.
    return orthographicSize > 0 ? Screen::height / (2 * orthographicSize) : 0;
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 centre = transform().position();
    const float ppu = pixelsPerUnit();
    return {Screen::width / 2.0f + (world.x - centre.x) * ppu,
            Screen::height / 2.0f - (world.y - centre.y) * ppu};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 pixel) const {
    const Vector3 centre = transform().position();
    const float ppu = pixelsPerUnit();
    // Avoids dividing by zero; the result then keeps the camera's own z.
    if (ppu <= 0) return centre;
    return {centre.x + (pixel.x - Screen::width / 2.0f) / ppu,
            centre.y - (pixel.y - Screen::height / 2.0f) / ppu, 0};
}

}  // namespace host
