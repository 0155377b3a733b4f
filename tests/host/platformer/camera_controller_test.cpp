/*
 * Drives a camera controller against a target whose position is set directly or through a constant
 * velocity, and checks where the view ends up. The fixture starts with the camera over the origin,
 * a 16:9 screen and no vertical offset, so target and camera coordinates can be compared directly.
 * The checks allow for damping: close tolerances after seconds of settling, loose bounds in
 * mid-movement. SnapToTarget() skips the damping and gives a test a known start.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/engine/time.h"
#include "host/platformer/camera_controller.h"
#include "host/render/camera.h"
#include "host/ui/screen.h"
#include "support/engine_fixture.h"

using namespace host;

namespace {

/// Moves its object at a constant velocity (units per second of game time).
class Mover : public Behaviour {
public:
    Vector2 velocity;
    void Update() override {
        Vector3 p = transform().localPosition;
        transform().localPosition = {p.x + velocity.x * Time::deltaTime,
                                     p.y + velocity.y * Time::deltaTime, p.z};
    }
};

class CameraControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::Set(1920, 1080);
        target = CreateGameObject("Hero");
        mover = target->AddComponent<Mover>();
        GameObject* cameraObject = CreateGameObject("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform.localPosition = {0, 0, -10};
        camera = cameraObject->AddComponent<Camera>();
        controller = cameraObject->AddComponent<CameraController>();
        controller->Target = &target->transform;
        controller->VerticalOffset = 0;
    }
    void Place(float x, float y) { target->transform.localPosition = {x, y, 0}; }
    Vector3 CameraAt() const { return camera->transform().position(); }
    // orthographicSize is half the view's height, so the aspect ratio gives half its width: size 5
    // shows 5 * 1920 / 1080 = 8.89 units to each side.
    float HalfWidth() const { return camera->orthographicSize * 1920.0f / 1080.0f; }
    /// Whether the view lies inside the rectangle (with float slack).
    ::testing::AssertionResult ViewInside(Rect r) const {
        const Vector3 c = CameraAt();
        const float hw = HalfWidth();
        const float hh = camera->orthographicSize;
        const float eps = 1e-3f;
        if (c.x - hw < r.x - eps || c.x + hw > r.x + r.width + eps || c.y - hh < r.y - eps ||
            c.y + hh > r.y + r.height + eps)
            return ::testing::AssertionFailure() << "view centred at (" << c.x << ", " << c.y
                                                 << ") half size " << hw << " x " << hh;
        return ::testing::AssertionSuccess();
    }

    // Plain pointers that the fixture never deletes; a test that destroys an object must not use
    // its pointer afterwards.
    GameObject* target = nullptr;
    Mover* mover = nullptr;
    Camera* camera = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, CatchesUpWithAStillTargetAndKeepsItsDepth) {
    controller->LookAheadDistance = 0;
    Frames(1);
    Place(12, 4);
    // Three frames at 60 per second, too few for a damped camera to cover the 12 units.
    Seconds(0.05);
    EXPECT_LT(CameraAt().x, 11) << "a damped follow does not jump";
    Seconds(3);
    EXPECT_NEAR(CameraAt().x, 12, 0.01f);
    EXPECT_NEAR(CameraAt().y, 4, 0.01f);
    EXPECT_FLOAT_EQ(CameraAt().z, -10);
}

TEST_F(CameraControllerTest, FollowsAChildTransformAndForgetsItWithItsObject) {
    controller->LookAheadDistance = 0;
    GameObject* model = CreateGameObject("Model", target);
    model->transform.localPosition = {0, 2, 0};
    // The child sits 2 above its parent, so the followed point is (5, 2) in the world, not the
    // child's local (0, 2).
    Place(5, 0);
    controller->Target = &model->transform;
    ASSERT_TRUE(controller->Target);
    Seconds(3);
    EXPECT_NEAR(CameraAt().x, 5, 0.01f);
    EXPECT_NEAR(CameraAt().y, 2, 0.01f);
    // Only the child goes, and at once, while its parent lives on; Target has to turn empty
    // without being reassigned.
    DestroyNow(model);
    EXPECT_FALSE(controller->Target);
}

TEST_F(CameraControllerTest, FollowsTheSameWayAtAnyFrameRate) {
    // The same catch-up played at 60 and at 25 frames per second lands in the same place.
    auto after = [this](double frameSeconds) {
        // Snapping first gives both runs the same starting point, whatever the run before left
        // behind. The 0.4 s then split into 24 frames at 60 per second and 10 at 25.
        Place(0, 0);
        controller->SnapToTarget();
        Place(8, -2);
        engine->RunSeconds(0.4, frameSeconds);
        return CameraAt();
    };
    controller->LookAheadDistance = 0;
    Frames(1);
    const Vector3 fast = after(1.0 / 60);
    const Vector3 slow = after(1.0 / 25);
    // These two bounds show the camera is still on its way: had it arrived, the frame rates would
    // agree without proving anything.
    EXPECT_GT(fast.x, 1);
    EXPECT_LT(fast.x, 7.9f);
    EXPECT_NEAR(fast.x, slow.x, 0.05f);
    EXPECT_NEAR(fast.y, slow.y, 0.05f);
}

TEST_F(CameraControllerTest, LooksAheadInTheDirectionOfMovement) {
    controller->LookAheadDistance = 2;
    controller->MaxSpeed = 100;
    for (float direction : {1.0f, -1.0f}) {
        SCOPED_TRACE(direction);
        mover->velocity = {4 * direction, 0};
        Seconds(3);
        // Multiplying by the direction makes a lead positive both ways; for the move to the left
        // the camera has to change sides first.
        const float lead = (CameraAt().x - target->transform.position().x) * direction;
        // Ahead of the hero, by about the look-ahead (a moving target keeps a small lag).
        EXPECT_GT(lead, 0.5f);
        EXPECT_LT(lead, 2.1f);
    }
}

TEST_F(CameraControllerTest, KeepsTheViewInsideTheLevelAtEveryEdge) {
    const Rect bounds{0, 0, 60, 30};
    controller->SetLevelBounds(bounds);
    struct Case {
        const char* where;
        Vector2 at;
        Vector2 velocity;
    };
    const Case cases[] = {
        {"left edge, walking out", {0.5f, 15}, {-5, 0}},
        {"right edge, walking out", {59.5f, 15}, {5, 0}},
        {"floor", {30, 0.5f}, {0, -5}},
        {"ceiling", {30, 29.5f}, {0, 5}},
        {"corner", {59, 29}, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Place(c.at.x, c.at.y);
        controller->SnapToTarget();
        EXPECT_TRUE(ViewInside(bounds));
        mover->velocity = c.velocity;
        controller->Shake(3, 0.5f);
        // 90 frames are 1.5 s, well past the 0.5 s shake. A target leaving at 5 units per second
        // covers 7.5 in that time, from x 0.5 to -7 in the first case, while the view must stay
        // inside.
        for (int frame = 0; frame < 90; ++frame) {
            Frames(1);
            ASSERT_TRUE(ViewInside(bounds)) << "frame " << frame;
        }
        mover->velocity = {};
    }
}

TEST_F(CameraControllerTest, CentresALevelSmallerThanTheView) {
    controller->MinimumZoom = controller->MaximumZoom = 5;
    // 16:9 at half-height 5 shows about 17.8 × 10 units.
    const Rect narrow{100, 0, 10, 40};
    controller->SetLevelBounds(narrow);
    // The level is 10 wide from x 100, less than the view, so the camera must rest at its middle,
    // 105, wherever the target is. Its height of 40 exceeds the view's 10, so y still follows.
    for (float x : {95.0f, 101.0f, 109.0f, 130.0f}) {
        Place(x, 20);
        Seconds(2);
        EXPECT_NEAR(CameraAt().x, 105, 1e-3f) << "target at x " << x;
        EXPECT_NEAR(CameraAt().y, 20, 0.05f);
    }
    const Rect low{0, 0, 100, 6};
    controller->SetLevelBounds(low);
    Place(50, 5.5f);
    Seconds(2);
    // The 10-unit view is taller than this level of 6, so y rests at the middle, 3, although the
    // target is at 5.5.
    EXPECT_NEAR(CameraAt().y, 3, 1e-3f);
}

TEST_F(CameraControllerTest, ZoomGrowsWithSpeedAndSettlesWhereMinimumEqualsMaximum) {
    controller->MinimumZoom = 5;
    controller->MaximumZoom = 6;
    controller->MaxSpeed = 10;
    Seconds(2);
    EXPECT_NEAR(camera->orthographicSize, 5, 0.01f);
    // Exactly MaxSpeed, so the size should reach the maximum of 6 without passing it.
    mover->velocity = {10, 0};
    Seconds(4);
    EXPECT_NEAR(camera->orthographicSize, 6, 0.05f);
    EXPECT_LE(camera->orthographicSize, 6.001f);
    // A zoom zone sets both ends: the size goes there whatever the speed.
    controller->MinimumZoom = controller->MaximumZoom = 3.5f;
    Seconds(4);
    EXPECT_NEAR(camera->orthographicSize, 3.5f, 0.01f);
    mover->velocity = {};
    Seconds(2);
    EXPECT_NEAR(camera->orthographicSize, 3.5f, 0.01f);
}

TEST_F(CameraControllerTest, StopsAndStartsFollowing) {
    controller->LookAheadDistance = 0;
    Seconds(1);
    controller->StopFollowing();
    Place(20, 0);
    Seconds(1);
    EXPECT_NEAR(CameraAt().x, 0, 1e-3f);
    controller->StartFollowing();
    Seconds(3);
    EXPECT_NEAR(CameraAt().x, 20, 0.01f);
}

TEST_F(CameraControllerTest, SnapsToTheTargetAtOnce) {
    controller->LookAheadDistance = 0;
    controller->MinimumZoom = 4;
    Frames(1);
    Place(-30, 7);
    // No frame runs after this call, so it has to set both position and size itself.
    controller->SnapToTarget();
    EXPECT_FLOAT_EQ(CameraAt().x, -30);
    EXPECT_FLOAT_EQ(CameraAt().y, 7);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4);
}

TEST_F(CameraControllerTest, ShakeMovesTheViewAndDiesOut) {
    controller->LookAheadDistance = 0;
    Seconds(1);
    const Vector3 still = CameraAt();
    controller->Shake(0.5f, 0.3f);
    float largest = 0;
    // 12 frames are 0.2 s, so every sample lies within the 0.3 s shake. The sum of both axes may
    // reach 1.0, which is 0.5 for each.
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        largest = std::max(largest,
                           std::fabs(CameraAt().x - still.x) + std::fabs(CameraAt().y - still.y));
    }
    EXPECT_GT(largest, 0.05f);
    EXPECT_LE(largest, 1.0f);
    Seconds(0.5);
    EXPECT_NEAR(CameraAt().x, still.x, 1e-3f);
    EXPECT_NEAR(CameraAt().y, still.y, 1e-3f);
}

TEST_F(CameraControllerTest, InstanceIsTheSceneControllerUntilItsObjectIsDestroyed) {
    EXPECT_EQ(CameraController::Instance(), controller);
    Destroy(controller->gameObject());
    // The frame gives the destruction time to take effect; the fixture's controller and camera
    // pointers are stale from here on.
    Frames(1);
    EXPECT_EQ(CameraController::Instance(), nullptr);
}

TEST_F(CameraControllerTest, ATargetThatIsDestroyedLeavesTheCameraWhereItIs) {
    Seconds(1);
    const Vector3 before = CameraAt();
    Destroy(target);
    Seconds(1);
    // Target empties itself along with its object, and the camera must hold its place with nothing
    // to follow.
    EXPECT_FALSE(controller->Target);
    EXPECT_NEAR(CameraAt().x, before.x, 1e-3f);
}

}  // namespace
