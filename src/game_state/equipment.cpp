/*
 * Finds skin sprites by name and turns design skins into run-time ones. The getters of
 * EquipmentModel ask Resources on each call, while FromDesign asks once and stores the results,
 * which the run-time getters then return.
 */
#include "game_state/equipment.h"

namespace {

// Adds no separator, so folder must end in a slash: "Equipment/Skin/" and "a" give
// "Equipment/Skin/a".
std::string PathOf(std::string_view folder, const std::string& name) {
    return std::string(folder) + name;
}

}  // namespace

std::shared_ptr<host::SpriteLibraryAsset> EquipmentModel::asset() const {
    if (assetName.empty()) return nullptr;
    return host::Resources::Load<host::SpriteLibraryAsset>(PathOf(kSkinAssetPath, assetName));
}

std::shared_ptr<host::Sprite> EquipmentModel::iconCharacter() const {
    if (iconShopCharacterName.empty()) return nullptr;
    return host::Resources::Load<host::Sprite>(PathOf(kSkinShopIconPath, iconShopCharacterName));
}

std::shared_ptr<host::Sprite> EquipmentModel::iconHeadCharacter() const {
    if (iconHeadCharacterName.empty()) return nullptr;
    return host::Resources::Load<host::Sprite>(PathOf(kSkinHeadIconPath, iconHeadCharacterName));
}

std::shared_ptr<EquipmentModelRealTime> EquipmentModelRealTime::FromDesign(
    const EquipmentModel& d) {
    auto r = std::make_shared<EquipmentModelRealTime>();
    r->id = d.id;
    r->isUnlock = d.isUnlock;
    r->isUse = d.isUse;
    r->isPremium = d.isPremium;
    r->isRescue = d.isRescue;
    r->levelUnlock = d.levelUnlock;
    r->Get = d.Get;
    r->isCoin = d.isCoin;
    r->price = d.price;
    r->assetName = d.assetName;
    r->iconShopCharacterName = d.iconShopCharacterName;
    r->iconHeadCharacterName = d.iconHeadCharacterName;
    // These references are not among the saved fields, so a record needs them set by code like
    // this.
    r->asset_ = d.asset();
    r->iconCharacter_ = d.iconCharacter();
    r->iconHeadCharacter_ = d.iconHeadCharacter();
    return r;
}

void EquipmentModelRealTime::CopyValuesFrom(const EquipmentModelRealTime& other) {
    // The strings and flags become independent copies, while the sprites stay shared between both
    // records.
    if (&other != this) *this = other;
}
