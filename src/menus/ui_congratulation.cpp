/*
 * Fills the prize popup, pays its prize and closes it. A setter picks the layout; a button handler
 * then pays through the UI hub and hides the popup. SetSpinReward stores the amount and kind that
 * Pay reads and reopens the payment that Pay locks, so a coin or heart prize must be set before it
 * is paid.
 */
#include "menus/ui_congratulation.h"

#include <string>
#include <utility>

#include "game_state/analytics_events.h"
#include "game_state/analytics_tracking.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "level_ui/ui_manager.h"
#include "services/rewarded_video_gate.h"

namespace {

template <class T>
void Show(const host::Ref<T>& part, bool shown) {
    if (!part) return;
    if constexpr (std::is_same_v<T, host::GameObject>)
        part->SetActive(shown);
    else
        part->gameObject()->SetActive(shown);
}

}  // namespace

void UICongratulation::SetSpinReward(int reward, std::shared_ptr<host::Sprite> icon, bool coin,
                                     bool heart) {
    isCoin = coin;
    isHeart = heart;
    paid_ = false;
    Show(noBoxReward, true);
    Show(boxRewaed, false);
    if (reward <= 0) {
        Show(txtReward, false);
        Show(x2Reward, false);
        Show(noThanks, false);
        Show(claimSkin, true);
    } else {
        Show(x2Reward, true);
        Show(noThanks, true);
        Show(txtReward, true);
        Show(claimSkin, false);
        if (txtReward) txtReward->text = "+ " + std::to_string(reward);
        // Left untouched when reward ≤ 0: Pay ignores the old amount as long as both flags are
        // false.
        totalreward = reward;
        if (x2Reward)
            if (auto* label = x2Reward->gameObject()->GetComponentInChildren<host::Text>(true))
                label->text = std::to_string(2 * reward);
    }
    if (iconReward) {
        iconReward->sprite = std::move(icon);
        iconReward->SetNativeSize();
    }
}

void UICongratulation::SetBoxReward(int reward, std::shared_ptr<host::Sprite> icon) {
    Show(noBoxReward, false);
    Show(boxRewaed, true);
    if (reward > 0) {
        Show(txtbReward, true);
        if (txtbReward) txtbReward->text = std::to_string(reward);
    } else {
        Show(txtbReward, false);
    }
    if (iconbReward) iconbReward->sprite = std::move(icon);
}

void UICongratulation::X2RewardSpin() {
    // The callback may run after the popup is gone, so it tests this reference before paying.
    host::Ref<UICongratulation> self(this);
    RewardedVideoGate::Run([self](bool ok) {
        if (!ok || !self) return;
        self->Pay(2);
        self->Close();
        AnalyticsTracking::TrackEvent(AnalyticsEvents::ShowRewardAds, AnalyticsParams::Position,
                                      RewardAdsPositions::X2RewardSpin);
    });
}

void UICongratulation::NoThanksSpin() {
    Pay(1);
    Close();
}

void UICongratulation::Pay(int copies) {
    if (paid_) return;
    UIManager* hub = UIManager::Instance();
    if (!hub) return;
    paid_ = isCoin || isHeart;
    // Counting starts at 1 because the single amount is banked already. For 50 coins, copies = 2
    // banks 50 once more and shows 100, while copies = 1 banks nothing and shows 50.
    for (int i = 1; i < copies; ++i) {
        if (isCoin) hub->BankCoins(totalreward);
        if (isHeart) hub->BankHearts(totalreward);
    }
    if (isCoin) hub->ShowCoins(copies * totalreward);
    if (isHeart) hub->ShowHearts(copies * totalreward);
}

void UICongratulation::Close() { gameObject()->SetActive(false); }
