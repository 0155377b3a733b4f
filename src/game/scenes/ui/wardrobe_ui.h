#pragma once

#include <memory>

#include "common/events/fwd.h"

namespace host {
class GameObject;
}  // namespace host

struct GameAssets;
class CharacterPreviewMainMenu;
class PopupSkin;
class SkinInfo;
class SkinReward;
class UIManager;

/// The main menu's wardrobe, as built by BuildWardrobeUi.
struct WardrobeUi {
    host::GameObject* popupSkin = nullptr;  ///< MainMenuCanvas/PopupSkin, hidden
    PopupSkin* popup = nullptr;
    SkinInfo* skinInfo = nullptr;
    host::GameObject* previewControls = nullptr;  ///< MainMenuCanvas/Preview
    CharacterPreviewMainMenu* preview = nullptr;
};

/// Builds on the main menu's canvas the wardrobe popup (tabs, grid, detail panel with the
/// hero dressed live; opened by the hub's Popupskin) and, on the menu's hero, the preview
/// with its arrows and buttons. coinChannel is the channel the hub banks coins from. Build
/// it after the menu's own widgets: it keeps the ads-unavailable notice and the reward
/// effects drawn above the popup.
WardrobeUi BuildWardrobeUi(
    host::GameObject& canvas, host::GameObject& hero, const std::shared_ptr<GameAssets>& assets,
    const std::shared_ptr<Harlune::Common::EventsSystem::IntegerEvent>& coinChannel);

/// Points the hub at the wardrobe popup.
void WireWardrobeUi(UIManager& hub, const WardrobeUi& ui);

/// The level's new-skin reward popup ("PopupSkinReward"): the hero in the rescued skin,
/// Claim by video and No thanks; hidden until the hub opens it.
host::GameObject* BuildSkinRewardPopup(host::GameObject& canvas,
                                       const std::shared_ptr<GameAssets>& assets);
