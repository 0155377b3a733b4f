#pragma once

#include "host/engine/math.h"
#include "host/engine/object.h"

namespace host {

/// Scales its object down, never up, so that its rectangle and everything drawn under it
/// stays inside its parent's rectangle less a margin: a panel laid out for a landscape
/// screen shown whole on a portrait one. The scale is about the object's pivot and is
/// re-fitted after every frame's updates (so it follows a resized window); it multiplies
/// whatever else scales the object (a popup's zoom tween), never replacing it. What lies
/// under a RectMask counts only inside the mask.
class FitInside : public Behaviour {
public:
    /// Reference units kept free between the content and the parent's edges.
    float margin = 24;
    /// Reference units kept free between the content and the parent's top edge instead,
    /// when not negative (room for a bar drawn over the top of the screen).
    float topMargin = -1;

    /// The scale it applies now (1 when the content fits as laid out).
    float fit() const { return fit_; }
    /// The scale it would apply if it fitted now (a hidden popup's, as it will first show).
    float Measured() const;

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Fit();

    float fit_ = 1;
    Vector3 base_{1, 1, 1};     // the object's scale before the fit was applied
    Vector3 applied_{1, 1, 1};  // the scale written last, to tell when someone else wrote
};

}  // namespace host
