#pragma once

#include <memory>
#include <vector>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class Image;
class Text;
}  // namespace host

struct EquipmentModelRealTime;
struct WeaponModel;
class PopupSkin;
class SkinInfo;

/// One cell of the wardrobe grid: a skin's or a weapon's picture with its lock, in-use
/// check, highlight, price tag and level label. Its button calls Select.
class SkinItem : public host::Behaviour {
public:
    host::Ref<PopupSkin> popupSkin;
    host::Ref<SkinInfo> skinInfo;
    host::Ref<host::Image> iconCharacter;   ///< the skin's shop icon or the weapon's icon
    host::Ref<host::GameObject> iconCheck;  ///< in use
    host::Ref<host::GameObject> iconLock;   ///< not owned
    host::Ref<host::GameObject> blurChose;  ///< the cell the player picked last
    host::Ref<host::Text> txtLevelUnlock;   ///< "Level N" under a rescue skin's lock
    /// The plate the level label stands on, shown and hidden with it; optional.
    host::Ref<host::GameObject> levelTag;
    /// A coin skin's price, shown while it is not owned; optional.
    host::Ref<host::GameObject> priceTag;
    host::Ref<host::Text> txtPrice;

    int id = 0;  ///< the item's position in its list + 1
    std::shared_ptr<EquipmentModelRealTime> equipmentModel;
    std::shared_ptr<WeaponModel> weaponModel;

    /// Draws the cell for item i of the open tab: a skin, or a weapon (the other null).
    void SetItemData(int i, std::shared_ptr<EquipmentModelRealTime> skin,
                     std::shared_ptr<WeaponModel> weapon);
    /// The cell's button: shows the item in the detail panel and redraws the grid.
    void Select();

    /// Where the lock sits: centred, or raised above the level label.
    static constexpr float kLockRaised = 10;

private:
    void ShowLevelLabel(bool shown);
    void DrawSkin(const EquipmentModelRealTime& skin);
    void DrawWeapon(const WeaponModel& weapon);
};

/// One row of the grid (the list view's row template "ListItem"): its cells, left to right.
class ListSkinItem : public host::Behaviour {
public:
    std::vector<host::Ref<SkinItem>> mItemList;
    void Init() {}
};
