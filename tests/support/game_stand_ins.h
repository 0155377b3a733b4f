#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "game_state/analytics_tracking.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/engine/time.h"
#include "host/platformer/level_event.h"
#include "host/ui/image.h"
#include "services/loading.h"

namespace test {

/// Stands in for the analytics controller: keeps "event param=value" lines.
class RecordingAnalytics : public host::Behaviour, public IAnalyticsController {
public:
    std::vector<std::string> events;

    void Awake() override { AnalyticsTracking::Bind(this, this); }
    void TrackEvent(const std::string& eventName, const AnalyticsArgs&) override {
        events.push_back(eventName);
    }
    void TrackEvent(const std::string& eventName, const std::string& paramsName,
                    const std::string& paramsValue) override {
        events.push_back(eventName + " " + paramsName + "=" + paramsValue);
    }
    void TrackEvent(const std::string& eventName) override { events.push_back(eventName); }
    void TrackEventBuy(const std::string&, const std::string&, const std::string&, int) override {}
    void TrackRetention(const std::string&, const std::string&) override {}

    /// How many of the lines are exactly event.
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }
};

/// A loading screen like the splash scene's, without its start-up load.
inline Loading* MakeStandInLoading() {
    host::GameObject* go = host::CreateGameObject("Loading");
    go->SetActive(false);
    auto* loading = go->AddComponent<Loading>();
    host::GameObject* panel = host::CreateGameObject("PopLoading", go);
    loading->bg = host::CreateGameObject("Bg", panel)->AddComponent<host::Image>();
    panel->SetActive(false);
    loading->popLoading = panel;
    loading->SetEnabled(false);  // no start-up load
    go->SetActive(true);
    return loading;
}

/// Writes down every level event raised between RecordLevelEvents and
/// StopRecordingLevelEvents: its name ("LevelComplete") and the game time it came at.
/// Fixtures inherit it so their tests read the log directly.
class LevelEventLog {
public:
    void RecordLevelEvents() {
        host::LevelEventBus::SetObserver([this](host::LevelEventType type) {
            events.push_back(std::string(host::ToString(type)));
            eventTimes.push_back(host::Time::time);
        });
    }
    void StopRecordingLevelEvents() { host::LevelEventBus::SetObserver({}); }

    /// How many of the recorded events are event.
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    std::vector<std::string> events;
    std::vector<double> eventTimes;
};

}  // namespace test
