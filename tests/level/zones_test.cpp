/*
 * Moves characters and plain boxes through level zones and checks what the zones change: walking
 * direction and running, or the camera's zoom bounds. The zone tests rely on teleports with frames
 * in between, because an effect comes from entering and a second one needs the object to have left
 * first. The remaining tests need no collision: they set up a component, run a frame and read the
 * computed tiling or the visibility of a checkpoint's glow.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/platformer/camera_controller.h"
#include "host/platformer/character.h"
#include "host/platformer/character_auto_movement.h"
#include "host/render/sprite_renderer.h"
#include "level/check_point_particle.h"
#include "level/vonk_auto_movement_control_zone.h"
#include "level/vonk_calculate_tiling.h"
#include "level/vonk_zoom_camera.h"
#include "level_pieces.h"

using host::GameObject;
using namespace level_test;

namespace {

class AutoMoveZoneTest : public LevelPiecesTest {
protected:
    /// A zone at (0, 0) whose collider starts solid, as a designer might leave it.
    Vonk_AutoMovementControlZone* MakeZone(DirectionModes direction, RunModes run) {
        GameObject* o = Box("Zone", {0, 0}, {1, 2}, false, host::PlatformerLayers::Triggers);
        auto* zone = o->AddComponent<Vonk_AutoMovementControlZone>();
        zone->DirectionMode = direction;
        zone->RunMode = run;
        // Counts the zone's notifications across all zones of a test, so a test that builds
        // several must reset it.
        zone->feedBack.Add([this] { ++feedbacks; });
        return zone;
    }
    /// A hovering character at (-3, 0), optionally with an auto-movement ability.
    GameObject* MakeRunner(bool autoMovement) {
        host::CharacterController* c = Walker("Runner", {-3, 0});
        // Without gravity the character stays at y = 0, level with the zone, while frames pass.
        c->gravity = 0;
        c->gameObject()->AddComponent<host::Character>();
        // Set only when the ability is added; otherwise runner keeps its earlier value, which is
        // null in a fresh test.
        if (autoMovement) runner = c->gameObject()->AddComponent<host::CharacterAutoMovement>();
        return c->gameObject();
    }
    // One complete visit. The first frames let new components start and physics see the object
    // outside; the return to x = -3 makes a later call a new entry.
    void PassThrough(GameObject* o) {
        Frames(2);
        Place(o, {0, 0});
        Frames(2);
        Place(o, {-3, 0});
        Frames(2);
    }

    host::CharacterAutoMovement* runner = nullptr;
    int feedbacks = 0;
};

}  // namespace

TEST_F(AutoMoveZoneTest, MakesItsColliderATrigger) {
    auto* zone = MakeZone(DirectionModes::Toggle, RunModes::None);
    // No frame has run yet, so the collider must already be a trigger straight after the component
    // is added.
    ASSERT_NE(zone->zoneCollider(), nullptr);
    EXPECT_TRUE(zone->zoneCollider()->isTrigger);
}

TEST_F(AutoMoveZoneTest, AppliesEachDirectionAndRunMode) {
    struct Case {
        DirectionModes direction;
        RunModes run;
        int directionAfter;  // from +1
        bool runningAfter;   // from walking
        bool autoMoveAfter;  // from off
    };
    // Each mode is tried alone, then one pair together. The forced directions also switch
    // auto-movement on, even ForceStop with its direction of 0, while Toggle and the run modes
    // leave it off.
    const Case cases[] = {
        {DirectionModes::None, RunModes::None, 1, false, false},
        {DirectionModes::Toggle, RunModes::None, -1, false, false},
        {DirectionModes::ForceLeft, RunModes::None, -1, false, true},
        {DirectionModes::ForceRight, RunModes::None, 1, false, true},
        {DirectionModes::ForceStop, RunModes::None, 0, false, true},
        {DirectionModes::None, RunModes::Toggle, 1, true, false},
        {DirectionModes::None, RunModes::ForceRun, 1, true, false},
        {DirectionModes::None, RunModes::ForceWalk, 1, false, false},
        {DirectionModes::ForceLeft, RunModes::ForceRun, -1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << static_cast<int>(c.direction) << " run "
                                        << static_cast<int>(c.run));
        feedbacks = 0;
        auto* zone = MakeZone(c.direction, c.run);
        GameObject* o = MakeRunner(true);
        PassThrough(o);
        // The runner has already left, so the zone keeps its reference after the visit.
        EXPECT_EQ(zone->characterAutoMovement(), runner);
        EXPECT_EQ(runner->Direction(), c.directionAfter);
        EXPECT_EQ(runner->Running(), c.runningAfter);
        EXPECT_EQ(runner->AutoMove, c.autoMoveAfter);
        EXPECT_EQ(feedbacks, 1) << "feedBack follows every change, even none";
        // Removed so that the next runner meets one zone only; a leftover zone would apply its own
        // mode and raise the feedback count.
        host::DestroyNow(o);
        host::DestroyNow(zone->gameObject());
    }
}

TEST_F(AutoMoveZoneTest, EnteringAToggleZoneTwiceTurnsTwice) {
    MakeZone(DirectionModes::Toggle, RunModes::Toggle);
    GameObject* o = MakeRunner(true);
    PassThrough(o);
    EXPECT_EQ(runner->Direction(), -1);
    EXPECT_TRUE(runner->Running());
    // The second visit undoes the first: direction goes 1, -1, 1 and running goes off, on, off.
    PassThrough(o);
    EXPECT_EQ(runner->Direction(), 1);
    EXPECT_FALSE(runner->Running());
    EXPECT_EQ(feedbacks, 2);
}

TEST_F(AutoMoveZoneTest, ObjectsWithoutAutoMovementChangeNothing) {
    // Both modes are forced, so a wrongly affected object could not go unnoticed.
    auto* zone = MakeZone(DirectionModes::ForceLeft, RunModes::ForceRun);
    PassThrough(MakeRunner(false));
    PassThrough(Mover("Crate", {-3, 0}));
    EXPECT_EQ(zone->characterAutoMovement(), nullptr);
    EXPECT_EQ(feedbacks, 0);
}

namespace {

/// A zone that records what it was handed instead of moving anyone.
class RecordingZone : public Vonk_AutoMovementControlZone {
public:
    // Does not call the base version, so an entry is recorded but has no effect on the character.
    void HandleCollision(host::Collider2D* collider) override {
        seen.push_back(collider->gameObject()->name);
    }
    std::vector<std::string> seen;
};

}  // namespace

TEST_F(AutoMoveZoneTest, EntriesGoThroughTheOverridableHandler) {
    GameObject* o = Box("Zone", {0, 0}, {1, 2}, false, host::PlatformerLayers::Triggers);
    auto* zone = o->AddComponent<RecordingZone>();
    GameObject* r = MakeRunner(true);
    PassThrough(r);
    // One name for a full visit: entering reaches the handler and leaving does not.
    EXPECT_EQ(zone->seen, std::vector<std::string>{"Runner"});
    // Still the starting direction, because the override replaced the zone's usual work.
    EXPECT_EQ(runner->Direction(), 1);
}

TEST_F(LevelPiecesTest, ZoomZoneSetsBothZoomBoundsForThePlayerOnly) {
    auto* zoomZone = Box("ZoomZone", {0, 0}, {2, 2}, true, host::PlatformerLayers::Triggers)
                         ->AddComponent<Vonk_ZoomCamera>();
    EXPECT_FLOAT_EQ(zoomZone->zoomValue, 7);
    zoomZone->zoomValue = 8.5f;
    // Crate and hero wait on opposite sides, outside the 2 x 2 zone, so each can enter without the
    // other.
    GameObject* crate = Mover("Crate", {-4, 0});
    GameObject* hero = Mover("Hero", {4, 0}, host::PlatformerLayers::Player, "Player");
    Frames(2);
    Place(crate, {0, 0});  // before there is a camera controller, and untagged
    Frames(2);
    Place(crate, {-4, 0});
    Place(hero, {0, 0});  // no camera controller yet: nothing to set, nothing breaks
    Frames(2);
    // Moved out so that the later visit is a new entry, this time with a camera to change.
    Place(hero, {4, 0});
    auto* camera = host::CreateGameObject("Camera")->AddComponent<host::CameraController>();
    ASSERT_EQ(host::CameraController::Instance(), camera);
    Frames(2);
    Place(crate, {0, 0});
    Frames(2);
    // The untagged crate has just entered, and the bounds are still 5 and 6.
    EXPECT_FLOAT_EQ(camera->MinimumZoom, 5);
    EXPECT_FLOAT_EQ(camera->MaximumZoom, 6);
    Place(hero, {0, 0});
    Frames(2);
    // Both bounds take the same value, which leaves the camera no range to zoom within.
    EXPECT_FLOAT_EQ(camera->MinimumZoom, 8.5f);
    EXPECT_FLOAT_EQ(camera->MaximumZoom, 8.5f);
    Place(hero, {4, 0});  // leaving keeps the zoom
    Frames(2);
    EXPECT_FLOAT_EQ(camera->MinimumZoom, 8.5f);
}

TEST_F(LevelPiecesTest, TilingRepeatsTheTextureScaleOverOffsetTimes) {
    struct Case {
        host::Vector3 scale;
        host::Vector3 offset;
        host::Vector2 expected;
    };
    // Each axis is divided separately: in the second row 5 / 2.5 = 2 and 2 / 0.5 = 4.
    const Case cases[] = {
        {{5, 2, 1}, {1, 1, 1}, {5, 2}},
        {{5, 2, 1}, {2.5f, 0.5f, 1}, {2, 4}},
        {{1, 1, 1}, {1, 1, 1}, {1, 1}},
        {{3, 1, 1}, {1, 1, 0}, {3, 1}},  // z of Offset plays no part
    };
    for (const Case& c : cases) {
        GameObject* o = host::CreateGameObject("Wall");
        o->transform.localScale = c.scale;
        // Added before the tiling component, which has to find it on the same object.
        auto* renderer = o->AddComponent<host::SpriteRenderer>();
        auto* tiling = o->AddComponent<Vonk_CalculateTiling>();
        tiling->Offset = c.offset;
        Frames(1);
        EXPECT_EQ(tiling->rend.get(), renderer);
        EXPECT_EQ(tiling->scale, c.scale);
        EXPECT_FLOAT_EQ(tiling->textureScale.x, c.expected.x);
        EXPECT_FLOAT_EQ(tiling->textureScale.y, c.expected.y);
    }
    // Checked once after the loop, so it covers all the walls, including the one whose unused z
    // offset is 0.
    EXPECT_EQ(log.Count(host::LogLevel::Warning, "tiling"), 0);
}

TEST_F(LevelPiecesTest, TilingWithAZeroOffsetStretchesThatAxisAndWarns) {
    GameObject* o = host::CreateGameObject("Wall");
    o->transform.localScale = {4, 3, 1};
    auto* tiling = o->AddComponent<Vonk_CalculateTiling>();
    tiling->Offset = {0, 1, 1};
    Frames(1);
    // The zero axis falls back to 1 instead of dividing 4 by 0; y is still computed normally as 3
    // / 1 = 3.
    EXPECT_FLOAT_EQ(tiling->textureScale.x, 1);
    EXPECT_FLOAT_EQ(tiling->textureScale.y, 3);
    EXPECT_EQ(log.Count(host::LogLevel::Warning, "Wall: tiling Offset must be above 0"), 1);
}

TEST_F(LevelPiecesTest, CheckpointParticleIsHiddenUntilTheCheckpointIsReached) {
    GameObject* marker = host::CreateGameObject("Checkpoint");
    GameObject* glow = host::CreateGameObject("Glow", marker);
    auto* particle = marker->AddComponent<CheckPointParticle>();
    particle->particle = glow;
    // The glow is assigned after AddComponent, so it is hidden when the first frame runs.
    Frames(1);
    EXPECT_FALSE(glow->activeSelf());
    particle->CheckPoint();
    EXPECT_TRUE(glow->activeSelf());
    // One more frame shows that the hiding happens once and does not undo the checkpoint.
    Frames(1);
    EXPECT_TRUE(glow->activeSelf());
}
