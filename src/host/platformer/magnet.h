#pragma once

#include <vector>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {

class CircleCollider2D;
class Collider2D;
class Magnetic;

/// On the hero: while enabled, objects with a Magnetic that enter the magnet's trigger
/// circle (a CircleCollider2D on this object) fly to it. Disabling it lets them go.
class Magnet : public Behaviour {
public:
    /// The attracting circle; found on this object at Awake when not set.
    Ref<CircleCollider2D> Collider;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    void Attract(Collider2D* other);
    bool Attracting() const;
    std::vector<Ref<Magnetic>> pulled_;
};

}  // namespace host
