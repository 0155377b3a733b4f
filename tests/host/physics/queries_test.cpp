/*
 * Checks raycasts, overlap queries and collider bounds against a fixed row of boxes, mostly
 * without running a simulation step. Because no step carries changes over to physics, a test that
 * adds or turns a shape calls SyncTransforms before it queries. Results are compared by object
 * name, with "none" standing for no hit.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/physics/edge_collider2d.h"
#include "host/physics/layer_mask.h"
#include "host/physics/physics2d.h"
#include "host/physics/physics_scene.h"
#include "support/engine_fixture.h"

using namespace host;
using namespace physics_test;

namespace {

class QueriesTest : public EngineTest {
protected:
    // Lays the boxes out along x: Crate from 2.5 to 3.5, Zone from 5 to 7 and Hidden from 8.5 to
    // 9.5, all standing on the ground at y = 0. A horizontal ray at y = 0.5 therefore crosses the
    // three in that order and misses the floor. Zone keeps its default layer.
    void SetUp() override {
        EngineTest::SetUp();
        floor = MakeGround();
        floor->layer = LayerMask::AddLayer("Ground");
        crate = MakeBox("Crate", {3, 0.5f}, {1, 1});
        crate->layer = LayerMask::AddLayer("Player");
        zone = MakeBox("Zone", {6, 1}, {2, 2}, true);
        hidden = MakeBox("Hidden", {9, 0.5f}, {1, 1});
        hidden->layer = LayerMask::kIgnoreRaycastLayer;
        // Sizes and trigger flags were set after the colliders were made; no step has run.
        Physics2D::SyncTransforms();
    }
    static std::string NameOf(const Collider2D* c) { return c ? c->gameObject()->name : "none"; }
    static std::string NameOf(const RaycastHit2D& hit) { return NameOf(hit.collider); }

    GameObject* floor = nullptr;
    GameObject* crate = nullptr;
    GameObject* zone = nullptr;
    GameObject* hidden = nullptr;
};

}  // namespace

TEST_F(QueriesTest, RaycastReportsTheNearestHit) {
    // The direction is deliberately not of unit length. The distance must still come out as 5, not
    // scaled by 3, and the fraction as 5 / 10 = 0.5.
    const RaycastHit2D hit = Physics2D::Raycast({0, 5}, {0, -3}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(NameOf(hit), "Ground");
    EXPECT_NEAR(hit.point.x, 0, 1e-5);
    EXPECT_NEAR(hit.point.y, 0, 0.011f) << "the top, give or take Box2D's skin";
    EXPECT_NEAR(hit.normal.y, 1, 1e-5);
    EXPECT_NEAR(hit.distance, 5, 0.011f);
    EXPECT_NEAR(hit.fraction, 0.5f, 0.002f);

    // The ground is 5 below the origin, so this ray ends 0.1 above it.
    EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, -1}, 4.9f)) << "too short";
    EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, 0}, 10)) << "no direction";
    EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, -1}, 0));

    // A rotated box answers with its own face's normal.
    GameObject* ramp = MakeBox("Ramp", {-5, 3}, {2, 2});
    ramp->transform.localRotationZ = 45;
    Physics2D::SyncTransforms();
    // Turned by 45 degrees, the box is a diamond centred at x = -5. A ray falling at x = -4.5
    // passes right of its tip and meets the upper right face, whose normal is (0.7071, 0.7071).
    const RaycastHit2D slope = Physics2D::Raycast({-4.5f, 10}, {0, -1});
    ASSERT_EQ(NameOf(slope), "Ramp");
    EXPECT_NEAR(slope.normal.x, 0.7071f, 1e-3);
    EXPECT_NEAR(slope.normal.y, 0.7071f, 1e-3);
}

TEST_F(QueriesTest, LayerMasksAndTriggersSelectWhatRaysSee) {
    struct Case {
        const char* what;
        Vector2 origin;
        std::uint32_t mask;
        const char* expected;
    };
    const std::uint32_t all = LayerMask::kAllLayers;
    // Rays go right from one of two places: x = -2, before every box, or x = 7.5, in the gap
    // between Zone and Hidden. Only the mask then decides which box is the first one seen.
    const Case cases[] = {
        {"default layers", {-2, 0.5f}, LayerMask::kDefaultRaycastLayers, "Crate"},
        {"ground only", {-2, 0.5f}, LayerMask::GetMask({"Ground"}), "none"},
        {"past the crate", {-2, 0.5f}, LayerMask::GetMask({"Default"}), "Zone"},
        {"empty mask", {-2, 0.5f}, 0, "none"},
        {"ignore-raycast is skipped", {7.5f, 0.5f}, LayerMask::kDefaultRaycastLayers, "none"},
        {"unless asked for", {7.5f, 0.5f}, all, "Hidden"},
        {"unknown names add nothing", {-2, 0.5f}, LayerMask::GetMask({"Nope", "Player"}), "Crate"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameOf(Physics2D::Raycast(c.origin, {1, 0}, 20, c.mask)), c.expected) << c.what;
    }
    Physics2D::SetQueriesHitTriggers(false);
    // Starts at x = 4, between Crate and Zone, so Zone would be the first hit if triggers still
    // counted.
    EXPECT_EQ(NameOf(Physics2D::Raycast({4, 0.5f}, {1, 0}, 20, all)), "Hidden")
        << "looks through triggers";
    // The point is Zone's centre, so overlap queries must obey the same setting as rays.
    EXPECT_EQ(Physics2D::OverlapPoint({6, 1}), nullptr);
}

TEST_F(QueriesTest, RaycastAllIsNearestFirstAndSkipsTheColliderItStartsIn) {
    const auto hits = Physics2D::RaycastAll({-2, 0.5f}, {1, 0}, 20, LayerMask::kAllLayers);
    std::vector<std::string> names;
    for (const auto& hit : hits) names.push_back(NameOf(hit));
    EXPECT_EQ(names, (std::vector<std::string>{"Crate", "Zone", "Hidden"}));
    // Strictly increasing distances, so no two hits may tie.
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);

    // From inside the crate, as a controller casts from inside its own box.
    EXPECT_EQ(NameOf(Physics2D::Raycast({3, 0.5f}, {1, 0}, 20, LayerMask::kAllLayers)), "Zone");
    // Straight down from the crate's centre, the ray must pass over the crate itself and report
    // the ground half a unit below.
    EXPECT_EQ(NameOf(Physics2D::Raycast({3, 0.5f}, {0, -1}, 2, LayerMask::kAllLayers)), "Ground");
}

TEST_F(QueriesTest, OverlapsFindShapesByAreaAndMask) {
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({3.4f, 0.9f})), "Crate");
    EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 1.2f}), nullptr);
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({3.8f, 0.5f}, 0.35f)), "Crate");
    // The crate's corner is at (3.5, 1), 0.3 away on each axis, or about 0.42 in a straight line.
    // That is beyond the radius of 0.35, although the circle's bounding square does overlap the
    // crate.
    EXPECT_EQ(Physics2D::OverlapCircle({3.8f, 1.3f}, 0.35f), nullptr) << "clear of the corner";

    // A thin bar reaches the crate only when turned towards it.
    EXPECT_EQ(Physics2D::OverlapBox({3, 2.6f}, {0.1f, 2}, 0, LayerMask::GetMask({"Player"})),
              nullptr);
    // Centred at y = 2.6, a bar of height 5 reaches down to 0.1 and into the crate, while one of
    // height 2 stops at 1.6. Turned by 90 degrees, the long bar lies flat near y = 2.6 and misses
    // again.
    EXPECT_EQ(
        NameOf(Physics2D::OverlapBox({3, 2.6f}, {0.1f, 5}, 0, LayerMask::GetMask({"Player"}))),
        "Crate");
    EXPECT_EQ(Physics2D::OverlapBox({3, 2.6f}, {0.1f, 5}, 90, LayerMask::GetMask({"Player"})),
              nullptr);

    // Every collider once, however many fixtures it has.
    GameObject* rail = CreateGameObject("Rail");
    rail->AddComponent<EdgeCollider2D>()->points = {{2, 0.2f}, {3, 0.3f}, {4, 0.2f}, {5, 0.3f}};
    Physics2D::SyncTransforms();
    // The area spans x from 1.5 to 4.9 and y from -0.05 to 0.85. It dips just into the ground and
    // stops short of Zone at x = 5.
    auto found = Physics2D::OverlapBoxAll({3.2f, 0.4f}, {3.4f, 0.9f}, 0, LayerMask::kAllLayers);
    std::vector<std::string> names;
    for (const Collider2D* c : found) names.push_back(NameOf(c));
    // Sorted first, so the test does not depend on the order in which overlaps are returned.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Crate", "Ground", "Rail"}));
    EXPECT_EQ(Physics2D::OverlapCircleAll({6, 1}, 0.5f).size(), 1u);
}

TEST_F(QueriesTest, ColliderBoundsAndPointTests) {
    auto* box = crate->GetComponent<Collider2D>();
    const Rect b = box->bounds();
    // The rect's x is its left edge, 3 - 0.5 = 2.5. The width gets twice the tolerance because
    // both sides may be off.
    EXPECT_NEAR(b.x, 2.5f, 0.011f);
    EXPECT_NEAR(b.width, 1, 0.021f);
    EXPECT_TRUE(box->OverlapPoint({3.2f, 0.2f}));
    EXPECT_FALSE(box->OverlapPoint({3.2f, 1.2f}));
    box->SetEnabled(false);
    EXPECT_EQ(box->bounds(), Rect{});
    // The same point was inside the box above. Disabling must take the collider out of queries at
    // once, with no step or sync in between.
    EXPECT_EQ(Physics2D::OverlapPoint({3.2f, 0.2f}), nullptr);
}
