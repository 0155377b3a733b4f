#include <algorithm>
#include <cmath>

#include "host/data/resources.h"
#include "host/engine/scene_manager.h"
#include "host/render/affine.h"
#include "host/render/camera.h"
#include "host/render/drawing.h"
#include "host/render/sprite_art.h"
#include "host/render/sprite_renderer.h"
#include "host/render/sprite_textures.h"
#include "host/render/world_text.h"
#include "host/ui/screen.h"
#include "host/ui/sprite_stage.h"

namespace host {
namespace {

/// A sprite, or a world text (renderer null).
struct WorldItem {
    SpriteRenderer* renderer;
    Affine2 placement;  // world
    float z;
    const WorldText* text = nullptr;
    // Worked out for sprites before the sort (see SeenItems).
    Vector2 native{}, stretch{}, centre{}, size{};

    int sortingLayer() const { return renderer ? renderer->sortingLayer : text->sortingLayer; }
    int sortingOrder() const { return renderer ? renderer->sortingOrder : text->sortingOrder; }
};

void Collect(GameObject* object, const Affine2& parent, float parentZ, std::vector<WorldItem>& out,
             bool stages = false) {
    if (!object->activeSelf()) return;
    const Transform& t = object->transform;
    const Affine2 placement =
        parent * Affine2::Place({t.localPosition.x, t.localPosition.y}, t.localRotationZ,
                                {t.localScale.x, t.localScale.y});
    const float z = parentZ + t.localPosition.z;
    // One look at each component, without lists: a level walks well over a thousand objects
    // a frame, nearly all of them one sprite each.
    const std::size_t before = out.size();
    bool texts = false;
    for (const auto& component : object->components()) {
        Component* c = component.get();
        if (auto* sprite = ComponentCast<SpriteRenderer>(c)) {
            if (sprite->enabled() && sprite->sprite) out.push_back({sprite, placement, z});
        } else if (ComponentCast<WorldText>(c)) {
            texts = true;
        } else if (!stages && ComponentCast<SpriteStage>(c)) {
            // A stage's sprites are drawn by the interface, inside its rectangle.
            out.resize(before);
            return;
        }
    }
    // Texts after the object's sprites, whatever order the components were added in.
    if (texts)
        for (const auto& component : object->components())
            if (const auto* text = ComponentCast<const WorldText>(component.get()))
                if (text->enabled() && !text->text.empty())
                    out.push_back({nullptr, placement, z, text});
    for (int i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i), placement, z, out, stages);
}

void SortForDrawing(std::vector<WorldItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& x, const WorldItem& y) {
        if (x.sortingLayer() != y.sortingLayer()) return x.sortingLayer() < y.sortingLayer();
        if (x.sortingOrder() != y.sortingOrder()) return x.sortingOrder() < y.sortingOrder();
        return x.z > y.z;  // farther from the camera (larger z) first
    });
}

/// Every item of the open scenes in hierarchy order, not sorted yet.
std::vector<WorldItem> SceneItems() {
    std::vector<WorldItem> items;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (int i = 0; i < scene->rootCount(); ++i) Collect(scene->GetRoot(i), {}, 0, items);
    Scene& persistent = SceneManager::PersistentScene();
    for (int i = 0; i < persistent.rootCount(); ++i) Collect(persistent.GetRoot(i), {}, 0, items);
    return items;
}

template <class ToScreen>
void DrawWorldText(DrawContext& context, const WorldItem& item, float pixelsPerUnit,
                   const ToScreen& toScreen) {
    const WorldText& text = *item.text;
    if (text.color.a <= 0 || text.fontSize <= 0) return;
    const Vector2 stretch = item.placement.Stretch();
    const Vector2 centre = toScreen(Vector3{item.placement.tx, item.placement.ty, item.z});
    const Vector2 size{text.size.x * pixelsPerUnit * stretch.x,
                       text.size.y * pixelsPerUnit * stretch.y};
    if (size.x <= 0 || size.y <= 0 || centre.x + size.x / 2 < 0 || centre.y + size.y / 2 < 0 ||
        centre.x - size.x / 2 > Screen::width || centre.y - size.y / 2 > Screen::height) {
        return;
    }
    TextDraw draw;
    draw.text = text.text;
    draw.box = {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    draw.pixelSize = text.fontSize * pixelsPerUnit * stretch.y;
    draw.color = text.color;
    draw.alignment = text.alignment;
    draw.shrinkToFit = true;
    context.renderer.DrawText(draw);
}

/// The items worth drawing, in drawing order: sprites off screen (with room for any
/// rotation) are dropped before the sort, so that they cost neither sorting nor drawing nor
/// rasterizing (a level holds several times the sprites it shows). The sort is stable, so
/// the rest keep the order a sort of all of them gives.
template <class ToScreen>
std::vector<WorldItem> SeenItems(DrawContext& context, std::vector<WorldItem> items, float artScale,
                                 const ToScreen& toScreen) {
    std::erase_if(items, [&](WorldItem& item) {
        if (item.text) return false;  // placed by its own size, when drawn
        const SpriteRenderer& sprite = *item.renderer;
        item.native = context.NativeSize(*sprite.sprite);
        if (item.native.x <= 0 || item.native.y <= 0 || sprite.color.a <= 0) return true;
        const Affine2& m = item.placement;
        item.stretch = m.Stretch();
        item.centre = toScreen(Vector3{m.tx, m.ty, item.z});
        item.size = {item.native.x * artScale * item.stretch.x,
                     item.native.y * artScale * item.stretch.y};
        const float reach = std::hypot(item.size.x, item.size.y) / 2;
        return item.centre.x + reach < 0 || item.centre.y + reach < 0 ||
               item.centre.x - reach > Screen::width || item.centre.y - reach > Screen::height;
    });
    SortForDrawing(items);
    return items;
}

/// Draws items placed in world units, seen at pixelsPerUnit with toScreen giving the
/// screen pixel of a world point.
template <class ToScreen>
void DrawItems(DrawContext& context, std::vector<WorldItem> all, float pixelsPerUnit,
               float rasterScale, bool standIns, const ToScreen& toScreen) {
    const float artScale = pixelsPerUnit / kReferencePixelsPerUnit;
    for (const WorldItem& item : SeenItems(context, std::move(all), artScale, toScreen)) {
        if (item.text) {
            DrawWorldText(context, item, pixelsPerUnit, toScreen);
            continue;
        }
        const SpriteRenderer& sprite = *item.renderer;
        const Affine2& m = item.placement;
        const Vector2 native = item.native, stretch = item.stretch, centre = item.centre,
                      size = item.size;
        const Vector2 raster = context.scales.For(sprite.GetInstanceID(), stretch);
        int w = std::max(1, static_cast<int>(std::lround(native.x * rasterScale * raster.x)));
        int h = std::max(1, static_cast<int>(std::lround(native.y * rasterScale * raster.y)));
        TextureDraw draw;
        draw.destination = {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
        // A mirroring placement is drawn as a horizontal flip plus the remaining rotation.
        const bool mirrored = m.Mirrors();
        draw.rotationDegrees = SnapRotation(
            mirrored ? std::atan2(-m.b, -m.a) * 180 / 3.14159265358979f : m.RotationDegrees());
        if (draw.rotationDegrees == 0 && raster == stretch && rasterScale == artScale) {
            // Art at the whole-pixel size it covers on screen: side-by-side tiles meet
            // exactly instead of leaving a one-pixel seam where rounding made a slot wider.
            const Rect& d = draw.destination;
            w = std::max(1, static_cast<int>(std::lround(d.x + d.width) - std::lround(d.x)));
            h = std::max(1, static_cast<int>(std::lround(d.y + d.height) - std::lround(d.y)));
        }
        const SpriteTexture texture =
            standIns ? context.textures.GetFor(sprite.GetInstanceID(), *sprite.sprite, w, h)
                     : context.textures.Get(*sprite.sprite, w, h);
        if (texture.id == 0) continue;
        draw.texture = texture.id;
        draw.color = sprite.color;
        draw.flipX = sprite.flipX != mirrored;
        draw.flipY = sprite.flipY;
        context.renderer.DrawTexture(draw);
    }
}

}  // namespace

float SnapRotation(float degrees) {
    // Rounding noise from the hierarchy must not turn a plain copy into a rotated one.
    return std::abs(degrees) < 0.01f ? 0 : degrees;
}

Vector2 DrawContext::NativeSize(const Sprite& sprite) {
    auto [it, isNew] = nativeSizes.try_emplace(&sprite);
    if (isNew) it->second = SpriteNativeSize(sprite);
    return it->second;
}

float QuantizedScale(float scale) {
    if (scale <= 0) return 0;
    return std::exp2(std::round(std::log2(scale) * 4) / 4);
}

namespace {
constexpr int kStillFrames = 10;
/// How far above the art it rests at a moving object may grow and still be drawn from that
/// art (half an octave): a popup's overshoot, a button's pulse, squash and stretch.
constexpr float kRestReach = 1.41421356f;

/// The scale to rasterize at for a stretch that is moving, the object resting at `rest`:
/// its resting art, resampled, anywhere below it (a popup zooming in from nothing draws
/// from the one image it ends with) and a little above; quarter-octave steps beyond that.
float MovingScale(float stretch, float rest) {
    return stretch <= rest * kRestReach ? rest : QuantizedScale(stretch);
}
}  // namespace

bool RasterScales::Settled(Entry& entry, Vector2 stretch, bool isNew) {
    const bool still = std::abs(entry.stretch.x - stretch.x) < 1e-4f &&
                       std::abs(entry.stretch.y - stretch.y) < 1e-4f;
    entry.stillFrames = still ? entry.stillFrames + (isNew ? 0 : 1) : 0;
    entry.stretch = stretch;
    entry.lastFrame = frame_;
    return entry.stillFrames >= kStillFrames;
}

Vector2 RasterScales::For(int instanceId, Vector2 stretch, bool interface, Vector2 rest) {
    // Most objects are not scaled at all: no bookkeeping for them.
    if (stretch.x == 1 && stretch.y == 1) return stretch;
    auto [it, isNew] = entries_.try_emplace(instanceId, Entry{stretch, 0, frame_});
    Entry& entry = it->second;
    if (isNew) {
        // First seen within reach of the art it rests at (a popup's first frame of zooming
        // in): drawn from that art, which it most likely ends at. Seen larger, it is
        // rasterized at the size seen, crisp from its first frame.
        if (interface && stretch.x <= rest.x * kRestReach && stretch.y <= rest.y * kRestReach) {
            entry.rest = rest;
            return rest;
        }
        entry.stillFrames = kStillFrames;
        entry.rest = stretch;
        return stretch;
    }
    if (Settled(entry, stretch, false)) {
        entry.rest = stretch;
        return stretch;
    }
    return {MovingScale(stretch.x, entry.rest.x), MovingScale(stretch.y, entry.rest.y)};
}

float RasterScales::ForCamera(int cameraId, float artScale) {
    const bool isNew = !camera_ || cameraId != cameraId_;
    cameraId_ = cameraId;
    if (isNew) camera_ = Entry{{artScale, artScale}, kStillFrames, frame_};
    const float raster =
        Settled(*camera_, {artScale, artScale}, isNew) ? artScale : QuantizedScale(artScale);
    if (!isNew && raster != cameraRaster_) cameraRescaledFrame_ = frame_;
    cameraRaster_ = raster;
    return raster;
}

void RasterScales::EndFrame() {
    ++frame_;
    if (frame_ % 60 == 0)
        std::erase_if(entries_,
                      [this](const auto& item) { return frame_ - item.second.lastFrame > 60; });
}

std::vector<SpriteRenderer*> SpritesInDrawOrder() {
    std::vector<SpriteRenderer*> sprites;
    std::vector<WorldItem> items = SceneItems();
    SortForDrawing(items);
    for (const WorldItem& item : items)
        if (item.renderer) sprites.push_back(item.renderer);
    return sprites;
}

void DrawWorld(DrawContext& context, const Camera& camera) {
    const float ppu = camera.pixelsPerUnit();
    if (ppu <= 0) return;
    // Screen pixels per reference pixel, in steps while the zoom moves.
    const float rasterScale =
        context.scales.ForCamera(camera.GetInstanceID(), ppu / kReferencePixelsPerUnit);
    DrawItems(context, SceneItems(), ppu, rasterScale, context.scales.cameraRescaling(),
              [&camera](Vector3 world) { return camera.WorldToScreenPoint(world); });
}

void DrawSpriteStage(DrawContext& context, const GameObject& stage, Vector2 origin,
                     float pixelsPerUnit) {
    if (pixelsPerUnit <= 0) return;
    std::vector<WorldItem> items;
    const Transform& t = stage.transform;
    for (int i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i), {}, 0, items, true);
    // While the stage zooms with its popup, its art comes in steps, as the camera's does.
    const float artScale = pixelsPerUnit / kReferencePixelsPerUnit;
    const float rasterScale = context.scales.For(stage.GetInstanceID(), {artScale, artScale}).x;
    DrawItems(context, std::move(items), pixelsPerUnit, rasterScale, false,
              [origin, pixelsPerUnit](Vector3 p) {
                  return Vector2{origin.x + p.x * pixelsPerUnit, origin.y - p.y * pixelsPerUnit};
              });
}

}  // namespace host
