/*
 * Steps a Box2D world for the current engine and turns its contacts into component hooks. A step
 * pushes transform edits into the bodies, runs Box2D, lets the bodies read the result back,
 * searches for kinematic overlaps and then dispatches. Box2D's callbacks and that search both feed
 * Touch, which counts contacts per collider pair and queues a pair when it starts or stops
 * touching; Dispatch compares the queued pairs with what was last reported. Registered bodies and
 * colliders hold their own index in the world's lists, and the destructor clears their pointers.
 */
#include "host/physics/physics_world.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>

#include "host/engine/engine.h"
#include "host/engine/log.h"
#include "host/engine/object.h"
#include "host/engine/type_name.h"
#include "host/physics/collider2d.h"
#include "host/physics/physics2d.h"
#include "host/physics/rigidbody2d.h"

namespace host {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Weak because the closure in the engine's fixed-step hooks owns the world: it lives as long as
// that hook does, and this pointer just finds it again.
std::weak_ptr<PhysicsWorld> g_world;
const Engine* g_worldEngine = nullptr;

// The same key for either argument order: the smaller id goes into the upper 32 bits. Ids 7 and 3
// give (3 << 32) | 7 both ways round.
std::uint64_t PairKey(const Collider2D& a, const Collider2D& b) {
    auto ida = static_cast<std::uint32_t>(a.GetInstanceID());
    auto idb = static_cast<std::uint32_t>(b.GetInstanceID());
    if (ida > idb) std::swap(ida, idb);
    return (std::uint64_t{ida} << 32) | idb;
}

void RemoveKey(std::vector<std::uint64_t>& keys, std::uint64_t key) {
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it != keys.end()) {
        *it = keys.back();
        keys.pop_back();
    }
}

// The position identifies a fixture in a ManualContact. Unlike a pointer, it can still match after
// a collider's fixtures are rebuilt in the same order.
int FixtureIndex(const b2Fixture* fixture, const std::vector<b2Fixture*>& fixtures) {
    for (size_t i = 0; i < fixtures.size(); ++i)
        if (fixtures[i] == fixture) return static_cast<int>(i);
    return -1;
}

// Used after a hook has thrown, when that hook may already have destroyed the collider.
std::string NameOf(const Ref<Collider2D>& collider) {
    return collider ? collider->gameObject()->name : std::string("a destroyed object");
}

class QueryAdapter final : public b2QueryCallback {
public:
    // Holds a reference to fn, so the function must outlive the adapter; Query runs to its end
    // before returning, which ensures that.
    explicit QueryAdapter(const std::function<bool(b2Fixture*)>& fn) : fn_(fn) {}
    bool ReportFixture(b2Fixture* fixture) override { return fn_(fixture); }

private:
    const std::function<bool(b2Fixture*)>& fn_;
};

}  // namespace

// Takes the position from the transform, but adds up the angles and multiplies the scales from the
// object to its root: 30° at scale 2 under a parent of 45° at scale 3 gives 75° and scale 6.
Pose2D WorldPose(const GameObject& object) {
    Pose2D pose;
    const Vector3 p = object.transform.position();
    pose.position = {p.x, p.y};
    for (const GameObject* o = &object; o; o = o->transform.parent()) {
        pose.angleDegrees += o->transform.localRotationZ;
        pose.scale.x *= o->transform.localScale.x;
        pose.scale.y *= o->transform.localScale.y;
    }
    return pose;
}

PhysicsWorld::PhysicsWorld() : world_(ToB2(Physics2D::kDefaultGravity)) {
    // Bit b of matrix_[a] says whether layers a and b collide; all bits set means that every pair
    // does.
    std::fill(std::begin(matrix_), std::end(matrix_), LayerMask::kAllLayers);
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
}

PhysicsWorld::~PhysicsWorld() {
    // Components outliving the world (a cleared hook list) must not touch freed bodies.
    world_.SetContactListener(nullptr);
    // Box2D frees its bodies and fixtures together with world_, after this destructor's body has
    // run, so the pointers to them are cleared here, not destroyed one by one.
    for (Rigidbody2D* body : bodies_) {
        body->body_ = nullptr;
        body->world_ = nullptr;
        body->attached_.clear();
        body->registryIndex_ = -1;
    }
    for (Collider2D* collider : colliders_) {
        collider->fixtures_.clear();
        collider->ownBody_ = nullptr;
        collider->rigidbody_ = nullptr;
        collider->world_ = nullptr;
        collider->pairKeys_.clear();
        collider->registryIndex_ = -1;
    }
}

PhysicsWorld& PhysicsWorld::Current() {
    Engine& engine = Engine::Current();
    std::shared_ptr<PhysicsWorld> world = g_world.lock();
    // Another engine gets a new world even if the previous one is still alive; its own hooks keep
    // that one.
    if (!world || g_worldEngine != &engine) {
        world = std::make_shared<PhysicsWorld>();
        // The closure's copy of the pointer keeps the world alive after this function ends, which
        // makes the returned reference usable.
        engine.fixedStepHooks().Add([world](float seconds) { world->Step(seconds); });
        g_world = world;
        g_worldEngine = &engine;
    }
    return *world;
}

// ---- registries ----

void PhysicsWorld::Register(Rigidbody2D* body) {
    if (body->registryIndex_ >= 0) return;
    body->registryIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(body);
}

void PhysicsWorld::Unregister(Rigidbody2D* body) {
    const int i = body->registryIndex_;
    if (i < 0) return;
    // Fills the gap with the last body: removing A from [A, B, C] leaves [C, B], and C's index
    // becomes 0.
    bodies_[i] = bodies_.back();
    bodies_[i]->registryIndex_ = i;
    bodies_.pop_back();
    // Must come last: when body is itself the last entry, the index update above writes i back
    // into it.
    body->registryIndex_ = -1;
}

void PhysicsWorld::Register(Collider2D* collider) {
    if (collider->registryIndex_ >= 0) return;
    collider->registryIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(collider);
}

void PhysicsWorld::Unregister(Collider2D* collider) {
    const int i = collider->registryIndex_;
    if (i < 0) return;
    // Same swap with the last entry as for bodies, so the order of colliders_ changes and an index
    // is valid until the next removal.
    colliders_[i] = colliders_.back();
    colliders_[i]->registryIndex_ = i;
    colliders_.pop_back();
    collider->registryIndex_ = -1;
}

// ---- layers ----

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= LayerMask::kMaxLayers || b < 0 || b >= LayerMask::kMaxLayers) {
        Log::Error("layer collision between " + std::to_string(a) + " and " + std::to_string(b) +
                   ": layers are 0..31");
        return;
    }
    if (LayersCollide(a, b) == collide) return;
    if (collide) {
        // Both rows are written to keep the matrix symmetric, since a lookup may come with the
        // layers in either order.
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
    // Refilter marks existing contacts for a new ShouldCollide check and lets the broad phase form
    // pairs that were refused before. Both happen in the next step, not here.
    for (Collider2D* collider : colliders_)
        for (b2Fixture* fixture : collider->fixtures_) fixture->Refilter();
    for (b2Body* body = world_.GetBodyList(); body; body = body->GetNext()) body->SetAwake(true);
}

int PhysicsWorld::ValidLayer(int layer) {
    if (layer >= 0 && layer < LayerMask::kMaxLayers) return layer;
    // Warns once per world, since this can run for each fixture in each query.
    if (!warnedLayer_) {
        warnedLayer_ = true;
        Log::Warning("an object's layer " + std::to_string(layer) +
                     " is outside 0..31; physics treats it as layer 0");
    }
    return 0;
}

// Replaces Box2D's default filter, so category bits, mask bits and groups of the fixtures have no
// effect. It reads layer_, the layer stored in the collider, not the object's current one.
bool PhysicsWorld::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const Collider2D* a = ColliderOf(fixtureA);
    const Collider2D* b = ColliderOf(fixtureB);
    return LayersCollide(a->layer_, b->layer_);
}

// ---- contact bookkeeping ----

void PhysicsWorld::BeginContact(b2Contact* contact) {
    // Box2D is locked during this callback, so the contact is merely counted; hooks that may
    // create or destroy bodies wait for Dispatch.
    Touch(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()), +1);
}

// Box2D also calls this outside a step, when a fixture with a touching contact is destroyed.
void PhysicsWorld::EndContact(b2Contact* contact) {
    Touch(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()), -1);
}

// Counts contacts per pair, since colliders can touch through several fixtures. A box sliding over
// two segments of an edge collider may go 0, 1, 2, 1, 0; just the first and last change queue the
// pair. A pair already in the queue is not added again, and Dispatch looks at the final count.
void PhysicsWorld::Touch(Collider2D* a, Collider2D* b, int delta) {
    if (a == b) return;
    if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
    const std::uint64_t key = PairKey(*a, *b);
    auto it = pairs_.find(key);
    if (it == pairs_.end()) {
        // An end can arrive after ReleasePairs has dropped the pair; creating it anew would leave
        // an entry that nobody touches.
        if (delta < 0) return;
        Pair pair;
        pair.a = a;
        pair.b = b;
        it = pairs_.emplace(key, std::move(pair)).first;
        a->pairKeys_.push_back(key);
        b->pairKeys_.push_back(key);
    }
    Pair& pair = it->second;
    const bool was = pair.contacts > 0;
    pair.contacts = std::max(0, pair.contacts + delta);
    if (was != (pair.contacts > 0) && !pair.queued) {
        pair.queued = true;
        changed_.push_back(key);
    }
}

void PhysicsWorld::ErasePair(std::uint64_t key) {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return;
    // Either side may be destroyed already, in which case its key list went with it.
    if (Collider2D* a = it->second.a.get()) RemoveKey(a->pairKeys_, key);
    if (Collider2D* b = it->second.b.get()) RemoveKey(b->pairKeys_, key);
    pairs_.erase(it);
}

bool PhysicsWorld::Touching(const Collider2D& a, const Collider2D& b) const {
    auto it = pairs_.find(PairKey(a, b));
    return it != pairs_.end() && it->second.contacts > 0;
}

bool PhysicsWorld::TouchingLayers(const Collider2D& collider, std::uint32_t layerMask) {
    for (std::uint64_t key : collider.pairKeys_) {
        auto it = pairs_.find(key);
        // A pair with no contacts stays in the map until Dispatch settles it, so its presence
        // alone does not mean touching.
        if (it == pairs_.end() || it->second.contacts <= 0) continue;
        const Collider2D* other =
            it->second.a == &collider ? it->second.b.get() : it->second.a.get();
        if (other && (LayerMask::Bit(ValidLayer(other->gameObject()->layer)) & layerMask))
            return true;
    }
    return false;
}

// Drops the pairs of a collider that is leaving. With sendExits, the other side of each reported
// trigger pair gets its exit at once; the leaving collider's own components get none. Keys still
// waiting in changed_ do no harm, as Dispatch skips those it cannot find.
void PhysicsWorld::ReleasePairs(Collider2D& collider, bool sendExits) {
    // Works on its own list, because the hooks sent below may change pairKeys_.
    std::vector<std::uint64_t> keys = std::move(collider.pairKeys_);
    collider.pairKeys_.clear();
    const Ref<Collider2D> self(&collider);
    for (std::uint64_t key : keys) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        // A copy, since the entry is erased before the hook runs. Whatever the hook does to
        // pairs_, this exit cannot be sent a second time from the same entry.
        const Pair pair = it->second;
        const Ref<Collider2D> other = pair.a == &collider ? pair.b : pair.a;
        if (Collider2D* o = other.get()) RemoveKey(o->pairKeys_, key);
        pairs_.erase(it);
        if (sendExits && pair.reported && pair.reportedTrigger)
            Deliver(Hook::TriggerExit, other, self, [&] { return self && other; });
    }
}

// ---- kinematic overlaps ----

bool PhysicsWorld::ManualContact::operator<(const ManualContact& o) const {
    // Compares ids, fixture positions and child indices, not the references, so entries keep their
    // order even when a collider has been destroyed.
    return std::tie(idA, fixtureA, childA, idB, fixtureB, childB) <
           std::tie(o.idA, o.fixtureA, o.childA, o.idB, o.fixtureB, o.childB);
}

bool PhysicsWorld::ManualContact::SameAs(const ManualContact& o) const {
    return !(*this < o) && !(o < *this);
}

// Takes back the counts of this collider's overlaps and packs the remaining entries to the front
// in one pass. Their order is kept, which the merge in UpdateManualContacts relies on.
void PhysicsWorld::ForgetManualContacts(const Collider2D& collider) {
    const int id = collider.GetInstanceID();
    auto keep = manual_.begin();
    for (auto it = manual_.begin(); it != manual_.end(); ++it) {
        if (it->idA == id || it->idB == id) {
            if (it->a && it->b) Touch(it->a.get(), it->b.get(), -1);
        } else {
            if (keep != it) *keep = std::move(*it);
            ++keep;
        }
    }
    manual_.erase(keep, manual_.end());
}

void PhysicsWorld::UpdateManualContacts() {
    // Box2D makes no contacts unless a body is dynamic; a kinematic hero still has to
    // enter static trigger zones, so those overlaps are found here.
    std::vector<ManualContact> next;
    for (Rigidbody2D* rigidbody : bodies_) {
        b2Body* body = rigidbody->body_;
        if (!body || body->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* mine = body->GetFixtureList(); mine; mine = mine->GetNext()) {
            Collider2D* ca = ColliderOf(mine);
            for (int childA = 0; childA < mine->GetShape()->GetChildCount(); ++childA) {
                Query(mine->GetAABB(childA), [&](b2Fixture* theirs) {
                    b2Body* other = theirs->GetBody();
                    // Pairs with a dynamic body already get contacts from Box2D; counting them
                    // here too would keep the pair touching on two counts.
                    if (other == body || other->GetType() == b2_dynamicBody) return true;
                    Collider2D* cb = ColliderOf(theirs);
                    if (!LayersCollide(ca->layer_, cb->layer_)) return true;
                    // Two solid shapes count when either kinematic body asks for full contacts. A
                    // sensor on either side counts without that.
                    if (!mine->IsSensor() && !theirs->IsSensor()) {
                        const auto* otherBody =
                            // Box2D's user data is the integer of the pointer we stored.
                            // NOLINTNEXTLINE(performance-no-int-to-ptr)
                            reinterpret_cast<const Rigidbody2D*>(other->GetUserData().pointer);
                        const bool full =
                            rigidbody->fullKinematicContacts_ ||
                            (otherBody && otherBody->type_ == RigidbodyType2D::Kinematic &&
                             otherBody->fullKinematicContacts_);
                        if (!full) return true;
                    }
                    for (int childB = 0; childB < theirs->GetShape()->GetChildCount(); ++childB) {
                        if (!b2TestOverlap(mine->GetShape(), childA, theirs->GetShape(), childB,
                                           body->GetTransform(), other->GetTransform()))
                            continue;
                        ManualContact c{ca->GetInstanceID(),
                                        FixtureIndex(mine, ca->fixtures_),
                                        childA,
                                        cb->GetInstanceID(),
                                        FixtureIndex(theirs, cb->fixtures_),
                                        childB,
                                        ca,
                                        cb};
                        // Two kinematic bodies find each other twice, once from each side. Putting
                        // the smaller id first makes both entries equal, so the duplicate falls
                        // out below.
                        if (c.idA > c.idB) {
                            std::swap(c.idA, c.idB);
                            std::swap(c.fixtureA, c.fixtureB);
                            std::swap(c.childA, c.childB);
                            std::swap(c.a, c.b);
                        }
                        next.push_back(std::move(c));
                    }
                    return true;
                });
            }
        }
    }
    std::sort(next.begin(), next.end());
    next.erase(
        std::unique(next.begin(), next.end(),
                    [](const ManualContact& x, const ManualContact& y) { return x.SameAs(y); }),
        next.end());

    // Ends before begins, so a pair that only changed fixtures nets out.
    auto o = manual_.begin();
    auto n = next.begin();
    // Points into next, which must therefore stay unchanged until the loop that reads these
    // pointers is done.
    std::vector<const ManualContact*> begun;
    // Merges two sorted lists: an entry found just in the old one has ended, one found just in the
    // new one has begun, and one in both continues. Old {1, 2} and new {2, 3} end 1, keep 2 and
    // begin 3.
    while (o != manual_.end() || n != next.end()) {
        if (n == next.end() || (o != manual_.end() && *o < *n)) {
            if (o->a && o->b) Touch(o->a.get(), o->b.get(), -1);
            ++o;
        } else if (o == manual_.end() || *n < *o) {
            begun.push_back(&*n);
            ++n;
        } else {
            ++o;
            ++n;
        }
    }
    for (const ManualContact* c : begun) Touch(c->a.get(), c->b.get(), +1);
    manual_ = std::move(next);
}

// ---- the step ----

void PhysicsWorld::SyncTransforms() {
    // Counting by index with the size read anew each round keeps the loop valid if the list grows
    // during a call, where an iterator might not be.
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->Teleport();
    for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->BeforeStep();
}

void PhysicsWorld::BeforeStep(float seconds) {
    SyncTransforms();
    for (Rigidbody2D* body : bodies_) body->BeforeStep(seconds);
}

void PhysicsWorld::AfterStep() {
    for (Rigidbody2D* body : bodies_) body->AfterStep();
}

void PhysicsWorld::Step(float seconds) {
    // Also refuses NaN, which compares false with everything.
    if (!(seconds > 0)) return;
    BeforeStep(seconds);
    world_.Step(seconds, kVelocityIterations, kPositionIterations);
    AfterStep();
    // Runs after Box2D has moved the bodies, so overlaps are tested at their new poses, and before
    // Dispatch, so that their hooks go out in this same step.
    UpdateManualContacts();
    Dispatch();
}

void PhysicsWorld::Dispatch() {
    // Hooks may change the world freely now; what they change is settled at the next step.
    std::vector<std::uint64_t> keys;
    // Takes the whole queue away, so changes caused by the hooks collect in an empty changed_ and
    // wait for the next Dispatch.
    keys.swap(changed_);
    for (std::uint64_t key : keys) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        Pair& pair = it->second;
        // Cleared before any hook runs, so that Touch can queue the pair again if a hook changes
        // its contacts.
        pair.queued = false;
        // Copies, because pair is a reference into the map and a hook may erase that entry.
        const Ref<Collider2D> a = pair.a;
        const Ref<Collider2D> b = pair.b;
        if (!a || !b) {
            ErasePair(key);
            continue;
        }
        const bool touching = pair.contacts > 0;
        // The state came back to what was last reported. Colliders that met and parted within one
        // step get no hook, and their unused pair is removed.
        if (touching == pair.reported) {
            if (!touching) ErasePair(key);
            continue;
        }
        // A collider on its way out settles its pairs when it goes.
        if (a->IsMarkedForDestroy() || b->IsMarkedForDestroy()) continue;
        if (touching) {
            const bool trigger = a->isTrigger || b->isTrigger;
            pair.reported = true;
            // Remembered so that the exit matches the enter, even if isTrigger changes while the
            // two touch.
            pair.reportedTrigger = trigger;
            const Hook hook = trigger ? Hook::TriggerEnter : Hook::CollisionEnter;
            // Looks the pair up by key, as the reference may dangle by now. If a hook on one side
            // releases the pair, the other side no longer gets its enter.
            auto stillEntered = [this, key] {
                auto found = pairs_.find(key);
                return found != pairs_.end() && found->second.reported;
            };
            Deliver(hook, a, b, stillEntered);
            Deliver(hook, b, a, stillEntered);
        } else {
            // Read before ErasePair, which destroys the entry that pair refers to.
            const bool trigger = pair.reportedTrigger;
            ErasePair(key);
            if (!trigger) continue;  // collisions have no exit hook
            auto bothAlive = [&a, &b] { return a && b; };
            Deliver(Hook::TriggerExit, a, b, bothAlive);
            Deliver(Hook::TriggerExit, b, a, bothAlive);
        }
    }
}

// Calls one hook on each component of the receiver's object. An exception is logged and the next
// component still gets its turn, so one failing hook stops neither the others nor the step.
void PhysicsWorld::Deliver(Hook hook, const Ref<Collider2D>& receiver, const Ref<Collider2D>& other,
                           const std::function<bool()>& stillValid) {
    Collider2D* self = receiver.get();
    if (!self) return;
    GameObject* object = self->gameObject();
    // A snapshot of weak entries: hooks may add or remove components, which would upset a loop
    // over the object's own list. Components added meanwhile are not called, and destroyed ones
    // read as null.
    std::vector<Ref<Component>> targets;
    targets.reserve(object->components().size());
    for (const auto& c : object->components()) targets.emplace_back(c.get());

    const char* name = hook == Hook::TriggerEnter  ? "OnTriggerEnter2D"
                       : hook == Hook::TriggerExit ? "OnTriggerExit2D"
                                                   : "OnCollisionEnter2D";
    for (const auto& target : targets) {
        // Earlier hooks may have destroyed or deactivated either side.
        if (!receiver || !other || !stillValid() || !object->activeInHierarchy()) return;
        Component* c = target.get();
        if (!c || c->IsMarkedForDestroy() || !c->awoken()) continue;
        Collider2D* argument = other.get();
        const std::type_info& type = typeid(*c);  // for the log line, should the hook end it
        try {
            switch (hook) {
                case Hook::TriggerEnter:
                    c->OnTriggerEnter2D(argument);
                    break;
                case Hook::TriggerExit:
                    c->OnTriggerExit2D(argument);
                    break;
                case Hook::CollisionEnter:
                    c->OnCollisionEnter2D(argument);
                    break;
            }
        } catch (const std::exception& e) {
            Log::Error(DemangledName(type) + "." + name + " on \"" + NameOf(receiver) +
                       "\" threw: " + e.what());
        } catch (...) {
            Log::Error(DemangledName(type) + "." + name + " on \"" + NameOf(receiver) +
                       "\" threw an unknown exception");
        }
    }
}

// Sleeping bodies do not notice that a neighbour changed or vanished. The contact list covers
// those with a contact, and the box query adds sleepers close by that have none yet.
void PhysicsWorld::WakeAround(b2Body* body) {
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next)
        edge->other->SetAwake(true);
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
            Query(fixture->GetAABB(child), [body](b2Fixture* other) {
                if (other->GetBody() != body && !other->GetBody()->IsAwake())
                    other->GetBody()->SetAwake(true);
                return true;
            });
        }
    }
}

// fn returns true to go on and false to stop. Box2D tests enlarged broad-phase boxes here, so a
// fixture passed to fn may lie slightly outside box; callers that need real overlap must test the
// shapes.
void PhysicsWorld::Query(const b2AABB& box, const std::function<bool(b2Fixture*)>& fn) const {
    QueryAdapter adapter(fn);
    world_.QueryAABB(&adapter, box);
}

}  // namespace host
