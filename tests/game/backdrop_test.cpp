/*
 * Builds the scrolling backdrop for each theme and checks that it fills the camera's view over a
 * range of window shapes, zooms and camera positions. For each combination the test sets the
 * screen and the camera, runs one frame, then compares the world rectangles from Covered with the
 * view. The far layer must fill the view with a single sprite, while the near layer is measured by
 * the joined outline of its copies.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "game/design_tables.h"
#include "game/scenes/scenery.h"
#include "host/data/resources.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/render/camera.h"
#include "host/render/sprite_art.h"
#include "host/render/sprite_renderer.h"
#include "host/ui/screen.h"
#include "support/engine_fixture.h"

namespace {

// Holds edges rather than a position and a size, so boxes can be compared and merged with plain
// min and max.
struct Box {
    float left, right, bottom, top;
};

/// The world rectangle a sprite covers (no rotation in a backdrop).
Box Covered(const host::SpriteRenderer& sprite) {
    // Size comes from the native size and the parent layer's scale alone; the sprite's own scale
    // is taken to be one, and it must have a parent. At 100 pixels per unit, a sprite 200 wide in
    // a layer scaled by 2 covers 4 units; centred on x = 5 it runs from 3 to 7.
    const host::Vector2 native = host::SpriteNativeSize(*sprite.sprite);
    const host::Transform& t = sprite.gameObject()->transform;
    const host::Transform& layer = t.parent()->transform;
    const host::Vector3 centre = t.position();
    const float w = native.x / host::kReferencePixelsPerUnit * layer.localScale.x;
    const float h = native.y / host::kReferencePixelsPerUnit * layer.localScale.y;
    return {centre.x - w / 2, centre.x + w / 2, centre.y - h / 2, centre.y + h / 2};
}

class BackdropTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The roots are static state, so old ones are dropped before the real assets are
        // registered.
        host::Resources::ClearRoots();
        RegisterResourceRoots(VONK_ASSETS_DIR);
    }
    void TearDown() override {
        EngineTest::TearDown();
        host::Resources::ClearRoots();
        // The test leaves the screen at its last shape, 600x900, and the size is static state that
        // later tests would inherit.
        host::Screen::Set(1920, 1080);
    }
};

TEST_F(BackdropTest, EveryThemeCoversTheWholeViewAtEveryWindowShape) {
    struct Shape {
        int width, height;
    } shapes[] = {{1024, 768}, {1920, 1080}, {2520, 1080}, {1700, 650}, {3840, 1080}, {600, 900}};
    for (const char* theme : {"day", "dusk", "castle"}) {
        host::GameObject* camera = host::CreateGameObject("Main Camera");
        camera->tag = "MainCamera";
        auto* lens = camera->AddComponent<host::Camera>();
        host::GameObject* level = host::CreateGameObject("Level");
        Scenery::AddScrollingBackdrop(*host::SceneManager::GetActiveScene(), level, theme);
        for (const Shape& shape : shapes)
            for (float zoom : {6.0f, 8.4375f})
                for (float x : {0.0f, 37.3f, 101.9f}) {
                    SCOPED_TRACE(std::string(theme) + " " + std::to_string(shape.width) + "x" +
                                 std::to_string(shape.height) + " zoom " + std::to_string(zoom) +
                                 " at " + std::to_string(x));
                    host::Screen::Set(shape.width, shape.height);
                    lens->orthographicSize = zoom;
                    camera->transform.localPosition = {x, 11, -10};
                    // The frame must run after the screen, zoom and position are set, or the boxes
                    // would still belong to the previous combination.
                    Frames(1);
                    // The orthographic size is half the view's height, so the aspect ratio gives
                    // half the width: zoom 6 at 1920x1080 gives about 10.67. Multiplying by the
                    // float first matters, as width / height alone would be an integer division
                    // and give 1.
                    const float halfW = zoom * shape.width / shape.height;
                    const Box view{x - halfW, x + halfW, 11 - zoom, 11 + zoom};
                    // The far layer (sky or back wall) alone covers the view.
                    host::GameObject* sky =
                        level->transform.Find("Backdrop")->transform.Find("Sky");
                    const Box s =
                        Covered(*sky->transform.GetChild(0)->GetComponent<host::SpriteRenderer>());
                    EXPECT_LE(s.left, view.left);
                    EXPECT_GE(s.right, view.right);
                    EXPECT_LE(s.bottom, view.bottom);
                    EXPECT_GE(s.top, view.top);
                    // The near layer's copies run across the whole width, down past the bottom.
                    host::GameObject* near =
                        level->transform.Find("Backdrop")->transform.Find("HillsNear");
                    // Starts inside out, so the first copy replaces all four edges. With no copies
                    // it stays that way and the checks below fail instead of passing on nothing.
                    Box n{1e9f, -1e9f, 1e9f, -1e9f};
                    for (int i = 0; i < near->transform.childCount(); ++i) {
                        const Box c = Covered(
                            *near->transform.GetChild(i)->GetComponent<host::SpriteRenderer>());
                        n = {std::min(n.left, c.left), std::max(n.right, c.right),
                             std::min(n.bottom, c.bottom), std::max(n.top, c.top)};
                    }
                    EXPECT_LE(n.left, view.left);
                    EXPECT_GE(n.right, view.right);
                    EXPECT_LE(n.bottom, view.bottom);
                }
        // Both objects go before the next theme creates a level and a main camera under the same
        // names.
        host::DestroyNow(level);
        host::DestroyNow(camera);
    }
}

}  // namespace
