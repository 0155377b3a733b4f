/*
 * Frames a target by easing the view size, look-ahead and centre through Damp, each with its own
 * velocity. LateUpdate measures the target's speed first, since it drives the zoom goal and the
 * facing, and eases the size before the centre, because Clamp depends on it. Shake and the final
 * clamp are added only to the shown position and remembered in lastShake_, so the followed point
 * stays undisturbed. SnapToTarget sets the same state in one go, without easing.
 */
#include "host/platformer/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "host/engine/object.h"
#include "host/engine/time.h"
#include "host/platformer/character_controller.h"
#include "host/render/camera.h"
#include "host/ui/screen.h"

namespace host {

namespace {

/// One step of a critically damped spring towards goal, solved exactly, so the path is the
/// same whatever the frame length. smoothTime is roughly the time to cover the distance.
void Damp(float& value, float& velocity, float goal, float smoothTime, float dt) {
    if (dt <= 0) return;
    if (smoothTime <= 0) {
        value = goal;
        velocity = 0;
        return;
    }
    // From value 0 at rest towards 10, with smoothTime 0.2 and dt 0.1: omega is 10, offset -10, k
    // -100 and decay about 0.37, so value becomes about 2.6 and velocity about 37.
    const float omega = 2 / smoothTime;
    const float offset = value - goal;
    const float k = velocity + omega * offset;
    const float decay = std::exp(-omega * dt);
    value = goal + (offset + k * dt) * decay;
    velocity = (velocity - omega * k * dt) * decay;
}

float Aspect() {
    return Screen::height > 0 ? static_cast<float>(Screen::width) / Screen::height : 16.0f / 9;
}

}  // namespace

CameraController* CameraController::Instance() { return instance_.get(); }

void CameraController::Awake() {
    instance_ = this;
    following_ = FollowsAtStart;
    const Vector3 p = transform().position();
    centre_ = {p.x, p.y};
}

void CameraController::OnDestroy() {
    // Another controller may have taken over in its Awake before this one is destroyed; its
    // registration must survive.
    if (instance_.get() == this) instance_.reset();
}

void CameraController::Start() {
    if (Camera* cam = camera()) cam->orthographicSize = ZoomGoal();
    if (Target && following_) SnapToTarget();
}

Camera* CameraController::camera() const { return gameObject()->GetComponent<Camera>(); }

float CameraController::ZoomGoal() const {
    // At speed 5 of 10, zooms of 5 and 6 give 5.5. A MaxSpeed of zero or less keeps the size at
    // MinimumZoom.
    const float t = MaxSpeed > 0 ? std::clamp(speed_ / MaxSpeed, 0.0f, 1.0f) : 0;
    return Lerp(MinimumZoom, MaximumZoom, t);
}

Vector2 CameraController::Clamp(Vector2 c, float orthographicSize) const {
    if (LevelBounds.width <= 0 || LevelBounds.height <= 0) return c;
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * Aspect();
    auto clampAxis = [](float v, float lo, float size, float half) {
        // A level narrower than the view is centred instead.
        if (size <= 2 * half) return lo + size / 2;
        // A level from 0 to 40 seen with a half-width of 8 keeps the centre between 8 and 32. The
        // return above also ensures the lower limit never exceeds the upper one, which std::clamp
        // requires.
        return std::clamp(v, lo + half, lo + size - half);
    };
    return {clampAxis(c.x, LevelBounds.x, LevelBounds.width, halfW),
            clampAxis(c.y, LevelBounds.y, LevelBounds.height, halfH)};
}

Vector2 CameraController::Goal(Vector2 targetPosition) const {
    return {targetPosition.x + lookAhead_, targetPosition.y + VerticalOffset};
}

// Changes anchorY_ and falling_ as well as returning the height, so LateUpdate must call it before
// it eases y, which reads falling_.
float CameraController::AnchorY(float targetY) {
    // The controller that moves the target: on its object or on one of its parents.
    const CharacterController* body = nullptr;
    for (GameObject* o = Target.gameObject(); o && !body; o = o->transform.parent())
        body = o->GetComponent<CharacterController>();
    // On the ground, after a reset, or without a working controller, the anchor takes the target's
    // height directly.
    if (!haveAnchor_ || !body || !body->enabled() || body->IsGrounded()) {
        anchorY_ = targetY;
        haveAnchor_ = true;
        falling_ = false;
    } else {
        // Tested before the clamp, which would pull the anchor along and hide the drop. From
        // anchor 0 with zones 3.5 and 0.5, a target at 3 leaves it at 0, one at 5 lifts it to 1.5,
        // and one at -2 lowers it to -1.5 and sets falling_.
        falling_ = targetY < anchorY_ - DeadZoneBelow;
        anchorY_ = std::clamp(anchorY_, targetY - DeadZoneAbove, targetY + DeadZoneBelow);
    }
    return anchorY_;
}

float CameraController::TargetSpeed(float dt) {
    const Vector3 p = Target->position();
    const Vector2 now{p.x, p.y};
    // The first sample after a reset only stores the position, so a jump in place is not taken for
    // speed.
    if (haveLastTarget_ && dt > 0) {
        const Vector2 d = now - lastTarget_;
        const float vx = d.x / dt;
        // Slow drift keeps the last facing, so the look-ahead does not swing at rest.
        if (std::fabs(vx) > 0.5f) facing_ = vx > 0 ? 1.0f : -1.0f;
        // Physics moves the target only on fixed steps, so raw frame speeds flicker between
        // zero and more; a short low-pass keeps the zoom goal steady.
        const float raw =
            std::min(std::sqrt(d.x * d.x + d.y * d.y) / dt, 4 * std::max(MaxSpeed, 1.0f));
        // A frame of 0.1 s closes about 63% of the gap. The cap on raw keeps a sudden jump of the
        // target from swamping the average.
        const float blend = 1 - std::exp(-dt / 0.1f);
        speed_ += (raw - speed_) * blend;
    }
    lastTarget_ = now;
    haveLastTarget_ = true;
    return speed_;
}

void CameraController::Shake(float amplitude, float durationSeconds) {
    if (amplitude <= 0 || durationSeconds <= 0) return;
    // The strength left now, not the starting one: an amplitude of 1 halfway through counts as
    // 0.5, so a new shake of 0.6 replaces it and one of 0.4 is dropped.
    const float current = shakeDuration_ > 0 ? shakeAmplitude_ * shakeLeft_ / shakeDuration_ : 0;
    if (amplitude < current) return;
    shakeAmplitude_ = amplitude;
    shakeDuration_ = durationSeconds;
    shakeLeft_ = durationSeconds;
}

void CameraController::SnapToTarget() {
    Camera* cam = camera();
    if (!Target) return;
    speed_ = 0;
    haveLastTarget_ = false;
    // With dt 0 this only stores the new position as the baseline for the next frame's speed.
    TargetSpeed(0);
    lookAhead_ = facing_ * LookAheadDistance;
    lookAheadVelocity_ = 0;
    zoomVelocity_ = 0;
    const float size = ZoomGoal();
    if (cam) cam->orthographicSize = size;
    const Vector3 p = Target->position();
    // Makes AnchorY take the target's present height even if it is in the air.
    haveAnchor_ = false;
    centre_ = Clamp(Goal({p.x, AnchorY(p.y)}), size);
    centreVelocity_ = {};
    const Vector3 mine = transform().position();
    transform().SetPosition({centre_.x, centre_.y, mine.z});
}

void CameraController::LateUpdate() {
    const float dt = Time::deltaTime;
    Camera* cam = camera();
    float size = cam ? cam->orthographicSize : MinimumZoom;

    if (following_ && Target) {
        TargetSpeed(dt);
        Damp(size, zoomVelocity_, ZoomGoal(), ZoomSmoothTime, dt);
        if (cam) cam->orthographicSize = size;
        Damp(lookAhead_, lookAheadVelocity_, facing_ * LookAheadDistance, LookAheadSmoothTime, dt);
        const Vector3 p = Target->position();
        const Vector2 goal = Clamp(Goal({p.x, AnchorY(p.y)}), size);
        Damp(centre_.x, centreVelocity_.x, goal.x, FollowSmoothTime, dt);
        // A fall is fast: the view keeps up at twice the pace, so what lies below shows.
        Damp(centre_.y, centreVelocity_.y, goal.y,
             falling_ ? FollowSmoothTime / 2 : FollowSmoothTime, dt);
        const float highest = centre_.y + size - TopMargin;
        // Bypasses the damping: with size 5, margin 3.2 and centre 10 the limit is 11.8, so a
        // target at 13 lifts the centre by 1.2 at once.
        if (p.y > highest) centre_.y += p.y - highest;
    } else {
        // Not following: the camera stays where it was put (by us or a cut-scene).
        haveLastTarget_ = false;
        haveAnchor_ = false;
        const Vector3 p = transform().position();
        // Takes off what the last frame added; otherwise the shake would build up in the centre
        // and the camera would drift.
        centre_ = Vector2{p.x, p.y} - lastShake_;
        centreVelocity_ = {};
    }

    Vector2 shown = centre_;
    lastShake_ = {};
    if (shakeLeft_ > 0) {
        shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
        const float strength =
            shakeAmplitude_ * (shakeDuration_ > 0 ? shakeLeft_ / shakeDuration_ : 0);
        // A xorshift generator giving -1 to 1 in steps of 0.001. The seed must not be zero, or it
        // would stay zero.
        auto next = [this] {
            shakeSeed_ ^= shakeSeed_ << 13;
            shakeSeed_ ^= shakeSeed_ >> 17;
            shakeSeed_ ^= shakeSeed_ << 5;
            return static_cast<float>(shakeSeed_ % 2001) / 1000.0f - 1;
        };
        const float sx = next();
        const float sy = next();
        lastShake_ = {sx * strength, sy * strength};
        shown = shown + lastShake_;
        if (shakeLeft_ <= 0) shakeDuration_ = shakeAmplitude_ = 0;
    }
    const Vector2 clamped = Clamp(shown, size);
    // Includes the clamp's correction, so that subtracting lastShake_ from the shown position
    // gives back centre_.
    lastShake_ = lastShake_ + (clamped - shown);
    shown = clamped;
    const Vector3 mine = transform().position();
    transform().SetPosition({shown.x, shown.y, mine.z});
}

}  // namespace host
