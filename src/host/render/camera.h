#pragma once

#include "host/engine/math.h"
#include "host/engine/object.h"

namespace host {

/// An orthographic view of the world, centred on its object's position. The view is
/// 2 × orthographicSize world units tall and as wide as the screen's aspect allows.
class Camera : public Behaviour {
public:
    /// Half the view height in world units. The default shows the 1080 px reference
    /// height as 64 px per unit, so art appears at its drawn size on a reference screen.
    float orthographicSize = 1080.0f / 64 / 2;
    /// What the world is drawn over (the sky colour of the art direction).
    Color backgroundColor{0x7E / 255.0f, 0xC8 / 255.0f, 0xF2 / 255.0f, 1};

    /// The camera that draws the world: the first active one tagged "MainCamera", else the
    /// first active one, in scene order; nullptr when there is none.
    static Camera* main();

    /// Screen pixels per world unit on the current Screen.
    float pixelsPerUnit() const;
    /// A world position in screen pixels (origin top-left, y down).
    Vector2 WorldToScreenPoint(Vector3 world) const;
    /// A screen pixel (origin top-left) in the world, at z = 0.
    Vector3 ScreenToWorldPoint(Vector2 pixel) const;
};

}  // namespace host
