#include "host/ui/keep_readable.h"

#include <cmath>

namespace host {

void KeepReadable::LateUpdate() {
    float& own = transform().localRotationZ;
    const float applied = base_ + (flipped_ ? 180.0f : 0.0f);
    if (!captured_ || own != applied) base_ = own;  // first look, or someone turned it since
    captured_ = true;
    float total = base_;
    for (const GameObject* o = transform().parent(); o; o = o->transform.parent())
        total += o->transform.localRotationZ;
    // Upright within a quarter turn either way; exactly sideways counts as readable.
    const float turn = std::remainder(total, 360.0f);
    flipped_ = std::fabs(turn) > 90.0f;
    own = base_ + (flipped_ ? 180.0f : 0.0f);
}

}  // namespace host
