#pragma once

#include <functional>
#include <string>

#include "host/engine/math.h"

namespace host {
class Button;
class GameObject;
}  // namespace host

/// The pieces the reward screens (chests, gifts) are built of, in the look of the others.
namespace RewardPopup {

/// A hidden popup over the canvas with its dim backdrop.
host::GameObject* Root(host::GameObject& canvas, const std::string& name);
/// The panel "Panel" at position from the popup's centre, with its title plate on top.
host::GameObject* Panel(host::GameObject& popup, const std::string& title, host::Vector2 position,
                        host::Vector2 size);
/// A button of art (sliced) that clicks when pressed, then runs onClick.
host::Button* Button(host::GameObject& parent, const std::string& name, const std::string& art,
                     host::Vector2 position, host::Vector2 size, std::function<void()> onClick);

}  // namespace RewardPopup
