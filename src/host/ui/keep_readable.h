#pragma once

#include "host/engine/object.h"

namespace host {

/// Keeps writing on a turning parent from reading upside down: once the turns above it bring
/// the object more than a quarter turn from upright, it turns half a turn more about its own
/// centre (a label on the lower half of a wheel reads rim-outwards instead of standing on its
/// head). Checked after every frame's updates and tweens, so it follows a spinning parent.
class KeepReadable : public Behaviour {
public:
    /// Whether the half turn is applied now.
    bool flipped() const { return flipped_; }

    void LateUpdate() override;

private:
    bool captured_ = false;
    bool flipped_ = false;
    float base_ = 0;  // the object's own turn before any flip
};

}  // namespace host
