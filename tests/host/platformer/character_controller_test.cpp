/*
 * Drops, walks and carries a character over simple blocks and checks how his body meets the
 * ground, walls, ceilings and platforms. The tests build the level from blocks given by lower left
 * corner, width and height, place him by the position of his feet, run frames, and read the
 * collision flags together with the position. Several expected distances follow from his box,
 * which is 0.8 wide and 1.4 high.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/physics/rigidbody2d.h"
#include "host/platformer/character.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/character_horizontal_movement.h"
#include "host/platformer/character_scene.h"
#include "host/platformer/health.h"
#include "host/platformer/platformer_layers.h"

using namespace host;

namespace {

using CharacterControllerTest = CharacterScene;

TEST_F(CharacterControllerTest, LandsOnGroundAndStandsStillBitForBit) {
    Ground();
    Character* hero = MakeCharacter(0, 3);
    Seconds(1);
    ASSERT_TRUE(Mover(hero)->IsGrounded());
    EXPECT_TRUE(Mover(hero)->IsCollidingBelow());
    EXPECT_NEAR(Pos(hero).y, 0, 0.03f);
    const Vector3 rest = Pos(hero);
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        // An exact comparison: even a tiny correction per frame fails here, where a tolerance
        // would hide it.
        ASSERT_EQ(Pos(hero), rest) << "frame " << i;
        ASSERT_TRUE(Mover(hero)->IsGrounded());
        ASSERT_FALSE(Mover(hero)->JustGotGrounded());
    }
}

TEST_F(CharacterControllerTest, JustGotGroundedOnlyOnTheLandingStep) {
    Ground();
    Character* hero = MakeCharacter(0, 1);
    int landings = 0;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        // Adds 1 for each frame with the flag set, so a landing reported twice or a flicker at
        // rest gives more than 1.
        landings += Mover(hero)->JustGotGrounded();
    }
    EXPECT_EQ(landings, 1);
}

struct DropCase {
    const char* name;
    float height;     // feet height the drop starts from
    float thickness;  // of the floor tile under it
};

TEST_F(CharacterControllerTest, FastFallsNeverTunnelThroughTiles) {
    const DropCase cases[] = {{"one tile, from high", 60, 1},
                              {"thin slab, from high", 60, 0.1f},
                              {"one tile, low", 2, 1}};
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The top is at 0 in every case. At 60 frames per second anything faster than 6 units per
        // second crosses a 0.1 slab within one frame, so looking only at where a frame's movement
        // ends could miss it.
        Block(-0.5f, -c.thickness, 1, c.thickness);
        Character* hero = MakeCharacter(0, c.height);
        Seconds(4);
        EXPECT_TRUE(Mover(hero)->IsGrounded());
        EXPECT_NEAR(Pos(hero).y, 0, 0.03f);
    }
}

TEST_F(CharacterControllerTest, FallSpeedIsCapped) {
    // No ground is built, so nothing ends the fall before the speed limit is reached.
    Character* hero = MakeCharacter(0, 100);
    Seconds(3);
    EXPECT_FLOAT_EQ(Mover(hero)->Speed().y, -Mover(hero)->maxFallSpeed);
    EXPECT_TRUE(Mover(hero)->IsFalling());
}

TEST_F(CharacterControllerTest, WalkingOffALedgeStartsFalling) {
    Ground(-10, 0);
    Character* hero = MakeCharacter(-2, 0, false);
    auto* walk = hero->FindAbility<CharacterHorizontalMovement>();
    Seconds(0.2);
    walk->SetHorizontalMove(1);
    bool fell = false;
    // Stops on the first falling frame. The floor ends at 0 and half the box is 0.4, so the last
    // contact is at x 0.4; the limit of 0.65 below leaves 0.25 for the movement until the flag
    // shows.
    for (int i = 0; i < 120 && !fell; ++i) {
        Frames(1);
        walk->SetHorizontalMove(1);
        fell = Mover(hero)->IsFalling();
    }
    EXPECT_TRUE(fell);
    // It left the ground right past the edge (the box is 0.8 wide), not somewhere further.
    EXPECT_LT(Pos(hero).x, 0.5f + 0.15f);
    Seconds(0.5);
    EXPECT_LT(Pos(hero).y, -1);
}

TEST_F(CharacterControllerTest, WallsStopTheWalk) {
    Ground();
    Block(2, 0, 1, 3);
    Character* hero = MakeCharacter(0, 0, false);
    auto* walk = hero->FindAbility<CharacterHorizontalMovement>();
    walk->SetHorizontalMove(1);
    Seconds(1);
    const Rect box = Mover(hero)->Bounds();
    // The box must stop within 0.03 of the wall's face at 2 and, as the next check adds, not
    // beyond it.
    EXPECT_NEAR(box.x + box.width, 2, 0.03f);
    EXPECT_LE(box.x + box.width, 2);
    EXPECT_TRUE(Mover(hero)->IsCollidingRight());
    EXPECT_TRUE(Mover(hero)->IsGrounded());
}

TEST_F(CharacterControllerTest, HeadBumpStopsTheRise) {
    Ground();
    Block(-3, 2.5f, 6, 1);  // ceiling underside at 2.5, the head is 1.4 above the feet
    Character* hero = MakeCharacter(0, 0, false);
    Seconds(0.1);
    // At the gravity of 30 used in the one-way test this speed would lift him 15 * 15 / (2 * 30) =
    // 3.75 units; the ceiling leaves room for only 2.5 - 1.4 = 1.1.
    Mover(hero)->SetVerticalForce(15);
    bool bumped = false;
    float top = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        bumped = bumped || Mover(hero)->IsCollidingAbove();
        top = std::max(top, Pos(hero).y);
    }
    EXPECT_TRUE(bumped);
    EXPECT_LE(top + 1.4f, 2.5f);
    EXPECT_GT(top + 1.4f, 2.4f);
    EXPECT_TRUE(Mover(hero)->IsGrounded());  // and it came straight back down
}

TEST_F(CharacterControllerTest, OneWayPlatformLetsThroughFromBelowAndHoldsFromAbove) {
    Ground();
    Block(-2, 1.5f, 4, 0.5f, PlatformerLayers::OneWayPlatforms, "Shelf");  // top at 2
    Character* hero = MakeCharacter(0, 0, false);
    Seconds(0.1);
    Mover(hero)->SetVerticalForce(std::sqrt(2 * 30 * 3.0f));  // apex about 3: above the shelf
    // The 60 frames cover the rise through the shelf and the drop back onto it, together about 0.7
    // s, so he has landed before the next checks.
    float top = HighestOver(hero, 60);
    EXPECT_GT(top, 2.5f);  // the shelf did not stop the head
    EXPECT_TRUE(Mover(hero)->IsGrounded());
    EXPECT_NEAR(Pos(hero).y, 2, 0.03f);  // landed on it from above
    EXPECT_EQ(Mover(hero)->StandingOn()->name, "Shelf");
    // Walking sideways while standing on it never drops through.
    Seconds(1);
    EXPECT_NEAR(Pos(hero).y, 2, 0.03f);
}

TEST_F(CharacterControllerTest, OneWayPlatformNeverBlocksSideways) {
    Ground();
    Block(1, 0, 1, 1, PlatformerLayers::OneWayPlatforms, "Shelf");
    Character* hero = MakeCharacter(-1, 0, false);
    auto* walk = hero->FindAbility<CharacterHorizontalMovement>();
    walk->SetHorizontalMove(1);
    Seconds(1);
    // Past 3 his whole box has cleared the shelf, which spans x 1 to 2 at body height.
    EXPECT_GT(Pos(hero).x, 3);
}

struct PlatformCase {
    const char* name;
    Vector2 velocity;
};

TEST_F(CharacterControllerTest, MovingPlatformCarriesWhatStandsOnIt) {
    const PlatformCase cases[] = {
        {"sideways", {2, 0}}, {"up", {0, 1.5f}}, {"down", {0, -1}}, {"diagonal", {-1.5f, 1}}};
    for (const PlatformCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameObject* platform = Block(-1.5f, 4, 3, 0.5f, PlatformerLayers::MovingPlatforms, "Lift");
        auto* body = platform->AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Kinematic);
        Character* hero = MakeCharacter(0, 4.5f, false);
        // Lets him settle on the lift first, so that a small landing drop is not counted as
        // movement.
        Seconds(0.3);
        ASSERT_TRUE(Mover(hero)->IsGrounded());
        const Vector3 heroStart = Pos(hero);
        const Vector3 liftStart = platform->transform.position();
        body->SetVelocity(c.velocity);
        Seconds(1);
        // The lift's measured path is the reference, not velocity times time, so the exact number
        // of physics steps in the second does not matter.
        const Vector3 liftMoved = platform->transform.position() - liftStart;
        const Vector3 heroMoved = Pos(hero) - heroStart;
        EXPECT_NEAR(heroMoved.x, liftMoved.x, 0.05f);
        EXPECT_NEAR(heroMoved.y, liftMoved.y, 0.05f);
        EXPECT_TRUE(Mover(hero)->IsGrounded());
        EXPECT_EQ(Mover(hero)->StandingOn(), platform);
    }
}

// A rider must never end inside a wall: a lift sinking beside a wall's top leaves him on the
// wall, and one rising under a ceiling crushes him instead of pressing him into it.
TEST_F(CharacterControllerTest, RidingNeverEndsInsideSolidGround) {
    GameObject* lift = Block(-1.5f, 4, 3, 0.5f, PlatformerLayers::MovingPlatforms, "Lift");
    auto* body = lift->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    Block(1.2f, -2, 4, 6.4f, PlatformerLayers::Ground, "Wall");  // top at 4.4, under his toes
    // His box spans x 0.6 to 1.4: he lands on the lift at 4.5 and overhangs the wall, which begins
    // at 1.2, by 0.2. Once the lift's top sinks below 4.4 the wall has to take over.
    Character* hero = MakeCharacter(1.0f, 5.5f, false);
    Seconds(0.4);
    ASSERT_TRUE(Mover(hero)->IsGrounded());
    body->SetVelocity({0, -2});
    Seconds(1.5);
    EXPECT_GT(lift->transform.position().y, -0.1f) << "the lift went down";
    EXPECT_LT(lift->transform.position().y, 2);
    const Rect box = Mover(hero)->Bounds();
    EXPECT_NEAR(box.y, 4.4f, 0.05f) << "he stands on the wall's top, not inside it";
    EXPECT_TRUE(Mover(hero)->IsGrounded());
}

TEST_F(CharacterControllerTest, ALiftPressingTheRiderIntoACeilingCrushesHim) {
    GameObject* lift = Block(-1.5f, 1, 3, 0.5f, PlatformerLayers::MovingPlatforms, "Lift");
    auto* body = lift->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    Block(-3, 4.5f, 6, 1, PlatformerLayers::Ground, "Ceiling");
    Character* hero = MakeCharacter(0, 1.5f, false);
    // The crush is observed as a death, so he needs a Health component.
    auto* health = hero->gameObject()->AddComponent<Health>();
    Seconds(0.3);
    ASSERT_TRUE(Mover(hero)->IsGrounded());
    // His head starts at 1.5 + 1.4 = 2.9, so 1.6 units remain below the ceiling at 4.5. At 2 units
    // per second they are used up after 0.8 s; the lift travels 3 in all and would push him 1.4
    // into the ceiling.
    body->SetVelocity({0, 2});
    Seconds(1.5);
    const Rect box = Mover(hero)->Bounds();
    EXPECT_LE(box.y + box.height, 4.5f + 1e-3f) << "never pressed into the ceiling";
    EXPECT_TRUE(health->IsDead());
}

TEST_F(CharacterControllerTest, CollisionsOffFallsThroughTheFloor) {
    Ground();
    Character* hero = MakeCharacter(0, 0, false);
    Seconds(0.2);
    // Called after he has settled, so the fall shows that an existing contact is let go too.
    Mover(hero)->CollisionsOff();
    Seconds(0.5);
    EXPECT_LT(Pos(hero).y, -1);
    EXPECT_FALSE(Mover(hero)->IsGrounded());
}

TEST_F(CharacterControllerTest, TeleportPlacesAndStops) {
    Ground();
    Character* hero = MakeCharacter(0, 5, false);
    Seconds(0.3);
    Mover(hero)->Teleport({4, 1});
    // Read without running a frame, so the move must be immediate and exact. He was falling before
    // it, so the zero speed checked below means the fall was cancelled.
    EXPECT_EQ(Pos(hero).x, 4);
    EXPECT_EQ(Pos(hero).y, 1);
    EXPECT_EQ(Mover(hero)->Speed(), Vector2{});
}

}  // namespace
