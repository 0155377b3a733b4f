/*
 * Builds the box collider's one polygon fixture from its size and the frame.
 */
#include "host/physics/box_collider2d.h"

#include <cmath>

#include <box2d/box2d.h>

#include "host/physics/physics_world.h"

namespace host {

void BoxCollider2D::AddShapes(const ShapeFrame& frame) {
    // A mirrored object has a negative scale; abs keeps the half extents positive: 2 * -3 gives 3.
    const float halfWidth = std::abs(size.x * frame.scale.x) / 2;
    const float halfHeight = std::abs(size.y * frame.scale.y) / 2;
    if (halfWidth < b2_linearSlop || halfHeight < b2_linearSlop) {
        WarnDegenerate("the box size");
        return;
    }
    b2PolygonShape shape;
    shape.SetAsBox(halfWidth, halfHeight, ToB2(ToBody(frame, offset)), frame.angleRadians);
    AddFixture(shape);
}

}  // namespace host
