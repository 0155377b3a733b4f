#include <gtest/gtest.h>

#include "host/audio/audio_mixer.h"
#include "host/ui/toggle.h"
#include "level/level_manager.h"
#include "level/sound_manager.h"
#include "level_ui/hub_fixture.h"
#include "level_ui/ui_pause.h"
#include "level_ui/ui_setting.h"

using namespace hubtest;

namespace {

std::shared_ptr<LevelConfig> Levels(int count) {
    auto config = std::make_shared<LevelConfig>();
    for (int i = 0; i < count; ++i) config->levels.push_back(std::make_shared<Level>());
    return config;
}

class UIPauseTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        Open(GameConstant::GamePlay);
        builds.clear();
    }
    UIPause* MakePause(int levels) {
        host::GameObject* go = host::CreateGameObject("PopupPause");
        auto* pause = go->AddComponent<UIPause>();
        pause->dataSaver = MakeSaver(go);
        pause->settingData = settings;
        pause->playerData = player;
        pause->levelConfig = Levels(levels);
        return pause;
    }
    std::shared_ptr<SettingData> settings = std::make_shared<SettingData>();
};

}  // namespace

TEST_F(UIPauseTest, SkipLeadsOnFromTheNewestLevelToTheMenuFromTheLastAndBackToTheNewest) {
    struct Case {
        const char* what;
        int current;
        int unlocked;
        int levelAfter;
        int unlockedAfter;
        bool saved;
        const char* loads;
    };
    const Case cases[] = {
        {"newest level", 7, 7, 8, 8, true, GameConstant::GamePlay},
        {"last level", 30, 30, 30, 30, false, GameConstant::MainMenu},
        {"older level", 3, 9, 9, 9, false, GameConstant::GamePlay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(GameConstant::GamePlay);
        builds.clear();
        analytics->events.clear();
        host::PlayerPrefs::DeleteKey("PlayerData");
        MakeAds();
        GameConstant::idCurrentLevel = c.current;
        player->levelUnlock = c.unlocked;
        UIPause* pause = MakePause(30);
        pause->SkipLevel();
        EXPECT_EQ(GameConstant::idCurrentLevel, c.levelAfter);
        EXPECT_EQ(player->levelUnlock, c.unlockedAfter);
        EXPECT_EQ(SavedPlayer().empty(), !c.saved);
        EXPECT_EQ(analytics->events, std::vector<std::string>{"ShowRewardAds position=skip_level"});
        Frames(3);
        EXPECT_EQ(builds, (std::map<std::string, int>{{c.loads, 1}}));
    }
}

TEST_F(UIPauseTest, SkipOfflineChangesNothing) {
    MakeAds();
    host::Reachability::Simulate(host::NetworkReachability::NotReachable);
    GameConstant::idCurrentLevel = 7;
    player->levelUnlock = 7;
    MakePause(30)->SkipLevel();
    Frames(3);
    EXPECT_EQ(events, std::vector<std::string>{"AdsUnavailble"});
    EXPECT_EQ(GameConstant::idCurrentLevel, 7);
    EXPECT_EQ(player->levelUnlock, 7);
    EXPECT_EQ(SavedPlayer(), "");
    EXPECT_TRUE(builds.empty());
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(UIPauseTest, SkipGoesThroughTheLevelManagerWhenTheLoadingScreenExists) {
    MakeAds();
    test::MakeStandInLoading();
    host::CreateGameObject("LevelManager")->AddComponent<LevelManager>();
    GameConstant::idCurrentLevel = 7;
    player->levelUnlock = 7;
    Frames(1);
    events.clear();
    MakePause(30)->SkipLevel();
    EXPECT_EQ(Count("LevelEnd"), 1);
    Seconds(0.2);
    EXPECT_TRUE(builds.empty());  // the fade to black comes first
    Seconds(2);
    EXPECT_EQ(builds[GameConstant::GamePlay], 1);
}

TEST_F(UIPauseTest, BackToMenuUnPausesAndBanksNothing) {
    MakeAds();
    GameManager* game = MakeGameManager();
    Frames(1);
    game->Pause();
    GameConstant::idCurrentLevel = 4;
    GameConstant::coinClaimLevelPlay = 25;
    player->levelUnlock = 4;
    player->coin = 100;
    MakePause(30)->BackToMainMenu();
    EXPECT_FALSE(game->Paused);
    Frames(3);
    EXPECT_EQ(builds, (std::map<std::string, int>{{GameConstant::MainMenu, 1}}));
    EXPECT_FALSE(GameConstant::isFinishLevel);
    EXPECT_EQ(player->coin, 100);
    EXPECT_EQ(player->levelUnlock, 4);
    EXPECT_EQ(SavedPlayer(), "");
}

TEST_F(UIPauseTest, ReplayUnPausesAndReloadsTheLevel) {
    GameManager* game = MakeGameManager();
    Frames(1);
    game->Pause();
    GameConstant::idCurrentLevel = 4;
    MakePause(30)->Replay();
    EXPECT_FALSE(game->Paused);
    Frames(3);
    EXPECT_EQ(builds, (std::map<std::string, int>{{GameConstant::GamePlay, 1}}));
    EXPECT_EQ(GameConstant::idCurrentLevel, 4);
}

namespace {

class SettingTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        Open(GameConstant::MainMenu);
        host::GameObject* go = host::CreateGameObject("SoundManager");
        go->SetActive(false);
        auto* sound = go->AddComponent<SoundManager>();
        sound->masterMixer = mixer;
        sound->dataSaver = MakeSaver(go);
        sound->settingData = settings;
        go->SetActive(true);
    }
    /// The settings popup (or the pause popup's switches) with its three toggles.
    SettingSwitches* MakeSwitches(bool pausePopup) {
        host::GameObject* go = host::CreateGameObject("Popup");
        SettingSwitches* owner = pausePopup
                                     ? static_cast<SettingSwitches*>(go->AddComponent<UIPause>())
                                     : go->AddComponent<Setting>();
        owner->dataSaver = MakeSaver(go);
        owner->settingData = settings;
        host::Ref<SettingSwitches> self(owner);
        owner->music = host::CreateGameObject("TglMusic", go)->AddComponent<host::Toggle>();
        owner->music->onValueChanged.Add([self](bool on) { self->ChangeValueMusic(on); });
        owner->sound = host::CreateGameObject("TglSound", go)->AddComponent<host::Toggle>();
        owner->sound->onValueChanged.Add([self](bool on) { self->ChangeValueSound(on); });
        owner->vibration = host::CreateGameObject("TglVibration", go)->AddComponent<host::Toggle>();
        owner->vibration->onValueChanged.Add([self](bool on) { self->ChangeValueVibration(on); });
        return owner;
    }
    float Decibels(const char* group) {
        float db = 1;
        mixer->GetFloat(group, db);
        return db;
    }

    std::shared_ptr<host::AudioMixer> mixer = host::AudioMixer::CreateDefault();
    std::shared_ptr<SettingData> settings = std::make_shared<SettingData>();
};

}  // namespace

TEST_F(SettingTest, TogglesSaveAtOnceAndSwitchTheMixerGroups) {
    for (bool pausePopup : {false, true}) {
        SCOPED_TRACE(pausePopup ? "pause popup" : "settings popup");
        *settings = SettingData{};
        for (const char* group : {"Music", "Sound"})
            mixer->SetFloat(group, SoundManager::kOnDecibels);
        GameConstant::isVibrate = true;
        SettingSwitches* owner = MakeSwitches(pausePopup);
        Frames(1);
        EXPECT_TRUE(owner->music->isOn());
        owner->music->SetIsOn(false);
        EXPECT_FLOAT_EQ(Decibels("Music"), SoundManager::kOffDecibels);
        EXPECT_FLOAT_EQ(Decibels("Sound"), SoundManager::kOnDecibels);
        EXPECT_EQ(Stored("SettingData"), R"({"isMusic":false,"isSound":true,"isVibration":true})");
        owner->sound->SetIsOn(false);
        EXPECT_FLOAT_EQ(Decibels("Sound"), SoundManager::kOffDecibels);
        owner->vibration->SetIsOn(false);
        EXPECT_FALSE(GameConstant::isVibrate);
        EXPECT_EQ(Stored("SettingData"),
                  R"({"isMusic":false,"isSound":false,"isVibration":false})");
        owner->music->SetIsOn(true);
        EXPECT_FLOAT_EQ(Decibels("Music"), SoundManager::kOnDecibels);
        host::Destroy(owner->gameObject());
        Frames(1);
    }
}

TEST_F(SettingTest, TogglesShowTheStoredSwitchesWithoutSavingThem) {
    settings->isMusic = false;
    settings->isVibration = false;
    SettingSwitches* owner = MakeSwitches(false);
    Frames(1);
    EXPECT_FALSE(owner->music->isOn());
    EXPECT_TRUE(owner->sound->isOn());
    EXPECT_FALSE(owner->vibration->isOn());
    EXPECT_EQ(Stored("SettingData"), R"({"isMusic":false,"isSound":true,"isVibration":false})")
        << "only the sound manager's own start saves";
}

TEST_F(SettingTest, VibrationFollowsTheSwitchEvenWhenTheSaveFails) {
    host::GameObject* go = host::CreateGameObject("Popup");
    auto* setting = go->AddComponent<Setting>();
    setting->dataSaver = MakeSaver(go, /*failing=*/true);
    setting->settingData = settings;
    GameConstant::isVibrate = true;
    EXPECT_NO_THROW(setting->ChangeValueVibration(false));
    EXPECT_FALSE(GameConstant::isVibrate);
}
