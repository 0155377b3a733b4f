#include "host/physics/edge_collider2d.h"

#include <box2d/box2d.h>

#include "host/physics/physics_world.h"

namespace host {

void EdgeCollider2D::AddShapes(const ShapeFrame& frame) {
    // One two-sided edge per segment: Box2D's chains collide from one side only.
    bool any = false;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const b2Vec2 a = ToB2(ToBody(frame, offset + points[i]));
        const b2Vec2 b = ToB2(ToBody(frame, offset + points[i + 1]));
        if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) continue;
        b2EdgeShape shape;
        shape.SetTwoSided(a, b);
        AddFixture(shape);
        any = true;
    }
    if (!any) WarnDegenerate("the edge length");
}

}  // namespace host
