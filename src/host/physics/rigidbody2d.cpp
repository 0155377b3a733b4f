/*
 * Mirrors one component and its object's transform into a Box2D body, and back. Enabling creates
 * the body from the stored settings and the object's world pose; disabling or destroying tears it
 * down and hands its colliders on. Around a step, Teleport pushes transform edits in, BeforeStep
 * turns requested moves into velocities, and AfterStep restores those velocities and writes the
 * result to the transform. The synced pose fields link these calls: each side counts as changed
 * only when it differs from the last sync. Setters store their value as well, so that a body made
 * later starts with it.
 */
#include "host/physics/rigidbody2d.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "host/physics/collider2d.h"
#include "host/physics/physics_world.h"

namespace host {
namespace {

// SetMassData replaces a mass of zero or less with 1, so very small settings are raised to this
// floor instead.
constexpr float kMinimumMass = 0.0001f;

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    // Reached only by a value outside the enum; it is treated as dynamic.
    return b2_dynamicBody;
}

// Sums the z-rotations above the object and leaves out its own, so a root gives 0. AfterStep
// subtracts this from the body's world angle.
float ParentAngleDegrees(const GameObject& object) {
    float angle = 0;
    for (const GameObject* o = object.transform.parent(); o; o = o->transform.parent())
        angle += o->transform.localRotationZ;
    return angle;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() { DestroyBody(); }

void Rigidbody2D::OnEnable() { CreateBody(); }
void Rigidbody2D::OnDisable() { DestroyBody(); }

void Rigidbody2D::CreateBody() {
    // Enabling twice keeps the body that exists.
    if (body_) return;
    world_ = &PhysicsWorld::Current();
    const Pose2D pose = WorldPose(*gameObject());
    b2BodyDef def;
    def.type = ToB2(type_);
    def.position = host::ToB2(pose.position);
    def.angle = pose.angleDegrees * kDegreesToRadians;
    def.linearVelocity = host::ToB2(velocity_);
    def.angularVelocity = angularVelocity_ * kDegreesToRadians;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.fixedRotation = freezeRotation_;
    def.gravityScale = gravityScale_;
    // Lets code that holds only the b2Body get back to this component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->world().CreateBody(&def);
    world_->Register(this);
    // Records the starting pose as already synced, so the first Teleport sees no edit and the
    // first AfterStep no movement.
    syncedPose_ = pose;
    syncedBodyPosition_ = FromB2(body_->GetPosition());
    syncedBodyAngle_ = body_->GetAngle();
    // Drops moves requested while there was no body.
    movePending_ = rotatePending_ = moving_ = false;
    // The body has no fixtures yet, so this gives it the set mass even if no collider joins it.
    ApplyMass();
    ReattachColliders(gameObject());
}

// Walks the whole subtree and takes over live colliders that now resolve to this body.
// FindRigidbody decides, so a collider below another rigidbody is visited but left alone when the
// lookup names that one. Tear comes before Build because the old fixtures belong to another
// b2Body.
void Rigidbody2D::ReattachColliders(GameObject* object) {
    for (size_t i = 0; i < object->components().size(); ++i) {
        auto* collider = dynamic_cast<Collider2D*>(object->components()[i].get());
        if (collider && collider->world_ && collider->rigidbody_ != this &&
            collider->FindRigidbody() == this) {
            collider->Tear();
            collider->Build(this);
        }
    }
    for (int i = 0; i < object->transform.childCount(); ++i)
        ReattachColliders(object->transform.GetChild(i));
}

// Runs from OnDisable and again from the destructor; the null check makes the second call do
// nothing. Colliders are torn down first because Box2D frees a body's fixtures along with it,
// which would leave them with dangling pointers.
void Rigidbody2D::DestroyBody() {
    if (!body_) return;
    // A copy, so both loops see the full list even if Tear or Build edits attached_.
    const std::vector<Collider2D*> attached = attached_;
    for (Collider2D* collider : attached) collider->Tear();
    world_->world().DestroyBody(body_);
    body_ = nullptr;
    world_->Unregister(this);
    world_ = nullptr;
    // A velocity set after this point, while disabled, is kept and used by the next CreateBody.
    velocity_ = {};
    angularVelocity_ = 0;
    movePending_ = rotatePending_ = moving_ = false;
    // Colliders that stay enabled move to a rigidbody further up, or become static.
    for (Collider2D* collider : attached)
        if (collider->world_ && collider->isActiveAndEnabled())
            collider->Build(collider->FindRigidbody());
}

void Rigidbody2D::ApplyMass() {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    // Box2D derives mass from fixture density; the body's mass is a setting of its own, so
    // keep the shape's distribution (centre, inertia) and scale it to that mass.
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);
    const float m = std::max(mass_, kMinimumMass);
    // Box2D gives the inertia about the body's origin, which includes mass times the squared
    // distance to the centre. That share is removed before scaling and added again for the new
    // mass. With mass 4, inertia 6, squared distance 1 and a wanted mass of 1: 6 - 4 = 2 at the
    // centre, 2 * 1/4 + 1 = 1.5 about the origin.
    const float centre = b2Dot(data.center, data.center);
    if (data.mass > 0) {
        const float inertiaAtCentre = data.I - data.mass * centre;
        data.I = inertiaAtCentre * (m / data.mass) + m * centre;
    } else {
        // Without mass from fixtures there is no shape to scale, so the body gets its mass but no
        // inertia, and torque does not turn it.
        data.I = 0;
    }
    data.mass = m;
    body_->SetMassData(&data);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == type_) return;
    type_ = type;
    if (!body_) return;
    body_->SetType(ToB2(type));
    // SetType recomputes the mass from fixture density, so the set mass has to be applied again.
    ApplyMass();
}

Vector2 Rigidbody2D::velocity() const {
    // The simulation changes the live velocity; velocity_ holds only the last value set and serves
    // while there is no body.
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 unitsPerSecond) {
    velocity_ = unitsPerSecond;
    if (body_) body_->SetLinearVelocity(host::ToB2(unitsPerSecond));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadiansToDegrees : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (freezeRotation_) degreesPerSecond = 0;  // Box2D would still turn a fixed-rotation body
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegreesToRadians);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (!body_) return;
    body_->SetGravityScale(scale);
    // A sleeping body is not integrated, so without waking it the new scale would show no effect.
    body_->SetAwake(true);
}

void Rigidbody2D::SetMass(float mass) {
    mass_ = mass;
    ApplyMass();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (freeze) angularVelocity_ = 0;
    if (!body_) return;
    body_->SetFixedRotation(freeze);
    // Changing the fixed-rotation flag makes Box2D recompute the mass from density, as a type
    // switch does.
    ApplyMass();
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

Vector2 Rigidbody2D::position() const {
    return body_ ? FromB2(body_->GetPosition()) : WorldPose(*gameObject()).position;
}

float Rigidbody2D::rotation() const {
    // The angle is not wrapped: two full turns read as 720 degrees.
    return body_ ? body_->GetAngle() * kRadiansToDegrees : WorldPose(*gameObject()).angleDegrees;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    // A force builds up in the body until the step uses it, while an impulse changes the velocity
    // at once: 6 on a mass of 2 adds 3 units per second. Both wake the body.
    if (mode == ForceMode2D::Force) {
        body_->ApplyForceToCenter(host::ToB2(force), true);
    } else {
        body_->ApplyLinearImpulseToCenter(host::ToB2(force), true);
    }
}

// Only records the target; BeforeStep uses it, so the last call before a step wins.
void Rigidbody2D::MovePosition(Vector2 position) {
    movePending_ = true;
    moveTarget_ = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    rotatePending_ = true;
    rotateTarget_ = degrees;
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Teleport() {
    if (!body_) return;
    const Pose2D pose = WorldPose(*gameObject());
    // Compared exactly and without the scale. AfterStep stores the pose as read back from the
    // transform, so its own rounding does not look like an edit here.
    if (pose.position == syncedPose_.position && pose.angleDegrees == syncedPose_.angleDegrees)
        return;
    body_->SetTransform(host::ToB2(pose.position), pose.angleDegrees * kDegreesToRadians);
    if (type_ == RigidbodyType2D::Static) {
        world_->WakeAround(body_);  // a static body moved by hand wakes nothing by itself
    } else {
        body_->SetAwake(true);
    }
    syncedPose_ = pose;
    syncedBodyPosition_ = FromB2(body_->GetPosition());
    syncedBodyAngle_ = body_->GetAngle();
}

// Needs seconds above zero, since both velocities are a distance divided by it.
void Rigidbody2D::BeforeStep(float seconds) {
    moving_ = false;
    if (!body_ || (!movePending_ && !rotatePending_)) return;
    // A move is a velocity for one step, so the body sweeps and pushes instead of jumping.
    velocityBeforeMove_ = FromB2(body_->GetLinearVelocity());
    angularBeforeMove_ = body_->GetAngularVelocity();
    if (movePending_) {
        const b2Vec2 delta = host::ToB2(moveTarget_) - body_->GetPosition();
        if (delta.Length() < b2_maxTranslation) {
            // Reaches the target in exactly this step: 0.5 units in 0.02 s is 25 units per second.
            body_->SetLinearVelocity((1.0f / seconds) * delta);
        } else {
            // Box2D caps a step's travel; a move that long is a jump anyway.
            body_->SetTransform(host::ToB2(moveTarget_), body_->GetAngle());
            // The jump has already covered the distance, so the body must not also travel during
            // the step.
            body_->SetLinearVelocity(b2Vec2_zero);
        }
    }
    if (rotatePending_) {
        body_->SetAngularVelocity((rotateTarget_ * kDegreesToRadians - body_->GetAngle()) /
                                  seconds);
    }
    body_->SetAwake(true);
    movePending_ = rotatePending_ = false;
    // Tells AfterStep to put the saved velocities back; otherwise the body would keep coasting at
    // the speed of the move.
    moving_ = true;
}

void Rigidbody2D::AfterStep() {
    if (!body_) return;
    if (moving_) {
        body_->SetLinearVelocity(host::ToB2(velocityBeforeMove_));
        body_->SetAngularVelocity(angularBeforeMove_);
        moving_ = false;
    }
    // A static body changes place only through Teleport, which has already updated the synced
    // pose.
    if (type_ == RigidbodyType2D::Static) return;
    const Vector2 p = FromB2(body_->GetPosition());
    const float angle = body_->GetAngle();
    // Compared with the last body pose, not the transform, so a resting body leaves the transform
    // untouched.
    const bool moved = p != syncedBodyPosition_;
    const bool turned = angle != syncedBodyAngle_;
    if (!moved && !turned) return;
    GameObject& object = *gameObject();
    Transform& t = object.transform;
    if (moved) {
        if (!t.parent()) {
            t.localPosition.x = p.x;
            t.localPosition.y = p.y;
        } else {
            // Under a parent the world position has to be converted to a local one; passing the
            // current world z keeps the depth, which the physics does not know.
            t.SetPosition({p.x, p.y, t.position().z});
        }
    }
    // With the body at 90 degrees and parents summing to 30, the local rotation becomes 60.
    if (turned) t.localRotationZ = angle * kRadiansToDegrees - ParentAngleDegrees(object);
    syncedBodyPosition_ = p;
    syncedBodyAngle_ = angle;
    syncedPose_ = WorldPose(object);
}

}  // namespace host
