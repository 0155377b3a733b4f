#pragma once

#include <memory>

namespace host {
class Button;
class GameObject;
}  // namespace host

struct GameAssets;
class DailyReward;

/// The main menu's daily-reward popup as built by BuildDailyRewardUi.
struct DailyRewardUi {
    host::GameObject* popup = nullptr;  ///< MainMenuCanvas/PopupDailyReward, hidden
    DailyReward* daily = nullptr;
};

/// Builds the daily-reward popup on canvas: seven day tiles (claimed, due, future), the claim
/// button and a close button. The popup opens by itself on the first main menu of a run
/// when a day is due, and from opener at any time. A claim pays the day, marks it claimed
/// and closes the popup; reopened the same day it shows the day claimed and no claim.
DailyRewardUi BuildDailyRewardUi(host::GameObject& canvas, host::Button& opener,
                                 const std::shared_ptr<GameAssets>& assets);
