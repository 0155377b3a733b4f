#pragma once

#include <memory>

namespace host {
class GameObject;
}

struct GameAssets;

/// Builds, on the level's canvas, the lottery popup "PopupLotery" (hidden; the hub shows it
/// behind the loading screen's fake load after a lottery level): three chests that shake
/// while closed and open for a rewarded video, their prizes rising out and flying to the
/// top bar's counters (topBar, the bar made by Scenery::AddTopBar), and Continue back to the
/// main menu. Returns the popup.
host::GameObject* BuildChestsPopup(host::GameObject& canvas, host::GameObject& topBar,
                                   const std::shared_ptr<GameAssets>& assets);
