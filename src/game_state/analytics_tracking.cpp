/*
 * Passes analytics calls on to one bound controller and drops them when there is none. Bind keeps
 * the controller as a plain pointer beside a host::Ref to its component, and every tracking call
 * goes through Target first. Events sent before Bind are lost, not queued.
 */
#include "game_state/analytics_tracking.h"

#include "host/engine/object.h"

void AnalyticsTracking::Bind(host::Component* owner, IAnalyticsController* controller) {
    owner_ = host::Ref<host::Component>(owner);
    controller_ = controller;
}

// The owner's reference decides, because a plain pointer cannot tell whether its object still
// exists; controller_ may keep an old address once owner_ tests false.
IAnalyticsController* AnalyticsTracking::Target() { return owner_ ? controller_ : nullptr; }

void AnalyticsTracking::TrackEvent(const std::string& eventName, const AnalyticsArgs& paramList) {
    if (auto* c = Target()) c->TrackEvent(eventName, paramList);
}

void AnalyticsTracking::TrackEvent(const std::string& eventName, const std::string& paramsName,
                                   const std::string& paramsValue) {
    if (auto* c = Target()) c->TrackEvent(eventName, paramsName, paramsValue);
}

void AnalyticsTracking::TrackEvent(const std::string& eventName) {
    if (auto* c = Target()) c->TrackEvent(eventName);
}

void AnalyticsTracking::TrackEventBuy(const std::string& eventName, const std::string& charName,
                                      const std::string& type, int level) {
    if (auto* c = Target()) c->TrackEventBuy(eventName, charName, type, level);
}

void AnalyticsTracking::TrackRetention(const std::string& logName, const std::string& level) {
    if (auto* c = Target()) c->TrackRetention(logName, level);
}
