#pragma once

#include "host/engine/object.h"

namespace host {
class Collider2D;
}

/// A zone that sets the camera's zoom (orthographic half-height, in units) when the hero
/// enters; it stays until another zone sets it.
class Vonk_ZoomCamera : public host::Behaviour {
public:
    /// Orthographic half-height in world units.
    float zoomValue = 7;

    /// A collider tagged "Player" sets both zoom bounds of the camera controller, if any.
    void OnTriggerEnter2D(host::Collider2D* other) override;
};
