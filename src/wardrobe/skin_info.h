#pragma once

#include <memory>

#include "common/events/fwd.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "wardrobe/wardrobe_common.h"

namespace host {
class Animator;
class Button;
class SpriteLibrary;
class Text;
}  // namespace host

struct EquipmentModelRealTime;
struct LevelConfig;
struct PlayerData;
struct RealTimeEquipment;
struct Weapon;
struct WeaponModel;
class PopupSkin;

/// The wardrobe's detail panel: dresses the preview hero in the picked skin or weapon,
/// shows the buttons of its kind and state (one group per kind), and selects, buys, gets
/// and tries items. Changes of the tables are saved through the popup.
class SkinInfo : public host::Behaviour {
public:
    host::Ref<host::Animator> animator;  ///< the preview hero's
    std::shared_ptr<LevelConfig> levelConfig;
    std::shared_ptr<PlayerData> playerData;
    /// The coin-change channel the UI hub counts and banks.
    std::shared_ptr<Harlune::Common::EventsSystem::IntegerEvent> integerEvent;
    std::shared_ptr<RealTimeEquipment> realTimeSelectSkin;
    std::shared_ptr<RealTimeEquipment> realTimeTrySkin;
    std::shared_ptr<Weapon> weaponSelect;
    std::shared_ptr<Weapon> weaponTry;
    host::Ref<host::SpriteLibrary> spriteLibrary;  ///< the preview hero's skinning
    host::Ref<PopupSkin> popupSkin;

    host::Ref<host::GameObject> objButtonPremium;
    host::Ref<host::Button> btnPremiumTry;
    host::Ref<host::Button> btnPremiumSelect;
    host::Ref<host::Text> txtPremiumSelect;

    host::Ref<host::GameObject> objButtonRescue;
    host::Ref<host::Button> btnRescueTry;
    host::Ref<host::Button> btnRescueSelect;
    host::Ref<host::Button> btnRescueGet;
    host::Ref<host::Text> txtRescueSelect;

    host::Ref<host::GameObject> objButtonCoin;
    host::Ref<host::Button> btncoinTry;
    host::Ref<host::Button> btnCoinSelect;
    host::Ref<host::Button> btnCoinUnlock;
    host::Ref<host::Text> txtPrice;
    host::Ref<host::Text> txtCoinSelect;

    host::Ref<host::GameObject> objButtonWeapon;
    host::Ref<host::Button> btnWeaponTry;
    host::Ref<host::Button> btnWeaponSelect;
    host::Ref<host::Text> txtWeaponSelect;

    /// The preview hero's weapon renderers.
    WeaponPictures weaponPictures;

    std::shared_ptr<EquipmentModelRealTime> equipmentModel;  ///< the skin on show
    std::shared_ptr<WeaponModel> weaponModel;                ///< the weapon on show
    bool isSkin = false;
    bool isWeapon = false;

    /// The animator trigger of the preview's show-off.
    static constexpr const char* kReview = "review";
    static constexpr const char* kSelected = "Selected";
    static constexpr const char* kSelect = "Select";

    void Start() override;

    void OnChangeSkin(const std::shared_ptr<EquipmentModelRealTime>& model);
    void OnChangeWeapon(const std::shared_ptr<WeaponModel>& weapon);
    /// The Select buttons of the three skin groups.
    void SeletedSkin();
    void SelectWeapon();
    /// The coin Unlock button: buys the skin on show when the coins shown cover its price.
    void UnlockBycoin();
    /// Every Try button: a one-level trial of the item on show after a rewarded video.
    void TrySkin();
    /// The rescue Get button: the skin on show after a rewarded video.
    void GetSkin();
    void PlayerPreview();

private:
    void Dress(const std::shared_ptr<EquipmentModelRealTime>& skin);
};
