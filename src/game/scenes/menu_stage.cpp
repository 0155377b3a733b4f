/*
 * Keeps the menu's hero standing above his on-screen controls whatever the screen's shape, and
 * reports the screen area he covers. Each late update turns the controls' rectangle into a point
 * in pixels, moves the camera until the ground meets that height, then shifts the backdrop and
 * places the hero from the new camera position. The area is measured on request from the sprites
 * as they stand, so it reflects the latest placement.
 */
#include "game/scenes/menu_stage.h"

#include <algorithm>
#include <limits>

#include "game/scenes/parallax.h"
#include "game/scenes/scenery.h"
#include "host/render/affine.h"
#include "host/render/camera.h"
#include "host/render/sprite_art.h"
#include "host/render/sprite_renderer.h"
#include "host/ui/layout.h"
#include "host/ui/rect_transform.h"
#include "host/ui/screen.h"

void MenuStage::LateUpdate() {
    host::Camera* view = camera.get();
    host::GameObject* figure = hero.get();
    host::RectTransform* rect = controls.get();
    if (!view || !figure || !rect) return;
    const float ppu = view->pixelsPerUnit();
    // Both steps below divide by this zoom.
    if (ppu <= 0) return;
    const host::Rect around = host::UiLayout::ResolveRect(*rect->gameObject());
    // The feet in screen pixels from the lower-left corner.
    const float ui = host::UiLayout::ScaleFactor();
    const float feetX = (around.x + around.width / 2) * ui;
    const float feetY = (around.y + feetAboveControls) * ui;
    host::Vector3& eye = view->transform().localPosition;
    // Solves for the camera height that shows groundY at feetY. On a screen 1080 high, with feetY
    // 300 and 100 pixels a unit, (300 - 540) / 100 = -2.4, so the camera sits 2.4 above the ground
    // line.
    eye.y = groundY - (feetY - host::Screen::height / 2.0f) / ppu;
    const float x = eye.x + (feetX - host::Screen::width / 2.0f) / ppu;
    // The layers' own heights are recorded once, before the loop below first overwrites them;
    // reading them again later would add the camera's shift a second time. Layers marked cover are
    // left out.
    if (!layersFound_) {
        layersFound_ = true;
        if (host::GameObject* back = backdrop.get())
            for (int i = 0; i < back->transform.childCount(); ++i)
                if (auto* layer = back->transform.GetChild(i)->GetComponent<Parallax>();
                    layer && !layer->cover)
                    layers_.emplace_back(layer, layer->height);
    }
    for (auto& [layer, height] : layers_)
        if (Parallax* hills = layer.get()) hills->height = height - eye.y;
    // Dividing by ppu cancels the camera's zoom, so the hero's size on screen follows the
    // interface scale alone: doubling ppu halves his world scale.
    Scenery::PlaceHero(*figure, {x, groundY, figure->transform.localPosition.z},
                       (host::UiLayout::IsPortrait() ? portraitHeroScale : heroScale) * ui *
                           host::kReferencePixelsPerUnit / ppu);
}

namespace {

// Starts inside out, so the first corner sets all four sides, and left > right still means that
// nothing was drawn.
struct Extent {
    float left = std::numeric_limits<float>::max(), bottom = left;
    float right = std::numeric_limits<float>::lowest(), top = right;
};

/// Grows extent by the corners of every sprite drawn under object, in world units.
void Cover(const host::GameObject& object, const host::Affine2& parent, Extent& extent) {
    // Returning here also leaves out the children, which an inactive parent hides.
    if (!object.activeSelf()) return;
    const host::Transform& t = object.transform;
    const host::Affine2 placement =
        parent * host::Affine2::Place({t.localPosition.x, t.localPosition.y}, t.localRotationZ,
                                      {t.localScale.x, t.localScale.y});
    for (const host::SpriteRenderer* sprite : object.GetComponents<host::SpriteRenderer>()) {
        if (!sprite->enabled() || !sprite->sprite || sprite->color.a <= 0) continue;
        const host::Vector2 half =
            host::SpriteNativeSize(*sprite->sprite) * (0.5f / host::kReferencePixelsPerUnit);
        // All four corners are needed: once rotated, any of them may be the outermost.
        for (const host::Vector2 corner :
             {host::Vector2{-half.x, -half.y}, host::Vector2{half.x, -half.y},
              host::Vector2{-half.x, half.y}, host::Vector2{half.x, half.y}}) {
            const host::Vector2 p = placement.Apply(corner);
            extent.left = std::min(extent.left, p.x);
            extent.right = std::max(extent.right, p.x);
            extent.bottom = std::min(extent.bottom, p.y);
            extent.top = std::max(extent.top, p.y);
        }
    }
    // Children are placed relative to this object, so its combined placement becomes their parent.
    for (int i = 0; i < t.childCount(); ++i) Cover(*t.GetChild(i), placement, extent);
}

}  // namespace

std::optional<host::Rect> MenuStage::HeroScreenRect() const {
    const host::Camera* view = camera.get();
    const host::GameObject* figure = hero.get();
    if (!view || !figure) return std::nullopt;
    // The hero is a root object: his own placement is his world placement.
    Extent extent;
    Cover(*figure, {}, extent);
    if (extent.left > extent.right) return std::nullopt;
    // The world's top edge goes with the left one because the rectangle starts at its upper-left
    // corner; its height is the bottom's screen y minus the top's.
    const host::Vector2 topLeft = view->WorldToScreenPoint({extent.left, extent.top, 0});
    const host::Vector2 bottomRight = view->WorldToScreenPoint({extent.right, extent.bottom, 0});
    return host::Rect{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}
