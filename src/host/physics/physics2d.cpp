/*
 * Answers ray and overlap queries against the current engine's Box2D world, and passes settings on
 * to it. A query builds its ray or shape in world space, lets Box2D's broad phase propose
 * fixtures, drops those that Accepts refuses, and maps the rest to their colliders. The callback's
 * return value steers the search: a number for rays (skip, go on, shorten), a bool for overlaps
 * (go on or stop). No query synchronises transforms itself.
 */
#include "host/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "host/engine/object.h"
#include "host/physics/collider2d.h"
#include "host/physics/physics_world.h"

namespace host {
namespace {

// Reads the object's layer at the time of the query, while contacts are filtered by the layer_
// stored in the collider, so a changed layer counts here at once. A layer outside 0..31 is tested
// as layer 0.
bool Accepts(PhysicsWorld& world, const b2Fixture* fixture, std::uint32_t layerMask) {
    if (fixture->IsSensor() && !world.queriesHitTriggers) return false;
    const Collider2D* collider = ColliderOf(fixture);
    return (LayerMask::Bit(world.ValidLayer(collider->gameObject()->layer)) & layerMask) != 0;
}

class RayCollector final : public b2RayCastCallback {
public:
    RayCollector(PhysicsWorld& world, std::uint32_t layerMask, bool all, float length)
        : world_(world), mask_(layerMask), all_(all), length_(length) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        if (!Accepts(world_, fixture, mask_)) return -1;  // look through it
        RaycastHit2D hit;
        hit.point = FromB2(point);
        hit.normal = FromB2(normal);
        hit.fraction = fraction;
        hit.distance = fraction * length_;
        hit.collider = ColliderOf(fixture);
        if (all_) {
            hits.push_back(hit);
            // 1 leaves the ray at full length, so farther fixtures are still reported.
            return 1;
        }
        if (hits.empty()) {
            hits.push_back(hit);
        } else if (fraction < hits[0].fraction) {
            // Box2D reports fixtures in tree order, not by distance, so a later hit may replace
            // the first one; on a tie the first stays.
            hits[0] = hit;
        }
        return fraction;  // only nearer hits from now on
    }

    std::vector<RaycastHit2D> hits;

private:
    PhysicsWorld& world_;
    std::uint32_t mask_;
    bool all_;
    float length_;
};

// Shared by both ray casts. With all set, the result has one hit per fixture, so a collider made
// of several shapes can appear more than once, unlike in Overlap.
std::vector<RaycastHit2D> Cast(Vector2 origin, Vector2 direction, float distance,
                               std::uint32_t layerMask, bool all) {
    const float length = std::hypot(direction.x, direction.y);
    // Written as negated comparisons so that NaN is refused too, along with a zero direction and a
    // distance of zero or less.
    if (!(length > 0) || !(distance > 0)) return {};
    distance = std::min(distance, Physics2D::kMaxRayDistance);
    // Scales direction to the wanted distance without normalising it first: for direction (3, 4)
    // and distance 10 the length is 5, the factor 2, and the end lies at origin + (6, 8).
    const Vector2 end = origin + direction * (distance / length);
    PhysicsWorld& world = PhysicsWorld::Current();
    RayCollector collector(world, layerMask, all, distance);
    world.world().RayCast(&collector, ToB2(origin), ToB2(end));
    if (all) {
        std::stable_sort(
            collector.hits.begin(), collector.hits.end(),
            [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    }
    return std::move(collector.hits);
}

/// The colliders whose shapes overlap shape (placed in world space), each once.
std::vector<Collider2D*> Overlap(const b2Shape& shape, std::uint32_t layerMask, bool all) {
    PhysicsWorld& world = PhysicsWorld::Current();
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    shape.ComputeAABB(&box, identity, 0);
    std::vector<Collider2D*> found;
    world.Query(box, [&](b2Fixture* fixture) {
        if (!Accepts(world, fixture, layerMask)) return true;
        Collider2D* collider = ColliderOf(fixture);
        // A collider with several fixtures is proposed once for each; this keeps it single and
        // saves the exact test below.
        if (std::find(found.begin(), found.end(), collider) != found.end()) return true;
        const b2Shape* theirs = fixture->GetShape();
        for (int child = 0; child < theirs->GetChildCount(); ++child) {
            // The broad phase compares boxes, so the real shapes are tested here. The query shape
            // is already in world space, hence the identity transform for it.
            if (b2TestOverlap(&shape, 0, theirs, child, identity,
                              fixture->GetBody()->GetTransform())) {
                found.push_back(collider);
                // False ends the query at the first overlap. The single-result calls therefore
                // return whichever collider the tree yields first, not the nearest one.
                return all;
            }
        }
        return true;
    });
    return found;
}

b2PolygonShape BoxShape(Vector2 point, Vector2 size, float angleDegrees) {
    b2PolygonShape shape;
    // SetAsBox takes half extents, so a size of (2, -4) gives 1 and 2. The lower bound b2_epsilon
    // keeps a zero size from making a polygon without area.
    shape.SetAsBox(std::max(std::abs(size.x) / 2, b2_epsilon),
                   std::max(std::abs(size.y) / 2, b2_epsilon), ToB2(point),
                   angleDegrees * kDegreesToRadians);
    shape.m_radius = 0;  // exactly the box asked for, no skin
    return shape;
}

b2CircleShape CircleShape(Vector2 point, float radius) {
    b2CircleShape shape;
    shape.m_p = ToB2(point);
    shape.m_radius = std::max(radius, 0.0f);
    return shape;
}

Collider2D* First(const std::vector<Collider2D*>& found) {
    return found.empty() ? nullptr : found[0];
}

}  // namespace

Vector2 Physics2D::gravity() { return FromB2(PhysicsWorld::Current().world().GetGravity()); }

void Physics2D::SetGravity(Vector2 unitsPerSecondSquared) {
    b2World& world = PhysicsWorld::Current().world();
    world.SetGravity(ToB2(unitsPerSecondSquared));
    // Box2D does not apply gravity to sleeping bodies, so a resting one would ignore the new value
    // until something woke it.
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) body->SetAwake(true);
}

bool Physics2D::queriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool value) {
    PhysicsWorld::Current().queriesHitTriggers = value;
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Current().SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    // An invalid layer counts as not ignored; the test also keeps the index inside the matrix.
    if (layer1 < 0 || layer1 >= LayerMask::kMaxLayers || layer2 < 0 ||
        layer2 >= LayerMask::kMaxLayers)
        return false;
    return !PhysicsWorld::Current().LayersCollide(layer1, layer2);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                std::uint32_t layerMask) {
    auto hits = Cast(origin, direction, distance, layerMask, false);
    return hits.empty() ? RaycastHit2D{} : hits[0];
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                std::uint32_t layerMask) {
    return Cast(origin, direction, distance, layerMask, true);
}

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angleDegrees,
                                  std::uint32_t layerMask) {
    return First(Overlap(BoxShape(point, size, angleDegrees), layerMask, false));
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angleDegrees,
                                                  std::uint32_t layerMask) {
    return Overlap(BoxShape(point, size, angleDegrees), layerMask, true);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, std::uint32_t layerMask) {
    return First(Overlap(CircleShape(point, radius), layerMask, false));
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius,
                                                     std::uint32_t layerMask) {
    return Overlap(CircleShape(point, radius), layerMask, true);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, std::uint32_t layerMask) {
    PhysicsWorld& world = PhysicsWorld::Current();
    b2AABB box;
    box.lowerBound = ToB2(point);
    box.upperBound = ToB2(point);
    Collider2D* found = nullptr;
    // The box is a single point and merely picks candidates; TestPoint decides. Box2D's edge
    // shapes contain no points, so an EdgeCollider2D is not found this way.
    world.Query(box, [&](b2Fixture* fixture) {
        if (!Accepts(world, fixture, layerMask) || !fixture->TestPoint(ToB2(point))) return true;
        found = ColliderOf(fixture);
        return false;
    });
    return found;
}

void Physics2D::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

}  // namespace host
