#pragma once

#include <memory>
#include <string>

#include "host/input/on_screen_controls.h"
#include "level/vonk_control_sign.h"

namespace host {
class Sprite;
}

/// The on-screen buttons' icons by action (resource paths). The buttons wear them, and the
/// signposts that teach touch show the very same pictures.
TouchIcons OnScreenControlIcons();

/// The game's on-screen controls: the default layout with the icons above.
host::OnScreenControlsDef OnScreenControlsLook();

/// The art a signpost's caps and icons are named by: a resource path ("UI/icons/jump") as
/// it is, anything else among the sign art ("key" is World/signs/key).
std::shared_ptr<host::Sprite> SignArt(const std::string& name);
