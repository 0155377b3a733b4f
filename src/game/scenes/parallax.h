#pragma once

#include "host/engine/math.h"
#include "host/engine/object.h"

/// A backdrop layer that stays behind the camera: it follows a share of the camera's
/// travel (1: fixed on screen like the sky, less: far hills drifting slower than the
/// ground), repeats its children every `period` units so it never runs out, and scales
/// with the camera's zoom so it always covers the view.
class Parallax : public host::Behaviour {
public:
    /// Share of the camera's horizontal travel the layer follows (0..1).
    float follow = 1;
    /// Width of one copy of the layer's picture at the reference zoom, in world units.
    float period = 30;
    /// Height of the layer's centre above the camera's centre at the reference zoom.
    float height = 0;
    /// Stretch the picture (of `size` units at the reference zoom) until it covers the
    /// whole view, whatever the window's shape: for the sky, which has no copies.
    bool cover = false;
    host::Vector2 size{30, 16.875f};

    void LateUpdate() override;
};
