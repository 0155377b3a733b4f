/*
 * Makes Magnetic objects follow this object while its circle is active. They arrive by two ways,
 * an overlap query when the magnet switches on and trigger entries afterwards, and both end in
 * Attract. The pulled_ list remembers them so that OnDisable can release them.
 */
#include "host/platformer/magnet.h"

#include <algorithm>
#include <cmath>

#include "host/physics/circle_collider2d.h"
#include "host/physics/physics2d.h"
#include "host/platformer/magnetic.h"

namespace host {

void Magnet::Awake() {
    if (!Collider) Collider = gameObject()->GetComponent<CircleCollider2D>();
}

bool Magnet::Attracting() const {
    return isActiveAndEnabled() && Collider && Collider->isActiveAndEnabled();
}

void Magnet::OnEnable() {
    if (!Attracting()) return;
    // What already lies inside the circle when the magnet switches on is pulled too.
    const Vector3 at = Collider->transform().position();
    const Vector3 scale = Collider->transform().localScale;
    // The larger axis sets the radius: a scale of (2, -3) and a radius of 1 search 3 units. The
    // offset keeps the signs, so a mirrored object mirrors its centre.
    const float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
    const Vector2 centre{at.x + Collider->offset.x * scale.x, at.y + Collider->offset.y * scale.y};
    for (Collider2D* other :
         Physics2D::OverlapCircleAll(centre, Collider->radius * s, LayerMask::kAllLayers))
        Attract(other);
}

void Magnet::OnDisable() {
    for (auto& magnetic : pulled_)
        if (magnetic) magnetic->StopFollowing();
    pulled_.clear();
}

void Magnet::OnTriggerEnter2D(Collider2D* other) {
    if (!Attracting() || !other) return;
    // The hooks of every collider of this object arrive here; only the circle attracts.
    if (!Collider->IsTouching(other)) return;
    Attract(other);
}

void Magnet::Attract(Collider2D* other) {
    if (!other || other->gameObject() == gameObject()) return;
    Magnetic* magnetic = other->gameObject()->GetComponent<Magnetic>();
    if (!magnetic || !magnetic->isActiveAndEnabled()) return;
    magnetic->StartFollowing(&transform());
    // Drops dead entries and any earlier one for this object, so each is listed once.
    std::erase_if(pulled_,
                  [magnetic](const Ref<Magnetic>& m) { return !m || m.get() == magnetic; });
    pulled_.emplace_back(magnetic);
}

}  // namespace host
