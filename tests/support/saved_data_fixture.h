#pragma once

#include <memory>
#include <string>

#include "host/platform/data_folder.h"
#include "host/platform/player_prefs.h"
#include "host/platform/preferences_factory.h"
#include "host/platform/tamper_resistant_store.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

/// A headless engine over real stores (SQLite) in a fresh data folder. Restart() closes
/// and reopens the stores on the same folder, as a new run of the program would.
class SavedDataTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        OpenStores();
    }
    void TearDown() override {
        EngineTest::TearDown();
        CloseStores();
    }
    void OpenStores() {
        host::DataFolder::SetCurrent(folder.Path());
        stores = std::make_unique<host::Stores>(host::OpenStores(folder.Path()));
        host::PlayerPrefs::Use(stores->preferences.get());
        host::SecurePrefs::Use(stores->tamperResistant.get());
    }
    void CloseStores() {
        host::PlayerPrefs::Use(nullptr);
        host::SecurePrefs::Use(nullptr);
        stores.reset();
    }
    /// A new engine and reopened stores on the same data folder.
    void Restart() {
        engine.reset();
        CloseStores();
        OpenStores();
        engine = std::make_unique<host::Engine>();
        host::Clock::FollowFrames(*engine);
        host::SceneManager::AddToBuild("Test", [](host::Scene&) {});
        host::SceneManager::LoadScene("Test");
    }
    std::string Stored(const std::string& key) { return host::PlayerPrefs::GetString(key, ""); }

    test::TempFolder folder;
    std::unique_ptr<host::Stores> stores;
};
