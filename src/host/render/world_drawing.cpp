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

    int sortingLayer() const { return renderer ? renderer->sortingLayer : text->sortingLayer; }
    int sortingOrder() const { return renderer ? renderer->sortingOrder : text->sortingOrder; }
};

void Collect(GameObject* object, const Affine2& parent, float parentZ, std::vector<WorldItem>& out,
             bool stages = false) {
    if (!object->activeSelf()) return;
    // A stage's sprites are drawn by the interface, inside its rectangle.
    if (!stages && object->GetComponent<SpriteStage>()) return;
    const Transform& t = object->transform;
    const Affine2 placement =
        parent * Affine2::Place({t.localPosition.x, t.localPosition.y}, t.localRotationZ,
                                {t.localScale.x, t.localScale.y});
    const float z = parentZ + t.localPosition.z;
    for (SpriteRenderer* sprite : object->GetComponents<SpriteRenderer>())
        if (sprite->enabled() && sprite->sprite) out.push_back({sprite, placement, z});
    for (const WorldText* text : object->GetComponents<WorldText>())
        if (text->enabled() && !text->text.empty()) out.push_back({nullptr, placement, z, text});
    for (int i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i), placement, z, out, stages);
}

void SortForDrawing(std::vector<WorldItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& x, const WorldItem& y) {
        if (x.sortingLayer() != y.sortingLayer()) return x.sortingLayer() < y.sortingLayer();
        if (x.sortingOrder() != y.sortingOrder()) return x.sortingOrder() < y.sortingOrder();
        return x.z > y.z;  // farther from the camera (larger z) first
    });
}

std::vector<WorldItem> ItemsInDrawOrder() {
    std::vector<WorldItem> items;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (int i = 0; i < scene->rootCount(); ++i) Collect(scene->GetRoot(i), {}, 0, items);
    Scene& persistent = SceneManager::PersistentScene();
    for (int i = 0; i < persistent.rootCount(); ++i) Collect(persistent.GetRoot(i), {}, 0, items);
    SortForDrawing(items);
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

/// Draws items placed in world units, seen at pixelsPerUnit with toScreen giving the
/// screen pixel of a world point.
template <class ToScreen>
void DrawItems(DrawContext& context, const std::vector<WorldItem>& items, float pixelsPerUnit,
               float rasterScale, const ToScreen& toScreen) {
    const float artScale = pixelsPerUnit / kReferencePixelsPerUnit;
    for (const WorldItem& item : items) {
        if (item.text) {
            DrawWorldText(context, item, pixelsPerUnit, toScreen);
            continue;
        }
        const SpriteRenderer& sprite = *item.renderer;
        const Vector2 native = SpriteNativeSize(*sprite.sprite);
        if (native.x <= 0 || native.y <= 0 || sprite.color.a <= 0) continue;

        const Affine2& m = item.placement;
        const Vector2 stretch = m.Stretch();
        const Vector2 centre = toScreen(Vector3{m.tx, m.ty, item.z});
        const Vector2 size{native.x * artScale * stretch.x, native.y * artScale * stretch.y};
        // Off screen (with room for any rotation): no drawing and no rasterizing.
        const float reach = std::hypot(size.x, size.y) / 2;
        if (centre.x + reach < 0 || centre.y + reach < 0 || centre.x - reach > Screen::width ||
            centre.y - reach > Screen::height) {
            continue;
        }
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
        const SpriteTexture texture = context.textures.Get(*sprite.sprite, w, h);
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

float QuantizedScale(float scale) {
    if (scale <= 0) return 0;
    return std::exp2(std::round(std::log2(scale) * 4) / 4);
}

namespace {
constexpr int kStillFrames = 10;
}  // namespace

bool RasterScales::Settled(Entry& entry, Vector2 stretch, bool isNew) {
    const bool still = std::abs(entry.stretch.x - stretch.x) < 1e-4f &&
                       std::abs(entry.stretch.y - stretch.y) < 1e-4f;
    entry.stillFrames = still ? entry.stillFrames + (isNew ? 0 : 1) : 0;
    entry.stretch = stretch;
    entry.lastFrame = frame_;
    return entry.stillFrames >= kStillFrames;
}

Vector2 RasterScales::For(int instanceId, Vector2 stretch) {
    // Most objects are not scaled at all: no bookkeeping for them.
    if (stretch.x == 1 && stretch.y == 1) return stretch;
    // An object seen for the first time counts as still: its first frame is crisp.
    auto [it, isNew] = entries_.try_emplace(instanceId, Entry{stretch, kStillFrames, frame_});
    if (Settled(it->second, stretch, isNew)) return stretch;
    return {QuantizedScale(stretch.x), QuantizedScale(stretch.y)};
}

float RasterScales::ForCamera(int cameraId, float artScale) {
    const bool isNew = !camera_ || cameraId != cameraId_;
    cameraId_ = cameraId;
    if (isNew) camera_ = Entry{{artScale, artScale}, kStillFrames, frame_};
    if (Settled(*camera_, {artScale, artScale}, isNew)) return artScale;
    return QuantizedScale(artScale);
}

void RasterScales::EndFrame() {
    ++frame_;
    if (frame_ % 60 == 0)
        std::erase_if(entries_,
                      [this](const auto& item) { return frame_ - item.second.lastFrame > 60; });
}

std::vector<SpriteRenderer*> SpritesInDrawOrder() {
    std::vector<SpriteRenderer*> sprites;
    for (const WorldItem& item : ItemsInDrawOrder())
        if (item.renderer) sprites.push_back(item.renderer);
    return sprites;
}

void DrawWorld(DrawContext& context, const Camera& camera) {
    const float ppu = camera.pixelsPerUnit();
    if (ppu <= 0) return;
    // Screen pixels per reference pixel, in steps while the zoom moves.
    const float rasterScale =
        context.scales.ForCamera(camera.GetInstanceID(), ppu / kReferencePixelsPerUnit);
    DrawItems(context, ItemsInDrawOrder(), ppu, rasterScale,
              [&camera](Vector3 world) { return camera.WorldToScreenPoint(world); });
}

void DrawSpriteStage(DrawContext& context, const GameObject& stage, Vector2 origin,
                     float pixelsPerUnit) {
    if (pixelsPerUnit <= 0) return;
    std::vector<WorldItem> items;
    const Transform& t = stage.transform;
    for (int i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i), {}, 0, items, true);
    SortForDrawing(items);
    // While the stage zooms with its popup, its art comes in steps, as the camera's does.
    const float artScale = pixelsPerUnit / kReferencePixelsPerUnit;
    const float rasterScale = context.scales.For(stage.GetInstanceID(), {artScale, artScale}).x;
    DrawItems(context, items, pixelsPerUnit, rasterScale, [origin, pixelsPerUnit](Vector3 p) {
        return Vector2{origin.x + p.x * pixelsPerUnit, origin.y - p.y * pixelsPerUnit};
    });
}

}  // namespace host
