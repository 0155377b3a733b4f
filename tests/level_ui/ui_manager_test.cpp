#include <SDL.h>
#include <gtest/gtest.h>

#include "common/events/typed_event_listeners.h"
#include "host/data/resources.h"
#include "host/input/input_manager.h"
#include "host/platform/player_prefs.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "level/level_completion.h"
#include "level_ui/hub_fixture.h"
#include "level_ui/ui_ads_unavailable.h"
#include "level_ui/ui_continue.h"
#include "level_ui/ui_manager.h"

using namespace hubtest;

namespace {

SDL_Event KeyEvent(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event PadButtonEvent(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

class UIManagerTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        player->levelUnlock = 3;
        player->live = 2;
        player->coin = 1000;
    }
};

}  // namespace

TEST_F(UIManagerTest, ShowsTheRecordAndTheLevelPerScene) {
    struct Case {
        const char* scene;
        int currentLevel;
        const char* coinText;  // the game play scene leaves the coin label alone
        const char* levelText;
    };
    for (const Case c : {Case{GameConstant::MainMenu, 0, "1000", "Level 3"},
                         Case{GameConstant::MainMenu, 2, "1000", "Level 2"},
                         Case{GameConstant::GamePlay, 5, "", "Level 5"}}) {
        SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(c.currentLevel));
        Open(c.scene);
        GameConstant::idCurrentLevel = c.currentLevel;
        UIManager* hub = MakeHub();
        Frames(1);
        EXPECT_EQ(hub->txtHealth->text, "2");
        EXPECT_EQ(hub->txtCoin->text, c.coinText);
        EXPECT_EQ(hub->txtLevel->text, c.levelText);
    }
}

TEST_F(UIManagerTest, RegistersAsTheLevelsHubWhileItLives) {
    Open(GameConstant::GamePlay);
    UIManager* hub = MakeHub();
    EXPECT_EQ(UIHub::Instance(), hub);
    EXPECT_EQ(UIManager::Instance(), hub);
    host::Destroy(hub->gameObject());
    Frames(1);
    EXPECT_EQ(UIHub::Instance(), nullptr);
    EXPECT_EQ(UIManager::Instance(), nullptr);
}

// A payout or a price is in the saved record the moment it is made; the label counts to
// it over a second. A later payout of nothing adds nothing again.
TEST_F(UIManagerTest, CoinsAreBankedAtOnceAndTheLabelCountsToThemInASecond) {
    Open(GameConstant::MainMenu);
    UIManager* hub = MakeHub();
    Frames(1);
    hub->CoinUpdate(250);
    EXPECT_EQ(player->coin, 1250);
    EXPECT_EQ(SavedPlayer(), R"({"levelUnlock":3,"live":2,"coin":1250})");
    Seconds(0.5);
    EXPECT_NE(hub->txtCoin->text, "1000");
    EXPECT_NE(hub->txtCoin->text, "1,250");
    EXPECT_TRUE(hub->IsCounting());
    Seconds(0.6);
    EXPECT_EQ(hub->txtCoin->text, "1,250");
    EXPECT_FALSE(hub->IsCounting());

    hub->PlayeCoinEffect(0);
    hub->SaveCoin();
    EXPECT_EQ(player->coin, 1250) << "the last amount is banked once";

    hub->CoinUpdate(-300);  // a purchase is paid at once and counts down the same way
    EXPECT_EQ(SavedPlayer(), R"({"levelUnlock":3,"live":2,"coin":950})");
    Seconds(1.1);
    EXPECT_EQ(hub->txtCoin->text, "950");
}

// Doubling pressed while the level's own payout still counts: each amount is banked once.
TEST_F(UIManagerTest, OverlappingPayoutsBankEachAmountOnce) {
    Open(GameConstant::MainMenu);
    UIManager* hub = MakeHub();
    Frames(1);
    hub->CoinUpdate(15);
    Seconds(0.4);
    hub->CoinUpdate(30);
    hub->HeartUpdate(2);
    Seconds(0.4);
    hub->HeartUpdate(1);
    Seconds(1.5);
    EXPECT_EQ(player->coin, 1045);
    EXPECT_EQ(hub->txtCoin->text, "1,045");
    EXPECT_EQ(player->live, 5);
    EXPECT_EQ(hub->txtHealth->text, "5");
    EXPECT_EQ(SavedPlayer(), R"({"levelUnlock":3,"live":5,"coin":1045})");
}

TEST_F(UIManagerTest, ZeroCoinsDoNothingWhileZeroHeartsStillCountAndSave) {
    Open(GameConstant::MainMenu);
    UIManager* hub = MakeHub();
    Frames(1);
    hub->coinNumber = 40;
    hub->CoinUpdate(0);
    Seconds(1.5);
    EXPECT_EQ(hub->coinNumber, 0);
    EXPECT_EQ(SavedPlayer(), "");

    hub->txtHealth->text = "stale";
    hub->HeartUpdate(0);
    Seconds(1.1);
    EXPECT_EQ(hub->txtHealth->text, "2");
    EXPECT_EQ(SavedPlayer(), R"({"levelUnlock":3,"live":2,"coin":1000})");
}

TEST_F(UIManagerTest, SavedHeartsReachTheGameManagersLives) {
    Open(GameConstant::GamePlay);
    GameManager* manager = MakeGameManager();
    UIManager* hub = MakeHub();
    Frames(1);
    EXPECT_EQ(manager->CurrentLives, 2);
    hub->HeartUpdate(GameConstant::HeartReward);
    Seconds(1.1);
    EXPECT_EQ(hub->txtHealth->text, "4");
    EXPECT_EQ(manager->CurrentLives, 4);
    EXPECT_EQ(SavedPlayer(), R"({"levelUnlock":3,"live":4,"coin":1000})");
}

// Hearts are saved the moment they are paid, before they fly; the label counts up to them
// once they land, and ends on the record even when a life was lost while it counted.
TEST_F(UIManagerTest, HeartsAreBankedBeforeTheyFlyAndTheLabelEndsOnTheRecord) {
    Open(GameConstant::GamePlay);
    GameManager* manager = MakeGameManager();
    UIManager* hub = MakeHub();
    auto* effect = Hidden("HeartEffect")->AddComponent<OpenCounter>();
    hub->heartFlyEffect = effect;
    std::function<void(bool)> land;
    hub->playHeartEffect = [&land](host::Behaviour&, int, std::function<void(bool)> flydone) {
        land = std::move(flydone);
    };
    Frames(1);
    hub->PlayHeartEffect(3);
    EXPECT_EQ(effect->opened, 1);
    EXPECT_EQ(SavedPlayer(), R"({"levelUnlock":3,"live":5,"coin":1000})");
    EXPECT_EQ(manager->CurrentLives, 5);
    Seconds(2);
    EXPECT_EQ(hub->txtHealth->text, "2") << "still flying";
    hub->UpdateHeat();
    EXPECT_EQ(hub->txtHealth->text, "2") << "still flying";

    ASSERT_TRUE(land);
    land(true);
    Seconds(0.5);
    manager->LoseLife();
    hub->UpdateHeat();
    Seconds(0.6);
    EXPECT_EQ(hub->txtHealth->text, "4");
    EXPECT_EQ(SavedPlayer(), R"({"levelUnlock":3,"live":4,"coin":1000})");
}

// The level's coins are in the record from the finish on; the main menu only counts them
// up on its label, through the burst (announced to the hub, not to the banking channel).
TEST_F(UIManagerTest, FinishedLevelsCoinsAreShownNotBankedAgainWhenTheMainMenuOpens) {
    struct Case {
        int coins;
        bool withEffect;
    };
    for (const Case c : {Case{0, true}, Case{30, true}, Case{30, false}}) {
        SCOPED_TRACE(std::to_string(c.coins) + (c.withEffect ? " with" : " without") + " effect");
        LevelCompletion::Reset();
        host::PlayerPrefs::DeleteKey("PlayerData");
        player->coin = 1000;
        GameConstant::idCurrentLevel = 3;
        GameConstant::coinClaimLevelPlay = c.coins;
        LevelCompletion::Complete(player.get(), MakeSaver(host::CreateGameObject("Gate")), false);
        const std::string finished =
            R"({"levelUnlock":4,"live":2,"coin":)" + std::to_string(1000 + c.coins) + "}";
        ASSERT_EQ(SavedPlayer(), finished);

        Open(GameConstant::MainMenu);
        auto channel = std::make_shared<Harlune::Common::EventsSystem::IntegerEvent>();
        UIManager* hub = MakeHub();
        auto* effect = Hidden("CoinEffect")->AddComponent<OpenCounter>();
        std::vector<int> played;
        if (c.withEffect) {
            hub->coinEffect = effect;
            // Like the real effect: the amount goes to announce when given, else the channel.
            hub->playCoinEffect = [&](host::Behaviour&, int coin,
                                      std::function<void(int)> announce) {
                played.push_back(coin);
                if (announce)
                    announce(coin);
                else
                    channel->RaiseEvent(coin);
            };
        }
        auto* listener =
            hub->gameObject()->AddComponent<Harlune::Common::EventsSystem::IntegerEventListener>(
                channel);
        listener->responseEvent.Add([hub](int coin) { hub->CoinUpdate(coin); });
        Frames(1);
        EXPECT_EQ(hub->txtCoin->text, "1000");
        if (c.coins > 0) {
            EXPECT_TRUE(GameConstant::isFinishLevel);
            Seconds(0.9);
            EXPECT_TRUE(played.empty());
            Seconds(0.2);
            EXPECT_EQ(played, c.withEffect ? std::vector<int>{30} : std::vector<int>{});
            EXPECT_EQ(effect->opened, c.withEffect ? 1 : 0);
            Seconds(UIManager::kCountSeconds);
        }
        // The count writes thousands separators; a label set at once does not.
        EXPECT_EQ(hub->txtCoin->text, c.coins > 0 ? "1,030" : "1000");
        EXPECT_EQ(player->coin, 1000 + c.coins);
        EXPECT_EQ(SavedPlayer(), finished);
        EXPECT_FALSE(GameConstant::isFinishLevel);
        EXPECT_EQ(GameConstant::coinClaimLevelPlay, 0);
        EXPECT_FALSE(LevelCompletion::CoinsToShow());
    }
}

TEST_F(UIManagerTest, FailedSaveStillLetsLivesFollow) {
    Open(GameConstant::GamePlay);
    GameManager* manager = MakeGameManager();
    UIManager* hub = MakeHub(/*failingSaves=*/true);
    Frames(1);
    hub->heartNumber = 1;
    EXPECT_NO_THROW(hub->SaveHeart());
    EXPECT_EQ(manager->CurrentLives, 3);  // the callback ran on the failed save too
}

namespace {

std::shared_ptr<EquipmentModelRealTime> Skin(int id, bool rescue, int level, bool unlocked,
                                             bool taken) {
    auto skin = std::make_shared<EquipmentModelRealTime>();
    skin->id = id;
    skin->isRescue = rescue;
    skin->levelUnlock = level;
    skin->isUnlock = unlocked;
    skin->Get = taken;
    skin->price = 100 * id;
    skin->assetName = "skin_" + std::to_string(id);
    skin->iconHeadCharacterName = "head_" + std::to_string(id);
    return skin;
}

}  // namespace

TEST_F(UIManagerTest, RescueSkinOfTheLevelBecomesTheRewardUnlessOwnedOrTaken) {
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<EquipmentModelRealTime>> skins;
        int rewardId;  // 0: no reward prepared
        bool offered;
    };
    const std::vector<Case> cases = {
        {"free rescue skin",
         {Skin(1, false, 4, false, false), Skin(2, true, 4, false, false)},
         2,
         true},
        {"other level", {Skin(2, true, 5, false, false)}, 0, false},
        {"already unlocked", {Skin(2, true, 4, true, false)}, 0, false},
        {"not a rescue skin", {Skin(2, false, 4, false, false)}, 0, false},
        {"already taken", {Skin(2, true, 4, false, true)}, 2, false},
        {"last one wins",
         {Skin(2, true, 4, false, false), Skin(3, true, 4, false, false)},
         3,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(GameConstant::GamePlay);
        GameConstant::ResetRunState();
        GameConstant::idCurrentLevel = 4;
        costumes->skins = c.skins;
        newSkin->model = std::make_shared<EquipmentModelRealTime>();
        newSkin->model->price = 7;
        newSkin->model->iconHeadCharacterName = "kept";
        UIManager* hub = MakeHub();
        Frames(1);
        EXPECT_EQ(newSkin->model->id, c.rewardId);
        EXPECT_EQ(GameConstant::isSkinUnlock, c.rewardId != 0);
        if (c.rewardId != 0) {
            EXPECT_EQ(newSkin->model->assetName, "skin_" + std::to_string(c.rewardId));
            EXPECT_EQ(newSkin->model->price, 7);
            EXPECT_EQ(newSkin->model->iconHeadCharacterName, "kept");
        }
        EXPECT_EQ(hub->CheckReward(), c.offered);
        EXPECT_EQ(hub->objSkinReward->activeSelf(), c.offered);  // no loading screen: at once
    }
}

TEST_F(UIManagerTest, RewardAndLotteryOpenBehindTheFakeLoad) {
    Open(GameConstant::GamePlay);
    test::MakeStandInLoading();
    GameConstant::idCurrentLevel = 6;
    costumes->skins = {Skin(2, true, 6, false, false)};
    for (int level : {2, 6, 6, 9})
        lotery->levelShow.push_back(std::make_shared<LoteryLevelShow>(LoteryLevelShow{level}));
    UIManager* hub = MakeHub();
    auto* lottery = hub->objLotery->AddComponent<OpenCounter>();
    Frames(1);
    EXPECT_TRUE(hub->CheckReward());
    EXPECT_TRUE(hub->CheckLotery());
    Frames(1);
    EXPECT_FALSE(hub->objSkinReward->activeSelf());
    EXPECT_FALSE(hub->objLotery->activeSelf());
    Seconds(Loading::kFadeSeconds + 0.1);
    EXPECT_TRUE(hub->objSkinReward->activeSelf());
    EXPECT_TRUE(hub->objLotery->activeSelf());
    Seconds(2);
    EXPECT_EQ(lottery->opened, 1);  // listed twice, opened once

    GameConstant::idCurrentLevel = 7;
    EXPECT_FALSE(hub->CheckLotery());
}

TEST_F(UIManagerTest, LevelEventsDriveThePauseButtonContinuePopupAndNotice) {
    Open(GameConstant::GamePlay);
    GameConstant::idCurrentLevel = 5;
    UIManager* hub = MakeHub();
    hub->objContinue->AddComponent<UIContinue>();
    hub->UIAdsUnavailable = Hidden("UIAdsUnavailable");
    auto* notice = hub->UIAdsUnavailable->AddComponent<UIAdsUnavailable>();
    host::Ref<host::GameObject> noticeObject = hub->UIAdsUnavailable;
    notice->hideFeedback.Add([noticeObject] { noticeObject->SetActive(false); });
    Frames(1);

    host::LevelEventBus::Trigger(host::LevelEventType::GameOver);
    Seconds(1.9);
    EXPECT_FALSE(hub->objContinue->activeSelf());
    EXPECT_TRUE(analytics->events.empty());
    Seconds(0.2);
    EXPECT_TRUE(hub->objContinue->activeSelf());
    EXPECT_EQ(analytics->events, std::vector<std::string>{"LevelFail CurrentLevel=4"});

    host::LevelEventBus::Trigger(host::LevelEventType::LevelComplete);
    EXPECT_FALSE(hub->btnPause->gameObject()->activeSelf());
    hub->PopupContinue(false);
    EXPECT_FALSE(hub->objContinue->activeSelf());
    EXPECT_TRUE(hub->btnPause->gameObject()->activeSelf());

    // A second notice request while one shows does not restart its second.
    host::LevelEventBus::Trigger(host::LevelEventType::AdsUnavailble);
    Seconds(0.5);
    host::LevelEventBus::Trigger(host::LevelEventType::AdsUnavailble);
    EXPECT_TRUE(noticeObject->activeSelf());
    Seconds(0.6);
    EXPECT_FALSE(noticeObject->activeSelf());
}

TEST_F(UIManagerTest, OpenContinuePopupWithAdsKeepsThePauseButtonHidden) {
    Open(GameConstant::GamePlay);
    MakeAds();
    UIManager* hub = MakeHub();
    Frames(1);
    host::LevelEventBus::Trigger(host::LevelEventType::LevelComplete);
    hub->PopupContinue(true);
    EXPECT_TRUE(hub->objContinue->activeSelf());
    EXPECT_FALSE(hub->btnPause->gameObject()->activeSelf());
    hub->PopupContinue(false);
    EXPECT_TRUE(hub->btnPause->gameObject()->activeSelf());
}

TEST_F(UIManagerTest, PausePopupStopsGameTimeUntilItCloses) {
    Open(GameConstant::GamePlay);
    GameManager* manager = MakeGameManager();
    UIManager* hub = MakeHub();
    Frames(1);
    hub->PopupPause(true);
    EXPECT_TRUE(hub->objPause->activeSelf());
    EXPECT_TRUE(manager->Paused);
    EXPECT_TRUE(host::InputManager::Main().uiNavigation);
    const double frozen = host::Time::time;
    Seconds(1);
    EXPECT_DOUBLE_EQ(host::Time::time, frozen);

    hub->PopupPause(false);
    EXPECT_FALSE(hub->objPause->activeSelf());
    EXPECT_FALSE(manager->Paused);
    EXPECT_FALSE(host::InputManager::Main().uiNavigation);  // the hero's arrows are not the menu's
    Seconds(1);
    EXPECT_GT(host::Time::time, frozen + 0.9);
    host::Destroy(hub->gameObject());
    Frames(1);
    EXPECT_TRUE(host::InputManager::Main().uiNavigation);  // the next scene navigates again
}

// Escape on the keyboard and Start on a gamepad reach the hub as the pause key: it opens
// the pause popup only while its button could be pressed, and closes it again.
TEST_F(UIManagerTest, PauseKeyOpensThePopupOnlyWhileItsButtonIsReachable) {
    Open(GameConstant::GamePlay);
    GameManager* manager = MakeGameManager();
    UIManager* hub = MakeHub();
    host::GameObject* canvas = host::CreateGameObject("GamePlayCanvas");
    canvas->AddComponent<host::Canvas>();
    canvas->AddComponent<host::RectTransform>()->Stretch();
    hub->btnPause->gameObject()->transform.SetParent(canvas);
    hub->btnPause->gameObject()->AddComponent<host::RectTransform>();
    hub->btnPause->gameObject()->AddComponent<host::Image>()->raycastTarget = true;
    host::GameObject* cover = host::CreateGameObject("PopupContinue", canvas);
    cover->AddComponent<host::RectTransform>()->Stretch();
    cover->AddComponent<host::Image>()->raycastTarget = true;
    cover->SetActive(false);
    Frames(1);

    host::InputManager& input = host::InputManager::Main();
    auto press = [&](const SDL_Event& down, const SDL_Event& up) {
        input.HandleSdlEvent(down);
        Frames(1);
        input.HandleSdlEvent(up);
        Frames(1);
    };
    auto escape = [&] {
        press(KeyEvent(SDL_SCANCODE_ESCAPE, true), KeyEvent(SDL_SCANCODE_ESCAPE, false));
    };
    escape();
    EXPECT_TRUE(hub->objPause->activeSelf());
    EXPECT_TRUE(manager->Paused);
    press(PadButtonEvent(SDL_CONTROLLER_BUTTON_START, true),
          PadButtonEvent(SDL_CONTROLLER_BUTTON_START, false));
    EXPECT_FALSE(hub->objPause->activeSelf());
    EXPECT_FALSE(manager->Paused);

    cover->SetActive(true);  // a popup over the button: no finger could press it
    escape();
    EXPECT_FALSE(hub->objPause->activeSelf());
    cover->SetActive(false);
    host::LevelEventBus::Trigger(host::LevelEventType::LevelComplete);  // the button goes
    escape();
    EXPECT_FALSE(hub->objPause->activeSelf());
    EXPECT_FALSE(manager->Paused);
}

TEST_F(UIManagerTest, RatingPromptShowsOnceAtTheFirstMainMenuOnAMultipleOfFour) {
    struct Step {
        const char* scene;
        int unlocked;
        bool shown;
    };
    // One installation, in order: 5 is too early, game play never asks, 8 asks, then never.
    for (const Step s :
         {Step{GameConstant::MainMenu, 5, false}, Step{GameConstant::GamePlay, 8, false},
          Step{GameConstant::MainMenu, 8, true}, Step{GameConstant::MainMenu, 8, false},
          Step{GameConstant::MainMenu, 12, false}}) {
        SCOPED_TRACE(std::string(s.scene) + " " + std::to_string(s.unlocked));
        Open(s.scene);
        player->levelUnlock = s.unlocked;
        UIManager* hub = MakeHub();
        Frames(1);
        EXPECT_EQ(hub->UiRating->activeSelf(), s.shown);
    }
    EXPECT_EQ(Stored("Rate"), "ok");
}

TEST_F(UIManagerTest, DailyRewardLineTellsWhetherOneIsDue) {
    Open(GameConstant::MainMenu);
    MakeHub();
    Frames(1);
    const bool due = GameConstant::GetDayRewards() != -1;
    EXPECT_EQ(log.Contains("Hiển thị Daily Reward"), due);
    EXPECT_EQ(log.Contains("Đã nhận Daily Reward"), !due);
}

TEST_F(UIManagerTest, TopBarSettingsAndLevelSelectionTakeTheBarBelowThem) {
    Open(GameConstant::MainMenu);
    UIManager* hub = MakeHub();
    hub->topbarCanvas = host::CreateGameObject("TopBar")->AddComponent<host::Canvas>();
    hub->popupSetting = Hidden("PopupSetting");
    hub->popupSelectLevel = Hidden("PopupSelectLevel");
    Frames(1);
    hub->PopupSetting(true);
    EXPECT_TRUE(hub->popupSetting->activeSelf());
    EXPECT_FALSE(hub->topbarCanvas->overrideSorting);
    hub->PopupSetting(false);
    EXPECT_TRUE(hub->topbarCanvas->overrideSorting);
    hub->PopupSelectLevel(true);
    EXPECT_FALSE(hub->topbarCanvas->overrideSorting);
}

TEST_F(UIManagerTest, LevelTopBarShowsTheWornSkinsHeadAndTheKeyFromPickUpToCage) {
    for (bool hasIcon : {true, false}) {
        SCOPED_TRACE(hasIcon);
        Open(GameConstant::GamePlay);
        auto head = std::make_shared<host::Sprite>("Equipment/Skin/ic_head/test", "test.svg");
        selectedSkin->model->SetIconHeadCharacter(hasIcon ? head : nullptr);
        UIManager* hub = MakeHub();
        hub->iconPlayer = host::CreateGameObject("IconPlayer")->AddComponent<host::Image>();
        Frames(1);
        EXPECT_EQ(hub->iconPlayer->sprite, hasIcon ? head : nullptr);
        EXPECT_EQ(hub->iconPlayer->enabled(), hasIcon);  // no plain square in place of a head
        EXPECT_FALSE(hub->objKey->activeSelf());
        hub->KeyCollecting();
        EXPECT_TRUE(hub->objKey->activeSelf());
        hub->KeyUsed();  // it opened the cage
        EXPECT_FALSE(hub->objKey->activeSelf());
    }
}
