#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/engine/ref.h"

namespace host {
class Component;
}

/// A parameter value as callers pass it: an int becomes an integer parameter, a double a
/// double parameter, anything else a text parameter holding its text form.
using AnalyticsArg = std::variant<int, std::int64_t, double, bool, std::string>;
/// Name and value pairs in the caller's order.
using AnalyticsArgs = std::vector<std::pair<std::string, AnalyticsArg>>;

/// What the analytics controller offers the static front.
class IAnalyticsController {
public:
    virtual ~IAnalyticsController() = default;
    virtual void TrackEvent(const std::string& eventName, const AnalyticsArgs& paramList) = 0;
    virtual void TrackEvent(const std::string& eventName, const std::string& paramsName,
                            const std::string& paramsValue) = 0;
    virtual void TrackEvent(const std::string& eventName) = 0;
    virtual void TrackEventBuy(const std::string& eventName, const std::string& charName,
                               const std::string& type, int level) = 0;
    virtual void TrackRetention(const std::string& logName, const std::string& level) = 0;
};

/// The static front through which every part of the game logs analytics events. Each call
/// forwards to the analytics controller while one exists and does nothing otherwise.
class AnalyticsTracking {
public:
    static void TrackEvent(const std::string& eventName, const AnalyticsArgs& paramList);
    static void TrackEvent(const std::string& eventName, const std::string& paramsName,
                           const std::string& paramsValue);
    static void TrackEvent(const std::string& eventName);
    static void TrackEventBuy(const std::string& eventName, const std::string& charName,
                              const std::string& type, int level);
    static void TrackRetention(const std::string& logName, const std::string& level);

    /// The controller registers itself as the target (owner: the component that is it).
    static void Bind(host::Component* owner, IAnalyticsController* controller);

private:
    static IAnalyticsController* Target();
    static inline host::Ref<host::Component> owner_;
    static inline IAnalyticsController* controller_ = nullptr;
};
