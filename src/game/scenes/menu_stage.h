#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"

class Parallax;

namespace host {
class Camera;
class RectTransform;
}  // namespace host

/// Stands the main menu's hero where the interface leaves room for him, after every
/// frame's updates: his feet a fixed height above the bottom of the preview's controls
/// (which the builder places middle left on a landscape screen and centred above the
/// buttons on a portrait one), at a size that follows the interface's scale rather than
/// the camera's, so he keeps between the button columns on any screen. The camera rises
/// or sinks so that the ground stays under his feet, and the backdrop's hills (placed from
/// the camera) move with it so they still rise behind the ground.
class MenuStage : public host::Behaviour {
public:
    host::Ref<host::Camera> camera;
    host::Ref<host::GameObject> hero;
    /// The preview's controls (arrows either side of the hero, his buttons under him).
    host::Ref<host::RectTransform> controls;
    /// The backdrop's root, whose layers other than the sky keep to the ground.
    host::Ref<host::GameObject> backdrop;
    /// The ground's top, world units.
    float groundY = -5;
    /// The hero's scale where one world unit shows as 64 reference units, on a landscape
    /// screen and on a portrait one (where he has the width of the screen to himself).
    float heroScale = 2.5f;
    float portraitHeroScale = 2.8f;
    /// His feet above the bottom of the controls, reference units.
    float feetAboveControls = 220;

    void LateUpdate() override;
    /// What the hero's sprites cover on screen, in pixels (origin top-left, y down), as the
    /// camera shows them now; nullopt without a hero or a camera.
    std::optional<host::Rect> HeroScreenRect() const;

private:
    /// The layers' heights above the camera as built, for a camera at the world's origin.
    std::vector<std::pair<host::Ref<Parallax>, float>> layers_;
    bool layersFound_ = false;
};
