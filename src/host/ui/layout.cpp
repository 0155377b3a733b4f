/*
 * Turns the hierarchy into rectangles in reference units and into the order in which things are
 * drawn. ResolveRect recurses up to a root canvas and lays each RectTransform out in its parent's
 * rectangle; TouchRect then adds the scales of the objects above, and ClipRect intersects the
 * touch rectangles of the masks. ScaleFactor links these units to pixels, and both conversions use
 * it. Nothing is cached, so each call reflects the current Screen and hierarchy.
 */
#include "host/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_mask.h"
#include "host/ui/rect_transform.h"
#include "host/ui/screen.h"

namespace host {
namespace {

// The flag passed down is set by any canvas, even a disabled one, so a nested canvas without
// overrideSorting never becomes a layer of its own.
void CollectCanvases(GameObject* object, bool underCanvas, std::vector<Canvas*>& out) {
    if (!object->activeSelf()) return;
    Canvas* canvas = object->GetComponent<Canvas>();
    const bool startsLayer =
        canvas && canvas->enabled() && (!underCanvas || canvas->overrideSorting);
    if (startsLayer) out.push_back(canvas);
    for (int i = 0; i < object->transform.childCount(); ++i)
        CollectCanvases(object->transform.GetChild(i), underCanvas || canvas, out);
}

void CollectDrawn(GameObject* object, const Canvas& layer, std::vector<GameObject*>& out) {
    if (!object->activeSelf()) return;
    // A nested canvas with overrideSorting is left out with its whole subtree: when enabled it is
    // listed by CollectCanvases as a separate layer, and its objects would otherwise appear in
    // both.
    if (Canvas* c = object->GetComponent<Canvas>(); c && c != &layer && c->overrideSorting) return;
    out.push_back(object);
    for (int i = 0; i < object->transform.childCount(); ++i)
        CollectDrawn(object->transform.GetChild(i), layer, out);
}

}  // namespace

float UiLayout::ScaleFactor() {
    // A 1080×2400 screen gives min(1080 / 1080, 2400 / 1920) = 1 and a canvas of 1080×2400 units.
    if (IsPortrait())
        return std::min(Screen::width / kReferenceHeight, Screen::height / kReferenceWidth);
    return std::min(Screen::width / kReferenceWidth, Screen::height / kReferenceHeight);
}

bool UiLayout::IsPortrait() { return Screen::height > Screen::width; }

Rect UiLayout::CanvasRect() {
    const float scale = ScaleFactor();
    return {0, 0, Screen::width / scale, Screen::height / scale};
}

Rect UiLayout::ResolveRect(const GameObject& object) {
    const GameObject* parent = object.transform.parent();
    // A canvas is the root of its layout: its rectangle is laid out on the screen (stretched
    // over it, or fitted to the safe area by a panel component).
    if (object.GetComponent<Canvas>() && (!parent || !parent->GetComponent<RectTransform>())) {
        const RectTransform* own = object.GetComponent<RectTransform>();
        return own ? own->Resolve(CanvasRect()) : CanvasRect();
    }
    const Rect parentRect = parent ? ResolveRect(*parent) : CanvasRect();
    const RectTransform* rect = object.GetComponent<RectTransform>();
    return rect ? rect->Resolve(parentRect) : parentRect;
}

Rect UiLayout::TouchRect(const GameObject& object) {
    Rect r = ResolveRect(object);
    for (const GameObject* o = object.transform.parent(); o; o = o->transform.parent()) {
        const Vector3 scale = o->transform.localScale;
        if (scale.x == 1 && scale.y == 1) continue;
        const Rect around = ResolveRect(*o);
        const RectTransform* layout = o->GetComponent<RectTransform>();
        const Vector2 pivot = layout ? layout->pivot : Vector2{0.5f, 0.5f};
        const Vector2 p{around.x + around.width * pivot.x, around.y + around.height * pivot.y};
        const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
        // Each ancestor scales the result so far about its own pivot, innermost first. With p.x
        // 500 and scale 0.5, an x of 700 and a width of 100 become 600 and 50.
        r = {p.x + (r.x - p.x) * sx, p.y + (r.y - p.y) * sy, r.width * sx, r.height * sy};
        // A negative scale mirrors about the pivot: at -0.5 the same rectangle moves to 2 * 500 -
        // 600 - 50 = 350.
        if (scale.x < 0) r.x = 2 * p.x - r.x - r.width;
        if (scale.y < 0) r.y = 2 * p.y - r.y - r.height;
    }
    return r;
}

std::optional<Rect> UiLayout::ClipRect(const GameObject& object) {
    std::optional<Rect> clip;
    for (const GameObject* o = &object; o; o = o->transform.parent()) {
        const RectMask* mask = o->GetComponent<RectMask>();
        if (!mask || !mask->enabled()) continue;
        const Rect r = TouchRect(*o);
        clip = clip ? Intersection(*clip, r) : r;
    }
    return clip;
}

Rect UiLayout::ToScreenPixels(Rect r) {
    const float scale = ScaleFactor();
    // The top edge, y + height, becomes the pixel y, because pixels count downwards from the top.
    return {r.x * scale, Screen::height - (r.y + r.height) * scale, r.width * scale,
            r.height * scale};
}

Vector2 UiLayout::ScreenToCanvas(Vector2 pixel) {
    const float scale = ScaleFactor();
    return {pixel.x / scale, (Screen::height - pixel.y) / scale};
}

std::vector<Canvas*> UiLayout::CanvasesInDrawOrder() {
    std::vector<Canvas*> canvases;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (int i = 0; i < scene->rootCount(); ++i)
            CollectCanvases(scene->GetRoot(i), false, canvases);
    Scene& persistent = SceneManager::PersistentScene();
    for (int i = 0; i < persistent.rootCount(); ++i)
        CollectCanvases(persistent.GetRoot(i), false, canvases);
    // The sort must be stable: canvases with equal sortingOrder keep the order they were collected
    // in, which puts the persistent scene's on top.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

std::vector<GameObject*> UiLayout::ObjectsInDrawOrder(const Canvas& canvas) {
    std::vector<GameObject*> objects;
    CollectDrawn(canvas.gameObject(), canvas, objects);
    return objects;
}

}  // namespace host
