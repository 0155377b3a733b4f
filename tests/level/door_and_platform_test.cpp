/*
 * Runs doors and moving platforms for simulated time and checks where they, and the characters
 * touching them, end up. The fixtures build each piece with round numbers, so expected positions
 * follow from size, speed and elapsed time. Doors rise by their own height when opened, either
 * directly or through a pressure plate's enter and exit events, while platforms shuttle between
 * their start and a target.
 */
#include <gtest/gtest.h>

#include "host/physics/box_collider2d.h"
#include "host/physics/rigidbody2d.h"
#include "host/platformer/character_controller.h"
#include "level/door.h"
#include "level/moving_platform.h"
#include "level/pressure_plate.h"
#include "level_pieces.h"

using host::GameObject;
using namespace level_test;

namespace {

class DoorTest : public LevelPiecesTest {
protected:
    /// A 1 x 3 door standing on the ground at x = 2 (centre y = 1.5).
    Door* MakeDoor() {
        GameObject* o = host::CreateGameObject("Door");
        o->transform.localPosition = {2, 1.5f, 0};
        o->AddComponent<host::BoxCollider2D>()->size = {1, 3};
        return o->AddComponent<Door>();
    }
    float DoorY(Door* d) const { return d->transform().position().y; }
};

}  // namespace

TEST_F(DoorTest, IsASolidGroundBlockThatSlidesUpByItsHeightAndBack) {
    Door* door = MakeDoor();
    EXPECT_EQ(door->gameObject()->layer, host::PlatformerLayers::Ground);
    // MakeDoor adds no body, so the door must have supplied its own.
    ASSERT_NE(door->gameObject()->GetComponent<host::Rigidbody2D>(), nullptr);
    Frames(2);
    door->Open();
    EXPECT_TRUE(door->IsOpen());
    Seconds(0.3);
    // At 0.3 s the centre has to lie between 2 and 4, which shows that the door slides and does
    // not jump to its end.
    EXPECT_GT(DoorY(door), 1.5f + 0.5f);
    EXPECT_LT(DoorY(door), 1.5f + 2.5f);
    Seconds(0.4);
    // The closed centre at 1.5 plus the height of 3 gives 4.5, reached within 0.7 s.
    EXPECT_NEAR(DoorY(door), 4.5f, 1e-3);
    Seconds(0.5);
    EXPECT_NEAR(DoorY(door), 4.5f, 1e-3) << "stays open";
    door->Toggle();
    EXPECT_FALSE(door->IsOpen());
    Seconds(0.7);
    EXPECT_NEAR(DoorY(door), 1.5f, 1e-3);
}

TEST_F(DoorTest, BlocksAWalkerUntilOpened) {
    Ground(-10, 10);
    Door* door = MakeDoor();
    host::CharacterController* hero = Walker("Hero", {0, 0.6f});
    Seconds(0.2);
    hero->SetHorizontalForce(4);
    Seconds(1);
    // The near face is at 2 - 0.5 = 1.5; the further 0.3 allows for the hero's own width, so its
    // centre must stay below 1.2.
    EXPECT_LT(hero->transform().position().x, 2 - 0.5f - 0.3f) << "stopped by the closed door";
    door->Open();
    Seconds(1);
    hero->SetHorizontalForce(4);
    Seconds(1);
    EXPECT_GT(hero->transform().position().x, 3) << "walked under the open door";
}

TEST_F(DoorTest, CarriesACharacterStandingOnIt) {
    Door* door = MakeDoor();
    // No ground is laid in this test: the door's top at y = 3 is what the hero stands on, and
    // opening lifts it by the door's 3 units.
    host::CharacterController* hero = Walker("Hero", {2, 3.6f});
    Seconds(0.3);
    ASSERT_TRUE(hero->IsGrounded());
    door->Open();
    Seconds(1);
    EXPECT_NEAR(hero->transform().position().y, 3.5f + 3, 0.1f);
    EXPECT_TRUE(hero->IsGrounded());
}

TEST_F(DoorTest, APlateWiredToTheDoorOpensItAndClosesIt) {
    Door* door = MakeDoor();
    GameObject* o = Box("Plate", {-2, 0}, {1, 0.5f}, true, host::PlatformerLayers::Player);
    auto* plate = o->AddComponent<PressurePlate>();
    plate->enter.Add([door] { door->Open(); });
    plate->exit.Add([door] { door->Close(); });
    GameObject* crate = Mover("Crate", {-2, 3});
    Frames(2);
    // At this height the crate overlaps the plate; putting it back at y = 3 later has to raise
    // exit.
    Place(crate, {-2, 0.2f});
    Seconds(1.5);
    EXPECT_NEAR(DoorY(door), 4.5f, 1e-3);
    Place(crate, {-2, 3});
    Seconds(1.5);
    EXPECT_NEAR(DoorY(door), 1.5f, 1e-3);
}

namespace {

class MovingPlatformTest : public LevelPiecesTest {
protected:
    MovingPlatform* MakePlatform(bool moveOnStart) {
        GameObject* o = host::CreateGameObject("Lift");
        o->transform.localPosition = {0, 1, 0};
        o->AddComponent<host::BoxCollider2D>()->size = {2, 0.5f};
        auto* platform = o->AddComponent<MovingPlatform>();
        // Start and target are 4 apart at the same height, so at speed 2 one leg lasts 2 s and
        // only x changes.
        platform->target = {4, 1};
        platform->speed = 2;
        platform->MoveOnStart = moveOnStart;
        return platform;
    }
    float X(MovingPlatform* p) const { return p->transform().position().x; }
};

}  // namespace

TEST_F(MovingPlatformTest, GoesBackAndForthBetweenItsStartAndTarget) {
    MovingPlatform* platform = MakePlatform(true);
    EXPECT_EQ(platform->gameObject()->layer, host::PlatformerLayers::MovingPlatforms);
    EXPECT_EQ(platform->gameObject()->GetComponent<host::Rigidbody2D>()->bodyType(),
              host::RigidbodyType2D::Kinematic);
    Seconds(1);
    EXPECT_NEAR(X(platform), 2, 0.1f) << "2 units per second";
    Seconds(1.1);
    // After 2.1 s it has covered 4.2 units, 4 out and 0.2 back, which leaves x = 3.8.
    EXPECT_NEAR(X(platform), 3.8f, 0.15f) << "turned at the target";
    Seconds(2);
    // By 4.1 s it has covered 8.2 units: a round trip of 8, then 0.2 out again.
    EXPECT_NEAR(X(platform), 0, 0.25f) << "back near the start";
    EXPECT_NEAR(platform->transform().position().y, 1, 1e-4);
}

TEST_F(MovingPlatformTest, StartsAndStopsOnDemand) {
    MovingPlatform* platform = MakePlatform(false);
    Seconds(1);
    EXPECT_FALSE(platform->IsMoving());
    EXPECT_FLOAT_EQ(X(platform), 0);
    platform->StartMoving();
    Seconds(0.5);
    platform->StopMoving();
    const float stoppedAt = X(platform);
    EXPECT_NEAR(stoppedAt, 1, 0.1f);
    Seconds(1);
    EXPECT_FLOAT_EQ(X(platform), stoppedAt);
    // Movement resumes from the stopping point towards the target: 1 + 2 * 0.5 = 2, where a
    // restart from the beginning would give 1.
    platform->Toggle();
    EXPECT_TRUE(platform->IsMoving());
    Seconds(0.5);
    EXPECT_NEAR(X(platform), 2, 0.1f);
}

TEST_F(MovingPlatformTest, CarriesACharacterStandingOnIt) {
    MovingPlatform* platform = MakePlatform(false);
    host::CharacterController* hero = Walker("Hero", {0, 1.9f});
    Seconds(0.3);
    ASSERT_TRUE(hero->IsGrounded());
    platform->StartMoving();
    Seconds(1);
    // Compared with the platform's own x, so the check does not depend on how far it has
    // travelled.
    EXPECT_NEAR(hero->transform().position().x, X(platform), 0.05f);
    EXPECT_TRUE(hero->IsGrounded());
}
