#pragma once

#include <vector>

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/physics/pose2d.h"

class b2Body;

namespace host {

class Collider2D;
class PhysicsWorld;

/// How a body moves. Dynamic: forces, gravity and contacts move it. Kinematic: it moves only
/// by its velocity or MovePosition, pushes dynamic bodies and is not pushed. Static: it never
/// moves by itself.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

enum class ForceMode2D {
    Force,    ///< units·mass per second squared, applied over the next step
    Impulse,  ///< an instant change of momentum
};

/// A Box2D body for its object. Colliders on the object and on children without a body of
/// their own become its fixtures. The body is made when the component is enabled and
/// destroyed when it is disabled or destroyed (a body enabled again starts at rest).
///
/// The transform is the source of truth: before each step an object whose transform was
/// edited is placed there (a teleport). Bodies that moved in the step (dynamic ones, and
/// kinematic ones by velocity or MovePosition) write their world position and z-rotation to
/// the transform after it. Every setting may be changed at any time, also from a contact
/// hook; type, gravity scale, mass, drag and frozen rotation are kept while the body is
/// disabled, velocities are not.
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    /// Switches the type at once; contacts that the new type rules out end at the next step.
    void SetBodyType(RigidbodyType2D type);

    /// Units per second.
    Vector2 velocity() const;
    void SetVelocity(Vector2 unitsPerSecond);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// Multiplies the world's gravity for this body (0: floats; default 1).
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// The body's mass whatever its colliders' sizes (default 1); dynamic bodies only.
    float mass() const { return mass_; }
    void SetMass(float mass);
    /// Should this body be prevented from rotating? Useful for characters. A frozen body
    /// ignores SetAngularVelocity.
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    /// Linear and angular damping, per second (defaults 0 and 0.05).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    /// A kinematic body always reports trigger overlaps with static and kinematic colliders;
    /// with this set it also reports solid ones (OnCollisionEnter2D, IsTouching).
    bool useFullKinematicContacts() const { return fullKinematicContacts_; }
    void SetUseFullKinematicContacts(bool value) { fullKinematicContacts_ = value; }

    /// World position and z-rotation (degrees) of the body; the transform's when disabled.
    Vector2 position() const;
    float rotation() const;

    /// Dynamic bodies only; a force lasts for the next step.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddImpulse(Vector2 impulse) { AddForce(impulse, ForceMode2D::Impulse); }
    /// Moves the body to a world position during the next step, sweeping through what is in
    /// the way (a kinematic body pushes dynamic ones). Meant for kinematic bodies. A move of
    /// two units or more in one step is a teleport (Box2D caps a step's travel).
    void MovePosition(Vector2 position);
    /// Turns the body to a world z-rotation (degrees) during the next step.
    void MoveRotation(float degrees);

    bool IsAwake() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider2D;
    friend class PhysicsWorld;

    void CreateBody();
    void DestroyBody();
    /// Applies mass after fixtures or the type changed (Box2D recomputes it from density).
    void ApplyMass();
    void BeforeStep(float seconds);
    void Teleport();
    void AfterStep();
    void ReattachColliders(GameObject* object);

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> attached_;  // colliders whose fixtures are on body_
    int registryIndex_ = -1;

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    Vector2 velocity_;
    float angularVelocity_ = 0;
    float gravityScale_ = 1;
    float mass_ = 1;
    bool freezeRotation_ = false;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool fullKinematicContacts_ = false;

    // The transform pose and the body pose at the last sync: an edit shows as a difference.
    Pose2D syncedPose_;
    Vector2 syncedBodyPosition_;
    float syncedBodyAngle_ = 0;  // radians
    bool movePending_ = false;
    Vector2 moveTarget_;
    bool rotatePending_ = false;
    float rotateTarget_ = 0;
    bool moving_ = false;  // the step in progress applies a move
    Vector2 velocityBeforeMove_;
    float angularBeforeMove_ = 0;
};

}  // namespace host
