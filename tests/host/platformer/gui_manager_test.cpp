/*
 * Tests how a GUIManager on a canvas switches the objects assigned to it and writes the level
 * title. The fixture builds the canvas and its pieces as children, then hands them over through
 * the manager's public fields, so each test acts through the manager and reads the result on the
 * pieces themselves. It also covers pieces that are gone and the lookup through Instance().
 */
#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/platformer/gui_manager.h"
#include "host/ui/text.h"
#include "support/engine_fixture.h"

using namespace host;

namespace {

class GUIManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* canvas = CreateGameObject("Canvas");
        gui = canvas->AddComponent<GUIManager>();
        arrows = CreateGameObject("Arrows", canvas);
        buttons = CreateGameObject("Buttons", canvas);
        pause = CreateGameObject("PauseScreen", canvas);
        // Starts hidden, so that SetPauseScreen(true) has a visible effect to check.
        pause->SetActive(false);
        title = CreateGameObject("LevelText", canvas)->AddComponent<Text>();
        gui->Arrows = arrows;
        gui->Buttons = buttons;
        gui->PauseScreen = pause;
        gui->LevelText = title;
    }
    GUIManager* gui = nullptr;
    GameObject* arrows = nullptr;
    GameObject* buttons = nullptr;
    GameObject* pause = nullptr;
    Text* title = nullptr;
};

TEST_F(GUIManagerTest, SwitchesControlsPauseScreenAndTitle) {
    gui->SetMobileControlsActive(false);
    EXPECT_FALSE(arrows->activeSelf());
    EXPECT_FALSE(buttons->activeSelf());
    gui->SetMobileControlsActive(true);
    EXPECT_TRUE(arrows->activeSelf());
    EXPECT_TRUE(buttons->activeSelf());
    gui->SetPauseScreen(true);
    EXPECT_TRUE(pause->activeSelf());
    gui->SetPauseScreen(false);
    EXPECT_FALSE(pause->activeSelf());
    gui->SetLevelName("Level 3");
    EXPECT_EQ(title->text, "Level 3");
}

TEST_F(GUIManagerTest, MissingPiecesAreSkipped) {
    // Two pieces are destroyed and one is unassigned, which covers both ways of being missing. The
    // arrows stay, to prove that one call still switches what is left.
    DestroyNow(buttons);
    DestroyNow(title->gameObject());
    gui->PauseScreen = nullptr;
    gui->SetMobileControlsActive(false);
    gui->SetLevelName("Level 1");
    gui->SetPauseScreen(true);
    EXPECT_FALSE(arrows->activeSelf());
}

TEST_F(GUIManagerTest, InstanceIsAbsentOnceItsObjectIsDestroyed) {
    EXPECT_EQ(GUIManager::Instance(), gui);
    Destroy(gui->gameObject());
    // A frame runs first so that the requested destruction has been carried out.
    Frames(1);
    EXPECT_EQ(GUIManager::Instance(), nullptr);
}

}  // namespace
