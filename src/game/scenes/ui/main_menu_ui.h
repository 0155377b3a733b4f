#pragma once

#include <memory>
#include <vector>

#include "common/events/fwd.h"

namespace host {
class Button;
class GameObject;
class Text;
}  // namespace host

struct GameAssets;
class CounterCoinEffect;
class FlyEffect;
class MainMenu;
class UICongratulation;
class PopupEffect;
class UIManager;

/// The "Main Menu" scene's own widgets beside the top bar, as built by BuildMainMenuUi.
struct MainMenuUi {
    MainMenu* mainMenu = nullptr;
    host::Button* btnPlayNow = nullptr;  ///< MainMenuCanvas/BtnPlayNow
    host::Text* txtLevel = nullptr;      ///< "unlocked/count"
    host::Button* btnX2Reward =
        nullptr;  ///< the doubling offer; hidden unless a level just paid coins
    host::GameObject* complete = nullptr;     ///< "LEVEL COMPLETE", shown with the offer
    host::Button* btnAdsHeart = nullptr;      ///< two hearts for a video
    host::Button* btnSkin = nullptr;          ///< wardrobe
    host::Button* btnSelectLevels = nullptr;  ///< level selection; hidden while the offer shows
    host::Button* btnSpin = nullptr;          ///< fortune wheel
    host::Button* btnGift = nullptr;          ///< gifts
    host::Button* btnDailyReward = nullptr;   ///< daily reward
    host::Button* btnSetting = nullptr;       ///< opens popupSetting through the hub
    host::GameObject* popupSetting = nullptr;
    host::GameObject* popupSpinWhell = nullptr;  ///< the fortune wheel, opened by the hub
    UICongratulation* congratulation = nullptr;  ///< the wheel's prizes
    host::GameObject* popupDailyReward = nullptr;
    host::GameObject* popupSelectLevel = nullptr;  ///< level selection, opened by btnSelectLevels
    host::GameObject* popupGift = nullptr;         ///< the gifts board, opened by btnGift
    host::GameObject* popupRating = nullptr;       ///< shown once by the hub
    host::GameObject* adsUnavailable = nullptr;    ///< drawn above every popup
    host::GameObject* objCoinEffect = nullptr;     ///< inactive until the hub plays a payout
    CounterCoinEffect* coinEffect = nullptr;
    host::GameObject* objHeartEffect = nullptr;  ///< inactive until the hub plays a payout
    FlyEffect* heartFlyEffect = nullptr;
    /// The coin-change channel: the wardrobe's purchases raise their negative price on it;
    /// give it to AddUIManager so the prices reach CoinUpdate.
    std::shared_ptr<Harlune::Common::EventsSystem::IntegerEvent> coinChannel;
    /// The widgets of the menu's columns and corner (buttons, progress, the level-complete
    /// plate), which no popup's panel may show cut (KeepMenuClearOfPanels).
    std::vector<host::GameObject*> ownWidgets;
};

/// Builds the main menu's widgets on canvas (stretched over the screen, 1920×1080
/// reference, already holding the bar of Scenery::AddTopBar, whose coin and heart icons
/// the effects fly to), laid out for a landscape phone from 16:9 to 21:9 with the middle
/// left kept clear for the hero. Creates the MainMenu component last, so its set-up sees
/// every widget; call it before the scene's UIManager is added, so the doubling offer is
/// read before the hub banks the level's coins.
MainMenuUi BuildMainMenuUi(host::GameObject& canvas, const std::shared_ptr<GameAssets>& assets);

/// Points the hub at the menu's effects, the settings popup and the ads-unavailable notice.
void WireMainMenuUi(UIManager& hub, const MainMenuUi& ui);
