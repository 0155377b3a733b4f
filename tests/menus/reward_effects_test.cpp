/*
 * Checks the timing, movement and clean-up of the menu effects: the coin burst, the flying icon,
 * the opening and closing popup, and the pulsing scale. The helpers build each effect on a shared
 * canvas in an inactive object; a test sets its fields, activates it, starts it where needed, and
 * advances simulated time to points just before and after an expected change. Callbacks store the
 * simulated time at which they ran, so delays can be measured. Activation starts work such as
 * filling a pool or opening a popup, so fields must be set before it.
 */
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/engine/prefab.h"
#include "host/engine/scene_manager.h"
#include "host/engine/time.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "menus/counter_coin_effect.h"
#include "menus/effect_placement.h"
#include "menus/fly_effect.h"
#include "menus/popup_effect.h"
#include "menus/sacle_effect.h"
#include "support/engine_fixture.h"

namespace {

using host::GameObject;
using host::Vector3;

// Tweens start advancing the frame after they are made, and a chained tween one more
// frame later: a few frames of slack on every timing.
constexpr double kSlack = 5.0 / 60;

/// Keeps what a coin burst announced and when.
struct AnnounceRecorder {
    std::vector<int> values;
    std::vector<double> times;
    // The returned function holds a pointer to this recorder, which must therefore stay in place
    // and outlive any burst still waiting to announce. As a fixture member it does.
    std::function<void(int)> Announce() {
        return [this](int value) {
            values.push_back(value);
            times.push_back(host::Time::time);
        };
    }
};

/// An interface element at a fixed place of a canvas.
GameObject* Element(GameObject* parent, const std::string& name, host::Vector2 position) {
    GameObject* go = host::CreateGameObject(name, parent);
    auto* rect = go->AddComponent<host::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = position;
    rect->sizeDelta = {64, 64};
    return go;
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class RewardEffectsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = host::CreateGameObject("Canvas");
        canvas->AddComponent<host::Canvas>();
        canvas->AddComponent<host::RectTransform>()->Stretch();
    }

    /// A coin burst from (400, 300) to the counter at (100, 1000), asleep, with its own
    /// flight times; the caller sets more and activates it.
    CounterCoinEffect* MakeCoinBurst(float minSeconds, float maxSeconds) {
        // The burst is inactive because its pool is filled on activation: maxCoins and objCoin
        // have to be final by then.
        GameObject* go = Element(canvas, "CoinEffect", {0, 0});
        go->SetActive(false);
        auto* effect = go->AddComponent<CounterCoinEffect>();
        effect->iconCoin = Element(go, "IconCoin", {400, 300});
        effect->txtCoin = Element(go, "TxtCoin", {500, 300})->AddComponent<host::Text>();
        effect->target = Element(canvas, "CoinCounter", {100, 1000});
        effect->objCoin = std::make_shared<host::Prefab>("Coin", [](GameObject& coin) {
            // Each coin needs its own RectTransform, since the burst moves it across the canvas.
            coin.AddComponent<host::RectTransform>()->sizeDelta = {32, 32};
            coin.AddComponent<host::Image>();
        });
        effect->minAnimDuration = minSeconds;
        effect->maxAnimDuration = maxSeconds;
        effect->spread = 50;
        return effect;
    }

    // Coins are children of the icon whether they fly or wait in the pool, and an active one is in
    // the air. Each activeSelf adds 0 or 1 to the count.
    static int CoinsFlying(const CounterCoinEffect& effect) {
        int n = 0;
        GameObject* icon = effect.iconCoin.get();
        for (int i = 0; i < icon->transform.childCount(); ++i)
            n += icon->transform.GetChild(i)->activeSelf();
        return n;
    }

    GameObject* canvas = nullptr;
    AnnounceRecorder recorder;
};

TEST_F(RewardEffectsTest, CoinBurstFliesItsCoinCountWhateverTheAmount) {
    // A small and a large amount must look alike. The number of coins comes from totalEffectCoin:
    // 10 of the 12 pooled coins leave and 2 stay behind, for 3 as for 300.
    for (int amount : {3, 300}) {
        SCOPED_TRACE(amount);
        recorder.values.clear();
        CounterCoinEffect* effect = MakeCoinBurst(0.5f, 0.8f);
        effect->totalEffectCoin = 10;
        effect->maxCoins = 12;
        effect->gameObject()->SetActive(true);
        effect->PlayEffect(amount, recorder.Announce());
        EXPECT_EQ(effect->txtCoin->text, std::to_string(amount));
        // The launch comes after 1 s and the shortest flight takes 0.5 s, so at this point all ten
        // coins are out and none has landed.
        Seconds(1.0 + kSlack);

        EXPECT_EQ(CoinsFlying(*effect), 10);
        EXPECT_EQ(effect->coinsQueue.size(), 2u);
        EXPECT_EQ(recorder.values, std::vector<int>{amount});
        // The burst is removed before the next pass builds another one on the same canvas.
        host::DestroyNow(effect->gameObject());
    }
}

TEST_F(RewardEffectsTest,
       CoinBurstAnnouncesAtLaunchLandsOnTheCounterAndSwitchesOffTwoSecondsLater) {
    // Equal limits fix each flight at 1.5 s, which makes the landing time exact.
    CounterCoinEffect* effect = MakeCoinBurst(1.5f, 1.5f);
    effect->totalEffectCoin = 4;
    effect->maxCoins = 4;
    effect->gameObject()->SetActive(true);
    const double start = host::Time::time;
    effect->PlayEffect(25, recorder.Announce());

    Seconds(0.9);
    EXPECT_TRUE(recorder.values.empty()) << "announced before the launch";
    Seconds(0.1 + kSlack);
    ASSERT_EQ(recorder.values, std::vector<int>{25});
    EXPECT_NEAR(recorder.times[0] - start, 1.0, kSlack);
    EXPECT_EQ(CoinsFlying(*effect), 4)
        << "the amount goes out while the coins are still in the air";

    // The flights take 1.5 s: each coin ends on the counter, inactive, back in the pool.
    std::vector<GameObject*> coins;
    // The pointers are taken while the coins fly and stay valid after the landing, because coins
    // go back to the pool and are not destroyed.
    for (int i = 0; i < effect->iconCoin->transform.childCount(); ++i)
        coins.push_back(effect->iconCoin->transform.GetChild(i));
    // This passes 2.5 s after the start, one second of wait plus the flight. The switch-off is due
    // at 3 s, so the burst must still be active.
    Seconds(1.5 + kSlack);
    EXPECT_EQ(CoinsFlying(*effect), 0);
    EXPECT_EQ(effect->coinsQueue.size(), 4u);
    for (GameObject* coin : coins)
        ExpectNear(EffectPlacement::WorldPosition(*coin), {100, 1000, 0}, 0.5f);
    EXPECT_TRUE(effect->gameObject()->activeSelf()) << "switched off before 2 s after the launch";

    Seconds(0.5 + kSlack);
    EXPECT_FALSE(effect->gameObject()->activeSelf());
    EXPECT_EQ(recorder.values.size(), 1u);
}

TEST_F(RewardEffectsTest, CoinBurstGrowsItsPoolAtEachActivationAndPopsTheIconIn) {
    CounterCoinEffect* effect = MakeCoinBurst(0.5f, 0.5f);
    effect->maxCoins = 3;
    effect->gameObject()->SetActive(true);
    EXPECT_EQ(effect->coinsQueue.size(), 3u);
    // Activation sets the icon to a tenth of its size, and half a second later it is back at full
    // size.
    EXPECT_FLOAT_EQ(effect->iconCoin->transform.localScale.x, 0.1f);
    Seconds(0.5 + kSlack);
    EXPECT_FLOAT_EQ(effect->iconCoin->transform.localScale.x, 1.0f);

    // Each activation adds maxCoins new coins to those already pooled and does not top the pool up
    // to that number: 3 + 3 gives 6.
    effect->gameObject()->SetActive(false);
    effect->gameObject()->SetActive(true);
    EXPECT_EQ(effect->coinsQueue.size(), 6u);
    EXPECT_EQ(effect->iconCoin->transform.childCount(), 6);
}

TEST_F(RewardEffectsTest, CoinBurstWithAnEmptyPoolStillAnnouncesTheAmount) {
    CounterCoinEffect* effect = MakeCoinBurst(0.5f, 0.5f);
    // Ten coins are asked for and none exist. The amount must go out all the same, as the
    // announcement is what pays the player.
    effect->maxCoins = 0;
    effect->totalEffectCoin = 10;
    effect->gameObject()->SetActive(true);
    effect->PlayEffect(40, recorder.Announce());
    Seconds(1.0 + kSlack);
    EXPECT_EQ(CoinsFlying(*effect), 0);
    EXPECT_EQ(recorder.values, std::vector<int>{40});
}

TEST_F(RewardEffectsTest, CoinBurstStartedDuringAnotherStillAnnouncesItsCoins) {
    // The second payout launches after the first one's switch-off time (3 s): switching
    // off then would drop its announcement, and so the coins.
    CounterCoinEffect* effect = MakeCoinBurst(0.5f, 0.5f);
    effect->gameObject()->SetActive(true);
    effect->PlayEffect(15, recorder.Announce());
    // The second burst starts at 2.5 s and launches at 3.5 s, half a second after the first one
    // would have switched the object off.
    Seconds(2.5);
    effect->PlayEffect(30, recorder.Announce());
    Seconds(1.0 + kSlack);
    EXPECT_EQ(recorder.values, (std::vector<int>{15, 30}));
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    // The switch-off now counts from the second launch: 3.5 s plus 2 s is 5.5 s, which this wait
    // passes.
    Seconds(2.0 + kSlack);
    EXPECT_FALSE(effect->gameObject()->activeSelf());
}

class FlyEffectTest : public RewardEffectsTest {
protected:
    FlyEffect* MakeFlight() {
        GameObject* go = Element(canvas, "HeartEffect", {600, 400});
        go->SetActive(false);
        auto* effect = go->AddComponent<FlyEffect>();
        GameObject* icon = Element(go, "IconHeart", {0, 0});
        auto* rect = icon->GetComponent<host::RectTransform>();
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};  // centred on the effect: its home
        effect->iconReaward = icon;
        // The text is a child of the icon, so it travels and disappears with it.
        effect->txtReward = Element(icon, "TxtHeart", {0, 0})->AddComponent<host::Text>();
        effect->target = Element(canvas, "HeartCounter", {300, 1000});
        return effect;
    }
};

TEST_F(FlyEffectTest, IconLandsAfterTheDelayAndOneSecondAndReportsOnce) {
    struct Case {
        float delayTime;
    };
    // Two delays show that the one-second flight is added to delayTime: the icon arrives after 1.6
    // s and 1.2 s.
    for (const Case c : {Case{0.6f}, Case{0.2f}}) {
        SCOPED_TRACE(c.delayTime);
        FlyEffect* effect = MakeFlight();
        effect->delayTime = c.delayTime;
        effect->gameObject()->SetActive(true);
        // The home position is read before the flight, so the last position check can prove that
        // the icon was put back for its next use.
        const Vector3 home = EffectPlacement::WorldPosition(*effect->gameObject());
        ExpectNear(effect->currentPosition, home, 0.01f);
        EXPECT_FLOAT_EQ(effect->iconReaward->transform.localScale.x, 0.1f);

        std::vector<double> done;
        effect->PlayEffect(2, [&done](bool ok) {
            EXPECT_TRUE(ok);
            done.push_back(host::Time::time);
        });
        EXPECT_EQ(effect->txtReward->text, "2");
        const double start = host::Time::time;
        Seconds(c.delayTime + 1.0 - kSlack);
        EXPECT_TRUE(done.empty()) << "arrived early";
        EXPECT_TRUE(effect->iconReaward->activeSelf());
        EXPECT_FLOAT_EQ(effect->iconReaward->transform.localScale.x, 1.0f);

        // The two waits enclose the arrival: for a delay of 0.6 s they end at about 1.52 s and
        // 1.68 s, on either side of 1.6 s.
        Seconds(2 * kSlack);
        ASSERT_EQ(done.size(), 1u);
        EXPECT_NEAR(done[0] - start, c.delayTime + 1.0, kSlack);
        EXPECT_FALSE(effect->iconReaward->activeSelf());
        EXPECT_FALSE(effect->gameObject()->activeSelf());
        ExpectNear(EffectPlacement::WorldPosition(*effect->iconReaward), home, 0.5f);

        Seconds(2);
        EXPECT_EQ(done.size(), 1u);
        // The callback refers to the local done, so the effect goes before that vector leaves
        // scope.
        host::DestroyNow(effect->gameObject());
    }
}

TEST_F(FlyEffectTest, IconFliesToTheTargetWithAnInExpoCurve) {
    FlyEffect* effect = MakeFlight();
    effect->gameObject()->SetActive(true);
    // Both ends are read before the start, because the icon's own position changes during the
    // flight.
    const Vector3 from = EffectPlacement::WorldPosition(*effect->iconReaward);
    const Vector3 to = EffectPlacement::WorldPosition(*effect->target);
    effect->PlayEffect(2, [](bool) {});
    Seconds(0.6 + 0.5);
    // InExpo: halfway through the time, barely 3 % of the way.
    const Vector3 at = EffectPlacement::WorldPosition(*effect->iconReaward);
    const float progress = (at.y - from.y) / (to.y - from.y);
    // InExpo gives 2^(10 * (0.5 - 1)), about 0.031, at half time. The lower limit shows that the
    // icon has left, and the upper one leaves room for a few frames while ruling out a linear
    // flight, which would be at 0.5.
    EXPECT_GT(progress, 0.0f);
    EXPECT_LT(progress, 0.06f);
}

class PopupEffectTest : public RewardEffectsTest {
protected:
    // The effect sits on a panel under an inactive root, so activating the root is what opens the
    // popup. The background image is on the root, apart from the panel that zooms or moves. The
    // closing feedback switches the root off, as a scene would, so the popup can be opened again.
    PopupEffect* MakePopup(EffectType type, Vector3 start, Vector3 end) {
        GameObject* root = Element(canvas, "Popup", {0, 0});
        root->SetActive(false);
        auto* bg = root->AddComponent<host::Image>();
        GameObject* panel = Element(root, "Panel", {0, 0});
        auto* effect = panel->AddComponent<PopupEffect>();
        effect->effectType = type;
        effect->imgBg = bg;
        effect->start = start;
        effect->end = end;
        effect->enableFeedBack.Add([this] { opened.push_back(host::Time::time); });
        effect->feedBack.Add([this, root] {
            closed.push_back(host::Time::time);
            root->SetActive(false);
        });
        return effect;
    }
    static Vector3 Value(const PopupEffect& effect) {
        // Zoom changes the scale and Move the local position, so one set of checks can serve both
        // types.
        return effect.effectType == EffectType::Zoom
                   ? effect.gameObject()->transform.localScale
                   : EffectPlacement::LocalPosition(*effect.gameObject());
    }
    static float Alpha(const PopupEffect& effect) { return effect.imgBg->color.a; }

    std::vector<double> opened;
    std::vector<double> closed;
};

TEST_F(PopupEffectTest, OpensFromStartToEndAndClosesBackThenRunsItsFeedback) {
    struct Case {
        EffectType type;
        Vector3 start;
        Vector3 end;
    };
    const Case cases[] = {
        {EffectType::Zoom, {0, 0, 0}, {1, 1, 1}},
        {EffectType::Move, {0, -900, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        opened.clear();
        closed.clear();
        PopupEffect* popup = MakePopup(c.type, c.start, c.end);
        GameObject* root = popup->gameObject()->transform.parent();
        root->SetActive(true);
        EXPECT_EQ(opened.size(), 1u) << "enableFeedBack runs as opening begins";
        ExpectNear(Value(*popup), c.start, 0.001f);
        // Half of the default opening time of 0.5 s, where the value must have left the start
        // without having reached the end.
        Seconds(0.25);
        const Vector3 mid = Value(*popup);
        EXPECT_NE(mid, c.start);
        EXPECT_NE(mid, c.end);
        Seconds(0.25 + kSlack);
        ExpectNear(Value(*popup), c.end, 0.001f);
        EXPECT_FLOAT_EQ(Alpha(*popup), 1);
        EXPECT_EQ(popup->currentStart, c.start);
        EXPECT_EQ(popup->currentEnd, c.end);

        popup->ClosePopup();
        // The first wait stops just short of the 0.5 s that closing takes and the second goes just
        // past it, so the feedback must run at the end of the closing and not at its beginning.
        Seconds(0.5 - kSlack);
        EXPECT_TRUE(closed.empty());
        Seconds(2 * kSlack);
        EXPECT_EQ(closed.size(), 1u);
        ExpectNear(Value(*popup), c.start, 0.001f);
        EXPECT_FLOAT_EQ(Alpha(*popup), 0);
        EXPECT_FALSE(root->activeSelf());

        // Opening again starts over.
        root->SetActive(true);
        ExpectNear(Value(*popup), c.start, 0.001f);
        Seconds(0.5 + kSlack);
        ExpectNear(Value(*popup), c.end, 0.001f);
        EXPECT_EQ(opened.size(), 2u);
        host::DestroyNow(root);
    }
}

TEST_F(PopupEffectTest, ClosingBeforeTheFirstOpeningEndedShrinksToNothing) {
    // A start of 0.5 tells the two outcomes apart: returning to start would end at 0.5, but a
    // popup closed 0.1 s into its first opening ends at 0.
    PopupEffect* popup = MakePopup(EffectType::Zoom, {0.5f, 0.5f, 1}, {1, 1, 1});
    popup->gameObject()->transform.parent()->SetActive(true);
    Seconds(0.1);
    popup->ClosePopup();
    Seconds(0.5 + kSlack);
    ExpectNear(popup->gameObject()->transform.localScale, {0, 0, 0}, 0.001f);
    EXPECT_EQ(closed.size(), 1u);
}

TEST_F(PopupEffectTest, DurationSetsTheOpeningTime) {
    PopupEffect* popup = MakePopup(EffectType::Zoom, {0, 0, 0}, {1, 1, 1});
    popup->duration = 1.2f;
    popup->gameObject()->transform.parent()->SetActive(true);
    // At 1.0 s an opening of the default half second would be long finished, so values below 1
    // prove that duration is used for both the scale and the fade.
    Seconds(1.0);
    EXPECT_LT(popup->gameObject()->transform.localScale.x, 1.0f);
    EXPECT_LT(Alpha(*popup), 1.0f);
    Seconds(0.2 + kSlack);
    EXPECT_FLOAT_EQ(popup->gameObject()->transform.localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(Alpha(*popup), 1.0f);
}

TEST_F(RewardEffectsTest, PopThenPulseBetweenTheTwoScalesLinearly) {
    GameObject* go = Element(canvas, "Complete", {0, 0});
    go->SetActive(false);
    // The pop starts from the scale the object already has and not from startValue, so this 0.5 is
    // the first number of the chain: 0.5 to 1.2, then to 0.8 and back.
    go->transform.localScale = {0.5f, 0.5f, 1};
    auto* pulse = go->AddComponent<SacleEffect>();
    pulse->duration = 1;
    pulse->endValue = {1.2f, 1.2f, 1};
    pulse->startValue = {0.8f, 0.8f, 1};
    go->SetActive(true);
    auto scale = [go] { return go->transform.localScale.x; };

    // Each step of the pop and the pulse is a linear second; the chain costs a frame each.
    const struct {
        // Linear steps make each sample a plain average: at 0.5 s the pop is halfway from 0.5 to
        // 1.2, at 0.85, and at 1.5 s the pulse is halfway from 1.2 to 0.8, at 1.0.
        double at;
        float expected;
    } samples[] = {{0.5, 0.85f}, {1.0, 1.2f}, {1.5, 1.0f}, {2.0, 0.8f},
                   {2.5, 1.0f},  {3.0, 1.2f}, {4.0, 0.8f}};
    double now = 0;
    for (const auto& s : samples) {
        SCOPED_TRACE(s.at);
        // The times are counted from the activation, so each pass waits just the difference from
        // the previous sample.
        Seconds(s.at - now);
        now = s.at;
        // At 60 frames a second the pop moves about 0.012 per frame and the pulse about 0.007, so
        // 0.03 absorbs the frame or two that chaining costs.
        EXPECT_NEAR(scale(), s.expected, 0.03f);
    }
}

TEST_F(RewardEffectsTest, PulseRestartsCleanlyWhenShownAgain) {
    GameObject* go = Element(canvas, "Complete", {0, 0});
    go->SetActive(false);
    auto* pulse = go->AddComponent<SacleEffect>();
    pulse->endValue = {1.2f, 1.2f, 1};
    pulse->startValue = {0.8f, 0.8f, 1};
    go->SetActive(true);
    // By 1.5 s the one-second pop is over, so each hiding interrupts the repeating pulse and not
    // the pop.
    Seconds(1.5);
    for (int i = 0; i < 3; ++i) {
        go->SetActive(false);
        go->SetActive(true);
        Seconds(1.5);
    }
    // One pulse, not one per showing fighting over the scale.
    EXPECT_EQ(engine->tweens().ActiveCount(), 1);
    // Hiding the object has to end its pulse as well, so no tween is left once the two frames have
    // passed.
    go->SetActive(false);
    Frames(2);
    EXPECT_EQ(engine->tweens().ActiveCount(), 0);
}

}  // namespace
