#include <algorithm>

#include <gtest/gtest.h>

#include "character_scene.h"
#include "host/platformer/camera_controller.h"
#include "host/render/camera.h"
#include "host/ui/screen.h"

using namespace host;

namespace {

/// The level camera following a real character over real ground.
class CameraDeadZoneTest : public CharacterScene {
protected:
    void SetUp() override {
        CharacterScene::SetUp();
        Screen::Set(1920, 1080);
        GameObject* cameraObject = CreateGameObject("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform.localPosition = {0, 0, -10};
        camera = cameraObject->AddComponent<Camera>();
        controller = cameraObject->AddComponent<CameraController>();
        controller->MinimumZoom = controller->MaximumZoom = 6;
    }
    /// A hero standing at (x, y), followed and settled; the view's height above his feet.
    Character* FollowedHero(float x, float y, float& offset) {
        Character* hero = MakeCharacter(x, y);
        controller->Target = &hero->transform();
        controller->SnapToTarget();
        EXPECT_TRUE(UntilGrounded(hero));
        Seconds(0.5);
        offset = CameraY() - Pos(hero).y;
        return hero;
    }
    float CameraY() const { return camera->transform().position().y; }
    void Jump() {
        Input().Simulate(InputAction::Jump, true);
        Frames(2);
        Input().Simulate(InputAction::Jump, false);
    }

    Camera* camera = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraDeadZoneTest, APlainJumpLeavesTheGroundStillOnScreen) {
    Ground(-40, 40);
    float offset = 0;
    Character* hero = FollowedHero(0, 0, offset);
    const float rest = CameraY();
    // Standing, running and hopping: the hero rises about three units, the view not at all.
    Input().SetHorizontalMovement(1);
    float lowest = rest, highest = rest, heroTop = 0;
    for (int hop = 0; hop < 3; ++hop) {
        Input().Simulate(InputAction::Jump, true);
        for (int i = 0; i < 70; ++i) {
            Frames(1);
            lowest = std::min(lowest, CameraY());
            highest = std::max(highest, CameraY());
            heroTop = std::max(heroTop, Pos(hero).y);
        }
        Input().Simulate(InputAction::Jump, false);
        ASSERT_TRUE(UntilGrounded(hero));
    }
    Input().SetHorizontalMovement(0);
    EXPECT_GT(heroTop, 2.5f) << "the hops were real jumps";
    EXPECT_LT(highest - lowest, 0.01f) << "the camera rode the jump";
    EXPECT_GT(camera->transform().position().x, 3) << "it still follows sideways";
}

TEST_F(CameraDeadZoneTest, FollowsAFallPromptly) {
    // A ledge at 0, and eight units below it the floor of a pit.
    Ground(-40, 4);
    Block(4, -9, 36, 1);
    float offset = 0;
    Character* hero = FollowedHero(2, 0, offset);

    // Off the ledge: while the hero falls, the view keeps him well inside it...
    Input().SetHorizontalMovement(1);
    for (int i = 0; i < 120 && Mover(hero)->IsGrounded(); ++i) Frames(1);
    Input().SetHorizontalMovement(0);
    ASSERT_FALSE(Mover(hero)->IsGrounded()) << "the hero never walked off the ledge";
    float worstLag = 0;
    while (!Mover(hero)->IsGrounded() || Pos(hero).y > -7) {
        Frames(1);
        worstLag = std::max(worstLag, CameraY() - offset - Pos(hero).y);
        ASSERT_LT(Time::time, 30) << "the hero never reached the pit floor";
    }
    EXPECT_LT(worstLag, 3) << "the hero fell towards the bottom of the view";
    // ... and has him framed as on the ledge shortly after landing.
    Seconds(0.6);
    EXPECT_NEAR(CameraY() - Pos(hero).y, offset, 0.15f);
}

TEST_F(CameraDeadZoneTest, ClimbsToAHigherFloorOnLanding) {
    Ground(-40, 10);
    Block(10, 0, 30, 2);  // a step two units up
    float offset = 0;
    Character* hero = FollowedHero(7, 0, offset);
    Input().SetHorizontalMovement(1);
    Input().Simulate(InputAction::Jump, true);
    Seconds(0.2);
    Input().Simulate(InputAction::Jump, false);
    ASSERT_TRUE(UntilGrounded(hero));
    Input().SetHorizontalMovement(0);
    ASSERT_NEAR(Pos(hero).y, 2, 0.05f) << "the hero made the step";
    Seconds(0.6);
    EXPECT_NEAR(CameraY() - Pos(hero).y, offset, 0.15f);
}

/// Throws the character up once, the way a jump pad does (after the abilities ran).
class Launcher : public Behaviour {
public:
    CharacterController* body = nullptr;
    float speed = 0;
    void LateUpdate() override {
        if (body && speed > 0) body->SetVerticalForce(speed);
        speed = 0;
    }
};

TEST_F(CameraDeadZoneTest, AHighThrowTakesTheViewAlong) {
    // Far above the dead zone (a jump pad, a lift): the hero stays in view on the way up.
    Ground(-40, 40);
    float offset = 0;
    Character* hero = FollowedHero(0, 0, offset);
    auto* launcher = hero->gameObject()->AddComponent<Launcher>();
    launcher->body = Mover(hero);
    launcher->speed = 22;
    float worst = 0, top = 0;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        worst = std::max(worst, Pos(hero).y - CameraY());
        top = std::max(top, Pos(hero).y);
    }
    EXPECT_GT(top, 8);
    // His feet stay low enough for his head to clear the top bar.
    EXPECT_LE(worst, camera->orthographicSize - controller->TopMargin + 0.01f)
        << "the hero slid under the top of the view";
}

}  // namespace
