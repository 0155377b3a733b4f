#pragma once

#include "host/engine/math.h"
#include "host/physics/collider2d.h"

namespace host {

/// A rectangle of the given full size around offset, turned with the object.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};

protected:
    void AddShapes(const ShapeFrame& frame) override;
    bool ShapeChanged() const override { return size != builtSize_; }
    void RememberShape() override { builtSize_ = size; }

private:
    Vector2 builtSize_;
};

}  // namespace host
