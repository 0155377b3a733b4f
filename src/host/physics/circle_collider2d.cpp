/*
 * Builds the circle collider's one fixture from its radius and the frame.
 */
#include "host/physics/circle_collider2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "host/physics/physics_world.h"

namespace host {

void CircleCollider2D::AddShapes(const ShapeFrame& frame) {
    const float r = radius * std::max(std::abs(frame.scale.x), std::abs(frame.scale.y));
    // Written as a negation so that a NaN radius, which fails every comparison, is rejected too.
    if (!(r >= b2_linearSlop)) {
        WarnDegenerate("the circle radius");
        return;
    }
    b2CircleShape shape;
    shape.m_p = ToB2(ToBody(frame, offset));
    shape.m_radius = r;
    AddFixture(shape);
}

}  // namespace host
