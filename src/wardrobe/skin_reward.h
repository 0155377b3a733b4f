#pragma once

#include <memory>

#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "wardrobe/wardrobe_common.h"

namespace Harlune::Common::SaveLoadSystem {
class DataSaver;
}
namespace host {
class SpriteLibrary;
}

struct PlayerData;
struct RealTimeCostumeData;
struct RealTimeEquipment;
struct Weapon;
struct WeaponData;

/// The popup that ends a level whose caged character was freed: the hero in the rescued
/// skin, claimed for a rewarded video or declined (the wardrobe then offers it for a
/// video). Either way the game goes back to the main menu.
class SkinReward : public host::Behaviour {
public:
    host::Ref<Harlune::Common::SaveLoadSystem::DataSaver> dataSaver;
    std::shared_ptr<RealTimeCostumeData> costumes;
    std::shared_ptr<WeaponData> weaponData;
    std::shared_ptr<PlayerData> playerData;
    std::shared_ptr<RealTimeEquipment> newSkin;       ///< filled by the UI hub
    std::shared_ptr<RealTimeEquipment> skinSelected;  ///< the skin worn in levels
    std::shared_ptr<Weapon> weapon;                   ///< the weapon variant's offer
    host::Ref<host::SpriteLibrary> spriteLibrary;
    WeaponPictures weaponPictures;

    void Start() override;

    void ShowSkin();
    /// The claim button: the skin after a rewarded video.
    void GetSkin();
    /// The decline button.
    void NoThanks();
    void OnRewardSkinClaim();
    void SetSkinGetAds();
    void OnRewardWeaponClaim();

    /// Whether the popup has handed over to the main menu (it acts once).
    bool handedOver() const { return handedOver_; }

private:
    /// Back to the main menu, once; clears the offer flags given.
    void GoToMainMenu(bool clearSkin, bool clearWeapon);
    bool handedOver_ = false;
};
