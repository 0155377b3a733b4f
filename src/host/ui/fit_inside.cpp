/*
 * Shrinks an object until what it and its children draw fits inside the parent's rectangle.
 * Measure unions the drawn rectangles, FitAxis turns each axis into a scale limit, and Measured
 * takes the smaller one without changing anything. Fit, run on enabling and again in every
 * LateUpdate, multiplies that result into the object's x and y scale. It remembers the value it
 * wrote in applied_, so that a different value found next time is taken as a new base_ and not as
 * its own fit.
 */
#include "host/ui/fit_inside.h"

#include <algorithm>
#include <optional>

#include "host/ui/image.h"
#include "host/ui/layout.h"
#include "host/ui/rect_mask.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"

namespace host {
namespace {

bool Draws(const GameObject& object) {
    const Image* image = object.GetComponent<Image>();
    const Text* text = object.GetComponent<Text>();
    return (image && image->enabled()) || (text && text->enabled());
}

/// Grows bounds by the drawn rectangles of object and its active children, each cut to
/// the masks between it and the fitted object.
void Measure(const GameObject& object, std::optional<Rect> clip, std::optional<Rect>& bounds) {
    // Only the object's own flag counts, so content under an inactive ancestor can still be
    // measured.
    if (!object.activeSelf()) return;
    Rect rect = UiLayout::ResolveRect(object);
    if (const RectMask* mask = object.GetComponent<RectMask>(); mask && mask->enabled())
        clip = clip ? Intersection(*clip, rect) : rect;
    if (clip) rect = Intersection(rect, *clip);
    if (Draws(object) && rect.width > 0 && rect.height > 0) {
        if (!bounds) {
            bounds = rect;
        } else {
            const float left = std::min(bounds->x, rect.x), bottom = std::min(bounds->y, rect.y);
            const float right = std::max(bounds->x + bounds->width, rect.x + rect.width);
            const float top = std::max(bounds->y + bounds->height, rect.y + rect.height);
            bounds = Rect{left, bottom, right - left, top - bottom};
        }
    }
    for (int i = 0; i < object.transform.childCount(); ++i)
        Measure(*object.transform.GetChild(i), clip, bounds);
}

/// The largest scale, at most 1, that keeps [low, high] inside [from, to] when scaled
/// about pivot.
float FitAxis(float low, float high, float pivot, float from, float to) {
    float scale = 1;
    // Distances to the pivot shrink with the scale, so the limit is room over extent: with pivot
    // 500, low -100 and from 24 it is 476 / 600, about 0.79. A pivot already past the edge gives
    // 0, not a negative scale that would mirror the object.
    if (low < pivot) scale = std::min(scale, std::max(0.0f, pivot - from) / (pivot - low));
    if (high > pivot) scale = std::min(scale, std::max(0.0f, to - pivot) / (high - pivot));
    return scale;
}

}  // namespace

void FitInside::OnEnable() {
    base_ = applied_ = transform().localScale;
    fit_ = 1;
    Fit();
}

void FitInside::LateUpdate() { Fit(); }

void FitInside::Fit() {
    Vector3& scale = transform().localScale;
    if (scale != applied_) base_ = scale;  // a tween or a script set it since
    fit_ = Measured();
    scale = {base_.x * fit_, base_.y * fit_, base_.z};
    applied_ = scale;
}

float FitInside::Measured() const {
    const GameObject* parent = transform().parent();
    std::optional<Rect> bounds;
    Measure(*gameObject(), std::nullopt, bounds);
    // With no parent or nothing drawn there is nothing to fit, and the scale stays 1.
    float fit = 1;
    if (parent && bounds) {
        const Rect outer = UiLayout::ResolveRect(*parent);
        const Rect own = UiLayout::ResolveRect(*gameObject());
        const RectTransform* layout = gameObject()->GetComponent<RectTransform>();
        const Vector2 pivot = layout ? layout->pivot : Vector2{0.5f, 0.5f};
        const Vector2 p{own.x + own.width * pivot.x, own.y + own.height * pivot.y};
        fit = std::min(FitAxis(bounds->x, bounds->x + bounds->width, p.x, outer.x + margin,
                               outer.x + outer.width - margin),
                       FitAxis(bounds->y, bounds->y + bounds->height, p.y, outer.y + margin,
                               outer.y + outer.height - (topMargin < 0 ? margin : topMargin)));
    }
    return fit;
}

}  // namespace host
