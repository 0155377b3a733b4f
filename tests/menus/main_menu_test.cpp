/*
 * Runs the main menu together with a real UI hub and checks progress text, coin doubling, heart
 * rewards and the start of a level. OpenMenu optionally finishes a level, which banks its coins,
 * and then loads the main-menu scene, whose builder BuildMenu creates and wires all widgets.
 * Presses go from the menu through the ads controller to the hub, which updates the record and
 * plays the effects that move the counters. The player record, level table and coin channel belong
 * to the fixture and outlive each scene, while the widget pointers are replaced at each load.
 * Anything BuildMenu reads, such as withHub, must therefore be set before OpenMenu.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/events/typed_event_listeners.h"
#include "common/events/typed_events.h"
#include "game_state/game_constant.h"
#include "game_state/level_tables.h"
#include "game_state/player_data.h"
#include "host/engine/object.h"
#include "host/engine/prefab.h"
#include "host/engine/scene.h"
#include "host/engine/scene_manager.h"
#include "host/platform/player_prefs.h"
#include "host/platform/reachability.h"
#include "host/services/ad_sdk.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "level/level_completion.h"
#include "level_ui/ui_manager.h"
#include "menus/counter_coin_effect.h"
#include "menus/fly_effect.h"
#include "menus/main_menu.h"
#include "services/ads_controller.h"
#include "services/loading.h"
#include "services/services_fixture.h"
#include "support/game_manager_setup.h"
#include "support/game_stand_ins.h"

namespace {

using test::RecordingAnalytics;

using host::GameObject;

// Both anchors sit on the parent's lower-left corner, so position is an offset from that corner
// and not from the parent's centre.
GameObject* Element(GameObject* parent, const std::string& name, host::Vector2 position) {
    GameObject* go = host::CreateGameObject(name, parent);
    auto* rect = go->AddComponent<host::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = position;
    rect->sizeDelta = {64, 64};
    return go;
}

host::Button* MakeButton(GameObject* parent, const std::string& name, host::Vector2 position) {
    GameObject* go = Element(parent, name, position);
    go->AddComponent<host::Image>();
    return go->AddComponent<host::Button>();
}

/// A "Main Menu" scene the way the game wires it: the menu, the real UI hub over the real
/// player record (SQLite in a temporary folder), the coin burst and heart flight, an ads
/// controller and a loading screen that live across scenes.
class MainMenuTest : public ServicesTest, protected test::LevelEventLog {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        host::Reachability::Simulate(host::NetworkReachability::ReachableViaLocalAreaNetwork);
        RecordLevelEvents();
        // Fifty empty levels are enough, as these tests use just their number: it is the "/50" of
        // the progress text and the upper limit for the level that Play starts.
        for (int i = 0; i < 50; ++i) levelConfig->levels.push_back(std::make_shared<Level>());
        player->levelUnlock = 12;
        player->coin = 100;
        player->live = 3;

        GameObject* ads = host::CreateGameObject("AdsController");
        ads->AddComponent<AdsController>();
        GameObject* tracking = host::CreateGameObject("Analytics");
        analytics = tracking->AddComponent<RecordingAnalytics>();
        // Tests read the recorder through a raw pointer after scene loads, so it has to survive
        // them.
        host::DontDestroyOnLoad(tracking);

        // The builder captures the fixture and runs again at each load of this scene, which is why
        // a reload leaves the members pointing at the new widgets.
        host::SceneManager::AddToBuild(GameConstant::MainMenu,
                                       [this](host::Scene&) { BuildMenu(); });
        host::SceneManager::AddToBuild(GameConstant::GamePlay,
                                       [](host::Scene& s) { s.CreateGameObject("Level"); });
    }
    void TearDown() override {
        StopRecordingLevelEvents();
        // Completion state is static and would otherwise leak a finished level into the next test.
        LevelCompletion::Reset();
        ServicesTest::TearDown();
    }

    /// Opens the menu after a level finished with that many coins (-1: no level finished).
    /// The level finished is the one before the newest, so it unlocks nothing.
    void OpenMenu(int levelCoins) {
        // Resetting first makes each call independent of an earlier finish. With 15 coins and
        // levelUnlock 12, level 11 is completed and the record goes from 100 to 115 before the
        // menu exists; with -1 the menu opens with no finished level.
        LevelCompletion::Reset();
        if (levelCoins >= 0) {
            GameConstant::idCurrentLevel = player->levelUnlock - 1;
            GameConstant::coinClaimLevelPlay = levelCoins;
            LevelCompletion::Complete(
                player.get(), test::AddPrefsSaver(host::CreateGameObject("LevelSaver")), false);
            // Whatever finishing the level logged is dropped, so later assertions see the menu's
            // own events.
            analytics->events.clear();
        }
        host::SceneManager::LoadScene(GameConstant::MainMenu);
        Frames(1);
    }

    // The order matters: widgets and effects come first, then the menu and the hub that refer to
    // them. Menu and hub are each created inactive and switched on after their fields are set, so
    // activation finds complete references.
    void BuildMenu() {
        GameObject* canvas = host::CreateGameObject("MainMenuCanvas");
        canvas->AddComponent<host::Canvas>();
        canvas->AddComponent<host::RectTransform>()->Stretch();
        txtCoin = Element(canvas, "TxtCoin", {200, 1000})->AddComponent<host::Text>();
        txtHealth = Element(canvas, "TxtHeart", {500, 1000})->AddComponent<host::Text>();
        GameObject* coinIcon = Element(canvas, "IconCoin", {100, 1000});
        GameObject* heartIcon = Element(canvas, "IconHeart", {400, 1000});

        btnSelectLevels = MakeButton(canvas, "BtnSelectLevels", {1500, 450});
        btnPlayNow = MakeButton(canvas, "BtnPlayNow", {1500, 180});
        // This shares its place with BtnSelectLevels, so the two have to be shown alternately: the
        // offer replaces the level button.
        btnX2Reward = MakeButton(canvas, "BtnX2Reward", {1500, 450});
        Element(btnX2Reward->gameObject(), "Video", {0, 0})->AddComponent<host::Image>();
        x2Label =
            Element(btnX2Reward->gameObject(), "TxtX2Reward", {0, 0})->AddComponent<host::Text>();
        btnX2Reward->gameObject()->SetActive(false);
        complete = Element(canvas, "Complete", {1500, 600});
        complete->SetActive(true);  // the set-up decides, whatever the scene says
        txtLevel = Element(canvas, "TxtLevel", {1500, 300})->AddComponent<host::Text>();

        GameObject* coinGo = Element(canvas, "CoinEffect", {1100, 600});
        // The burst fills its coin pool on activation, so it stays inactive until the coin prefab
        // and the other references are set.
        coinGo->SetActive(false);
        coinEffect = coinGo->AddComponent<CounterCoinEffect>();
        coinEffect->iconCoin = Element(coinGo, "IconCoin", {0, 0});
        coinEffect->txtCoin = Element(coinGo, "TxtCoin", {80, 0})->AddComponent<host::Text>();
        coinEffect->target = coinIcon;
        coinEffect->objCoin = std::make_shared<host::Prefab>(
            "Coin", [](GameObject& coin) { coin.AddComponent<host::RectTransform>(); });
        coinEffect->minAnimDuration = 0.4f;
        coinEffect->maxAnimDuration = 0.8f;

        GameObject* heartGo = Element(canvas, "HeartEffect", {1100, 400});
        heartGo->SetActive(false);
        heartEffect = heartGo->AddComponent<FlyEffect>();
        heartEffect->iconReaward = Element(heartGo, "IconHeart", {0, 0});
        heartEffect->target = heartIcon;

        adsNotice = host::CreateGameObject("UIAdsUnavailable", canvas);
        adsNotice->SetActive(false);

        GameObject* menuGo = host::CreateGameObject("MainMenu", canvas);
        menuGo->SetActive(false);
        menu = menuGo->AddComponent<MainMenu>();
        menu->playerData = player;
        menu->levelConfig = levelConfig;
        menu->txtLevel = txtLevel;
        menu->btnSelectLevels = btnSelectLevels;
        menu->btnPlayNow = btnPlayNow;
        menu->btnX2Reward = btnX2Reward;
        menu->complete = complete;
        // The click handlers keep a Ref and not the raw pointer, because the menu belongs to the
        // scene and is replaced at the next load.
        host::Ref<MainMenu> self(menu);
        btnPlayNow->onClick.Add([self] { self->PlayNextLevel(); });
        btnX2Reward->onClick.Add([self] { self->X2Reward(); });
        menuGo->SetActive(true);

        // Leaving here gives a scene with a working menu but no hub to pay anything out.
        if (!withHub) return;
        GameObject* hubGo = host::CreateGameObject("UIManager", canvas);
        hubGo->SetActive(false);
        auto* saver = test::AddPrefsSaver(hubGo);
        // The channel belongs to the fixture and lives longer than the hub of any one scene. An
        // amount raised on it reaches CoinUpdate through this listener, and the Ref is tested
        // first so that a destroyed hub is skipped.
        auto* listener =
            hubGo->AddComponent<Harlune::Common::EventsSystem::IntegerEventListener>(coinChannel);
        hub = hubGo->AddComponent<UIManager>();
        host::Ref<UIManager> hubRef(hub);
        listener->responseEvent.Add([hubRef](int coins) {
            if (hubRef) hubRef->CoinUpdate(coins);
        });
        hub->playerData = player;
        hub->dataSaver = saver;
        hub->txtCoin = txtCoin;
        hub->txtHealth = txtHealth;
        hub->UIAdsUnavailable = adsNotice;
        hub->UiRating = host::CreateGameObject("UiRating", canvas);
        hub->coinEffect = coinEffect;
        // The hub knows its effects just as host::Behaviour, and these two functions supply the
        // real type. The static_cast is unchecked, so coinEffect and heartFlyEffect must keep the
        // types assigned here; replacing an effect means changing its function too.
        hub->playCoinEffect = [](host::Behaviour& effect, int coin,
                                 std::function<void(int)> announce) {
            static_cast<CounterCoinEffect&>(effect).PlayEffect(coin, std::move(announce));
        };
        hub->heartFlyEffect = heartEffect;
        hub->playHeartEffect = [](host::Behaviour& effect, int reward,
                                  std::function<void(bool)> flydone) {
            static_cast<FlyEffect&>(effect).PlayEffect(reward, std::move(flydone));
        };
        hubGo->SetActive(true);
    }

    /// The player record as last saved, or null when it was never saved.
    nlohmann::json Saved() {
        const std::string text = host::PlayerPrefs::GetString("PlayerData", "");
        // A null json still accepts ["coin"] and yields null, so a test on a record that was never
        // saved fails in its comparison and does not throw.
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
    }
    static bool Shown(const host::Component* c) { return c->gameObject()->activeSelf(); }

    // Menu and hub share this one record, and its values carry over from one scene load to the
    // next. Loops that open the menu repeatedly must reset the balances they check.
    std::shared_ptr<PlayerData> player = std::make_shared<PlayerData>();
    std::shared_ptr<LevelConfig> levelConfig = std::make_shared<LevelConfig>();
    std::shared_ptr<Harlune::Common::EventsSystem::IntegerEvent> coinChannel =
        std::make_shared<Harlune::Common::EventsSystem::IntegerEvent>();
    // BuildMenu reads this while the scene loads, so changing it after OpenMenu has no effect on
    // the current scene.
    bool withHub = true;
    RecordingAnalytics* analytics = nullptr;

    MainMenu* menu = nullptr;
    UIManager* hub = nullptr;
    CounterCoinEffect* coinEffect = nullptr;
    FlyEffect* heartEffect = nullptr;
    host::Text* txtCoin = nullptr;
    host::Text* txtHealth = nullptr;
    host::Text* txtLevel = nullptr;
    host::Text* x2Label = nullptr;
    host::Button* btnSelectLevels = nullptr;
    host::Button* btnPlayNow = nullptr;
    host::Button* btnX2Reward = nullptr;
    GameObject* complete = nullptr;
    GameObject* adsNotice = nullptr;
};

TEST_F(MainMenuTest, SetUpShowsProgressAndOffersTwiceTheCoinsOfAJustFinishedLevel) {
    struct Case {
        const char* name;
        int levelUnlock;
        int levelCoins;  // -1: no level just finished
        const char* progress;
        bool offer;
        const char* label;
    };
    // For 15 coins the offer is 2 * 15 = 30, labelled "+ 30", and comes on top of the 15 already
    // banked. A level that paid 0 coins makes no offer. The progress text is not clamped: an
    // unlock of 51 reads "51/50".
    const Case cases[] = {
        {"first level", 1, -1, "1/50", false, ""},
        {"finished with 15 coins", 13, 15, "13/50", true, "+ 30"},
        {"finished with 1 coin", 13, 1, "13/50", true, "+ 2"},
        {"finished with no coins", 13, 0, "13/50", false, ""},
        {"all 50 finished", 51, -1, "51/50", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->levelUnlock = c.levelUnlock;
        OpenMenu(c.levelCoins);
        EXPECT_EQ(txtLevel->text, c.progress);
        EXPECT_EQ(Shown(btnX2Reward), c.offer);
        EXPECT_EQ(Shown(btnSelectLevels), !c.offer);
        EXPECT_EQ(complete->activeSelf(), c.offer);
        EXPECT_EQ(menu->coinReward, c.offer ? 2 * c.levelCoins : 0);
        // The label is compared just for rows with an offer; what the hidden button's text holds
        // is left open.
        if (c.offer) {
            EXPECT_EQ(x2Label->text, c.label);
        }
    }
}

TEST_F(MainMenuTest, DoublingPaysOnceAfterTheLevelCoinsAreShownAndHidesItsButton) {
    OpenMenu(15);
    // The level's coins are in the record since the finish; the counter shows them after
    // a 1 s wait, 1 s before the coins leave and a 1 s count.
    EXPECT_EQ(Saved()["coin"], 115);
    EXPECT_EQ(txtCoin->text, "100");
    // The flag stays set while the level's coins still have to be shown, and drops once the
    // counter has caught up.
    EXPECT_TRUE(GameConstant::isFinishLevel);
    // The three one-second steps of the payout plus 0.2 s of margin.
    Seconds(3.2);
    EXPECT_EQ(player->coin, 115);
    EXPECT_EQ(txtCoin->text, "115");
    EXPECT_EQ(Saved()["coin"], 115);
    EXPECT_FALSE(GameConstant::isFinishLevel);
    ASSERT_TRUE(Shown(btnX2Reward));

    // The press must hide the button at once, before the payout has been shown, so the same offer
    // cannot be pressed twice.
    btnX2Reward->onClick.Invoke();
    EXPECT_FALSE(Shown(btnX2Reward));
    Seconds(3.2);
    // 100 at the start, 15 for the level and 30 for the doubling.
    EXPECT_EQ(player->coin, 145);
    EXPECT_EQ(Saved()["coin"], 145);
    EXPECT_EQ(txtCoin->text, "145");
    // The extra wait gives a second payout or a late save the time to show up.
    Seconds(5);
    EXPECT_EQ(Saved()["coin"], 145);
    EXPECT_EQ(Count("AdsUnavailble"), 0);
    EXPECT_TRUE(analytics->events.empty()) << "doubling logs nothing";

    // The next main menu of the same finished level shows and offers nothing again.
    host::SceneManager::LoadScene(GameConstant::MainMenu);
    // The scene was loaded directly and not through OpenMenu, which would reset the completion
    // state and finish the level again, bringing a fresh offer.
    Frames(1);
    EXPECT_FALSE(Shown(btnX2Reward));
    EXPECT_EQ(txtCoin->text, "145");
    Seconds(4);
    EXPECT_EQ(player->coin, 145);
    EXPECT_EQ(txtCoin->text, "145");
}

// Doubling pressed before, during or after the level's own payout: the counter ends on the
// record, which holds the level's coins once and the doubling once.
TEST_F(MainMenuTest, DoublingAtAnyMomentOfTheLevelsPayoutEndsOnTheRecord) {
    // The moments fall in the four stages of the payout: 0.2 s in the first wait, 1.5 s before the
    // coins leave, 2.5 s while the counter runs, and 3.5 s after it has finished.
    for (const double pressAt : {0.2, 1.5, 2.5, 3.5}) {
        SCOPED_TRACE(pressAt);
        // The record outlives the scene, so without this the second pass would start from 145.
        player->coin = 100;
        OpenMenu(15);
        Seconds(pressAt);
        btnX2Reward->onClick.Invoke();
        // Six seconds cover both payouts even when the second starts late or overlaps the first.
        Seconds(6);
        EXPECT_EQ(player->coin, 145);
        EXPECT_EQ(Saved()["coin"], 145);
        EXPECT_EQ(txtCoin->text, "145");
        EXPECT_FALSE(GameConstant::isFinishLevel);
    }
}

TEST_F(MainMenuTest, NoVideoRaisesAdsUnavailableAndPaysNothing) {
    struct Case {
        const char* name;
        bool offline;
        bool videoReady;
    };
    // One obstacle per row: the offline row has a video ready, and the other row is online without
    // one.
    const Case cases[] = {{"offline", true, true}, {"no rewarded video", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        host::Reachability::ForceOffline(c.offline);
        host::AdSdk::SetRewardedVideoAvailable(c.videoReady);
        player->coin = 100;
        player->live = 3;
        OpenMenu(15);
        Seconds(3.2);  // the level's own coins are banked whatever the video says
        ASSERT_EQ(Saved()["coin"], 115);

        btnX2Reward->onClick.Invoke();
        // Hearts go through the same refusal as coins, so the two requests together must raise the
        // event twice.
        menu->AdsHert();
        EXPECT_EQ(Count("AdsUnavailble"), 2);
        EXPECT_TRUE(adsNotice->activeSelf());
        EXPECT_TRUE(Shown(btnX2Reward)) << "the offer stays for a later try";
        Seconds(4);
        EXPECT_EQ(player->coin, 115);
        EXPECT_EQ(player->live, 3);
        EXPECT_EQ(Saved()["coin"], 115);
        EXPECT_EQ(Saved()["live"], 3);
        EXPECT_TRUE(analytics->events.empty());
    }
}

TEST_F(MainMenuTest, ExtraHeartsFlyToTheCounterAndAreSaved) {
    // No level was finished, so no coin payout runs alongside the hearts.
    OpenMenu(-1);
    menu->AdsHert();
    EXPECT_EQ(analytics->events,
              std::vector<std::string>{"ShowRewardAds position=add_heart_main_menu"});
    EXPECT_TRUE(heartEffect->gameObject()->activeSelf());
    // Saved before the flight, so a game that ends meanwhile keeps them.
    EXPECT_EQ(player->live, 3 + GameConstant::HeartReward);
    EXPECT_EQ(Saved()["live"], 3 + GameConstant::HeartReward);
    // Flight: 0.6 s wait and 1 s in the air; then the counter counts up for 1 s.
    Seconds(1.5);
    EXPECT_EQ(txtHealth->text, "3");
    // This makes 2.7 s since the press, just past the 2.6 s that wait, flight and count take
    // together. The check at 1.5 s came before the landing at 1.6 s, so the counter still showed
    // the old value.
    Seconds(1.2);
    EXPECT_EQ(txtHealth->text, std::to_string(3 + GameConstant::HeartReward));
    EXPECT_FALSE(heartEffect->gameObject()->activeSelf());
}

TEST_F(MainMenuTest, WithoutAHubAVideoPaysNothingButTheHeartVideoIsStillLogged) {
    // It has to be set before OpenMenu, because the scene builder decides there whether a hub is
    // made.
    withHub = false;
    OpenMenu(15);
    btnX2Reward->onClick.Invoke();
    menu->AdsHert();
    Seconds(4);
    EXPECT_EQ(player->coin, 115);  // banked at the finish
    EXPECT_EQ(player->live, 3);
    EXPECT_EQ(Saved()["coin"], 115);
    // With nobody to pay, the offer is not used up and its button stays.
    EXPECT_TRUE(Shown(btnX2Reward));
    // Just the heart request appears here: doubling logs nothing, while the heart video is logged
    // even though no hearts arrive.
    EXPECT_EQ(analytics->events,
              std::vector<std::string>{"ShowRewardAds position=add_heart_main_menu"});
}

TEST_F(MainMenuTest, PlayStartsTheNewestLevelThroughTheLoadingScreen) {
    GameObject* panel = test::MakeStandInLoading()->popLoading.get();

    // An unlock of 51 with 50 levels means that all are finished, so Play falls back to level 50.
    player->levelUnlock = 51;
    OpenMenu(-1);
    btnPlayNow->onClick.Invoke();
    EXPECT_EQ(GameConstant::idCurrentLevel, 50);
    EXPECT_TRUE(panel->activeSelf()) << "the loading screen covers the change";
    // Three frames are enough for a direct load, as the test without a loading screen shows.
    // Finding the main menu still active here proves that the load waits for the fade.
    Frames(3);
    EXPECT_EQ(host::SceneManager::GetActiveScene()->name(), GameConstant::MainMenu)
        << "loaded before the fade-in";
    Seconds(1.2);
    EXPECT_EQ(host::SceneManager::GetActiveScene()->name(), GameConstant::GamePlay);
}

TEST_F(MainMenuTest, PlayWithoutALoadingScreenLoadsTheLevelDirectly) {
    player->levelUnlock = 7;
    OpenMenu(-1);
    btnPlayNow->onClick.Invoke();
    EXPECT_EQ(GameConstant::idCurrentLevel, 7);
    // With no loading screen there is no fade to wait for, so a few frames suffice.
    Frames(3);
    EXPECT_EQ(host::SceneManager::GetActiveScene()->name(), GameConstant::GamePlay);
}

TEST(MainMenuNextLevel, NeverStartsALevelThatDoesNotExist) {
    struct Case {
        int levelUnlock;
        int levelCount;
        int level;
    };
    // The number is held between 1 and the level count: 51 and 60 become 50, and 0 becomes 1. With
    // an empty table there is no upper limit to apply, so 5 stays 5.
    const Case cases[] = {{1, 50, 1},   {12, 50, 12}, {51, 50, 50},
                          {60, 50, 50}, {0, 50, 1},   {5, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levelUnlock) + " of " + std::to_string(c.levelCount));
        EXPECT_EQ(MainMenu::NextLevel(c.levelUnlock, c.levelCount), c.level);
    }
}

}  // namespace
