/*
 * Switches one RectTransform between the rectangle it was built with and a second one for portrait
 * screens, rewriting all four fields on each call.
 */
#include "host/ui/portrait_placement.h"

#include "host/ui/layout.h"
#include "host/ui/rect_transform.h"

namespace host {

void PortraitPlacement::Update() { Apply(); }

void PortraitPlacement::Apply() {
    auto* rect = gameObject()->GetComponent<RectTransform>();
    if (!rect) return;
    // Taken once, before the first portrait write, which would otherwise destroy the built values
    // needed for the way back.
    if (!captured_) {
        landscapeMin_ = rect->anchorMin;
        landscapeMax_ = rect->anchorMax;
        landscapePosition_ = rect->anchoredPosition;
        landscapeSize_ = rect->sizeDelta;
        captured_ = true;
    }
    if (UiLayout::IsPortrait()) {
        rect->anchorMin = rect->anchorMax = anchor;
        rect->anchoredPosition = position;
        rect->sizeDelta = size.value_or(landscapeSize_);
    } else {
        rect->anchorMin = landscapeMin_;
        rect->anchorMax = landscapeMax_;
        rect->anchoredPosition = landscapePosition_;
        rect->sizeDelta = landscapeSize_;
    }
}

}  // namespace host
