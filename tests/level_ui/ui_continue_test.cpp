#include <gtest/gtest.h>

#include "level/level_manager.h"
#include "level_ui/hub_fixture.h"
#include "level_ui/ui_ads_unavailable.h"
#include "level_ui/ui_continue.h"

using namespace hubtest;

namespace {

class UIContinueTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        Open(GameConstant::GamePlay);
        GameConstant::idCurrentLevel = 5;
        player->live = 0;
        popup = Hidden("PopupContinue")->AddComponent<UIContinue>();
    }
    LevelManager* MakeLevelManager() {
        return host::CreateGameObject("LevelManager")->AddComponent<LevelManager>();
    }

    UIContinue* popup = nullptr;
};

}  // namespace

TEST_F(UIContinueTest, EveryOpeningLogsTheFailedLevel) {
    popup->gameObject()->SetActive(true);
    popup->gameObject()->SetActive(false);
    popup->gameObject()->SetActive(true);
    EXPECT_EQ(analytics->events,
              (std::vector<std::string>{"LevelFail CurrentLevel=4", "LevelFail CurrentLevel=4"}));
}

TEST_F(UIContinueTest, ReviveWithoutAVideoRaisesAdsUnavailableAndKeepsThePopup) {
    struct Case {
        const char* what;
        bool online;
        bool videoReady;
        int sdkAsked;
    };
    MakeAds();
    MakeGameManager();
    MakeLevelManager();
    for (const Case c : {Case{"offline", false, true, 0}, Case{"no video", true, false, 1}}) {
        SCOPED_TRACE(c.what);
        host::AdSdk::Reset();
        events.clear();
        host::Reachability::Simulate(c.online
                                         ? host::NetworkReachability::ReachableViaCarrierDataNetwork
                                         : host::NetworkReachability::NotReachable);
        host::AdSdk::SetRewardedVideoAvailable(c.videoReady);
        popup->gameObject()->SetActive(true);
        popup->Revive();
        EXPECT_EQ(events, std::vector<std::string>{"AdsUnavailble"});
        EXPECT_EQ(host::AdSdk::Calls().isRewardedVideoAvailable, c.sdkAsked);
        EXPECT_TRUE(popup->gameObject()->activeSelf());
    }
}

TEST_F(UIContinueTest, RevivedHeroComesBackAtTheCheckpointWithoutHearts) {
    MakeAds();
    GameManager* game = MakeGameManager();
    MakeLevelManager();
    Frames(1);
    popup->gameObject()->SetActive(true);
    game->Pause();
    events.clear();
    popup->Revive();
    EXPECT_FALSE(game->Paused);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(Count("Respawn"), 1);
    EXPECT_EQ(player->live, 0);
    EXPECT_EQ(analytics->events.back(), "LevelRevive CurrentLevel=4");
}

TEST_F(UIContinueTest, ReplayReloadsTheLevelScene) {
    struct Case {
        const char* what;
        bool loading;
        bool levelManager;
        int reloads;
    };
    for (const Case c :
         {Case{"directly", false, false, 1}, Case{"through the level manager", true, true, 1},
          Case{"loading screen without a level manager", true, false, 0}}) {
        SCOPED_TRACE(c.what);
        Open(GameConstant::GamePlay);
        builds.clear();
        events.clear();
        if (c.loading) test::MakeStandInLoading();
        if (c.levelManager) MakeLevelManager();
        auto* replay = host::CreateGameObject("PopupContinue")->AddComponent<UIContinue>();
        Frames(1);
        replay->Replay();
        Seconds(3);
        EXPECT_EQ(builds[GameConstant::GamePlay], c.reloads);
        EXPECT_EQ(Count("LevelEnd"), c.levelManager ? 1 : 0);
        if (host::GameObject* loading = host::FindObjectByPath("Loading"))
            host::DestroyNow(loading);
    }
}

TEST_F(UIContinueTest, NoticeTakesItselfAwayAfterItsSecondEvenOverThePausedGame) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        host::GameObject* go = Hidden("UIAdsUnavailable");
        auto* notice = go->AddComponent<UIAdsUnavailable>();
        int hidden = 0;
        notice->hideFeedback.Add([&hidden, go] {
            ++hidden;
            go->SetActive(false);
        });
        host::Time::timeScale = timeScale;
        go->SetActive(true);
        Seconds(0.9);
        EXPECT_EQ(hidden, 0);
        Seconds(0.2);
        EXPECT_EQ(hidden, 1);
        EXPECT_FALSE(go->activeSelf());
        host::Time::timeScale = 1;
    }
}
