#pragma once

#include <memory>

#include "host/engine/math.h"

namespace host {
class GameObject;
class Object;
class Tween;
}  // namespace host

/// Where the reward effects read and write positions. Interface elements are placed by
/// their RectTransform, not by their transform, so for them "world position" is the pivot
/// point in canvas reference units and "local position" is the anchored position; scene
/// objects without a RectTransform use their transform as is. Every effect goes through
/// these, so one effect works for flying interface icons and for world sprites alike.
namespace EffectPlacement {

/// The object's position in world space (canvas units for interface elements; z 0).
host::Vector3 WorldPosition(const host::GameObject& object);
/// Moves the object so that WorldPosition(object) == position.
void SetWorldPosition(host::GameObject& object, host::Vector3 position);
/// The position relative to the parent (the anchored position for interface elements).
host::Vector3 LocalPosition(const host::GameObject& object);
void SetLocalPosition(host::GameObject& object, host::Vector3 position);

/// Tweens WorldPosition from its value now to `to`. The tween dies with lifeTarget (the
/// object itself when null) and leaves a destroyed object alone.
host::Tween& Move(host::GameObject& object, host::Vector3 to, float durationSeconds,
                  host::Object* lifeTarget = nullptr);
/// Tweens LocalPosition from its value now to `to`; same lifetime rule.
host::Tween& LocalMove(host::GameObject& object, host::Vector3 to, float durationSeconds,
                       host::Object* lifeTarget = nullptr);
/// Tweens the local scale from its value now to `to`; same lifetime rule.
host::Tween& Scale(host::GameObject& object, host::Vector3 to, float durationSeconds,
                   host::Object* lifeTarget = nullptr);

}  // namespace EffectPlacement

/// Owner of the tweens one component starts: dropping the lease stops them all quietly
/// (a tween dies with its target), which the engine does not do on deactivation by itself.
class TweenLease {
public:
    TweenLease();
    ~TweenLease();
    TweenLease(const TweenLease&) = delete;
    TweenLease& operator=(const TweenLease&) = delete;

    /// The target to give tweens that must stop with the lease.
    host::Object* target() const { return life_.get(); }
    /// Stops every tween started on the current target; later tweens use a fresh one.
    void Renew();

private:
    std::unique_ptr<host::Object> life_;
};
