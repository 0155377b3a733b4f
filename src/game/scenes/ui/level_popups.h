#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/events/fwd.h"
#include "host/engine/math.h"

namespace host {
class Button;
class GameObject;
class Image;
}  // namespace host

struct GameAssets;
class Setting;
class UIAdsUnavailable;
class UIContinue;
class UIManager;
class UIPause;

/// The popup pieces every screen of the game is made of (1920×1080 reference units).
namespace PopupKit {
/// A hidden full-screen popup root whose dim backdrop takes every touch off what is below.
host::GameObject* PopupRoot(host::GameObject& canvas, const std::string& name);
/// The centred panel ("Panel") with its title plate across the top edge.
host::GameObject* Panel(host::GameObject& popup, const std::string& title, host::Vector2 size);
/// A button of sliced art centred at position in parent that clicks, then runs onClick.
host::Button* AddButton(host::GameObject& parent, const std::string& name, const std::string& art,
                        host::Vector2 position, host::Vector2 size, std::function<void()> onClick);
/// A wide button with a caption. The purple plate carries the video badge at its right
/// end: the offers that pay after a video use it.
host::Button* TextButton(host::GameObject& parent, const std::string& name,
                         const std::string& colour, const std::string& caption,
                         host::Vector2 position, std::function<void()> onClick);
/// The round red close button ("BtnClose") on the panel's top-right corner, whatever
/// the panel's size.
host::Button* CloseButton(host::GameObject& panel, std::function<void()> onClick);
}  // namespace PopupKit

/// The "Game Play" scene's own widgets beside the top bar and its popups, as built by
/// BuildLevelPopups. Popups start hidden; the hub opens them.
struct LevelPopups {
    host::Button* btnPause = nullptr;    ///< top-right; opens the pause popup
    host::Image* iconPlayer = nullptr;   ///< the worn skin's head, in the top bar
    host::GameObject* objKey = nullptr;  ///< the collected key, in the top bar
    host::GameObject* objPause = nullptr;
    UIPause* pause = nullptr;
    host::GameObject* objContinue = nullptr;
    UIContinue* continuePopup = nullptr;
    host::GameObject* adsUnavailable = nullptr;  ///< drawn above every popup
    UIAdsUnavailable* adsUnavailableNotice = nullptr;
    host::GameObject* objSkinReward = nullptr;  ///< placeholder: back to the main menu
    host::GameObject* objLotery = nullptr;      ///< the lottery chests
};

/// Builds, on canvas (stretched over the screen, 1920×1080 reference), the pause button,
/// the head and key icons in topBar (the bar made by Scenery::AddTopBar), and the pause,
/// continue, ads-unavailable, new-skin and lottery popups, wired to their components. The
/// buttons reach the hub through UIManager::Instance() when clicked, so the hub may be
/// added after this.
LevelPopups BuildLevelPopups(host::GameObject& canvas, host::GameObject& topBar,
                             const std::shared_ptr<GameAssets>& assets);

/// The main menu's settings popup (music, sound and vibration, and a close button that
/// calls the hub's PopupSetting(false)); hidden. Returns its object.
host::GameObject* BuildSettingPopup(host::GameObject& canvas,
                                    const std::shared_ptr<GameAssets>& assets);

/// The main menu's rating popup (later, five stars, close); hidden. The hub shows it once.
host::GameObject* BuildRatingPopup(host::GameObject& canvas);
/// The ads-unavailable notice alone (the main menu's); hidden. Build it after the popups
/// it must cover.
host::GameObject* BuildAdsUnavailableNotice(host::GameObject& canvas);

/// Adds the scene's UIManager on a new child of canvas, wired to the shared records, a
/// saver of its own and topBar's coin, heart and level labels. With coinChannel, the
/// amounts announced on it go to CoinUpdate. Other fields (popups, effects) are the
/// caller's to set, or WireLevelPopups'. Call it after the widgets it refers to exist
/// and before the scene's first frame.
UIManager* AddUIManager(
    host::GameObject& canvas, host::GameObject& topBar, const std::shared_ptr<GameAssets>& assets,
    std::shared_ptr<Harlune::Common::EventsSystem::IntegerEvent> coinChannel = nullptr);

/// Points the hub at the level's widgets and popups.
void WireLevelPopups(UIManager& hub, const LevelPopups& popups);
