#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/save_load/data_saver.h"
#include "common/save_load/json_serialize_settings.h"
#include "common/save_load/prefs_serialize_provider.h"
#include "game_state/analytics_tracking.h"
#include "game_state/game_constant.h"
#include "game_state/player_data.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/engine/time.h"
#include "host/platformer/level_event.h"
#include "host/ui/image.h"
#include "level/game_manager.h"
#include "level/ui_hub.h"
#include "services/loading.h"
#include "support/game_stand_ins.h"
#include "support/saved_data_fixture.h"

namespace leveltest {

using test::RecordingAnalytics;

/// A UI hub that answers as told and writes down what it was asked.
class RecordingHub : public IUIHub {
public:
    bool lottery = false;
    bool reward = false;
    std::vector<std::string> calls;
    std::vector<double> callTimes;
    std::vector<int> hearts;

    bool CheckReward() override {
        Note("CheckReward");
        return reward;
    }
    bool CheckLotery() override {
        Note("CheckLotery");
        return lottery;
    }
    void HeartUpdate(int count) override {
        Note("HeartUpdate");
        hearts.push_back(count);
    }
    void UpdateHeat() override { Note("UpdateHeat"); }

private:
    void Note(std::string call) {
        calls.push_back(std::move(call));
        callTimes.push_back(host::Time::time);
    }
};

/// A headless engine over real saves, with a recording hub, analytics and level-event log.
class LevelTest : public SavedDataTest {
protected:
    void SetUp() override {
        SavedDataTest::SetUp();
        GameConstant::ResetRunState();
        UIHub::Set(&hub);
        host::LevelEventBus::SetObserver([this](host::LevelEventType type) {
            events.push_back(std::string(host::ToString(type)));
            eventTimes.push_back(host::Time::time);
        });
        analytics = host::CreateGameObject("Analytics")->AddComponent<RecordingAnalytics>();
        host::DontDestroyOnLoad(analytics->gameObject());
    }
    void TearDown() override {
        host::LevelEventBus::SetObserver({});
        UIHub::Set(nullptr);
        SavedDataTest::TearDown();
    }

    /// The persistent game manager over the real player record, with that many hearts.
    GameManager* MakeGameManager(int hearts) {
        using namespace Harlune::Common::SaveLoadSystem;
        player->levelUnlock = 4;
        player->live = hearts;
        host::GameObject* go = host::CreateGameObject("GameManager");
        go->SetActive(false);
        auto* saver = go->AddComponent<DataSaver>();
        auto* loader = go->AddComponent<DataLoader>();
        saver->settings = loader->settings = std::make_shared<JsonSerializeSettings>();
        saver->provider = loader->provider = std::make_shared<PrefsSerializeProvider>();
        auto* manager = go->AddComponent<GameManager>();
        manager->playerData = player;
        manager->dataSaver = saver;
        manager->dataLoader = loader;
        go->SetActive(true);
        return manager;
    }

    Loading* MakeLoading() { return test::MakeStandInLoading(); }

    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }

    RecordingHub hub;
    RecordingAnalytics* analytics = nullptr;
    std::vector<std::string> events;
    std::vector<double> eventTimes;
    std::shared_ptr<PlayerData> player = std::make_shared<PlayerData>();
};

}  // namespace leveltest
