#pragma once

#include <filesystem>

namespace host {
struct Stores;
}

/// Points the phone-service stand-ins at this run's stores and options for as long as it
/// lives, and puts them back to rest when it goes.
class ServicesSetup {
public:
    struct Options {
        bool trace = false;
        bool noRewardedVideo = false;
    };
    ServicesSetup(const std::filesystem::path& assetsDir, host::Stores& stores, Options options);
    ~ServicesSetup();
    ServicesSetup(const ServicesSetup&) = delete;
    ServicesSetup& operator=(const ServicesSetup&) = delete;
};

/// `vonk analytics`: the logged events, one JSON object a line.
int PrintAnalytics(host::Stores& stores);
/// `vonk notifications`: the scheduled reminders, one JSON object a line.
int PrintNotifications(host::Stores& stores);
