/*
 * Draws one level button from its index, its picture and the player's progress, and starts its
 * level on a tap. Init sets id first, because the lock test and the choice of looks both compare
 * it with levelUnlock.
 */
#include "menus/level_item.h"

#include <string>
#include <utility>

#include "game_state/game_constant.h"
#include "game_state/player_data.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "services/loading.h"

namespace {

void Show(host::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

bool LevelItem::IsUnlocked() const { return playerData && playerData->levelUnlock >= id; }

void LevelItem::Init(int index, std::shared_ptr<host::Sprite> levelIcon) {
    if (index >= 0) {
        id = index + 1;
        if (textLevel) textLevel->text = std::to_string(id);
    }
    // Noted before the move below, which leaves levelIcon null.
    const bool hasIcon = levelIcon != nullptr;
    if (icon) {
        icon->sprite = std::move(levelIcon);
        Show(icon->gameObject(), hasIcon);
    }
    if (textLevel) Show(textLevel->gameObject(), !hasIcon);
    const bool unlocked = IsUnlocked();
    Show(blurUnlock.get(), unlocked);
    Show(lockedLook.get(), !unlocked);
    // With levelUnlock 5, buttons 1 to 5 are unlocked and only button 5 gets this look.
    Show(currentLook.get(), playerData && playerData->levelUnlock == id);
}

void LevelItem::OnSelectLevel() {
    if (!IsUnlocked()) return;
    GameConstant::idCurrentLevel = id;
    Loading::GoToScene(GameConstant::GamePlay);
}
