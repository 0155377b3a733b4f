/*
 * Resolves anchors, pivot, offset and size into a concrete rectangle in the parent's space.
 */
#include "host/ui/rect_transform.h"

namespace host {

Rect RectTransform::Resolve(Rect parent) const {
    const float left = parent.x + anchorMin.x * parent.width;
    const float right = parent.x + anchorMax.x * parent.width;
    const float bottom = parent.y + anchorMin.y * parent.height;
    const float top = parent.y + anchorMax.y * parent.height;
    // Equal anchors leave sizeDelta as the whole size; anchors 0 and 1 in a 400-wide parent with
    // sizeDelta.x = -20 give 380.
    const float width = (right - left) + sizeDelta.x;
    const float height = (top - bottom) + sizeDelta.y;
    // The anchored position moves the pivot from the anchors' pivot point.
    const float pivotX = left + (right - left) * pivot.x + anchoredPosition.x;
    const float pivotY = bottom + (top - bottom) * pivot.y + anchoredPosition.y;
    return {pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
}

}  // namespace host
