/*
 * Stretches a rectangle over the whole canvas by expressing the canvas edges as fractions of the
 * parent's rectangle, which may fall below 0 or above 1.
 */
#include "common/ui/screen_cover.h"

#include "host/ui/layout.h"
#include "host/ui/rect_transform.h"

namespace Harlune::Common::UI {

void ScreenCover::OnEnable() { Fit(); }

void ScreenCover::LateUpdate() { Fit(); }

void ScreenCover::Fit() {
    auto* rect = gameObject()->GetComponent<host::RectTransform>();
    const host::GameObject* parent = gameObject()->transform.parent();
    if (!rect || !parent) return;
    const host::Rect outer = host::UiLayout::ResolveRect(*parent);
    if (outer.width <= 0 || outer.height <= 0) return;
    const host::Rect screen = host::UiLayout::CanvasRect();
    // With a parent from 100 to 900 on a canvas from 0 to 1000, the horizontal anchors are -0.125
    // and 1.125.
    rect->anchorMin = {(screen.x - outer.x) / outer.width, (screen.y - outer.y) / outer.height};
    rect->anchorMax = {(screen.x + screen.width - outer.x) / outer.width,
                       (screen.y + screen.height - outer.y) / outer.height};
    // No extra size or offset, so the anchors alone set the edges.
    rect->sizeDelta = {0, 0};
    rect->anchoredPosition = {0, 0};
}

}  // namespace Harlune::Common::UI
