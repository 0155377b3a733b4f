/*
 * Keeps a collider's Box2D fixtures in step with its object. Enabling joins the current world and
 * calls Build, which puts the fixtures on the nearest rigidbody's body or on a static body of the
 * collider's own; the subclass supplies the shapes in AddShapes, through AddFixture. BeforeStep
 * compares the present state with what was last built and rebuilds, refilters or moves as needed.
 * Leaving tears the fixtures down, unregisters, and releases the contact pairs last.
 */
#include "host/physics/collider2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "host/engine/log.h"
#include "host/physics/physics_world.h"
#include "host/physics/rigidbody2d.h"

namespace host {

Collider2D::~Collider2D() {
    if (world_) Leave(false);
}

void Collider2D::OnEnable() {
    world_ = &PhysicsWorld::Current();
    world_->Register(this);
    Build(FindRigidbody());
}

void Collider2D::OnDisable() {
    if (world_) Leave(true);
}

void Collider2D::Leave(bool sendExits) {
    Tear();
    // Kept in a local because world_ is cleared before the exits run; a hook that enables this
    // collider again then sets a new world_ that nothing here overwrites.
    PhysicsWorld* world = world_;
    world->Unregister(this);
    world_ = nullptr;
    // Last, as the exits may run hooks that enable this collider again.
    world->ReleasePairs(*this, sendExits);
}

Rigidbody2D* Collider2D::FindRigidbody() const {
    for (GameObject* o = gameObject(); o; o = o->transform.parent()) {
        for (const auto& c : o->components()) {
            auto* body = dynamic_cast<Rigidbody2D*>(c.get());
            // A rigidbody that has no Box2D body yet is passed over, and the search goes on
            // towards the root.
            if (body && body->body_) return body;
        }
    }
    return nullptr;
}

// Scales, then turns, then shifts: local (1, 0) with scale 2, a quarter turn and position (5, 0)
// becomes (5, 2).
Vector2 Collider2D::ToBody(const ShapeFrame& frame, Vector2 local) {
    const float x = local.x * frame.scale.x, y = local.y * frame.scale.y;
    const float c = std::cos(frame.angleRadians), s = std::sin(frame.angleRadians);
    return {frame.position.x + x * c - y * s, frame.position.y + x * s + y * c};
}

Collider2D::ShapeFrame Collider2D::CurrentFrame(const Rigidbody2D* body, const Pose2D& me) const {
    ShapeFrame frame;
    frame.scale = me.scale;
    // Here the body itself carries the object's position and angle, so only the scale has to go
    // into the shape.
    if (!body || body->gameObject() == gameObject()) return frame;
    // A child collider: its place in the frame of the body's object.
    const Pose2D base = WorldPose(*body->gameObject());
    // Turning by the negative angle brings the world offset into the body's axes: with the body at
    // 90 degrees, a child one unit above it lands at (1, 0).
    const float r = -base.angleDegrees * kDegreesToRadians;
    const float c = std::cos(r), s = std::sin(r);
    const Vector2 d = me.position - base.position;
    frame.position = {d.x * c - d.y * s, d.x * s + d.y * c};
    frame.angleRadians = (me.angleDegrees - base.angleDegrees) * kDegreesToRadians;
    return frame;
}

void Collider2D::Build(Rigidbody2D* body) {
    if (!world_) return;
    layer_ = world_->ValidLayer(gameObject()->layer);
    const Pose2D me = WorldPose(*gameObject());
    const ShapeFrame frame = CurrentFrame(body, me);
    b2Body* target = nullptr;
    if (body) {
        target = body->body_;
        rigidbody_ = body;
        body->attached_.push_back(this);
    } else {
        ownPose_ = me;
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(ownPose_.position);
        def.angle = ownPose_.angleDegrees * kDegreesToRadians;
        ownBody_ = world_->world().CreateBody(&def);
        target = ownBody_;
    }
    b2FixtureDef def;
    def.friction = friction;
    def.restitution = bounciness;
    def.isSensor = isTrigger;
    def.density = 1;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // AddFixture works only while these two are set; def is a local, so both must be cleared
    // before Build returns.
    buildingDef_ = &def;
    buildingBody_ = target;
    AddShapes(frame);
    buildingDef_ = nullptr;
    buildingBody_ = nullptr;

    builtTrigger_ = isTrigger;
    builtOffset_ = offset;
    builtFriction_ = friction;
    builtBounciness_ = bounciness;
    builtFrame_ = frame;
    RememberShape();
    if (body) body->ApplyMass();
    world_->WakeAround(target);
}

void Collider2D::AddFixture(const b2Shape& shape) {
    if (!buildingDef_ || !buildingBody_) return;
    // Copied so that the shared definition never keeps a pointer to the shape. CreateFixture
    // clones the shape, so callers may pass a local one.
    b2FixtureDef def = *buildingDef_;
    def.shape = &shape;
    fixtures_.push_back(buildingBody_->CreateFixture(&def));
}

void Collider2D::Tear() {
    if (!world_) return;
    world_->ForgetManualContacts(*this);
    // Destroying the collider's own body takes its fixtures with it; a rigidbody's body lives on,
    // so there each fixture is removed singly.
    if (ownBody_) {
        world_->world().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    } else if (Rigidbody2D* body = rigidbody_) {
        for (b2Fixture* fixture : fixtures_) body->body_->DestroyFixture(fixture);
        auto& list = body->attached_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        rigidbody_ = nullptr;
        body->ApplyMass();
    }
    fixtures_.clear();
}

void Collider2D::BeforeStep() {
    if (!ownBody_ && !rigidbody_) {
        // Left bodiless by a rigidbody that went away while this stayed enabled.
        if (isActiveAndEnabled()) Build(FindRigidbody());
        return;
    }
    const int layer = world_->ValidLayer(gameObject()->layer);
    // A new layer changes only what the fixtures may collide with, so they are refiltered in place
    // instead of rebuilt.
    if (layer != layer_) {
        layer_ = layer;
        for (b2Fixture* fixture : fixtures_) fixture->Refilter();
        world_->WakeAround(ownBody_ ? ownBody_ : rigidbody_->body_);
    }
    const Pose2D me = WorldPose(*gameObject());
    const ShapeFrame frame = CurrentFrame(rigidbody_, me);
    // A child that moved relative to its rigidbody has a new frame and is rebuilt. On a static
    // body of its own the frame holds just the scale, so plain movement passes this test and is
    // handled by SetTransform below.
    if (ShapeChanged() || frame != builtFrame_ || isTrigger != builtTrigger_ ||
        offset != builtOffset_ || friction != builtFriction_ || bounciness != builtBounciness_) {
        Rebuild();
        return;
    }
    if (!ownBody_) return;
    if (me.position == ownPose_.position && me.angleDegrees == ownPose_.angleDegrees) return;
    ownBody_->SetTransform(ToB2(me.position), me.angleDegrees * kDegreesToRadians);
    world_->WakeAround(ownBody_);
    ownPose_ = me;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    return world_ && other && other != this && world_->Touching(*this, *other);
}

bool Collider2D::IsTouchingLayers(std::uint32_t layerMask) const {
    return world_ && world_->TouchingLayers(*this, layerMask);
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    for (const b2Fixture* fixture : fixtures_)
        if (fixture->TestPoint(ToB2(point))) return true;
    return false;
}

Rect Collider2D::bounds() const {
    bool any = false;
    b2AABB all;
    for (const b2Fixture* fixture : fixtures_) {
        const b2Shape* shape = fixture->GetShape();
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB box;
            shape->ComputeAABB(&box, fixture->GetBody()->GetTransform(), child);
            // A fresh b2AABB is not an empty box, so the first one found replaces it and later
            // ones are merged in.
            if (any) {
                all.Combine(box);
            } else {
                all = box;
                any = true;
            }
        }
    }
    if (!any) return {};
    return {all.lowerBound.x, all.lowerBound.y, all.upperBound.x - all.lowerBound.x,
            all.upperBound.y - all.lowerBound.y};
}

void Collider2D::WarnDegenerate(std::string_view what) {
    // Build can run many times with the same bad size, so each collider warns once.
    if (warned_) return;
    warned_ = true;
    Log::Warning(std::string(what) + " of the collider on \"" + gameObject()->name +
                 "\" is too small to simulate; it has no shape");
}

}  // namespace host
