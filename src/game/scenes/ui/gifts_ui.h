#pragma once

#include <memory>

namespace host {
class GameObject;
}

struct GameAssets;

/// Builds, on the main menu's canvas, the gifts board "PopupGift" (hidden; the hub's
/// PopupGift shows and hides it): a card per offered skin, "GiftItem1" to "GiftItem5" under
/// Panel/Cards, each with the skin, its progress "n/need", a watch button (BtnWatchAds) and
/// a take button (BtnUnLock), and a close button. The panel zooms in as it opens. Returns
/// the popup.
host::GameObject* BuildGiftsPopup(host::GameObject& canvas,
                                  const std::shared_ptr<GameAssets>& assets);
