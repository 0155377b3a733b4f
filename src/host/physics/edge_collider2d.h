#pragma once

#include <vector>

#include "host/engine/math.h"
#include "host/physics/collider2d.h"

namespace host {

/// An open line through points (local space, offset added), solid from both sides: ground
/// and platform surfaces. Needs two points at least.
class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vector2> points{{-0.5f, 0}, {0.5f, 0}};

protected:
    void AddShapes(const ShapeFrame& frame) override;
    bool ShapeChanged() const override { return points != builtPoints_; }
    void RememberShape() override { builtPoints_ = points; }

private:
    std::vector<Vector2> builtPoints_;
};

}  // namespace host
