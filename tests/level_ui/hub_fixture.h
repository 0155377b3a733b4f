#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/save_load/data_saver.h"
#include "game_state/game_constant.h"
#include "game_state/player_data.h"
#include "host/engine/object.h"
#include "host/engine/scene.h"
#include "host/engine/scene_manager.h"
#include "host/platform/reachability.h"
#include "host/services/ad_sdk.h"
#include "host/services/review_prompt.h"
#include "host/ui/button.h"
#include "host/ui/text.h"
#include "level/game_manager.h"
#include "level/level_completion.h"
#include "level_ui/ui_manager.h"
#include "services/ads_controller.h"
#include "support/game_manager_setup.h"
#include "support/game_stand_ins.h"
#include "support/saved_data_fixture.h"

namespace hubtest {

using test::RecordingAnalytics;

using Harlune::Common::SaveLoadSystem::DataSaver;

/// Counts how often its object was opened.
class OpenCounter : public host::Behaviour {
public:
    int opened = 0;
    void OnEnable() override { ++opened; }
};

using test::FailingProvider;

/// A headless engine over real saves with the three scene names in the build list (each
/// counts its builds), recording analytics and a log of level events.
class HubTest : public SavedDataTest, protected test::LevelEventLog {
protected:
    void SetUp() override {
        SavedDataTest::SetUp();
        GameConstant::ResetRunState();
        LevelCompletion::Reset();
        host::AdSdk::Reset();
        host::ReviewPrompt::Reset();
        host::Reachability::ForceOffline(false);
        host::Reachability::Simulate(host::NetworkReachability::ReachableViaLocalAreaNetwork);
        for (const char* name : {GameConstant::MainMenu, GameConstant::GamePlay})
            host::SceneManager::AddToBuild(name, [this, name](host::Scene&) { ++builds[name]; });
        RecordLevelEvents();
        analytics = host::CreateGameObject("Analytics")->AddComponent<RecordingAnalytics>();
        host::DontDestroyOnLoad(analytics->gameObject());
    }
    void TearDown() override {
        StopRecordingLevelEvents();
        SavedDataTest::TearDown();
        host::Reachability::Simulate(std::nullopt);
        host::AdSdk::Reset();
        GameConstant::ResetRunState();
        LevelCompletion::Reset();
    }

    /// Opens that scene at once (its build counts as the first).
    void Open(const char* scene) { host::SceneManager::LoadScene(scene); }

    DataSaver* MakeSaver(host::GameObject* go, bool failing = false) {
        DataSaver* saver = test::AddPrefsSaver(go);
        if (failing) saver->provider = std::make_shared<FailingProvider>();
        return saver;
    }

    host::Text* MakeText(const std::string& name, const std::string& text) {
        auto* label = host::CreateGameObject(name)->AddComponent<host::Text>();
        label->text = text;
        return label;
    }

    host::GameObject* Hidden(const std::string& name) {
        host::GameObject* go = host::CreateGameObject(name);
        go->SetActive(false);
        return go;
    }

    /// A hub wired like a scene's, in the open scene; Start runs with the first frame.
    UIManager* MakeHub(bool failingSaves = false) {
        host::GameObject* go = host::CreateGameObject("UIManager");
        go->SetActive(false);
        auto* hub = go->AddComponent<UIManager>();
        hub->playerData = player;
        hub->dataSaver = MakeSaver(go, failingSaves);
        hub->costumes = costumes;
        hub->loteryConfig = lotery;
        hub->realTimeNewSkin = newSkin;
        hub->realTimeSelectSkin = selectedSkin;
        hub->txtCoin = MakeText("TxtCoin", "");
        hub->txtHealth = MakeText("TxtHeart", "");
        hub->txtLevel = MakeText("TxtLevel", "");
        hub->UiRating = Hidden("UiRating");
        hub->objPause = Hidden("PopupPause");
        hub->objContinue = Hidden("PopupContinue");
        hub->objSkinReward = Hidden("PopupSkinReward");
        hub->objLotery = Hidden("PopupLotery");
        hub->objKey = host::CreateGameObject("ObjKey");
        hub->btnPause = host::CreateGameObject("BtnPause")->AddComponent<host::Button>();
        go->SetActive(true);
        return hub;
    }

    GameManager* MakeGameManager() { return test::MakeGameManager(player); }

    AdsController* MakeAds() {
        host::GameObject* go = host::CreateGameObject("AdsController");
        auto* ads = go->AddComponent<AdsController>();
        return ads;
    }

    std::string SavedPlayer() { return Stored("PlayerData"); }

    std::shared_ptr<PlayerData> player = std::make_shared<PlayerData>();
    std::shared_ptr<RealTimeCostumeData> costumes = std::make_shared<RealTimeCostumeData>();
    std::shared_ptr<LoteryConfig> lotery = std::make_shared<LoteryConfig>();
    std::shared_ptr<RealTimeEquipment> newSkin = std::make_shared<RealTimeEquipment>();
    std::shared_ptr<RealTimeEquipment> selectedSkin = std::make_shared<RealTimeEquipment>();
    RecordingAnalytics* analytics = nullptr;
    std::map<std::string, int> builds;
};

}  // namespace hubtest
