#include "menus/counter_coin_effect.h"

#include <string>
#include <utility>

#include "host/engine/prefab.h"
#include "host/platform/random.h"
#include "host/platformer/feedback_player.h"
#include "host/ui/text.h"
#include "menus/effect_placement.h"

void CounterCoinEffect::OnEnable() {
    PrepareCoins();
    if (host::GameObject* icon = iconCoin.get()) {
        icon->transform.localScale = {kIconStartScale, kIconStartScale, kIconStartScale};
        EffectPlacement::Scale(*icon, host::Vector3::one(), kIconPopSeconds);
    }
}

void CounterCoinEffect::PrepareCoins() {
    host::GameObject* icon = iconCoin.get();
    if (!objCoin || !icon) return;
    for (int i = 0; i < maxCoins; ++i) {
        host::GameObject* coin = host::Instantiate(*objCoin, icon);
        if (!coin) continue;
        coin->SetActive(false);
        coinsQueue.emplace_back(coin);
    }
}

void CounterCoinEffect::PlayEffect(int coinNumber, std::function<void(int)> announce) {
    if (txtCoin) txtCoin->text = std::to_string(coinNumber);
    reward = coinNumber;
    StartSequence(PlaySequence(++latestPlay_, coinNumber, std::move(announce)));
}

host::Sequence CounterCoinEffect::PlaySequence(int playId, int coins,
                                               std::function<void(int)> announce) {
    co_await host::Wait(kLaunchDelaySeconds);
    Launch();
    // Announced as the coins leave, not when they land: the counter counts while they fly.
    // Each payout announces its own amount, also when a second one started meanwhile.
    if (announce) announce(coins);
    StartSequence(HideSequence(playId));
}

host::Sequence CounterCoinEffect::HideSequence(int playId) {
    co_await host::Wait(kHideDelaySeconds);
    // A payout started meanwhile still has to announce its coins: it switches off later.
    if (playId == latestPlay_) gameObject()->SetActive(false);
}

void CounterCoinEffect::Launch() {
    host::GameObject* icon = iconCoin.get();
    if (!icon) return;
    const host::Vector3 from = EffectPlacement::WorldPosition(*icon);
    const host::Vector3 to = target ? EffectPlacement::WorldPosition(*target) : from;
    host::Ref<CounterCoinEffect> self(this);
    for (int i = 0; i < totalEffectCoin; ++i) {
        // Pooled coins may have been destroyed with their parent; those are dropped.
        while (!coinsQueue.empty() && !coinsQueue.front()) coinsQueue.pop_front();
        if (coinsQueue.empty()) continue;
        host::GameObject* coin = coinsQueue.front().get();
        coinsQueue.pop_front();
        coin->SetActive(true);
        coin->transform.localScale = host::Vector3::one();
        EffectPlacement::SetWorldPosition(
            *coin, {from.x + host::Random::Range(-spread, spread), from.y, from.z});
        const float seconds = host::Random::Range(minAnimDuration, maxAnimDuration);
        host::Ref<host::GameObject> coinRef(coin);
        EffectPlacement::Move(*coin, to, seconds).SetEase(easeType).OnComplete([self, coinRef] {
            if (self && coinRef) self->Land(coinRef.get());
        });
    }
}

void CounterCoinEffect::Land(host::GameObject* coin) {
    coin->SetActive(false);
    coinsQueue.emplace_back(coin);
    if (host::FeedbackPlayer* feedback = ActivationFeedback.get())
        feedback->PlayFeedbacks(EffectPlacement::WorldPosition(*gameObject()));
}
