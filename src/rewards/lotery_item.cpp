#include "rewards/lotery_item.h"

#include <string>

#include "game_state/analytics_events.h"
#include "game_state/analytics_tracking.h"
#include "host/animation/animator.h"
#include "host/engine/log.h"
#include "host/platform/random.h"
#include "host/ui/button.h"
#include "host/ui/text.h"
#include "level_ui/ui_manager.h"
#include "menus/effect_placement.h"
#include "services/rewarded_video_gate.h"

namespace {

void HideAmount(const host::Ref<host::Text>& label) {
    if (!label) return;
    label->gameObject()->SetActive(false);
    label->gameObject()->transform.localScale = {0, 0, 0};
}

}  // namespace

void LoteryItem::Start() {
    HideAmount(txtcoin);
    HideAmount(txtheart);
}

void LoteryItem::OnDisable() {
    // A reveal cut short by the popup going away pays nothing more; nothing waits on it.
    revealing_ = false;
}

void LoteryItem::Setup(bool equipmentChest) {
    isEquiment = equipmentChest;
    if (isEquiment) return;
    if (!loteryReward || loteryReward->itemRewards.empty()) {
        host::Log::Warning("LoteryItem " + gameObject()->name + ": no prize to draw from");
        return;
    }
    const int count = static_cast<int>(loteryReward->itemRewards.size());
    itemReward = loteryReward->itemRewards[host::Random::Range(0, count)];
    if (!itemReward) return;
    if (txtcoin) txtcoin->text = "+" + std::to_string(itemReward->coin);
    if (txtheart) txtheart->text = "+" + std::to_string(itemReward->heart);
    coin = itemReward->coin;
    heart = itemReward->heart;
    host::Log::Debug("LoteryItem " + gameObject()->name + ": coin " + std::to_string(coin) +
                     ", heart " + std::to_string(heart));
}

void LoteryItem::OpenChest() {
    // Its controls hide as it opens; a second press that reaches it anyway opens nothing.
    if (opened_) return;
    host::Ref<LoteryItem> self(this);
    RewardedVideoGate::Run([self](bool watched) {
        if (watched && self) self->OnVideoWatched();
    });
}

void LoteryItem::OnVideoWatched() {
    if (opened_) return;
    opened_ = true;
    if (!isEquiment && animator) {
        animator->SetTrigger("open");
        // The prize is the player's with the video: paid now, so a game that ends while the
        // chest opens keeps it; the reveal only shows it.
        if (UIManager* hub = UIManager::Instance()) {
            if (coin > 0) hub->BankCoins(coin);
            if (heart > 0) hub->BankHearts(heart);
        }
        revealing_ = true;
        StartSequence(ShowReward());
    }
    for (const auto& button : btnOpen)
        if (button) button->gameObject()->SetActive(false);
    AnalyticsTracking::TrackEvent(AnalyticsEvents::ShowRewardAds, AnalyticsParams::Position,
                                  RewardAdsPositions::Lottery);
}

host::Sequence LoteryItem::ShowReward() {
    revealing_ = true;
    co_await host::Wait(kRevealDelaySeconds);
    UIManager* hub = UIManager::Instance();
    if (coin > 0) {
        if (questionMark) questionMark->SetActive(false);
        Rise(txtcoin.get());
        if (hub) hub->CountUpCoins(coin);
    }
    if (heart > 0) {
        if (questionMark) questionMark->SetActive(false);
        Rise(txtheart.get());
        if (hub) hub->CountUpHearts(heart);
    }
    revealing_ = false;
    rewardShown.Invoke(coin > 0 ? coin : 0, heart > 0 ? heart : 0);
}

void LoteryItem::Rise(host::Text* label) {
    if (!label) return;
    host::GameObject& go = *label->gameObject();
    go.SetActive(true);
    // Up to the middle of its parent, keeping its own column.
    const host::Vector3 at = EffectPlacement::LocalPosition(go);
    EffectPlacement::LocalMove(go, {at.x, 0, at.z}, kRiseSeconds);
    EffectPlacement::Scale(go, host::Vector3::one(), kRiseSeconds);
}
