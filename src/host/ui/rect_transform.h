#pragma once

#include "host/engine/math.h"
#include "host/engine/object.h"

namespace host {

/// The layout rectangle of an interface element, relative to its parent rectangle:
/// anchors as fractions of the parent, pivot as a fraction of itself, size and offset in
/// reference pixels.
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    /// Stretches over the whole parent.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
    /// This rectangle in the parent's space, given the parent's rectangle.
    Rect Resolve(Rect parent) const;
};

}  // namespace host
