#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_state/game_constant.h"
#include "game_state/player_data.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/engine/time.h"
#include "level/game_manager.h"
#include "level/level_completion.h"
#include "level/ui_hub.h"
#include "support/game_manager_setup.h"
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
class LevelTest : public SavedDataTest, protected test::LevelEventLog {
protected:
    void SetUp() override {
        SavedDataTest::SetUp();
        GameConstant::ResetRunState();
        LevelCompletion::Reset();
        UIHub::Set(&hub);
        RecordLevelEvents();
        analytics = host::CreateGameObject("Analytics")->AddComponent<RecordingAnalytics>();
        host::DontDestroyOnLoad(analytics->gameObject());
    }
    void TearDown() override {
        StopRecordingLevelEvents();
        UIHub::Set(nullptr);
        SavedDataTest::TearDown();
    }

    /// The persistent game manager over the real player record, with that many hearts.
    GameManager* MakeGameManager(int hearts) {
        player->levelUnlock = 4;
        player->live = hearts;
        return test::MakeGameManager(player);
    }

    RecordingHub hub;
    RecordingAnalytics* analytics = nullptr;
    std::shared_ptr<PlayerData> player = std::make_shared<PlayerData>();
};

}  // namespace leveltest
