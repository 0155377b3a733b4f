/*
 * Moves its object towards a target at constant speed, in x and y only. StartFollowing stores the
 * object owning the transform as a Ref, and Update does nothing once that is empty.
 */
#include "host/platformer/magnetic.h"

#include <cmath>

#include "host/engine/time.h"
#include "host/engine/transform_ref.h"

namespace host {

void Magnetic::StartFollowing(Transform* target) { target_ = OwnerOfTransform(target); }

void Magnetic::StopFollowing() { target_.reset(); }

bool Magnetic::IsFollowing() const { return static_cast<bool>(target_); }

void Magnetic::OnDisable() { target_.reset(); }

void Magnetic::Update() {
    if (!target_ || !isActiveAndEnabled()) return;
    const Vector3 here = transform().position();
    const Vector3 goal = target_->transform.position();
    const float dx = goal.x - here.x;
    const float dy = goal.y - here.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float step = Speed * Time::deltaTime;
    // Landing exactly on the goal prevents overshoot and a division by zero below. The target
    // stays set, so following continues.
    if (distance <= step || distance <= 0) {
        transform().SetPosition({goal.x, goal.y, here.z});
        return;
    }
    // A step of 0.2 over a distance of 1 covers a fifth of the way.
    const float k = step / distance;
    transform().SetPosition({here.x + dx * k, here.y + dy * k, here.z});
}

}  // namespace host
