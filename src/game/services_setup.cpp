/*
 * Ties the process-wide ad, analytics and notification services to one object's lifetime: the
 * constructor configures them, and the destructor detaches analytics and notifications from the
 * database. The stores must therefore outlive the ServicesSetup object.
 */
#include "game/services_setup.h"

#include <iostream>

#include "host/platform/database.h"
#include "host/platform/preferences_factory.h"
#include "host/services/ad_sdk.h"
#include "host/services/analytics_service.h"
#include "host/services/notifications.h"

ServicesSetup::ServicesSetup(const std::filesystem::path& assetsDir, host::Stores& stores,
                             Options options) {
    host::AdSdk::SetSettingsFile(assetsDir / host::AdSdk::kSettingsAsset);
    // The option is negated, so its default of false leaves rewarded video available.
    host::AdSdk::SetRewardedVideoAvailable(!options.noRewardedVideo);
    host::AnalyticsService::Use(&stores.ServicesDatabase());
    host::AnalyticsService::SetTrace(options.trace);
    host::LocalNotifications::Use(&stores.ServicesDatabase());
}

ServicesSetup::~ServicesSetup() {
    // Background completions write into the service; let them land before the stores go.
    host::AnalyticsService::WaitForCompletions();
    host::AnalyticsService::Use(nullptr);
    host::AnalyticsService::SetTrace(false);
    host::LocalNotifications::Use(nullptr);
}

// Hands the database over explicitly rather than through Use, so stores.database must be set; with
// no events it prints nothing and still returns 0.
int PrintAnalytics(host::Stores& stores) {
    for (const std::string& line : host::AnalyticsService::ReadAll(*stores.database))
        std::cout << line << '\n';
    return 0;
}

int PrintNotifications(host::Stores& stores) {
    for (const std::string& line : host::LocalNotifications::ReadAll(*stores.database))
        std::cout << line << '\n';
    return 0;
}
