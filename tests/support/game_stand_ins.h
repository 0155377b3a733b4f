#pragma once

#include <string>
#include <vector>

#include "game_state/analytics_tracking.h"
#include "host/engine/object.h"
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

}  // namespace test
