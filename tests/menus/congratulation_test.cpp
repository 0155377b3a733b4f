/*
 * Checks what a prize popup shows for coins, hearts or an item, and what each answer to it pays.
 * SetUp builds the popup, an ads controller and a payout hub over one player record; Show then
 * banks a prize and hands it to the popup. The payout tests call the popup's handlers directly,
 * let simulated time pass, and read the recorded flights, the balances, the saved record and the
 * analytics events. Record and recorders last for a whole test, so the loops over cases clear the
 * recorders, and the payout table compares balances with those taken before Show.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game_state/player_data.h"
#include "host/data/resources.h"
#include "host/engine/object.h"
#include "host/platform/player_prefs.h"
#include "host/platform/reachability.h"
#include "host/services/ad_sdk.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "menus/ui_congratulation.h"
#include "services/ads_controller.h"
#include "services/services_fixture.h"
#include "support/game_stand_ins.h"
#include "support/payout_hub.h"

namespace {

using host::GameObject;

/// The popup as a scene wires it, over a hub whose effects pay at once, with an ads
/// controller and recording analytics.
class CongratulationTest : public ServicesTest, protected test::LevelEventLog {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        host::Reachability::Simulate(host::NetworkReachability::ReachableViaLocalAreaNetwork);
        RecordLevelEvents();
        host::CreateGameObject("AdsController")->AddComponent<AdsController>();
        analytics = host::CreateGameObject("Analytics")->AddComponent<test::RecordingAnalytics>();
        player->coin = 10;
        player->live = 3;
        // The hub shares this record, so whatever it banks can be read straight from player in the
        // assertions.
        payouts = std::make_unique<test::PayoutHub>(player);

        popup = host::CreateGameObject("PopupCongratulation");
        // The popup stays inactive while its references are filled in, so nothing that runs on
        // activation can meet a half-wired popup.
        popup->SetActive(false);
        congratulation = popup->AddComponent<UICongratulation>();
        GameObject* layout = host::CreateGameObject("NoBoxReward", popup);
        congratulation->noBoxReward = layout;
        GameObject* icon = host::CreateGameObject("IconReward", layout);
        icon->AddComponent<host::RectTransform>();
        congratulation->iconReward = icon->AddComponent<host::Image>();
        congratulation->txtReward =
            host::CreateGameObject("TxtReward", layout)->AddComponent<host::Text>();
        x2 = host::CreateGameObject("BtnX2", layout)->AddComponent<host::Button>();
        x2Label = host::CreateGameObject("Txt", x2->gameObject())->AddComponent<host::Text>();
        congratulation->x2Reward = x2;
        congratulation->noThanks =
            host::CreateGameObject("BtnNoThanks", layout)->AddComponent<host::Button>();
        congratulation->claimSkin =
            host::CreateGameObject("BtnClaim", layout)->AddComponent<host::Button>();
        box = host::CreateGameObject("BoxReward", popup);
        congratulation->boxRewaed = box;
        congratulation->txtbReward =
            host::CreateGameObject("TxtBox", box)->AddComponent<host::Text>();
        congratulation->iconbReward =
            host::CreateGameObject("IconBox", box)->AddComponent<host::Image>();
        Frames(1);
    }
    void TearDown() override {
        StopRecordingLevelEvents();
        ServicesTest::TearDown();
    }

    /// A prize as the wheel hands it over: its single amount banked already.
    void Show(int reward, bool isCoin, bool isHeart) {
        // Banking comes first because the popup's single payout adds nothing to the balance. From
        // 10 coins, a prize of 50 makes 60 here and stays 60 after no thanks; doubling brings it
        // to 110. With both flags false nothing is banked, which is how an item is shown.
        if (isCoin) payouts->hub->BankCoins(reward);
        if (isHeart) payouts->hub->BankHearts(reward);
        popup->SetActive(true);
        congratulation->SetSpinReward(reward, host::Resources::Load<host::Sprite>("UI/icons/coin"),
                                      isCoin, isHeart);
    }
    static bool Shown(const host::Component* c) { return c->gameObject()->activeSelf(); }
    int SavedCoins() {
        // The "{}" default lets an unsaved record parse as an empty object, and -1 then marks the
        // missing value, which a real balance of 0 could not be mistaken for.
        return nlohmann::json::parse(host::PlayerPrefs::GetString("PlayerData", "{}"))
            .value("coin", -1);
    }

    std::shared_ptr<PlayerData> player = std::make_shared<PlayerData>();
    std::unique_ptr<test::PayoutHub> payouts;
    test::RecordingAnalytics* analytics = nullptr;
    GameObject* popup = nullptr;
    GameObject* box = nullptr;
    UICongratulation* congratulation = nullptr;
    host::Button* x2 = nullptr;
    host::Text* x2Label = nullptr;
};

TEST_F(CongratulationTest, AnAmountOffersSingleOrDoubleAndAnItemOnlyItsClaim) {
    Show(50, true, false);
    EXPECT_EQ(congratulation->txtReward->text, "+ 50");
    EXPECT_EQ(x2Label->text, "100");
    EXPECT_TRUE(Shown(x2));
    EXPECT_TRUE(Shown(congratulation->noThanks.get()));
    EXPECT_TRUE(Shown(congratulation->txtReward.get()));
    EXPECT_FALSE(Shown(congratulation->claimSkin.get()));
    EXPECT_TRUE(congratulation->noBoxReward->activeSelf());
    EXPECT_FALSE(box->activeSelf());
    // The picture takes its art's own size.
    EXPECT_GT(
        congratulation->iconReward->gameObject()->GetComponent<host::RectTransform>()->sizeDelta.x,
        0);

    // The same popup is reused, so this call must also hide the buttons and the amount that the
    // coin prize has just shown.
    Show(0, false, false);
    EXPECT_FALSE(Shown(x2));
    EXPECT_FALSE(Shown(congratulation->noThanks.get()));
    EXPECT_FALSE(Shown(congratulation->txtReward.get()));
    EXPECT_TRUE(Shown(congratulation->claimSkin.get()));
    // Both handlers are called although their buttons are hidden: with neither flag set they must
    // start no flight at all, even after the three seconds allowed for a late one.
    congratulation->NoThanksSpin();
    congratulation->X2RewardSpin();
    Seconds(3);
    EXPECT_TRUE(payouts->coinFlights->empty());
    EXPECT_TRUE(payouts->heartFlights->empty());
}

TEST_F(CongratulationTest, PaysTheAmountOnceOrTwiceItAfterAVideoAndCloses) {
    struct Case {
        const char* name;
        int reward;
        bool isCoin;
        bool doubled;
        std::vector<int> coins;
        std::vector<int> hearts;
    };
    // The doubled rows expect one flight of the full amount, {100} for 50 coins, and not two
    // flights of 50.
    const Case cases[] = {
        {"50 coins, no thanks", 50, true, false, {50}, {}},
        {"50 coins, doubled", 50, true, true, {100}, {}},
        {"2 hearts, no thanks", 2, false, false, {}, {2}},
        {"2 hearts, doubled", 2, false, true, {}, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        payouts->coinFlights->clear();
        payouts->heartFlights->clear();
        analytics->events.clear();
        // The balances are read before Show, since Show already banks the single amount. They also
        // carry over between rows: the coins go from 10 to 60 in the first row and from 60 to 160
        // in the second.
        const int coinsBefore = player->coin;
        const int heartsBefore = player->live;
        Show(c.reward, c.isCoin, !c.isCoin);
        if (c.doubled)
            congratulation->X2RewardSpin();
        else
            congratulation->NoThanksSpin();
        // No frame has passed since the press, so in the doubled rows the simulated video must
        // already have answered within the call.
        EXPECT_FALSE(popup->activeSelf());
        // A second press that reaches the popup before it is gone pays nothing more.
        congratulation->NoThanksSpin();
        Seconds(2.5);
        EXPECT_EQ(*payouts->coinFlights, c.coins);
        EXPECT_EQ(*payouts->heartFlights, c.hearts);
        // This is the total gain measured from before Show, the single amount included: doubling 2
        // hearts gives 4, of which Show banked 2.
        const int paid = c.reward * (c.doubled ? 2 : 1);
        EXPECT_EQ(player->coin, coinsBefore + (c.isCoin ? paid : 0));
        EXPECT_EQ(player->live, heartsBefore + (c.isCoin ? 0 : paid));
        EXPECT_EQ(SavedCoins(), player->coin);
        EXPECT_EQ(analytics->events,
                  c.doubled ? std::vector<std::string>{"ShowRewardAds position=x2_reward_spin"}
                            : std::vector<std::string>{});
    }
}

TEST_F(CongratulationTest, WithoutAVideoDoublingRaisesAdsUnavailableAndTheSingleAmountStays) {
    // Each pass leaves one obstacle. The first is offline with a video ready; the second is online
    // with no video, because the same flag drives both settings.
    for (const bool offline : {true, false}) {
        SCOPED_TRACE(offline ? "offline" : "no video ready");
        events.clear();
        payouts->coinFlights->clear();
        host::Reachability::ForceOffline(offline);
        host::AdSdk::SetRewardedVideoAvailable(offline);
        Show(50, true, false);
        congratulation->X2RewardSpin();
        EXPECT_EQ(Count("AdsUnavailble"), 1);
        EXPECT_TRUE(popup->activeSelf());
        Seconds(2.5);
        EXPECT_TRUE(payouts->coinFlights->empty());
        // A failed doubling must leave the popup usable: no thanks still sends the single 50
        // afterwards.
        congratulation->NoThanksSpin();
        Seconds(2.5);
        EXPECT_EQ(*payouts->coinFlights, std::vector<int>{50});
    }
    // Checked after the loop, this covers both passes, as the analytics log is not cleared between
    // them.
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(CongratulationTest, TheBoxLayoutShowsItsAmountOnlyWhenThereIsOne) {
    popup->SetActive(true);
    congratulation->SetBoxReward(30, nullptr);
    EXPECT_FALSE(congratulation->noBoxReward->activeSelf());
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(congratulation->txtbReward->text, "30");
    EXPECT_TRUE(Shown(congratulation->txtbReward.get()));
    // The second call works on a text the first one left visible, so it proves that a zero amount
    // hides it.
    congratulation->SetBoxReward(0, nullptr);
    EXPECT_FALSE(Shown(congratulation->txtbReward.get()));
}

}  // namespace
