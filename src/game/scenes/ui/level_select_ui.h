#pragma once

#include <memory>

namespace host {
class Button;
class GameObject;
}  // namespace host

struct GameAssets;
class UIManager;

/// Builds the level-selection popup on canvas (stretched over the screen, 1920×1080
/// reference), hidden: the levels of assets' level list on pages of ten in a horizontal
/// list that snaps to a page, page arrows and dots, the progress label and a close button.
/// opener (the main menu's level button) opens it through the hub, or directly when there
/// is none. Returns the popup object ("PopupSelectLevel"), for UIManager::popupSelectLevel.
host::GameObject* BuildLevelSelectUi(host::GameObject& canvas,
                                     const std::shared_ptr<GameAssets>& assets,
                                     host::Button* opener);
