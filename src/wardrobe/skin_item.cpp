/*
 * Draws one grid cell and passes a tap on to the panel and the popup. PopupSkin reuses cells while
 * scrolling, so SetItemData has to set or hide each part that an earlier item may have left
 * behind. Select stores the cell's number in the popup, shows the item in SkinInfo and asks for a
 * redraw, which comes back through SetItemData and finds that number.
 */
#include "wardrobe/skin_item.h"

#include <string>
#include <utility>

#include "game_state/equipment.h"
#include "game_state/weapon.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "wardrobe/popup_skin.h"
#include "wardrobe/skin_info.h"
#include "wardrobe/wardrobe_common.h"

namespace {

void PlaceLock(const host::Ref<host::GameObject>& lock, float y) {
    if (lock) lock->transform.localPosition = {0, y, 0};
}

}  // namespace

void SkinItem::SetItemData(int i, std::shared_ptr<EquipmentModelRealTime> skin,
                           std::shared_ptr<WeaponModel> weapon) {
    // Numbered from 1 because 0 means no pending tap in the popup. Item 6 gets id 7; after a tap
    // the popup holds 7, and the redraw of item 6 matches 6 + 1.
    id = i + 1;
    equipmentModel = std::move(skin);
    if (equipmentModel) DrawSkin(*equipmentModel);
    weaponModel = std::move(weapon);
    if (weaponModel) {
        DrawWeapon(*weaponModel);
        ShowLevelLabel(false);
    }
    // The highlight shows once, on the redraw right after the tap.
    if (popupSkin && popupSkin->IdSelect() == i + 1) {
        Wardrobe::SetShown(blurChose, true);
        popupSkin->SetIdSelect(0);
    } else {
        Wardrobe::SetShown(blurChose, false);
    }
}

void SkinItem::ShowLevelLabel(bool shown) {
    if (txtLevelUnlock) txtLevelUnlock->gameObject()->SetActive(shown);
    Wardrobe::SetShown(levelTag, shown);
}

void SkinItem::DrawSkin(const EquipmentModelRealTime& skin) {
    if (iconCharacter) iconCharacter->sprite = skin.iconCharacter();
    Wardrobe::SetShown(iconLock, !skin.isUnlock);
    if (skin.isUnlock) ShowLevelLabel(false);
    Wardrobe::SetShown(iconCheck, skin.isUse);
    const bool forSale = skin.isCoin && !skin.isUnlock;
    Wardrobe::SetShown(priceTag, forSale);
    if (forSale && txtPrice) txtPrice->text = std::to_string(skin.price);
    // A rescue skin with Get set shows no level, even while locked, so its lock goes back to the
    // centre.
    if (!skin.isRescue || skin.Get) {
        ShowLevelLabel(false);
        PlaceLock(iconLock, 0);
        return;
    }
    // The label was hidden above, and the hidden lock's position does not matter.
    if (skin.isUnlock) return;
    // Not yet freed: the level whose cage holds it, under a raised lock.
    ShowLevelLabel(true);
    if (txtLevelUnlock) txtLevelUnlock->text = "Level " + std::to_string(skin.levelUnlock);
    PlaceLock(iconLock, kLockRaised);
}

void SkinItem::DrawWeapon(const WeaponModel& weapon) {
    if (iconCharacter) iconCharacter->sprite = weapon.iconWeapon;
    Wardrobe::SetShown(iconLock, !weapon.isUnlock);
    // The cell may last have shown a rescue skin with a raised lock.
    if (!weapon.isUnlock) PlaceLock(iconLock, 0);
    Wardrobe::SetShown(iconCheck, weapon.isUse);
    Wardrobe::SetShown(priceTag, false);
}

void SkinItem::Select() {
    if (!popupSkin) return;
    // The number must be stored before the refresh, since the redraw is what compares it and turns
    // the highlight on.
    popupSkin->SetIdSelect(id);
    if (equipmentModel) {
        if (skinInfo) skinInfo->OnChangeSkin(equipmentModel);
        popupSkin->ReFreshSkin();
    } else if (weaponModel) {
        if (skinInfo) skinInfo->OnChangeWeapon(weaponModel);
        popupSkin->ReFreshWepons();
    }
}
