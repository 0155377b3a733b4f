/*
 * Switches the level's interface parts on and off, with the manager that awoke last reachable
 * through Instance.
 */
#include "host/platformer/gui_manager.h"

#include <utility>

#include "host/ui/text.h"

namespace host {

GUIManager* GUIManager::Instance() { return instance_.get(); }

void GUIManager::Awake() { instance_ = this; }

void GUIManager::OnDestroy() {
    // A newer manager may already have taken the slot, so only its current holder empties it.
    if (instance_.get() == this) instance_.reset();
}

void GUIManager::SetMobileControlsActive(bool active) {
    if (Arrows) Arrows->SetActive(active);
    if (Buttons) Buttons->SetActive(active);
}

void GUIManager::SetLevelName(std::string levelName) {
    if (LevelText) LevelText->text = std::move(levelName);
}

void GUIManager::SetPauseScreen(bool active) {
    if (PauseScreen) PauseScreen->SetActive(active);
}

}  // namespace host
