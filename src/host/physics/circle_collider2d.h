#pragma once

#include "host/physics/collider2d.h"

namespace host {

/// A circle around offset; a non-uniform scale uses its larger axis.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    void AddShapes(const ShapeFrame& frame) override;
    bool ShapeChanged() const override { return radius != builtRadius_; }
    void RememberShape() override { builtRadius_ = radius; }

private:
    float builtRadius_ = 0;
};

}  // namespace host
