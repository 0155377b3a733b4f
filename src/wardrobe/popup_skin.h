#pragma once

#include <memory>
#include <vector>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace Harlune::Common::SaveLoadSystem {
class DataSaver;
}
namespace host {
class Toggle;
}

struct EquipmentModelRealTime;
struct RealTimeCostumeData;
struct WeaponData;
struct WeaponModel;
class ListSkinItem;
class SkinInfo;
class SkinListView;

/// The wardrobe popup: Premium, Rescue, Coin and Weapon tabs over a grid of rows of
/// mItemCountPerRow cells in a recycled list; a picked cell shows in the detail panel. It
/// also records which skin or weapon is in use and saves the tables. The UI hub opens and
/// closes it (UIManager::Popupskin).
class PopupSkin : public host::Behaviour {
public:
    /// The list that shows the rows; set by the scene before the first frame, kept alive
    /// by it for as long as the popup lives.
    SkinListView* listView = nullptr;
    host::Ref<SkinInfo> skinInfo;
    host::Ref<Harlune::Common::SaveLoadSystem::DataSaver> dataSaver;
    std::shared_ptr<RealTimeCostumeData> costumes;
    std::shared_ptr<WeaponData> weaponData;
    host::Ref<host::Toggle> rescueTab;
    host::Ref<host::Toggle> premiumTab;
    host::Ref<host::Toggle> toggleCoinTab;

    std::vector<std::shared_ptr<EquipmentModelRealTime>> premiumSkin;
    std::vector<std::shared_ptr<EquipmentModelRealTime>> rescueSkin;
    std::vector<std::shared_ptr<EquipmentModelRealTime>> coinSkin;
    std::vector<std::shared_ptr<WeaponModel>> weapons;
    /// The skin list of the open skin tab (one of the three above).
    std::vector<std::shared_ptr<EquipmentModelRealTime>>* models = &rescueSkin;
    int mItemCountPerRow = 4;
    int mListItemTotalCount = 0;
    bool isSkin = true;
    bool isWeapon = false;

    /// The cell number (position + 1) tapped last; 0 when none is pending.
    int IdSelect() const { return idSelect; }
    void SetIdSelect(int value) { idSelect = value; }

    void OnEnable() override;
    void Start() override;

    void PremiumTab(bool isOn);
    void RescueTab(bool isOn);
    void CoinTab(bool isOn);
    void WeaponTab(bool isOn);

    /// The list view's row source: fills row index, or nullptr below 0.
    ListSkinItem* OnGetItemByIndex(SkinListView& view, int index);
    /// Resizes the grid to count items (within the open tab's) and redraws the rows on screen.
    void SetListItemTotalCount(int count);
    void ReFreshSkin();
    void ReFreshWepons();
    /// Makes exactly the skins with model's id the ones in use and saves the skin table.
    void OnRefreshAllSkins(const std::shared_ptr<EquipmentModelRealTime>& model);
    /// Makes exactly the weapons with weaponModel's id the ones in use and saves the table.
    void OnRefreshAllWeapon(const std::shared_ptr<WeaponModel>& weaponModel);
    void AutoChangeSkinPreview();
    void AutoChangeWeaponPreview();

    void LoadingSkin();
    void LoadingWeapon();
    /// Rows for n items at perRow a row.
    static int RowCount(int n, int perRow);

private:
    void OpenSkinTab(std::vector<std::shared_ptr<EquipmentModelRealTime>>& list);
    int idSelect = 0;
};
