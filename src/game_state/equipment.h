#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/save_load/base_data.h"
#include "game_state/weapon.h"
#include "host/data/resources.h"

/// Where skin resources are found, by name.
inline constexpr std::string_view kSkinAssetPath = "Equipment/Skin/";
inline constexpr std::string_view kSkinShopIconPath = "Equipment/Skin/ic_shop/";
inline constexpr std::string_view kSkinHeadIconPath = "Equipment/Skin/ic_head/";

/// The twelve catalogue fields shared by the design and the run-time skin records.
template <class Skin, class V>
void SkinFields(Skin& s, V& v) {
    v("id", s.id);
    v("isUnlock", s.isUnlock);
    v("isUse", s.isUse);
    v("isPremium", s.isPremium);
    v("isRescue", s.isRescue);
    v("levelUnlock", s.levelUnlock);
    v("Get", s.Get);
    v("isCoin", s.isCoin);
    v("price", s.price);
    v("assetName", s.assetName);
    v("iconShopCharacterName", s.iconShopCharacterName);
    v("iconHeadCharacterName", s.iconHeadCharacterName);
}

/// One skin as the designer defines it. Its asset and icons are looked up by name.
struct EquipmentModel {
    int id = 0;
    bool isUnlock = false;  ///< owned from the start
    bool isUse = false;     ///< worn from the start
    bool isPremium = false;
    bool isRescue = false;
    int levelUnlock = 0;  ///< rescue skins: the level whose cage holds it
    bool Get = false;     ///< freed, waiting to be claimed
    bool isCoin = false;
    int price = 0;
    std::string assetName;
    std::string iconShopCharacterName;
    std::string iconHeadCharacterName;

    /// The sprite library at "Equipment/Skin/" + assetName, or nullptr.
    std::shared_ptr<host::SpriteLibraryAsset> asset() const;
    /// The sprite at "Equipment/Skin/ic_shop/" + iconShopCharacterName, or nullptr.
    std::shared_ptr<host::Sprite> iconCharacter() const;
    /// The sprite at "Equipment/Skin/ic_head/" + iconHeadCharacterName, or nullptr.
    std::shared_ptr<host::Sprite> iconHeadCharacter() const;

    template <class V>
    void Fields(V& v) {
        SkinFields(*this, v);
    }
};

/// One skin at run time: the catalogue fields plus the asset and icons, which are set by
/// code and not saved.
struct EquipmentModelRealTime {
    int id = 0;
    bool isUnlock = false;
    bool isUse = false;
    bool isPremium = false;
    bool isRescue = false;
    int levelUnlock = 0;
    bool Get = false;
    bool isCoin = false;
    int price = 0;
    std::string assetName;
    std::string iconShopCharacterName;
    std::string iconHeadCharacterName;

    const std::shared_ptr<host::SpriteLibraryAsset>& asset() const { return asset_; }
    void SetAsset(std::shared_ptr<host::SpriteLibraryAsset> value) { asset_ = std::move(value); }
    const std::shared_ptr<host::Sprite>& iconCharacter() const { return iconCharacter_; }
    void SetIconCharacter(std::shared_ptr<host::Sprite> value) {
        iconCharacter_ = std::move(value);
    }
    const std::shared_ptr<host::Sprite>& iconHeadCharacter() const { return iconHeadCharacter_; }
    void SetIconHeadCharacter(std::shared_ptr<host::Sprite> value) {
        iconHeadCharacter_ = std::move(value);
    }

    /// A run-time record with every value of the design skin, references read through it.
    static std::shared_ptr<EquipmentModelRealTime> FromDesign(const EquipmentModel& design);
    /// Copies all fifteen values of other (the twelve fields and the three references).
    void CopyValuesFrom(const EquipmentModelRealTime& other);

    template <class V>
    void Fields(V& v) {
        SkinFields(*this, v);
    }

private:
    std::shared_ptr<host::SpriteLibraryAsset> asset_;
    std::shared_ptr<host::Sprite> iconCharacter_;
    std::shared_ptr<host::Sprite> iconHeadCharacter_;
};

/// The design skin table; never saved. Skins are only ever appended.
struct allCostumes : Harlune::Common::SaveLoadSystem::Record<allCostumes> {
    static constexpr std::string_view ClassName = "allCostumes";

    std::vector<std::shared_ptr<EquipmentModel>> skins;

    template <class V>
    void Fields(V& v) {
        v("skins", skins);
    }
};

/// The run-time skin table, position k holding design skin k; saved as "RealTimeCostumeData".
struct RealTimeCostumeData : Harlune::Common::SaveLoadSystem::Record<RealTimeCostumeData> {
    static constexpr std::string_view ClassName = "RealTimeCostumeData";

    std::vector<std::shared_ptr<EquipmentModelRealTime>> skins;

    template <class V>
    void Fields(V& v) {
        v("skins", skins);
    }
};

/// A holder of one skin (selected, try, new).
struct RealTimeEquipment {
    std::shared_ptr<EquipmentModelRealTime> model = std::make_shared<EquipmentModelRealTime>();
};

/// The fortune wheel's current skin and weapon prizes, saved as "SpinWheelEQ".
struct SpinWheelEQ : Harlune::Common::SaveLoadSystem::Record<SpinWheelEQ> {
    static constexpr std::string_view ClassName = "SpinWheelEQ";

    std::shared_ptr<EquipmentModelRealTime> equipmentModel;
    std::shared_ptr<WeaponModel> weaponModel;

    template <class V>
    void Fields(V& v) {
        v("equipmentModel", equipmentModel);
        v("weaponModel", weaponModel);
    }
};

/// The skins offered as gifts, saved as "GiftData".
struct GiftData : Harlune::Common::SaveLoadSystem::Record<GiftData> {
    static constexpr std::string_view ClassName = "GiftData";

    std::vector<std::shared_ptr<EquipmentModelRealTime>> giftModels;

    template <class V>
    void Fields(V& v) {
        v("giftModels", giftModels);
    }
};
