#pragma once

#include <memory>

namespace host {
class GameObject;
}  // namespace host

struct GameAssets;
class FortuneWheelManager;
class UICongratulation;

/// The main menu's fortune wheel and congratulation popups as built by BuildWheelUi.
struct WheelUi {
    host::GameObject* popupSpinWhell = nullptr;  ///< MainMenuCanvas/PopupSpinWheel, hidden
    FortuneWheelManager* wheel = nullptr;
    host::GameObject* popupCongratulation = nullptr;  ///< MainMenuCanvas/PopupCongratulation
    UICongratulation* congratulation = nullptr;
};

/// Builds, on canvas, the wheel popup (the wheel with its eight faces, pointer and hub, the
/// spin button with its free and video markers, a close button that calls the hub's
/// PopupSpinWhell(false)) and above it the congratulation popup, which buzzes as it opens.
/// Both start hidden; the hub opens the wheel.
WheelUi BuildWheelUi(host::GameObject& canvas, const std::shared_ptr<GameAssets>& assets);

/// The congratulation popup alone, hidden (a popup any screen can hand a prize to).
UICongratulation* BuildCongratulationPopup(host::GameObject& canvas);
