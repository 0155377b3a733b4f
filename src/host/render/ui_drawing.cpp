#include <algorithm>
#include <cmath>
#include <optional>

#include "host/data/resources.h"
#include "host/engine/scene_manager.h"
#include "host/render/affine.h"
#include "host/render/art_pacing.h"
#include "host/render/drawing.h"
#include "host/render/sprite_art.h"
#include "host/render/sprite_textures.h"
#include "host/render/svg_rasterizer.h"
#include "host/ui/canvas.h"
#include "host/ui/fit_inside.h"
#include "host/ui/image.h"
#include "host/ui/layout.h"
#include "host/ui/rect_mask.h"
#include "host/ui/rect_transform.h"
#include "host/ui/selectable.h"
#include "host/ui/sprite_stage.h"
#include "host/ui/text.h"

namespace host {
namespace {

// The ring round the widget that keys and gamepads have selected: the interface accent
// inside a dark edge, so it shows on the sky, on panels and on buttons of any colour.
constexpr Color kFocusAccent{1.0f, 0.718f, 0.012f, 1};
constexpr Color kFocusEdge{0.169f, 0.176f, 0.259f, 1};
constexpr float kFocusGap = Selectable::kFocusGap;
constexpr float kFocusAccentWidth = Selectable::kFocusAccentWidth;
constexpr float kFocusEdgeWidth = Selectable::kFocusEdgeWidth;

/// The share of its resting size under which a picture is barely seen: its art may show a
/// frame or two late.
constexpr float kBarelySeen = 0.25f;

/// A frame of that width just inside the rectangle.
void FillFrame(Renderer& renderer, Rect r, float width, Color color) {
    renderer.FillRect({r.x, r.y, r.width, width}, color);
    renderer.FillRect({r.x, r.y + r.height - width, r.width, width}, color);
    renderer.FillRect({r.x, r.y + width, width, r.height - 2 * width}, color);
    renderer.FillRect({r.x + r.width - width, r.y + width, width, r.height - 2 * width}, color);
}

void DrawFocusRing(DrawContext& context, const ScreenQuad& quad) {
    const float scale = UiLayout::ScaleFactor();
    const Rect bounds = quad.Bounds();
    auto grown = [&](float by) {
        const float d = by * scale;
        return Rect{bounds.x - d, bounds.y - d, bounds.width + 2 * d, bounds.height + 2 * d};
    };
    FillFrame(context.renderer, grown(kFocusGap + kFocusAccentWidth + kFocusEdgeWidth),
              kFocusEdgeWidth * scale, kFocusEdge);
    FillFrame(context.renderer, grown(kFocusGap + kFocusAccentWidth), kFocusAccentWidth * scale,
              kFocusAccent);
}

bool ShowsFocus(const GameObject& object) {
    for (const Selectable* widget : Selectable::AllSelected())
        if (widget->gameObject() == &object && widget->IsInteractable()) return true;
    return false;
}

/// A canvas that its layout starts from (ResolveRect gives it the whole screen).
bool IsLayoutRoot(const GameObject& object) {
    const GameObject* parent = object.transform.parent();
    return object.GetComponent<Canvas>() && (!parent || !parent->GetComponent<RectTransform>());
}

bool Untransformed(const Transform& t) {
    return t.localRotationZ == 0 && t.localScale.x == 1 && t.localScale.y == 1;
}

/// Rotation and scale of one object about its pivot, in canvas units.
Affine2 AboutPivot(const GameObject& object) {
    const Rect rect = UiLayout::ResolveRect(object);
    const RectTransform* layout = object.GetComponent<RectTransform>();
    const Vector2 pivot = layout ? layout->pivot : Vector2{0.5f, 0.5f};
    const Vector2 point{rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y};
    const Transform& t = object.transform;
    return Affine2::Place(point, t.localRotationZ, {t.localScale.x, t.localScale.y}) *
           Affine2::Place({-point.x, -point.y}, 0, {1, 1});
}

/// How large art may be to be made now: its pixels (a sliced picture's source art) and, when
/// sliced, the picture composed from them, in bytes; -1 for no limit.
struct AheadLimits {
    long long artBytes = -1;
    long long composedBytes = -1;
};

/// The texture of an image with a sprite seen at quad, its art made at `raster` times the
/// layout's own size.
TextureId ImageTexture(DrawContext& context, const Image& image, const ScreenQuad& quad,
                       Vector2 raster, AheadLimits limits = {}) {
    const int w =
        std::max(1, static_cast<int>(std::lround(quad.size.x / quad.stretch.x * raster.x)));
    const int h =
        std::max(1, static_cast<int>(std::lround(quad.size.y / quad.stretch.y * raster.y)));
    // Sliced: the corners keep the art's size at the canvas scale (times the same raster
    // scale, so an animated parent reuses them too). Without a border it is Simple.
    const float canvasScale = UiLayout::ScaleFactor();
    const std::optional<SliceLayout> slices =
        image.type == Image::Type::Sliced
            ? PlanSlices(*image.sprite, w, h, {canvasScale * raster.x, canvasScale * raster.y})
            : std::nullopt;
    const long long artBytes =
        4 * (slices ? static_cast<long long>(slices->sourceWidth) * slices->sourceHeight
                    : static_cast<long long>(w) * h);
    const long long composedBytes =
        slices ? 4 * static_cast<long long>(slices->width) * slices->height : 0;
    if ((limits.artBytes >= 0 && artBytes > limits.artBytes) ||
        (limits.composedBytes >= 0 && composedBytes > limits.composedBytes))
        return 0;
    return slices ? context.textures.GetSliced(*image.sprite, *slices).id
                  : context.textures.Get(*image.sprite, w, h).id;
}

void DrawImage(DrawContext& context, const Image& image, const ScreenQuad& quad) {
    const float fill =
        image.type == Image::Type::Filled ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (image.color.a <= 0 || fill <= 0 || quad.size.x <= 0 || quad.size.y <= 0) return;
    const Rect bounds = quad.Bounds();
    TextureDraw draw;
    draw.destination = bounds;
    draw.color = image.color;
    draw.rotationDegrees = quad.rotationDegrees;
    draw.flipX = quad.flipX;
    draw.flipY = quad.flipY;
    draw.fillAmount = fill;
    if (!image.sprite) {
        // No sprite: a plain rectangle of the colour, like a panel.
        if (quad.rotationDegrees == 0) {
            context.renderer.FillRect({bounds.x, bounds.y, bounds.width * fill, bounds.height},
                                      image.color);
            return;
        }
        draw.texture = context.white;
    } else {
        // Seen at under a quarter of the size it rests at (a popup's first frames of zooming in
        // from nothing), art not made yet waits to be made a slice a frame instead of stalling
        // the opening frame on all of it at once.
        context.textures.SetPostponing(quad.stretch.x < quad.rest.x * kBarelySeen &&
                                       quad.stretch.y < quad.rest.y * kBarelySeen);
        // Rasterized at the layout's own size times the scale (see RasterScales).
        draw.texture =
            ImageTexture(context, image, quad,
                         context.scales.For(image.GetInstanceID(), quad.stretch, true, quad.rest));
        context.textures.SetPostponing(false);
    }
    if (draw.texture != 0) context.renderer.DrawTexture(draw);
}

/// How a label seen at quad is made: at `raster` times its layout's size, resampled to the
/// quad's stretch.
TextDraw LabelDraw(const Text& text, const ScreenQuad& quad, Vector2 raster) {
    TextDraw draw;
    draw.text = text.text;
    draw.scale = {quad.stretch.x / raster.x, quad.stretch.y / raster.y};
    const Rect seen = quad.Bounds();
    const float madeWidth = seen.width / draw.scale.x, madeHeight = seen.height / draw.scale.y;
    draw.box = {seen.x + (seen.width - madeWidth) / 2, seen.y + (seen.height - madeHeight) / 2,
                madeWidth, madeHeight};
    draw.pixelSize = text.fontSize * UiLayout::ScaleFactor() * raster.y;
    draw.color = text.color;
    draw.alignment = text.alignment;
    draw.shrinkToFit = text.shrinkToFit;
    draw.rotationDegrees = quad.rotationDegrees;
    return draw;
}

void DrawLabel(DrawContext& context, const Text& text, const ScreenQuad& quad) {
    if (text.text.empty() || text.color.a <= 0) return;
    if (text.fontSize * UiLayout::ScaleFactor() * quad.stretch.y < 1) return;  // zooming in
    // Like art, a label whose scale moves is made once at the scale it rests at and resampled.
    const Vector2 raster = context.scales.For(text.GetInstanceID(), quad.stretch, true, quad.rest);
    context.renderer.DrawText(LabelDraw(text, quad, raster));
}

/// Where the masks on and above the object let it be drawn, in screen pixels: each mask's
/// rectangle as drawn (a popup zooming in shrinks its list's viewport with it).
std::optional<Rect> ScreenClip(const GameObject& object) {
    std::optional<Rect> clip;
    for (const GameObject* o = &object; o; o = o->transform.parent()) {
        const RectMask* mask = o->GetComponent<RectMask>();
        if (!mask || !mask->enabled()) continue;
        const Rect r = InterfaceQuad(*o).Bounds();
        clip = clip ? Intersection(*clip, r) : r;
    }
    return clip;
}

}  // namespace

ScreenQuad InterfaceQuad(const GameObject& object) {
    const Rect rect = UiLayout::ResolveRect(object);
    Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    Vector2 size{rect.width, rect.height};
    ScreenQuad quad;

    // Most interface objects have no rotation or scale anywhere above them: skip the maps.
    bool transformed = false;
    for (const GameObject* o = &object; o && !IsLayoutRoot(*o); o = o->transform.parent())
        transformed = transformed || !Untransformed(o->transform);
    if (transformed) {
        Affine2 placement;
        for (const GameObject* o = &object; o && !IsLayoutRoot(*o); o = o->transform.parent()) {
            if (!Untransformed(o->transform)) placement = AboutPivot(*o) * placement;
            if (const FitInside* fit = o->GetComponent<FitInside>(); fit && fit->enabled())
                quad.rest = {quad.rest.x * fit->fit(), quad.rest.y * fit->fit()};
        }
        centre = placement.Apply(centre);
        quad.stretch = placement.Stretch();
        size = {size.x * quad.stretch.x, size.y * quad.stretch.y};
        const bool mirrored = placement.Mirrors();
        quad.flipX = mirrored;
        quad.rotationDegrees =
            SnapRotation(mirrored ? std::atan2(-placement.b, -placement.a) * 180 / 3.14159265358979f
                                  : placement.RotationDegrees());
    }
    const float scale = UiLayout::ScaleFactor();
    const Rect pixels = UiLayout::ToScreenPixels({centre.x, centre.y, 0, 0});
    quad.centre = {pixels.x, pixels.y};
    quad.size = {size.x * scale, size.y * scale};
    return quad;
}

void DrawCanvases(DrawContext& context) {
    std::optional<Rect> clip;
    context.renderer.SetClip(clip);
    const bool deferring = context.textures.deferring();
    for (Canvas* canvas : UiLayout::CanvasesInDrawOrder()) {
        // What covers the screen shows its art at once; only what it hides may wait.
        context.textures.SetDeferring(deferring && canvas->gameObject() != ArtPacing::cover());
        for (GameObject* object : UiLayout::ObjectsInDrawOrder(*canvas)) {
            const Image* image = object->GetComponent<Image>();
            const Text* text = object->GetComponent<Text>();
            const SpriteStage* stage = object->GetComponent<SpriteStage>();
            const bool drawsImage = image && image->enabled();
            const bool drawsText = text && text->enabled();
            const bool drawsStage = stage && stage->enabled();
            const bool focused = ShowsFocus(*object);
            if (!drawsImage && !drawsText && !drawsStage && !focused) continue;
            const std::optional<Rect> objectClip = ScreenClip(*object);
            if (objectClip && (objectClip->width <= 0 || objectClip->height <= 0)) continue;
            if (objectClip != clip) {
                clip = objectClip;
                context.renderer.SetClip(clip);
            }
            const ScreenQuad quad = InterfaceQuad(*object);
            if (focused) DrawFocusRing(context, quad);
            if (drawsImage) DrawImage(context, *image, quad);
            if (drawsText) DrawLabel(context, *text, quad);
            // A stage's sprites stand in front of its own picture (its backdrop).
            if (drawsStage) {
                const RectTransform* layout = object->GetComponent<RectTransform>();
                const Vector2 pivot = layout ? layout->pivot : Vector2{0.5f, 0.5f};
                const Vector2 origin{quad.centre.x + (pivot.x - 0.5f) * quad.size.x,
                                     quad.centre.y - (pivot.y - 0.5f) * quad.size.y};
                DrawSpriteStage(context, *object, origin, quad.size.y / stage->unitsHigh);
            }
        }
    }
    if (clip) context.renderer.SetClip(std::nullopt);
    context.textures.SetDeferring(deferring);
}

namespace {

/// Art made ahead costs a quiet frame a few milliseconds at most and is drawn whole, never in
/// bands over frames (SvgRasterizer::kBandedBytes): a picture of up to a megabyte of pixels,
/// a sliced one composed up to a wide screen's worth from such art (its middle rows repeat).
/// What it holds once made is bounded apart (SpriteTextures::kMostHeldBytes): a panel of few
/// colours holds a small part of its pixels' bytes.
constexpr AheadLimits kAheadLimits{SvgRasterizer::kBandedBytes - 1, 10ll << 20};

/// The art of a hidden object as it shows at rest once shown: its layout scaled by the fits
/// above it (`rest`), as a popup zooming in first draws it (see RasterScales). `texts` counts
/// down the labels this walk may still make.
void PrepareObject(DrawContext& context, const GameObject& object, Vector2 rest, int& texts) {
    const Image* image = object.GetComponent<Image>();
    const Text* text = object.GetComponent<Text>();
    const bool hasArt = image && image->enabled() && image->sprite;
    const bool hasText = text && text->enabled() && !text->text.empty();
    if (!hasArt && !hasText) return;
    const Rect pixels = UiLayout::ToScreenPixels(UiLayout::ResolveRect(object));
    if (pixels.width <= 0 || pixels.height <= 0) return;
    ScreenQuad quad;
    quad.centre = {pixels.x + pixels.width / 2, pixels.y + pixels.height / 2};
    quad.size = {pixels.width * rest.x, pixels.height * rest.y};
    quad.stretch = quad.rest = rest;
    if (hasArt) ImageTexture(context, *image, quad, rest, kAheadLimits);
    if (hasText && text->fontSize * UiLayout::ScaleFactor() * rest.y >= 1) {
        TextDraw draw = LabelDraw(*text, quad, rest);
        draw.color.a = 1;  // a label faded out while hidden is shown at its colour
        if (context.renderer.PrepareText(draw, texts > 0)) --texts;
    }
}

void PrepareBelow(DrawContext& context, const GameObject& object, bool hidden, bool interface,
                  Vector2 rest, int& texts) {
    hidden = hidden || !object.activeSelf();
    interface = interface || object.GetComponent<Canvas>();
    // Not shown yet, a panel's fit has not been applied: it is measured as it will be.
    if (const FitInside* fit = object.GetComponent<FitInside>();
        hidden && interface && fit && fit->enabled()) {
        const float measured = fit->Measured();
        rest = {rest.x * measured, rest.y * measured};
    }
    if (hidden && interface) PrepareObject(context, object, rest, texts);
    for (int i = 0; i < object.transform.childCount(); ++i)
        PrepareBelow(context, *object.transform.GetChild(i), hidden, interface, rest, texts);
}

}  // namespace

bool PrepareHiddenInterface(DrawContext& context, int mostTexts) {
    int texts = mostTexts;
    auto scene = [&](const Scene& s) {
        for (int i = 0; i < s.rootCount(); ++i)
            PrepareBelow(context, *s.GetRoot(i), false, false, {1, 1}, texts);
    };
    for (const Scene* s : SceneManager::LoadedScenes()) scene(*s);
    scene(SceneManager::PersistentScene());
    return texts < mostTexts;
}

}  // namespace host
