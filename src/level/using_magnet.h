#pragma once

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class CircleCollider2D;
class Magnet;
}  // namespace host

/// The hero's coin magnet: off when the level opens, on for the rest of the level once
/// granted.
class UsingMagnet : public host::Behaviour {
public:
    host::Ref<host::Magnet> magnetic;
    /// The magnet's attracting circle (a trigger on the same object).
    host::Ref<host::CircleCollider2D> circleCollider;

    /// Switches the magnet on. Bound to the magnet offer's channel.
    void UsingMaget();

    void Start() override;
};
