#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_state/game_constant.h"
#include "host/platform/clock.h"
#include "host/platform/data_folder.h"
#include "host/platform/player_prefs.h"
#include "host/platform/preferences_factory.h"
#include "host/platform/reachability.h"
#include "host/platform/tamper_resistant_store.h"
#include "host/services/ad_sdk.h"
#include "host/services/analytics_service.h"
#include "host/services/notifications.h"
#include "host/services/review_prompt.h"
#include "host/services/vibrator_device.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

/// A headless engine over real stores in a temporary data folder, with every service
/// stand-in fresh and the local clock fixed at kNow (moved on only by frames).
class ServicesTest : public EngineTest {
protected:
    static inline const host::DateTime kNow = host::DateTime::FromCivil(2026, 3, 2, 9, 30, 0);

    void SetUp() override {
        ResetServices();
        host::DataFolder::SetCurrent(tmp.Path());
        host::PlayerPrefs::Use(stores.preferences.get());
        host::SecurePrefs::Use(stores.tamperResistant.get());
        host::AnalyticsService::Use(stores.database.get());
        host::LocalNotifications::Use(stores.database.get());
        host::Clock::SetOverride(kNow);
        EngineTest::SetUp();
    }

    void TearDown() override {
        // The engine goes first: quitting and destroying the objects may still use the stores.
        EngineTest::TearDown();
        ResetServices();
        host::PlayerPrefs::Use(nullptr);
        host::SecurePrefs::Use(nullptr);
        host::DataFolder::SetCurrent({});
        host::Clock::ClearOverride();
    }

    static void ResetServices() {
        host::AdSdk::Reset();
        host::AnalyticsService::Reset();
        host::LocalNotifications::Reset();
        host::ReviewPrompt::Reset();
        host::VibratorDevice::Reset();
        host::Reachability::ForceOffline(false);
        host::Reachability::Simulate(std::nullopt);
        GameConstant::ResetRunState();
    }

    /// Events stored so far, by name.
    static std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& e : host::AnalyticsService::Logged()) names.push_back(e.name);
        return names;
    }

    test::TempFolder tmp;
    host::Stores stores = host::OpenStores(tmp.Path());
};
