#pragma once

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class RectTransform;
}  // namespace host

namespace Harlune::Common::UI {

/// Keeps the panel's rectangle (on the same object) inside the screen's safe area, re-fitted
/// every frame so rotations and safe-area changes apply at once. The bounds only ever shrink
/// the safe area further; a disabled axis spans the whole screen.
class SafeArea : public host::Behaviour {
public:
    /// Bounds as fractions of the screen size, 0..1.
    class Dimension {
    public:
        Dimension(float minPercentage, float maxPercentage)
            : min(minPercentage), max(maxPercentage) {}
        float Min() const { return min; }
        float Max() const { return max; }

    private:
        float min;
        float max;
    };

    /// Fit the left and right edges to the safe area.
    bool isHorizontal = true;
    Dimension horizontalDimension{0, 1};
    /// Fit the bottom and top edges to the safe area.
    bool isVertical = true;
    Dimension verticalDimension{0, 1};

    bool IsHorizontal() const { return isHorizontal; }
    void SetIsHorizontal(bool value) { isHorizontal = value; }
    Dimension HorizontalDimension() const { return horizontalDimension; }
    void SetHorizontalDimension(Dimension value) { horizontalDimension = value; }
    bool IsVertical() const { return isVertical; }
    void SetIsVertical(bool value) { isVertical = value; }
    Dimension VerticalDimension() const { return verticalDimension; }
    void SetVerticalDimension(Dimension value) { verticalDimension = value; }

    /// Sets the rectangle's anchors from host::Screen's safe area and size.
    void Update() override;

private:
    // Looked up on the first frame and kept.
    host::Ref<host::RectTransform> cachedRect;
    bool hasCachedRect = false;
};

}  // namespace Harlune::Common::UI
