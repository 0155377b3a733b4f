#include "host/platformer/character_controller.h"

#include <algorithm>
#include <cmath>

#include "host/engine/log.h"
#include "host/engine/time.h"
#include "host/physics/box_collider2d.h"
#include "host/physics/physics2d.h"
#include "host/physics/rigidbody2d.h"
#include "host/platformer/health.h"

namespace host {

namespace {

// Moves below this are float noise from resting on a surface; dropping them keeps a
// character that stands still bit-for-bit still.
constexpr float kRestEpsilon = 1e-5f;
// A platform that jumps further than this in one step was placed, not moved: don't follow.
constexpr float kMaxFollow = 2.0f;

bool Within(const GameObject* o, const GameObject* root) {
    for (const GameObject* p = o; p && root; p = p->transform.parent())
        if (p == root) return true;
    return false;
}

/// The nearest solid (non-trigger) hit on the ray, ignoring the colliders of self and of
/// ignored (the platform being ridden, when its own move is followed).
RaycastHit2D NearestSolid(Vector2 origin, Vector2 direction, float distance, std::uint32_t mask,
                          const GameObject* self, const GameObject* ignored = nullptr) {
    for (const RaycastHit2D& hit : Physics2D::RaycastAll(origin, direction, distance, mask)) {
        if (hit.collider->isTrigger) continue;
        const GameObject* o = hit.collider->gameObject();
        if (!Within(o, self) && !Within(o, ignored)) return hit;
    }
    return {};
}

float Spread(float from, float to, int i, int count) {
    return count <= 1 ? (from + to) * 0.5f
                      : from + (to - from) * static_cast<float>(i) / (count - 1);
}

}  // namespace

void CharacterController::Awake() {
    box_ = gameObject()->GetComponent<BoxCollider2D>();
    if (!box_)
        Log::Warning("CharacterController on " + gameObject()->name + " has no BoxCollider2D");
    Rigidbody2D* body = gameObject()->GetComponent<Rigidbody2D>();
    if (!body) body = gameObject()->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    body->SetFreezeRotation(true);
    body_ = body;
}

Rect CharacterController::Bounds() const {
    const Vector3 p = transform().position();
    const Vector3 s = transform().localScale;
    const float sx = std::fabs(s.x), sy = std::fabs(s.y);
    Vector2 size{1, 1}, offset;
    if (box_) {
        size = box_->size;
        offset = box_->offset;
    }
    const float w = size.x * sx, h = size.y * sy;
    const float cx = p.x + offset.x * s.x, cy = p.y + offset.y * s.y;
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

CharacterController::Box CharacterController::CurrentBox() const {
    const Rect r = Bounds();
    return {r.x, r.x + r.width, r.y, r.y + r.height};
}

void CharacterController::Teleport(Vector2 worldPosition) {
    transform().SetPosition({worldPosition.x, worldPosition.y, transform().position().z});
    speed_ = {};
    holdLeft_ = knockLeft_ = 0;
    grounded_ = wasGrounded_ = false;
    collidingBelow_ = collidingAbove_ = collidingLeft_ = collidingRight_ = false;
    standingOn_.reset();
}

void CharacterController::Knock(Vector2 unitsPerSecond, float fadeSeconds) {
    speed_ = unitsPerSecond;
    knockSign_ = unitsPerSecond.x > 0 ? 1.0f : (unitsPerSecond.x < 0 ? -1.0f : 0.0f);
    knockLeft_ = knockSign_ != 0 && fadeSeconds > 0 ? fadeSeconds : 0;
    knockFade_ = knockLeft_ > 0 ? std::fabs(unitsPerSecond.x) / fadeSeconds : 0;
}

void CharacterController::Hold(float seconds) { holdLeft_ = std::max(holdLeft_, seconds); }

void CharacterController::FixedUpdate() {
    if (holdLeft_ > 0) {
        // Counted in whole steps so a hit-stop lasts the same on every machine.
        holdLeft_ -= Time::fixedDeltaTime;
        if (holdLeft_ < 1e-4f) holdLeft_ = 0;
        return;
    }
    Step(Time::fixedDeltaTime);
}

void CharacterController::Step(float seconds) {
    wasGrounded_ = grounded_;
    crushed_ = false;
    collidingBelow_ = collidingAbove_ = collidingLeft_ = collidingRight_ = false;

    const float startVy = speed_.y;
    speed_.y += gravity * gravityScale * seconds;
    speed_.y = std::max(speed_.y, -maxFallSpeed);
    // The mean of both speeds makes the arc exact under constant gravity, so a jump peaks at
    // the height it was computed for whatever the step length.
    float dx = speed_.x * seconds;
    float dy = (startVy + speed_.y) * 0.5f * seconds;

    Vector3 position = transform().position();
    if (!collisions_) {
        grounded_ = false;
        standingOn_.reset();
        transform().SetPosition({position.x + dx, position.y + dy, position.z});
        return;
    }

    FollowPlatform();
    if (crushed_) {
        if (Health* health = gameObject()->GetComponent<Health>()) health->Kill();
    }
    position = transform().position();
    Box box = CurrentBox();
    dx = MoveHorizontally(dx, box);
    box.left += dx;
    box.right += dx;
    dy = MoveVertically(dy, box);
    box.bottom += dy;
    box.top += dy;
    transform().SetPosition({position.x + dx, position.y + dy, position.z});

    ProbeBelow(box);
    if (knockLeft_ > 0) {
        knockLeft_ -= seconds;
        // Only the knock's own direction fades: a walk taking over is left alone.
        if (speed_.x * knockSign_ > 0)
            speed_.x = knockSign_ * std::max(0.0f, speed_.x * knockSign_ - knockFade_ * seconds);
        if (knockLeft_ <= 0) knockLeft_ = 0;
    }
    grounded_ = collidingBelow_ && speed_.y <= 0;
    if (grounded_ && speed_.y < 0) speed_.y = 0;
    if (!grounded_) standingOn_.reset();
    if (standingOn_) standingOnPosition_ = standingOn_->transform.position();
}

void CharacterController::FollowPlatform() {
    GameObject* platform = standingOn_.get();
    if (!platform || !wasGrounded_) return;
    const Vector3 now = platform->transform.position();
    const Vector3 delta = now - standingOnPosition_;
    if (delta.x == 0 && delta.y == 0) return;
    if (std::fabs(delta.x) > kMaxFollow || std::fabs(delta.y) > kMaxFollow) return;
    Box box = CurrentBox();
    const float savedSpeedX = speed_.x;
    const float dx = MoveHorizontally(delta.x, box);
    speed_.x = savedSpeedX;  // a wall stops the ride, not the walking
    collidingLeft_ = collidingRight_ = false;
    box.left += dx;
    box.right += dx;
    const float dy = FollowVertically(delta.y, box, platform);
    const Vector3 p = transform().position();
    transform().SetPosition({p.x + dx, p.y + dy, p.z});
}

float CharacterController::FollowVertically(float dy, const Box& box, GameObject* platform) {
    if (dy == 0) return 0;
    // The ride is cast like any move, the platform itself aside: a lift sinking past a wall's
    // top leaves the rider standing on the wall, one rising under a ceiling crushes him.
    const bool down = dy < 0;
    const float dir = down ? -1.0f : 1.0f;
    const float originY = down ? box.bottom + skinWidth : box.top - skinWidth;
    const float length = std::fabs(dy) + skinWidth;
    const int rays = std::max(2, verticalRays);
    float allowed = std::fabs(dy);
    GameObject* blocker = nullptr;
    for (int i = 0; i < rays; ++i) {
        const float x = Spread(box.left + skinWidth, box.right - skinWidth, i, rays);
        const RaycastHit2D h =
            NearestSolid({x, originY}, {0, dir}, length, platformMask, gameObject(), platform);
        if (!h) continue;
        const float free = std::max(0.0f, h.distance - skinWidth);
        if (free < allowed) {
            allowed = free;
            blocker = h.collider->gameObject();
        }
    }
    if (!blocker) return dy;
    if (down) {
        standingOn_ = blocker;  // what holds him now; the lift goes on without him
    } else {
        crushed_ = true;
    }
    if (allowed < kRestEpsilon) allowed = 0;
    return allowed * dir;
}

float CharacterController::MoveHorizontally(float dx, const Box& box) {
    if (dx == 0) return 0;
    const float dir = dx > 0 ? 1.0f : -1.0f;
    const float originX = dir > 0 ? box.right - skinWidth : box.left + skinWidth;
    const float length = std::fabs(dx) + skinWidth;
    const int rays = std::max(2, horizontalRays);
    float allowed = std::fabs(dx);
    bool hit = false;
    for (int i = 0; i < rays; ++i) {
        const float y = Spread(box.bottom + skinWidth, box.top - skinWidth, i, rays);
        const RaycastHit2D h =
            NearestSolid({originX, y}, {dir, 0}, length, platformMask, gameObject());
        if (!h) continue;
        const float free = std::max(0.0f, h.distance - skinWidth);
        if (free < allowed) allowed = free;
        hit = true;
    }
    if (hit) {
        (dir > 0 ? collidingRight_ : collidingLeft_) = true;
        if (allowed < std::fabs(dx)) speed_.x = 0;
    }
    if (allowed < kRestEpsilon) allowed = 0;
    return allowed * dir;
}

float CharacterController::MoveVertically(float dy, const Box& box) {
    if (dy == 0) return 0;
    const bool down = dy < 0;
    const float dir = down ? -1.0f : 1.0f;
    const float originY = down ? box.bottom + skinWidth : box.top - skinWidth;
    const float length = std::fabs(dy) + skinWidth;
    // One-way platforms only count on the way down. A ray that starts inside a collider
    // does not hit it, so feet below a platform's top (jumping up through it) pass on.
    const std::uint32_t mask = down ? platformMask | oneWayPlatformMask : platformMask;
    const int rays = std::max(2, verticalRays);
    float travel = dy;  // signed; down moves may become small up moves out of a surface
    bool hit = false;
    GameObject* under = nullptr;
    for (int i = 0; i < rays; ++i) {
        const float x = Spread(box.left + skinWidth, box.right - skinWidth, i, rays);
        const RaycastHit2D h = NearestSolid({x, originY}, {0, dir}, length, mask, gameObject());
        if (!h) continue;
        const float move = (h.distance - skinWidth) * dir;
        if (down ? move > travel : move < travel) {
            travel = move;
            under = h.collider->gameObject();
        }
        hit = true;
    }
    if (!hit) return dy;
    if (down) {
        collidingBelow_ = true;
        if (speed_.y < 0) speed_.y = 0;
        if (under) standingOn_ = under;
    } else {
        collidingAbove_ = true;
        if (speed_.y > 0) speed_.y = 0;  // head bump
        travel = std::max(0.0f, travel);
    }
    if (std::fabs(travel) < kRestEpsilon) travel = 0;
    return travel;
}

void CharacterController::ProbeBelow(const Box& box) {
    if (speed_.y > 0) return;
    const float originY = box.bottom + skinWidth;
    const float length = skinWidth * 3;
    const int rays = std::max(2, verticalRays);
    for (int i = 0; i < rays; ++i) {
        const float x = Spread(box.left + skinWidth, box.right - skinWidth, i, rays);
        const RaycastHit2D h = NearestSolid({x, originY}, {0, -1}, length,
                                            platformMask | oneWayPlatformMask, gameObject());
        if (!h) continue;
        collidingBelow_ = true;
        standingOn_ = h.collider->gameObject();
        return;
    }
}

}  // namespace host
