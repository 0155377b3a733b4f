#include "level/game_controller.h"

void GameController::Awake() {
    // Only a root object can outlive its scene; a child goes with its parent.
    if (!transform().parent()) host::DontDestroyOnLoad(gameObject());
}

void GameController::InitComponent() {}
