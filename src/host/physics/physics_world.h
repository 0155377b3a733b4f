#pragma once

// Internal to src/host/physics: the Box2D world behind Physics2D and the components. Other
// folders use physics2d.h, rigidbody2d.h and the collider headers.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "host/engine/math.h"
#include "host/engine/ref.h"
#include "host/physics/pose2d.h"

namespace host {

class Collider2D;
class Component;
class GameObject;
class Rigidbody2D;

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
constexpr float kDegreesToRadians = 0.017453292519943295f;
constexpr float kRadiansToDegrees = 57.29577951308232f;

/// The collider that owns a fixture (every fixture of this world is a collider's).
inline Collider2D* ColliderOf(const b2Fixture* fixture) {
    // Box2D 2.4 offers the user data through a non-const accessor only, as an integer that
    // holds the pointer we stored.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

/// One engine's Box2D world: the registries of live bodies and colliders, the layer
/// collision matrix, and the contact bookkeeping that turns Box2D's begin/end callbacks
/// into enter/exit hooks after the step.
///
/// Contacts are counted per collider pair (a two-sided edge collider has one fixture per
/// segment, so one pair can hold several Box2D contacts). The callbacks only count; the
/// pairs whose count crossed zero are queued and dispatched after the step, netted: a pair
/// that ended and began again within one step (a fixture rebuilt, a body type switched)
/// sends nothing.
class PhysicsWorld final : private b2ContactListener, private b2ContactFilter {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The running engine's world; made on first use and stepped from the engine's fixed
    /// step from then on. The engine's hook list holds it, so it dies with the engine.
    static PhysicsWorld& Current();

    b2World& world() { return world_; }

    /// One fixed step: push transform edits and moves, simulate, write bodies back to
    /// transforms, then send the contact hooks.
    void Step(float seconds);
    /// Pushes transform and shape edits into the bodies now.
    void SyncTransforms();

    void Register(Rigidbody2D* body);
    void Unregister(Rigidbody2D* body);
    void Register(Collider2D* collider);
    void Unregister(Collider2D* collider);

    bool LayersCollide(int a, int b) const { return (matrix_[a] >> b) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);
    /// layer when it is 0..31; else 0, with a warning once per world.
    int ValidLayer(int layer);

    bool queriesHitTriggers = true;

    bool Touching(const Collider2D& a, const Collider2D& b) const;
    bool TouchingLayers(const Collider2D& collider, std::uint32_t layerMask);
    /// Drops the kinematic overlaps that involve the collider (its fixtures are going away).
    void ForgetManualContacts(const Collider2D& collider);
    /// Forgets every pair of a collider that was just disabled or destroyed; with sendExits
    /// the other side of each pair that had entered hears the exit now.
    void ReleasePairs(Collider2D& collider, bool sendExits);

    /// Wakes the body, what touches it and what sleeps across its fixtures: Box2D leaves a
    /// sleeping body asleep when a static shape appears over it, moves or changes filter.
    void WakeAround(b2Body* body);

    /// Runs fn for each fixture whose AABB overlaps the box (stops when fn returns false).
    void Query(const b2AABB& box, const std::function<bool(b2Fixture*)>& fn) const;

private:
    struct Pair {
        Ref<Collider2D> a;  // the smaller instance id
        Ref<Collider2D> b;
        int contacts = 0;
        bool reported = false;         // enter sent, exit not yet
        bool reportedTrigger = false;  // what kind the enter was
        bool queued = false;
    };
    // An overlap Box2D does not report: no body of the pair is dynamic, one is kinematic.
    struct ManualContact {
        int idA, fixtureA, childA, idB, fixtureB, childB;
        Ref<Collider2D> a, b;
        bool operator<(const ManualContact& o) const;
        bool SameAs(const ManualContact& o) const;
    };
    enum class Hook { TriggerEnter, TriggerExit, CollisionEnter };

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    void Touch(Collider2D* a, Collider2D* b, int delta);
    void ErasePair(std::uint64_t key);
    void BeforeStep(float seconds);
    void AfterStep();
    void UpdateManualContacts();
    void Dispatch();
    /// Calls the hook on every component of receiver's object with other as argument, while
    /// stillValid holds.
    void Deliver(Hook hook, const Ref<Collider2D>& receiver, const Ref<Collider2D>& other,
                 const std::function<bool()>& stillValid);

    b2World world_;
    std::uint32_t matrix_[32];
    bool warnedLayer_ = false;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::unordered_map<std::uint64_t, Pair> pairs_;
    std::vector<std::uint64_t> changed_;
    std::vector<ManualContact> manual_;  // sorted
};

}  // namespace host
