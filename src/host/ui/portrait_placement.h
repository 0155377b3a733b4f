#pragma once

#include <optional>

#include "host/engine/math.h"
#include "host/engine/object.h"

namespace host {

/// A second placement of the RectTransform on its object, used while the screen is taller
/// than it is wide (UiLayout::IsPortrait); the placement it was built with returns when the
/// screen turns back. Checked every frame, so a resized window switches at once.
class PortraitPlacement : public Behaviour {
public:
    Vector2 anchor{0.5f, 0.5f};   ///< both anchors, as fractions of the parent
    Vector2 position;             ///< the anchored position, reference units
    std::optional<Vector2> size;  ///< the size upright (reference units); unset: unchanged

    void Update() override;
    /// Puts the object in the placement for the screen's shape now, as every frame's Update
    /// does: for an object made after this frame's updates (a list's new row) that must stand
    /// right in the frame drawn next.
    void Apply();

private:
    bool captured_ = false;
    Vector2 landscapeMin_, landscapeMax_, landscapePosition_, landscapeSize_;
};

}  // namespace host
