#pragma once

#include <cstdint>

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/platformer/platformer_layers.h"

namespace host {

class BoxCollider2D;
class Rigidbody2D;

/// A kinematic mover for characters: applies gravity to its speed, then moves its object by
/// ray casts from inside its BoxCollider2D (horizontal first, then vertical) so it stops at
/// walls, floors and ceilings. Needs a Rigidbody2D (made kinematic, rotation frozen) and a
/// BoxCollider2D on the same object. Moves in FixedUpdate only, with Time::fixedDeltaTime,
/// so the same inputs give the same positions.
class CharacterController : public Behaviour {
public:
    /// Units per second squared, negative (pulls down).
    float gravity = -30;
    float gravityScale = 1;
    /// Units per second; the fastest the controller falls.
    float maxFallSpeed = 30;
    /// What stops the character from every side.
    std::uint32_t platformMask = PlatformerLayers::kSolidMask;
    /// What stops the character only while it moves down with its feet above the top.
    std::uint32_t oneWayPlatformMask = PlatformerLayers::kOneWayMask;
    /// World units the rays start inside the box; keeps the box from touching what it hits.
    float skinWidth = 0.02f;
    /// Rays per side (at least 2).
    int horizontalRays = 4;
    int verticalRays = 4;

    /// Current speed, units per second.
    Vector2 Speed() const { return speed_; }
    void SetForce(Vector2 unitsPerSecond) { speed_ = unitsPerSecond; }
    void SetHorizontalForce(float x) { speed_.x = x; }
    void SetVerticalForce(float y) { speed_.y = y; }
    void AddForce(Vector2 unitsPerSecond) { speed_ = speed_ + unitsPerSecond; }
    void AddHorizontalForce(float x) { speed_.x += x; }
    void AddVerticalForce(float y) { speed_.y += y; }
    /// A push that plays out by itself: the speed becomes unitsPerSecond and its horizontal
    /// part fades linearly to nothing over fadeSeconds (whoever walks the character should
    /// leave the speed alone that long). Its moves are cast like any other, so a wall stops it.
    void Knock(Vector2 unitsPerSecond, float fadeSeconds);
    /// Stands the character still for that many seconds of fixed steps (no gravity, no
    /// move, no contact changes) and keeps its speed for afterwards: a hit-stop. A longer hold
    /// already running is not shortened.
    void Hold(float seconds);
    /// A hold is running.
    bool Held() const { return holdLeft_ > 0; }

    /// Standing on something after the last step (not while moving up).
    bool IsGrounded() const { return grounded_; }
    /// A short cast under the feet hit a platform after the last step.
    bool IsCollidingBelow() const { return collidingBelow_; }
    bool IsCollidingAbove() const { return collidingAbove_; }
    bool IsCollidingLeft() const { return collidingLeft_; }
    bool IsCollidingRight() const { return collidingRight_; }
    /// Vertical speed below zero and not grounded.
    bool IsFalling() const { return speed_.y < 0 && !grounded_; }
    /// Grounded after the last step and not after the one before.
    bool JustGotGrounded() const { return grounded_ && !wasGrounded_; }
    /// Places the object at once (its feet where its origin says) and stops it.
    void Teleport(Vector2 worldPosition);
    /// Without collisions the controller only integrates its speed (a dead hero falls away).
    void CollisionsOff() { collisions_ = false; }
    void CollisionsOn() { collisions_ = true; }
    bool CollisionsEnabled() const { return collisions_; }
    /// A platform carried the character up into something solid during the last step: the
    /// character stayed below it, and a Health on the object is killed.
    bool WasCrushed() const { return crushed_; }
    /// The object under the feet after the last step, or nullptr.
    GameObject* StandingOn() const { return standingOn_.get(); }
    /// The box's world bounds now (from the collider's size and offset, the object's scale).
    Rect Bounds() const;

    void Awake() override;
    void FixedUpdate() override;

    /// Moves by one step of that many seconds (FixedUpdate calls it with fixedDeltaTime).
    void Step(float seconds);

private:
    struct Box {
        float left, right, bottom, top;
    };
    Box CurrentBox() const;
    void FollowPlatform();
    float MoveHorizontally(float dx, const Box& box);
    float MoveVertically(float dy, const Box& box);
    /// How far the rider of platform may follow its vertical move dy (signed).
    float FollowVertically(float dy, const Box& box, GameObject* platform);
    void ProbeBelow(const Box& box);

    Ref<BoxCollider2D> box_;
    Ref<Rigidbody2D> body_;
    Vector2 speed_;
    bool collisions_ = true;
    bool grounded_ = false;
    bool wasGrounded_ = false;
    bool collidingBelow_ = false;
    bool collidingAbove_ = false;
    bool collidingLeft_ = false;
    bool collidingRight_ = false;
    bool crushed_ = false;
    float holdLeft_ = 0;   // seconds of hit-stop left
    float knockLeft_ = 0;  // seconds the knock's horizontal speed still fades
    float knockFade_ = 0;  // units per second squared it fades by
    float knockSign_ = 0;  // its direction: a fade never turns the speed round
    Ref<GameObject> standingOn_;
    Vector3 standingOnPosition_;  // where it was at the last step, to follow its moves
};

}  // namespace host
