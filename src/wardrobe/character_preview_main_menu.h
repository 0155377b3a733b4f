#pragma once

#include <memory>

#include "host/engine/ref.h"
#include "host/platformer/level_event.h"
#include "wardrobe/wardrobe_common.h"

namespace Harlune::Common::SaveLoadSystem {
class DataSaver;
}
namespace host {
class Animator;
class Button;
class SpriteLibrary;
}  // namespace host

struct EquipmentModelRealTime;
struct LevelConfig;
struct PlayerData;
struct RealTimeCostumeData;
struct RealTimeEquipment;
struct WeaponData;

/// The hero standing in the main menu in the skin and weapon in use. Two arrows cycle it
/// through every skin of the table; buttons under it select, try or get the skin on show.
/// It dresses itself again whenever the wardrobe raises ChangeSkin.
class CharacterPreviewMainMenu : public host::LevelEventListener {
public:
    std::shared_ptr<WeaponData> weaponData;
    std::shared_ptr<PlayerData> playerData;
    std::shared_ptr<LevelConfig> levelConfig;
    std::shared_ptr<RealTimeCostumeData> costumes;
    std::shared_ptr<RealTimeEquipment> realTimeSelectSkin;
    std::shared_ptr<RealTimeEquipment> realTimeTrySkin;
    host::Ref<host::SpriteLibrary> spriteLibrary;
    host::Ref<host::Animator> animator;  ///< plays "review" when another skin comes on show
    WeaponPictures weaponPictures;
    host::Ref<Harlune::Common::SaveLoadSystem::DataSaver> dataSaver;
    host::Ref<host::Button> getSkin;
    host::Ref<host::Button> selectSkin;
    host::Ref<host::Button> buySkin;
    host::Ref<host::Button> trySkin;

    int idSkin = 0;  ///< position in the skin table of the skin on show
    std::shared_ptr<EquipmentModelRealTime> equipmentModel;

    void OnEnable() override;
    void OnDisable() override;
    void OnLevelEvent(const host::LevelEvent& event) override;

    /// Dresses the hero in the skin in use (and shows it).
    void InitSkin();
    /// Gives the hero the weapon in use.
    void InitWeapon();
    /// The buttons that fit the skin on show.
    void CheckSkinInfo();
    void NextSkin();
    void PreviusSkin();
    void SelectSkin();
    void TrySkin();
    void GetSkin();
    void BuySkin() {}

private:
    std::shared_ptr<EquipmentModelRealTime> SkinAt(int position) const;
    void ShowSkinAt(int position);
    /// The skin on show becomes the only one in use.
    void MakeOnlyOneInUse(const EquipmentModelRealTime& shown);
};
