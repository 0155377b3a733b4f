/*
 * Gives tests the main menu as a running scene, built from the assets folder registered as a
 * resource root.
 */
#pragma once

#include <memory>

#include "game/design_tables.h"
#include "game/game_assets.h"
#include "game/scenes/scenes.h"
#include "host/data/resources.h"
#include "host/engine/scene_manager.h"
#include "host/platform/clock.h"
#include "support/saved_data_fixture.h"

/// The real main menu, built by its scene builder over the shipped design tables, two
/// frames in.
class MainMenuTest : public SavedDataTest {
protected:
    void SetUp() override {
        SavedDataTest::SetUp();
        RegisterResourceRoots(VONK_ASSETS_DIR);
        assets = GameAssets::Create(LoadDesignTables(VONK_ASSETS_DIR));
        // The builder captures this and reads assets when it runs, so assets is filled before
        // LoadScene and the fixture must outlive the scene's building.
        host::SceneManager::AddToBuild(
            "Main Menu", [this](host::Scene& scene) { BuildMainMenuScene(scene, assets); });
        host::SceneManager::LoadScene("Main Menu");
        Frames(2);
    }
    void TearDown() override {
        host::Clock::ClearOverride();
        SavedDataTest::TearDown();
        host::Resources::ClearRoots();
    }
    std::shared_ptr<GameAssets> assets;
};
