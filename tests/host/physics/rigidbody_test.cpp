/*
 * Builds small 2D scenes, lets the engine simulate them, and compares transforms, velocities and
 * overlap queries with values worked out by hand. Fixture tests make objects, attach bodies, then
 * advance with Seconds or Frames; where the number of physics steps must be exact they invoke the
 * fixed-step hooks themselves. Results are read from the transform, which the simulation writes
 * back, and from the body. Gravity and layer rules are set through static Physics2D calls but last
 * only as long as the engine. The final test runs a whole pile twice, each time in an engine of
 * its own, and compares the outcomes bit for bit.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/engine.h"
#include "host/engine/object.h"
#include "host/engine/time.h"
#include "host/physics/circle_collider2d.h"
#include "host/physics/edge_collider2d.h"
#include "host/physics/physics2d.h"
#include "host/physics/physics_scene.h"
#include "host/physics/rigidbody2d.h"
#include "support/engine_fixture.h"

using namespace host;
using namespace physics_test;

namespace {

// Box2D keeps resting polygons a skin apart (2 × 0.01, less the allowed slop).
constexpr float kRestTolerance = 0.03f;

class Rigidbody2DTest : public EngineTest {};

}  // namespace

TEST_F(Rigidbody2DTest, DynamicBoxFallsOntoStaticGroundAndRests) {
    MakeGround();
    GameObject* box = MakeBox("Box", {0.3f, 6}, {1, 1});
    auto* body = AddBody(box);

    // Still in the air at this point: with gravity 30 the fall covers about ½·30·0.5² = 3.75 of
    // the 5.5 units down to the resting height.
    Seconds(0.5);
    EXPECT_LT(box->transform.localPosition.y, 6 - 1.0f) << "gravity pulls it down";
    // Leaves time to land and then lie still, since Box2D puts a body to sleep only after it has
    // been at rest for a while.
    Seconds(3);
    EXPECT_NEAR(box->transform.localPosition.y, 0.5f, kRestTolerance);
    EXPECT_FLOAT_EQ(box->transform.localPosition.x, 0.3f);
    EXPECT_NEAR(body->velocity().y, 0, 1e-3);
    EXPECT_FALSE(body->IsAwake()) << "a resting body goes to sleep";
    EXPECT_EQ(body->position().y, box->transform.localPosition.y);
}

TEST_F(Rigidbody2DTest, EachBodyTypeMovesItsOwnWay) {
    struct Case {
        RigidbodyType2D type;
        Vector2 velocity;
        Vector2 expectedAfterOneSecond;
    };
    // In 50 steps of 0.02 s the dynamic fall adds up to 30·0.02²·(1+2+…+50) = 15.3, so it ends at
    // 10 − 15.3 = −5.3; there is no ground to stop it. The static row has a velocity too, to show
    // that it has no effect.
    const Case cases[] = {
        // Dynamic: free fall, y = ½·g·t² with g = 30 (semi-implicit Euler runs a bit ahead).
        {RigidbodyType2D::Dynamic, {0, 0}, {0, 10 - 15.3f}},
        {RigidbodyType2D::Kinematic, {2, 1}, {2, 11}},
        {RigidbodyType2D::Static, {2, 1}, {0, 10}},
    };
    for (const Case& c : cases) {
        // The old engine must be gone before the next is built. Assignment alone would construct
        // the new one first and destroy the old one afterwards, so two would exist at once.
        engine.reset();
        engine = std::make_unique<Engine>();
        SceneManager::AddToBuild("Test", [](Scene&) {});
        SceneManager::LoadScene("Test");
        GameObject* o = MakeBox("Body", {0, 10}, {1, 1});
        AddBody(o, c.type)->SetVelocity(c.velocity);
        Seconds(1);
        EXPECT_NEAR(o->transform.localPosition.x, c.expectedAfterOneSecond.x, 0.05f)
            << static_cast<int>(c.type);
        // The wide tolerance accepts both the stepped result of −5.3 and the exact formula's −5.
        EXPECT_NEAR(o->transform.localPosition.y, c.expectedAfterOneSecond.y, 0.35f)
            << static_cast<int>(c.type);
    }
}

TEST_F(Rigidbody2DTest, BodyTypeSwitchesAtRunTime) {
    MakeGround();
    GameObject* boulder = MakeBox("Boulder", {0, 5}, {1, 1});
    auto* body = AddBody(boulder, RigidbodyType2D::Static);
    Seconds(1);
    EXPECT_FLOAT_EQ(boulder->transform.localPosition.y, 5) << "held until it falls";

    body->SetBodyType(RigidbodyType2D::Dynamic);
    // The 4.5 units down to the ground take about √(9/30) = 0.55 s, so the boulder has long landed
    // when its height is read.
    Seconds(2);
    EXPECT_NEAR(boulder->transform.localPosition.y, 0.5f, kRestTolerance);

    body->SetBodyType(RigidbodyType2D::Kinematic);
    body->SetVelocity({0, 1});
    Seconds(1);
    // One second at speed 1 lifts it from about 0.5 to 1.5. The tolerance is above kRestTolerance
    // because the small resting offset is carried along.
    EXPECT_NEAR(boulder->transform.localPosition.y, 1.5f, 0.05f) << "kinematic ignores gravity";
}

TEST_F(Rigidbody2DTest, TransformEditsTeleportTheBody) {
    MakeGround();
    GameObject* box = MakeBox("Box", {0, 0.5f}, {1, 1});
    AddBody(box);
    Seconds(2);  // asleep on the ground
    box->transform.localPosition = {5, 4, 0};
    // Two frames of 1/60 s make 0.033 s, enough for a fixed step of 0.02 s; a single frame could
    // pass without one.
    Frames(2);
    EXPECT_NEAR(box->transform.localPosition.x, 5, 1e-4);
    EXPECT_LT(box->transform.localPosition.y, 4) << "woken and falling from the new place";
    Seconds(2);
    EXPECT_NEAR(box->transform.localPosition.y, 0.5f, kRestTolerance);

    // A static collider moved by its transform takes its body along.
    GameObject* wall = MakeBox("Wall", {0, 0}, {1, 1});
    wall->transform.localPosition = {20, 5, 0};
    Frames(2);
    EXPECT_EQ(Physics2D::OverlapPoint({20, 5}), wall->GetComponent<Collider2D>());
    // The point is just above the ground and inside the wall's old place, so a hit here would mean
    // the collider had been left behind.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0.01f}), nullptr);
}

TEST_F(Rigidbody2DTest, RotationIsWrittenBackUnlessFrozen) {
    Physics2D::SetGravity({0, 0});
    GameObject* spinner = MakeBox("Spinner", {0, 0}, {1, 1});
    auto* spinnerBody = AddBody(spinner);
    // Without drag the spin keeps its speed, and 90 degrees per second for one second gives
    // exactly the 90 degrees expected below.
    spinnerBody->SetAngularDrag(0);
    spinnerBody->SetAngularVelocity(90);
    GameObject* frozen = MakeBox("Frozen", {5, 0}, {1, 1});
    frozen->transform.localRotationZ = 30;
    auto* frozenBody = AddBody(frozen);
    frozenBody->SetFreezeRotation(true);
    frozenBody->SetAngularVelocity(90);
    Seconds(1);
    EXPECT_NEAR(spinner->transform.localRotationZ, 90, 0.01f);
    EXPECT_NEAR(spinnerBody->rotation(), 90, 0.01f);
    // Compared exactly: the angle of a frozen body must come back untouched, without even a
    // rounding error from a conversion to radians and back.
    EXPECT_EQ(frozen->transform.localRotationZ, 30);
}

TEST_F(Rigidbody2DTest, MassSetsTheResponseToImpulsesWhateverTheSize) {
    Physics2D::SetGravity({0, 0});
    struct Case {
        float mass;
        Vector2 size;
    };
    // The same impulse of 2 should give speeds of 2/1 = 2, 2/4 = 0.5 and 2/0.5 = 4. The last box
    // has six times the area but the least mass, so a mass derived from its size would fail.
    const Case cases[] = {{1, {1, 1}}, {4, {1, 1}}, {0.5f, {3, 2}}};
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 3; ++i) {
        // Ten units apart, so that the boxes cannot touch and disturb each other's speed.
        GameObject* o = MakeBox("Body", {i * 10.0f, 0}, cases[i].size);
        auto* body = AddBody(o);
        body->SetMass(cases[i].mass);
        body->SetDrag(0);
        body->AddImpulse({2, 0});
        bodies.push_back(body);
    }
    // Read before any step has run: an impulse changes the velocity at once, while a force needs
    // time to act.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(bodies[i]->velocity().x, 2 / cases[i].mass, 1e-5) << i;
    // A force over one second gives the same change of momentum.
    bodies[0]->SetVelocity({0, 0});
    // The force is applied anew before each of the 50 steps of 0.02 s. Force 3 for 1 s on mass 1
    // gives speed 3; a force that stayed on and piled up would give far more.
    for (int step = 0; step < 50; ++step) {
        bodies[0]->AddForce({3, 0});
        engine->fixedStepHooks().Invoke(Time::fixedDeltaTime);
    }
    EXPECT_NEAR(bodies[0]->velocity().x, 3, 1e-3);
}

TEST_F(Rigidbody2DTest, KinematicMovePositionSweepsAndPushes) {
    Physics2D::SetGravity({0, 0});
    GameObject* platform = MakeBox("Platform", {0, 0}, {1, 1});
    auto* body = AddBody(platform, RigidbodyType2D::Kinematic);
    body->MovePosition({1.5f, 0.5f});
    // Runs exactly one physics step, without going through frames that may hold none or several.
    engine->fixedStepHooks().Invoke(Time::fixedDeltaTime);
    EXPECT_NEAR(platform->transform.localPosition.x, 1.5f, 1e-5);
    EXPECT_NEAR(platform->transform.localPosition.y, 0.5f, 1e-5);
    EXPECT_EQ(body->velocity(), (Vector2{0, 0})) << "the move's velocity lasts one step";
    engine->fixedStepHooks().Invoke(Time::fixedDeltaTime);
    EXPECT_NEAR(platform->transform.localPosition.x, 1.5f, 1e-5) << "and then it stays";

    // Moved step by step into a dynamic crate, it shoves the crate along instead of
    // passing through it.
    GameObject* crate = MakeBox("Crate", {4, 0.5f}, {1, 1});
    AddBody(crate);
    // Forty moves of 0.1 take the platform from 1.5 to 5.5. Its right face starts at 2 and the
    // crate's left face is at 3.5, so they meet after about 15 steps and the rest is pushing.
    for (int step = 0; step < 40; ++step) {
        // The target is counted from where the body is now, so each step adds another 0.1.
        body->MovePosition(body->position() + Vector2{0.1f, 0});
        engine->fixedStepHooks().Invoke(Time::fixedDeltaTime);
    }
    EXPECT_NEAR(platform->transform.localPosition.x, 5.5f, 1e-3);
    // Two touching unit boxes have centres 1 apart; 0.95 allows for a slight overlap while
    // pushing.
    EXPECT_GT(crate->transform.localPosition.x, 5.5f + 0.95f) << "pushed ahead, touching";

    // Too far for one step: placed there at once.
    body->MovePosition({30, 0});
    // Box2D limits how far a body can travel in one step, so a jump of 24.5 units cannot be made
    // by giving it a velocity.
    engine->fixedStepHooks().Invoke(Time::fixedDeltaTime);
    EXPECT_FLOAT_EQ(platform->transform.localPosition.x, 30);
}

TEST_F(Rigidbody2DTest, ChildCollidersRideTheParentBody) {
    MakeGround();
    GameObject* hero = CreateGameObject("Hero");
    hero->transform.localPosition = {0, 5, 0};
    auto* body = AddBody(hero);
    // Keeps the hero upright, so the feet stay straight below it and the resting height is half a
    // box plus the offset, 0.5 + 1 = 1.5.
    body->SetFreezeRotation(true);
    GameObject* feet = CreateGameObject("Feet", hero);
    feet->transform.localPosition = {0, -1, 0};
    auto* feetBox = feet->AddComponent<BoxCollider2D>();
    EXPECT_EQ(feetBox->attachedRigidbody(), body);

    Seconds(2);
    // The hero has no collider of its own: it rests on its feet, one unit below it.
    EXPECT_NEAR(hero->transform.localPosition.y, 1.5f, kRestTolerance);
    // Only the transform that owns the body is written back; the child follows through its parent
    // and keeps its local offset.
    EXPECT_FLOAT_EQ(feet->transform.localPosition.y, -1);

    // Without the body the feet stay where they are, as a static collider.
    DestroyNow(body);
    EXPECT_EQ(feetBox->attachedRigidbody(), nullptr);
    hero->transform.localPosition = {0, 8, 0};
    Seconds(1);
    EXPECT_FLOAT_EQ(hero->transform.localPosition.y, 8);
    // With the hero at 8 and the feet one lower, the collider has to be found at 7: it still
    // follows the parent's transform but no longer falls.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 7}), feetBox);
}

TEST_F(Rigidbody2DTest, DeactivationRemovesTheBodyAndActivationRestoresIt) {
    MakeGround();
    GameObject* box = MakeBox("Box", {0, 3}, {1, 1});
    auto* body = AddBody(box);
    // After 0.3 s the box is near 1.6, in the air and moving fast, which makes the later check for
    // zero velocity a real one.
    Seconds(0.3);
    box->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint(body->position()), nullptr);
    const float y = box->transform.localPosition.y;
    Seconds(1);
    EXPECT_EQ(box->transform.localPosition.y, y) << "nothing simulates an inactive object";

    box->SetActive(true);
    EXPECT_EQ(body->velocity(), (Vector2{0, 0})) << "starts again at rest";
    // Asked before any further step, so activation itself must put the collider back into the
    // world.
    EXPECT_EQ(Physics2D::OverlapPoint({0, y}), box->GetComponent<Collider2D>());
    Seconds(2);
    EXPECT_NEAR(box->transform.localPosition.y, 0.5f, kRestTolerance);
}

TEST_F(Rigidbody2DTest, FlippedScaleMirrorsShapes) {
    GameObject* hero = CreateGameObject("Hero");
    auto* sword = hero->AddComponent<BoxCollider2D>();
    sword->offset = {1, 0};
    sword->size = {1, 0.5f};
    Frames(2);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), sword);
    hero->transform.localScale = {-2, 1, 1};
    // The scaled offset is 1·(−2) = −2 and the width 1·2 = 2, so the box now spans −3 to −1. The
    // point −2.9 lies inside only if both were scaled; with the old width the box would end at
    // −2.5.
    Frames(2);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-2.9f, 0}), sword) << "offset and size follow the scale";
}

TEST_F(Rigidbody2DTest, EdgeColliderIsSolidFromBothSides) {
    GameObject* ledge = CreateGameObject("Ledge");
    ledge->transform.localPosition = {0, 2, 0};
    auto* edge = ledge->AddComponent<EdgeCollider2D>();
    // Both balls are at x = −1, over the flat segment, which lies at height 2 in the world. A ball
    // of radius 0.5 therefore rests at 2.5.
    edge->points = {{-3, 0}, {0, 0}, {3, 0.5f}};
    GameObject* above = CreateGameObject("Above");
    above->transform.localPosition = {-1, 4, 0};
    above->AddComponent<CircleCollider2D>()->radius = 0.5f;
    AddBody(above);
    // Thrown up from below, the second ball bounces off the underside.
    GameObject* below = CreateGameObject("Below");
    below->transform.localPosition = {-1, 0, 0};
    below->AddComponent<CircleCollider2D>()->radius = 0.5f;
    // Against gravity 30 a throw at 12 would rise about 12²/60 = 2.4, beyond the ledge at 2, so
    // the ball is sure to reach the underside. Nothing lies below to catch it afterwards.
    AddBody(below)->SetVelocity({0, 12});
    Seconds(1.5);
    EXPECT_NEAR(above->transform.position().y, 2.5f, kRestTolerance);
    EXPECT_LT(below->transform.position().y, 1.5f);
}

TEST_F(Rigidbody2DTest, EachEngineHasItsOwnWorld) {
    Physics2D::SetGravity({0, -1});
    Physics2D::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, since an ignored pair has no order.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_EQ(Physics2D::gravity(), Physics2D::kDefaultGravity);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 9));
}

namespace {

/// Kicks whatever enters its trigger, so contact dispatch takes part in the outcome.
class Kicker : public Behaviour {
public:
    void OnTriggerEnter2D(Collider2D* other) override {
        // A collider without a body, such as a wall, has nothing to kick.
        if (Rigidbody2D* body = other->attachedRigidbody()) body->AddImpulse({0.7f, 2});
    }
};

// Outcome of one run as plain numbers, so it can outlive the engine. Piece i occupies the three
// entries from 3·i on.
struct PileState {
    std::vector<float> coordinates;  // x, y, rotation of each piece
    int fallen = 0;
};

/// Builds a pile of crates and balls over a kicking trigger in a fresh engine and runs it.
PileState RunPile() {
    // Local to the run, so no state of the first pile can reach the second; the piece pointers
    // below are valid only until it is destroyed.
    Engine engine;
    SceneManager::AddToBuild("Pile", [](Scene&) {});
    SceneManager::LoadScene("Pile");
    MakeGround("Ground", 12);
    MakeBox("WallL", {-6, 5}, {1, 10});
    MakeBox("WallR", {6, 5}, {1, 10});
    MakeBox("Kick", {0, 1.5f}, {3, 1}, true)->AddComponent<Kicker>();
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 24; ++i) {
        GameObject* o = CreateGameObject(i % 3 == 0 ? "Ball" : "Crate");
        // Four rows of six. Piece 7 is in column 1, row 1, at x = −4 + 1.55 + 0.13 = −2.32 and y =
        // 4.6; the shift per row keeps the pieces from stacking in straight columns.
        const int column = i % 6, row = i / 6;
        o->transform.localPosition = {-4.0f + column * 1.55f + row * 0.13f, 3.0f + row * 1.6f, 0};
        o->transform.localRotationZ = i * 7.0f;
        if (i % 3 == 0) {
            o->AddComponent<CircleCollider2D>()->radius = 0.45f;
        } else {
            o->AddComponent<BoxCollider2D>()->size = {1, 0.8f};
        }
        o->GetComponent<Collider2D>()->bounciness = 0.2f;
        AddBody(o)->SetMass(1.0f + i % 4);
        pieces.push_back(o);
    }
    std::vector<float> startY;
    for (GameObject* o : pieces) startY.push_back(o->transform.localPosition.y);
    engine.RunSeconds(4);
    PileState state;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Transform& t = pieces[i]->transform;
        state.coordinates.insert(state.coordinates.end(),
                                 {t.localPosition.x, t.localPosition.y, t.localRotationZ});
        // The comparison adds 1 for a piece that ended more than half a unit below its start, and
        // 0 otherwise.
        state.fallen += t.localPosition.y < startY[i] - 0.5f;
    }
    return state;
}

}  // namespace

TEST(Physics2DDeterminism, TheSameSceneSteppedTwiceGivesBitIdenticalPositions) {
    LogCapture quiet;
    const PileState first = RunPile();
    const PileState second = RunPile();
    // More than half of the 24 pieces must have dropped; two runs in which nothing moved would
    // also be identical and prove nothing.
    EXPECT_GT(first.fallen, 12) << "the pile did fall";
    ASSERT_EQ(first.coordinates.size(), second.coordinates.size());
    for (size_t i = 0; i < first.coordinates.size(); ++i) {
        // Compares the bits because float equality treats 0 and −0 as the same and a NaN as
        // different from itself.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(first.coordinates[i]),
                  std::bit_cast<std::uint32_t>(second.coordinates[i]))
            << "coordinate " << i << ": " << first.coordinates[i] << " vs "
            << second.coordinates[i];
    }
}
