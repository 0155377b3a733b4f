#pragma once

#include <cmath>

#include "host/engine/math.h"

namespace host {

/// A 2D affine map (x, y) → (a·x + c·y + tx, b·x + d·y + ty), for placing drawn things
/// through a hierarchy of positions, rotations and scales.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    /// Position, rotation (degrees counter-clockwise) and scale, applied scale first.
    static Affine2 Place(Vector2 position, float rotationDegrees, Vector2 scale) {
        const float radians = rotationDegrees * 3.14159265358979f / 180;
        const float cs = std::cos(radians), sn = std::sin(radians);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
    }
    /// This map after other: (this * other)(p) = this(other(p)).
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// How much lengths along x and along y grow (the scale, whatever the rotation).
    Vector2 Stretch() const { return {std::hypot(a, b), std::hypot(c, d)}; }
    /// The rotation of the x axis, degrees counter-clockwise.
    float RotationDegrees() const { return std::atan2(b, a) * 180 / 3.14159265358979f; }
    /// Whether the map mirrors (negative determinant).
    bool Mirrors() const { return a * d - b * c < 0; }
};

}  // namespace host
