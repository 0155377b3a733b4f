#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/save_load/data_saver.h"
#include "common/save_load/json_serialize_settings.h"
#include "common/save_load/prefs_serialize_provider.h"
#include "game_state/analytics_tracking.h"
#include "game_state/game_constant.h"
#include "game_state/player_data.h"
#include "host/engine/object.h"
#include "host/engine/scene.h"
#include "host/engine/scene_manager.h"
#include "host/engine/time.h"
#include "host/platform/reachability.h"
#include "host/platformer/level_event.h"
#include "host/services/ad_sdk.h"
#include "host/services/review_prompt.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "level/game_manager.h"
#include "level_ui/ui_manager.h"
#include "services/ads_controller.h"
#include "services/loading.h"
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

/// A store that refuses every write, the way a full disk would.
class FailingProvider : public Harlune::Common::SaveLoadSystem::SerializeProvider {
public:
    void Write(std::string_view, std::string_view, std::function<void(bool)> isWriteDone) override {
        if (isWriteDone) isWriteDone(true);
        throw std::runtime_error("disk full");
    }
    std::string Read(std::string_view) override { return ""; }
    std::string KeepAside(std::string_view name, std::string_view) override { return std::string(name); }
};

/// A headless engine over real saves with the three scene names in the build list (each
/// counts its builds), recording analytics and a log of level events.
class HubTest : public SavedDataTest {
protected:
    void SetUp() override {
        SavedDataTest::SetUp();
        GameConstant::ResetRunState();
        host::AdSdk::Reset();
        host::ReviewPrompt::Reset();
        host::Reachability::ForceOffline(false);
        host::Reachability::Simulate(host::NetworkReachability::ReachableViaLocalAreaNetwork);
        for (const char* name : {GameConstant::MainMenu, GameConstant::GamePlay})
            host::SceneManager::AddToBuild(name, [this, name](host::Scene&) { ++builds[name]; });
        host::LevelEventBus::SetObserver(
            [this](host::LevelEventType type) { events.push_back(std::string(host::ToString(type))); });
        analytics = host::CreateGameObject("Analytics")->AddComponent<RecordingAnalytics>();
        host::DontDestroyOnLoad(analytics->gameObject());
    }
    void TearDown() override {
        host::LevelEventBus::SetObserver({});
        SavedDataTest::TearDown();
        host::Reachability::Simulate(std::nullopt);
        host::AdSdk::Reset();
        GameConstant::ResetRunState();
    }

    /// Opens that scene at once (its build counts as the first).
    void Open(const char* scene) { host::SceneManager::LoadScene(scene); }

    DataSaver* MakeSaver(host::GameObject* go, bool failing = false) {
        auto* saver = go->AddComponent<DataSaver>();
        saver->settings = std::make_shared<Harlune::Common::SaveLoadSystem::JsonSerializeSettings>();
        if (failing)
            saver->provider = std::make_shared<FailingProvider>();
        else
            saver->provider = std::make_shared<Harlune::Common::SaveLoadSystem::PrefsSerializeProvider>();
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

    GameManager* MakeGameManager() {
        host::GameObject* go = host::CreateGameObject("GameManager");
        go->SetActive(false);
        auto* manager = go->AddComponent<GameManager>();
        manager->playerData = player;
        manager->dataSaver = MakeSaver(go);
        auto* loader = go->AddComponent<Harlune::Common::SaveLoadSystem::DataLoader>();
        loader->settings = manager->dataSaver->settings;
        loader->provider = manager->dataSaver->provider;
        manager->dataLoader = loader;
        go->SetActive(true);
        host::DontDestroyOnLoad(go);
        return manager;
    }

    AdsController* MakeAds() {
        host::GameObject* go = host::CreateGameObject("AdsController");
        auto* ads = go->AddComponent<AdsController>();
        return ads;
    }

    Loading* MakeLoading() { return test::MakeStandInLoading(); }

    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }
    std::string SavedPlayer() { return Stored("PlayerData"); }

    std::shared_ptr<PlayerData> player = std::make_shared<PlayerData>();
    std::shared_ptr<RealTimeCostumeData> costumes = std::make_shared<RealTimeCostumeData>();
    std::shared_ptr<LoteryConfig> lotery = std::make_shared<LoteryConfig>();
    std::shared_ptr<RealTimeEquipment> newSkin = std::make_shared<RealTimeEquipment>();
    std::shared_ptr<RealTimeEquipment> selectedSkin = std::make_shared<RealTimeEquipment>();
    RecordingAnalytics* analytics = nullptr;
    std::vector<std::string> events;
    std::map<std::string, int> builds;
};

}  // namespace hubtest
