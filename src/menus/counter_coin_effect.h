#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/engine/sequence.h"
#include "host/engine/tween.h"

namespace host {
class FeedbackPlayer;
class GameObject;
class Prefab;
class Text;
}  // namespace host

/// A coin payout on screen: a burst of coins flies from a coin icon to the coin counter,
/// and the amount is announced to the caller as the coins leave (the coins are banked
/// already: the announcement only counts the counter up). Inactive between payouts: the UI
/// hub activates it, calls PlayEffect, and it switches itself off 2 s after the coins leave.
class CounterCoinEffect : public host::Behaviour {
public:
    // Designer wiring.
    host::Ref<host::GameObject> iconCoin;  ///< the coins fly from here; pops in on activation
    host::Ref<host::Text> txtCoin;         ///< shows the amount paid
    /// Template of one flying coin; copies go under iconCoin.
    std::shared_ptr<const host::Prefab> objCoin;
    host::Ref<host::GameObject> target;  ///< where the coins fly to (the coin counter)

    int totalEffectCoin = 10;      ///< coins that fly per payout, whatever the amount
    int maxCoins = 10;             ///< coins added to the pool at each activation
    float minAnimDuration = 0.6f;  ///< seconds, shortest flight
    float maxAnimDuration = 1.0f;  ///< seconds, longest flight
    host::Ease easeType = host::Ease::InBack;
    float spread = 60;  ///< horizontal scatter of the start points, each way
    /// Played as each coin lands, when set.
    host::Ref<host::FeedbackPlayer> ActivationFeedback;

    // Run time.
    /// Inactive coins, oldest first. Coins are made only on activation, never during a payout.
    std::deque<host::Ref<host::GameObject>> coinsQueue;
    int reward = 0;  ///< the amount being paid

    /// Fills the pool and pops the icon in, at every activation.
    void OnEnable() override;
    /// Adds maxCoins fresh, inactive copies of objCoin under iconCoin to the pool.
    void PrepareCoins();
    /// Shows coinNumber, and after 1 s launches the coins and calls announce(coinNumber)
    /// when set; the effect switches off 2 s after that. Call it while the effect is active.
    void PlayEffect(int coinNumber, std::function<void(int)> announce);

    static constexpr float kIconPopSeconds = 0.5f;
    static constexpr float kIconStartScale = 0.1f;
    static constexpr float kLaunchDelaySeconds = 1.0f;
    static constexpr float kHideDelaySeconds = 2.0f;

private:
    host::Sequence PlaySequence(int playId, int coins, std::function<void(int)> announce);
    host::Sequence HideSequence(int playId);
    void Launch();
    void Land(host::GameObject* coin);

    int latestPlay_ = 0;
};
