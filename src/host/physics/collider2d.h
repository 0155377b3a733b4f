#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/physics/layer_mask.h"
#include "host/physics/pose2d.h"

class b2Body;
class b2Fixture;
class b2Shape;
struct b2FixtureDef;

namespace host {

class PhysicsWorld;
class Rigidbody2D;

/// Base of the 2D colliders. A collider becomes fixtures of the nearest Rigidbody2D on its
/// object or its parents; without one it is a static body of its own (placed by its
/// transform). Fixtures are made when the collider is enabled and removed when it is
/// disabled or destroyed. Fields may be changed at any time; the change reaches the physics
/// at the next step (or Physics2D::SyncTransforms()). Shapes follow the object's scale.
///
/// Contact hooks go, after the step, to every component of the two colliders' objects
/// (also to disabled ones, so a hook can enable a behaviour): OnTriggerEnter2D and
/// OnTriggerExit2D when either collider is a trigger, else OnCollisionEnter2D. A component
/// or collider destroyed, marked by Destroy or deactivated before its turn is skipped. A collider
/// that is disabled, deactivated or destroyed while touching sends OnTriggerExit2D at once to the
/// components of each trigger pair's other side, as when a pickup vanishes under the hero
/// or a boulder is removed from a pressure plate.
class Collider2D : public Behaviour {
public:
    /// A trigger (sensor) reports overlaps and never pushes.
    bool isTrigger = false;
    /// Centre of the shape in the object's local space.
    Vector2 offset;
    /// Surface friction, mixed as sqrt(a·b); bounciness 0..1, mixed as max(a, b).
    float friction = 0.4f;
    float bounciness = 0;

    ~Collider2D() override;

    /// The body that carries this collider, or nullptr for a collider that is its own static
    /// body (or is disabled).
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    /// Whether the two colliders touch (overlap, for triggers) as of the last step.
    bool IsTouching(const Collider2D* other) const;
    /// Whether this collider touches any collider on a layer of the mask.
    bool IsTouchingLayers(std::uint32_t layerMask = LayerMask::kAllLayers) const;
    /// Whether the world point lies inside the collider.
    bool OverlapPoint(Vector2 point) const;
    /// The world-space box around the collider's shapes; empty when disabled.
    Rect bounds() const;
    bool CompareTag(std::string_view tag) const { return gameObject()->tag == tag; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Where the collider's object sits in its body's frame: the shapes' local points are
    /// scaled, then rotated and moved by it.
    struct ShapeFrame {
        Vector2 position;
        float angleRadians = 0;
        Vector2 scale{1, 1};
        friend bool operator==(const ShapeFrame&, const ShapeFrame&) = default;
    };
    /// A local point (offset included by the caller) in body space.
    static Vector2 ToBody(const ShapeFrame& frame, Vector2 local);

    /// Adds the collider's fixtures to body through AddFixture.
    virtual void AddShapes(const ShapeFrame& frame) = 0;
    /// Whether the subclass's own fields changed since RememberShape.
    virtual bool ShapeChanged() const = 0;
    virtual void RememberShape() = 0;
    void AddFixture(const b2Shape& shape);
    /// Warns once per collider about a shape too small to simulate.
    void WarnDegenerate(std::string_view what);

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    /// The nearest enabled rigidbody on this object or a parent.
    Rigidbody2D* FindRigidbody() const;
    /// This collider's frame on body (nullptr: its own body), me being its world pose.
    ShapeFrame CurrentFrame(const Rigidbody2D* body, const Pose2D& me) const;
    /// Makes the fixtures on body (or on a new static body of its own).
    void Build(Rigidbody2D* body);
    /// Removes the fixtures (and the own body); pairs stay for the caller to settle.
    void Tear();
    void Rebuild() {
        Rigidbody2D* body = rigidbody_;
        Tear();
        Build(body);
    }
    void BeforeStep();
    void Leave(bool sendExits);

    PhysicsWorld* world_ = nullptr;
    b2Body* ownBody_ = nullptr;         // the static body when no rigidbody carries this
    Rigidbody2D* rigidbody_ = nullptr;  // the rigidbody that carries the fixtures
    std::vector<b2Fixture*> fixtures_;
    const b2FixtureDef* buildingDef_ = nullptr;  // during AddShapes
    b2Body* buildingBody_ = nullptr;
    std::vector<std::uint64_t> pairKeys_;  // pairs of PhysicsWorld that involve this
    int registryIndex_ = -1;
    int layer_ = 0;  // the layer the fixtures are filtered with

    // What the fixtures were built from.
    bool builtTrigger_ = false;
    Vector2 builtOffset_;
    float builtFriction_ = 0;
    float builtBounciness_ = 0;
    ShapeFrame builtFrame_;
    Pose2D ownPose_;  // for the own static body
    bool warned_ = false;
};

}  // namespace host
