#pragma once

#include <memory>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace host

/// The popup that announces a prize. A coin or heart prize is taken as it is (no thanks) or
/// twice over after a rewarded video; a skin or weapon, already unlocked by whoever handed
/// it over, only shows with a claim button. Whoever hands over a coin or heart prize has
/// banked its single amount with the UI hub already (a game that ends with the popup open
/// keeps it): the popup has the hub show it, and banks the second amount of a doubling.
class UICongratulation : public host::Behaviour {
public:
    // Designer wiring: the prize layout...
    host::Ref<host::GameObject> noBoxReward;
    host::Ref<host::Image> iconReward;
    host::Ref<host::Text> txtReward;   ///< "+ " and the amount
    host::Ref<host::Button> x2Reward;  ///< its child label reads twice the amount
    host::Ref<host::Button> noThanks;
    host::Ref<host::Button> claimSkin;
    // ...and the box layout, which no feature uses yet.
    host::Ref<host::GameObject> boxRewaed;
    host::Ref<host::Image> iconbReward;
    host::Ref<host::Text> txtbReward;

    // Run time: the prize on show.
    int totalreward = 0;
    bool isCoin = false;
    bool isHeart = false;

    /// Shows a prize in the prize layout: reward > 0 (banked already) offers the single or
    /// doubled amount, reward ≤ 0 (a skin or weapon) only the claim button. Call it after
    /// activating the popup.
    void SetSpinReward(int reward, std::shared_ptr<host::Sprite> icon, bool isCoin, bool isheart);
    /// Shows a prize in the box layout; the amount hides when reward ≤ 0.
    void SetBoxReward(int reward, std::shared_ptr<host::Sprite> icon);
    /// After a rewarded video banks the amount a second time, shows both and closes; without
    /// a video the level event AdsUnavailble is raised and the popup stays.
    void X2RewardSpin();
    /// Shows the amount as it is and closes.
    void NoThanksSpin();

private:
    /// Banks the prize's amount times (copies − 1) more through the hub and shows them all,
    /// once per prize shown.
    void Pay(int copies);
    void Close();

    // A prize is paid once: the popup closes as it pays, but a second press in the same
    // frame (touch and key together) must not pay it again.
    bool paid_ = false;
};
