/*
 * Sorts the skin table into tab lists and feeds the open tab's items to a recycled list view, one
 * row at a time. Opening a tab sets the isSkin and isWeapon pair, reloads the list, resizes the
 * grid and sends one item to SkinInfo for the preview. The view calls back into OnGetItemByIndex,
 * which reads the flags, the lists and mListItemTotalCount, so these must agree before the view is
 * refreshed. SkinInfo calls back here to move the in-use mark, redraw and save.
 */
#include "wardrobe/popup_skin.h"

#include <algorithm>

#include "common/save_load/data_saver.h"
#include "game_state/equipment.h"
#include "game_state/weapon.h"
#include "host/ui/toggle.h"
#include "wardrobe/skin_info.h"
#include "wardrobe/skin_item.h"
#include "wardrobe/skin_list_view.h"
#include "wardrobe/wardrobe_common.h"

namespace {

template <class List>
int CountOf(const List& list) {
    return static_cast<int>(list.size());
}

}  // namespace

int PopupSkin::RowCount(int n, int perRow) {
    // A zero or negative perRow gives 0 rows instead of a division by zero. The division rounds
    // up: 10 items at 4 a row give 2 full rows plus 1 for the remaining 2, while 8 give exactly 2.
    if (n <= 0 || perRow <= 0) return 0;
    return n / perRow + (n % perRow != 0 ? 1 : 0);
}

void PopupSkin::OnEnable() {
    // Every opening starts on the Rescue tab (the toggle's change opens it).
    if (rescueTab) rescueTab->SetIsOn(true);
}

void PopupSkin::Start() {
    isSkin = true;
    isWeapon = false;
    LoadingSkin();
    LoadingWeapon();
    models = &rescueSkin;
    mListItemTotalCount = CountOf(*models);
    AutoChangeSkinPreview();
    if (listView) {
        host::Ref<PopupSkin> self(this);
        listView->InitListView(RowCount(mListItemTotalCount, mItemCountPerRow),
                               [self](SkinListView& view, int index) -> ListSkinItem* {
                                   return self ? self->OnGetItemByIndex(view, index) : nullptr;
                               });
    }
}

void PopupSkin::LoadingSkin() {
    // The vectors are refilled in place, so models, which points at one of them, stays valid. The
    // three tests are independent, so one skin can land in several lists.
    premiumSkin.clear();
    rescueSkin.clear();
    coinSkin.clear();
    if (!costumes) return;
    for (const auto& skin : costumes->skins) {
        if (!skin) continue;
        if (skin->isPremium) premiumSkin.push_back(skin);
        if (skin->isRescue) rescueSkin.push_back(skin);
        if (Wardrobe::OnCoinShelf(*skin)) coinSkin.push_back(skin);
    }
}

void PopupSkin::LoadingWeapon() {
    weapons.clear();
    if (!weaponData) return;
    // Null entries are kept, unlike in LoadingSkin, so code that reads weapons has to allow for
    // them.
    for (const auto& weapon : weaponData->weapons) weapons.push_back(weapon);
}

void PopupSkin::OpenSkinTab(std::vector<std::shared_ptr<EquipmentModelRealTime>>& list) {
    // The flags come before the count because SetListItemTotalCount caps by them: with isWeapon
    // still true, 10 skins would be cut to 3 if there were 3 weapons.
    isSkin = true;
    isWeapon = false;
    LoadingSkin();
    models = &list;
    SetListItemTotalCount(CountOf(*models));
    AutoChangeSkinPreview();
}

void PopupSkin::PremiumTab(bool isOn) {
    if (isOn) OpenSkinTab(premiumSkin);
}

void PopupSkin::RescueTab(bool isOn) {
    if (isOn) OpenSkinTab(rescueSkin);
}

void PopupSkin::CoinTab(bool isOn) {
    if (isOn) OpenSkinTab(coinSkin);
}

void PopupSkin::WeaponTab(bool isOn) {
    if (!isOn) return;
    isSkin = false;
    isWeapon = true;
    LoadingWeapon();
    SetListItemTotalCount(CountOf(weapons));
    AutoChangeWeaponPreview();
}

ListSkinItem* PopupSkin::OnGetItemByIndex(SkinListView& view, int index) {
    if (index < 0) return nullptr;
    ListSkinItem* row = view.NewListViewItem("ListItem");
    if (!row) return nullptr;
    for (int c = 0; c < mItemCountPerRow; ++c) {
        SkinItem* cell =
            c < CountOf(row->mItemList) ? row->mItemList[static_cast<size_t>(c)].get() : nullptr;
        if (!cell) continue;
        // With 4 cells a row and 10 items, row 2 holds items 8 and 9; its last two cells work out
        // to 10 and 11 and are hidden, since a reused row may still show old items.
        const int i = index * mItemCountPerRow + c;
        auto hide = [cell] { cell->gameObject()->SetActive(false); };
        if (i >= mListItemTotalCount) {
            hide();
        } else if (isSkin) {
            // The conditional yields a temporary shared_ptr, kept alive by the const reference to
            // the end of the block; it does not refer into the vector.
            const auto& record = i < CountOf(*models) ? (*models)[static_cast<size_t>(i)] : nullptr;
            if (!record) {
                hide();
                continue;
            }
            cell->gameObject()->SetActive(true);
            cell->SetItemData(i, record, nullptr);
        } else if (isWeapon) {
            const auto& record = i < CountOf(weapons) ? weapons[static_cast<size_t>(i)] : nullptr;
            if (!record) {
                hide();
                continue;
            }
            cell->gameObject()->SetActive(true);
            cell->SetItemData(i, nullptr, record);
        }
    }
    return row;
}

void PopupSkin::SetListItemTotalCount(int count) {
    mListItemTotalCount = std::max(count, 0);
    if (isSkin) mListItemTotalCount = std::min(mListItemTotalCount, CountOf(*models));
    if (isWeapon) mListItemTotalCount = std::min(mListItemTotalCount, CountOf(weapons));
    if (!listView) return;
    // The row count can stay the same while the items change (5 and 6 items both need 2 rows), so
    // the rows on screen are refilled too. Passing false keeps the scroll position.
    listView->SetListItemCount(RowCount(mListItemTotalCount, mItemCountPerRow), false);
    listView->RefreshAllShownItem();
}

void PopupSkin::ReFreshSkin() {
    SetListItemTotalCount(CountOf(*models));
    isSkin = true;
    isWeapon = false;
}

void PopupSkin::ReFreshWepons() {
    SetListItemTotalCount(CountOf(weapons));
    isSkin = false;
    isWeapon = true;
}

void PopupSkin::AutoChangeSkinPreview() {
    if (models->empty() || !skinInfo) return;
    // The first item is the fallback; the first one both unlocked and in use replaces it. With an
    // empty list the panel keeps what it showed.
    std::shared_ptr<EquipmentModelRealTime> shown = models->front();
    for (const auto& skin : *models)
        if (skin && skin->isUnlock && skin->isUse) {
            shown = skin;
            break;
        }
    skinInfo->OnChangeSkin(shown);
}

void PopupSkin::AutoChangeWeaponPreview() {
    if (weapons.empty() || !skinInfo) return;
    std::shared_ptr<WeaponModel> shown = weapons.front();
    for (const auto& weapon : weapons)
        if (weapon && weapon->isUnlock && weapon->isUse) {
            shown = weapon;
            break;
        }
    skinInfo->OnChangeWeapon(shown);
}

void PopupSkin::OnRefreshAllSkins(const std::shared_ptr<EquipmentModelRealTime>& model) {
    if (!model || !costumes) return;
    // Records are matched by id, not by pointer, and the same pass clears the mark on the others.
    // It runs before the save, so the new marks are in the table when it is handed over.
    for (const auto& skin : costumes->skins)
        if (skin) skin->isUse = skin->id == model->id;
    LoadingSkin();
    SetListItemTotalCount(CountOf(*models));
    // A refused write is logged by the save; the table keeps the change for the next save.
    Wardrobe::SaveReporting(dataSaver.get(), costumes.get(), {});
}

void PopupSkin::OnRefreshAllWeapon(const std::shared_ptr<WeaponModel>& weaponModel) {
    if (!weaponModel || !weaponData) return;
    for (const auto& weapon : weaponData->weapons)
        if (weapon) weapon->isUse = weapon->id == weaponModel->id;
    SetListItemTotalCount(CountOf(weapons));
    Wardrobe::SaveReporting(dataSaver.get(), weaponData.get(), {});
}
