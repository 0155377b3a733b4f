#pragma once

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/engine/transform_ref.h"

namespace host {

class Camera;

/// Moves the level camera: follows Target with critically damped smoothing and a small
/// look-ahead in the direction the target moves, holds its height while the target jumps
/// inside a vertical dead zone (a target with a CharacterController sets the height where it
/// stands; without one the height follows it), keeps the view inside LevelBounds, eases
/// the orthographic size between MinimumZoom (still) and MaximumZoom (full speed) and
/// shakes on demand. Lives on the camera's object (the Camera it zooms); runs in LateUpdate,
/// after everything moved.
class CameraController : public Behaviour {
public:
    /// The controller of the open level, or nullptr (none, or its object was destroyed).
    static CameraController* Instance();

    Ref<Transform> Target;
    /// The rectangle the view stays inside; an empty one (zero size) does not clamp.
    Rect LevelBounds;
    /// Orthographic half-heights in world units: at rest, and at MaxSpeed or more.
    float MinimumZoom = 5;
    float MaximumZoom = 6;
    /// Seconds the camera roughly needs to catch up with the target.
    float FollowSmoothTime = 0.2f;
    /// Seconds the zoom roughly needs to reach its goal.
    float ZoomSmoothTime = 0.6f;
    /// Units ahead of the target in the direction it moves (or faces, at rest).
    float LookAheadDistance = 1.5f;
    float LookAheadSmoothTime = 0.5f;
    /// Target speed (units per second) at which the zoom reaches MaximumZoom.
    float MaxSpeed = 10;
    /// Units above the target's position the camera centres on.
    float VerticalOffset = 1;
    /// The vertical dead zone, in units above and below the height where the target last
    /// stood: a plain jump stays inside it, so the ground holds still on screen; the camera
    /// only moves up when the target rises higher (a jump pad, a double jump) and follows a
    /// fall once the target drops below it. Landing sets a new height at once.
    float DeadZoneAbove = 3.5f;
    float DeadZoneBelow = 0.5f;
    /// However fast the target rises (a jump pad, a lift), its position stays at least this
    /// many units below the top of the view, so the hero's head never slides under the top
    /// bar while the smoothing catches up.
    float TopMargin = 3.2f;
    bool FollowsAtStart = true;

    void SetLevelBounds(Rect bounds) { LevelBounds = bounds; }
    void StartFollowing() { following_ = true; }
    void StopFollowing() { following_ = false; }
    bool IsFollowing() const { return following_; }
    /// Shakes the view by up to amplitude units, dying out over durationSeconds; a
    /// stronger shake replaces a weaker one in progress.
    void Shake(float amplitude, float durationSeconds);
    /// Jumps to the target's framing at once (after a spawn or respawn), zoom included.
    void SnapToTarget();
    /// The orthographic size the camera is easing to.
    float ZoomGoal() const;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void LateUpdate() override;

private:
    Camera* camera() const;
    Vector2 Goal(Vector2 targetPosition) const;
    Vector2 Clamp(Vector2 centre, float orthographicSize) const;
    float TargetSpeed(float dt);
    /// The height the camera frames the target at: where it stands, or the nearest edge of
    /// the dead zone around that while it is in the air.
    float AnchorY(float targetY);

    static inline Ref<CameraController> instance_;
    bool following_ = true;
    Vector2 centre_;  // the followed point before shake
    Vector2 centreVelocity_;
    float lookAhead_ = 0;
    float lookAheadVelocity_ = 0;
    float zoomVelocity_ = 0;
    float facing_ = 1;
    Vector2 lastTarget_;
    bool haveLastTarget_ = false;
    float anchorY_ = 0;
    bool haveAnchor_ = false;
    bool falling_ = false;  // the target dropped below the dead zone: catch up faster
    float speed_ = 0;
    float shakeAmplitude_ = 0;
    float shakeDuration_ = 0;
    float shakeLeft_ = 0;
    unsigned shakeSeed_ = 1;
    Vector2 lastShake_;  // what the shown position adds to centre_ (shake and clamping)
};

}  // namespace host
