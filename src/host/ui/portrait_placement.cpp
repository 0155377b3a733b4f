#include "host/ui/portrait_placement.h"

#include "host/ui/layout.h"
#include "host/ui/rect_transform.h"

namespace host {

void PortraitPlacement::Update() {
    auto* rect = gameObject()->GetComponent<RectTransform>();
    if (!rect) return;
    if (!captured_) {
        landscapeMin_ = rect->anchorMin;
        landscapeMax_ = rect->anchorMax;
        landscapePosition_ = rect->anchoredPosition;
        captured_ = true;
    }
    if (UiLayout::IsPortrait()) {
        rect->anchorMin = rect->anchorMax = anchor;
        rect->anchoredPosition = position;
    } else {
        rect->anchorMin = landscapeMin_;
        rect->anchorMax = landscapeMax_;
        rect->anchoredPosition = landscapePosition_;
    }
}

}  // namespace host
