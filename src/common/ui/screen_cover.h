#pragma once

#include "host/engine/object.h"

namespace Harlune::Common::UI {

/// Keeps the rectangle on its object over the whole screen, whatever its parent's rectangle
/// (a popup's backdrop inside a safe-area panel still dims what sits under a notch).
/// Re-fitted after every frame's updates, so it follows the safe-area panels above it.
class ScreenCover : public host::Behaviour {
public:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Fit();
};

}  // namespace Harlune::Common::UI
