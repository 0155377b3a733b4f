/*
 * Turns the screen's safe area into anchor fractions for the rectangle on the same object at every
 * update. An enabled axis takes the tighter of the safe area and its configured bounds.
 */
#include "common/ui/safe_area.h"

#include <algorithm>

#include "host/engine/log.h"
#include "host/engine/math.h"
#include "host/ui/rect_transform.h"
#include "host/ui/screen.h"

namespace Harlune::Common::UI {

void SafeArea::Update() {
    // The flag is separate from the reference so that a missing RectTransform is looked up and
    // warned about once, not every frame.
    if (!hasCachedRect) {
        cachedRect = gameObject()->GetComponent<host::RectTransform>();
        hasCachedRect = true;
        if (!cachedRect) {
            host::Log::Warning("SafeArea on \"" + gameObject()->name + "\" has no RectTransform");
        }
    }
    host::RectTransform* rect = cachedRect.get();
    const float width = static_cast<float>(host::Screen::width);
    const float height = static_cast<float>(host::Screen::height);
    // A zero-sized screen (a minimised window) has no meaningful fractions; keep the anchors.
    if (!rect || width <= 0 || height <= 0) return;

    const host::Rect safe = host::Screen::safeArea;
    host::Vector2 min{safe.x, safe.y};
    host::Vector2 max{safe.x + safe.width, safe.y + safe.height};
    if (isHorizontal) {
        // On a screen 1000 wide with a safe area from 50 to 950 and bounds 0.1 to 1, the edges
        // become 100 and 950, so the anchors are 0.1 and 0.95.
        min.x = std::max(min.x, horizontalDimension.Min() * width);
        max.x = std::min(max.x, horizontalDimension.Max() * width);
    } else {
        min.x = 0;
        max.x = width;
    }
    if (isVertical) {
        min.y = std::max(min.y, verticalDimension.Min() * height);
        max.y = std::min(max.y, verticalDimension.Max() * height);
    } else {
        min.y = 0;
        max.y = height;
    }
    rect->anchorMin = {min.x / width, min.y / height};
    rect->anchorMax = {max.x / width, max.y / height};
}

}  // namespace Harlune::Common::UI
