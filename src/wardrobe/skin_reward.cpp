/*
 * Presents a skin or weapon offered as a reward and records the player's answer before going to
 * the main menu. The GameConstant unlock flags say what is on offer; ShowSkin dresses the hero by
 * them, and the claim methods change matching table records, save, and move on from the save's
 * callback. handedOver_ is set once the menu has been requested and turns later taps and late
 * callbacks into no-ops.
 */
#include "wardrobe/skin_reward.h"

#include "common/save_load/data_saver.h"
#include "game_state/analytics_events.h"
#include "game_state/analytics_tracking.h"
#include "game_state/equipment.h"
#include "game_state/game_constant.h"
#include "game_state/weapon.h"
#include "host/render/sprite_skin.h"
#include "services/loading.h"
#include "services/rewarded_video_gate.h"

namespace {

// The comparison is by fields, so the offer need not be the same object as the table's record.
// Ownership is left out and does not affect the match.
bool IsOffered(const EquipmentModelRealTime& record, const EquipmentModelRealTime& offer) {
    return record.isRescue == offer.isRescue && record.levelUnlock == offer.levelUnlock &&
           record.assetName == offer.assetName && record.id == offer.id;
}

bool IsOffered(const WeaponModel& record, const WeaponModel& offer) {
    return record.isUnlock == offer.isUnlock && record.iconWeapon == offer.iconWeapon &&
           record.isUse == offer.isUse && record.id == offer.id;
}

}  // namespace

void SkinReward::Start() { ShowSkin(); }

void SkinReward::ShowSkin() {
    auto dress = [this](const std::shared_ptr<RealTimeEquipment>& slot) {
        if (spriteLibrary && slot && slot->model) spriteLibrary->SetLibrary(slot->model->asset());
    };
    if (GameConstant::isSkinUnlock) {
        const EquipmentModelRealTime* offer =
            newSkin && newSkin->model ? newSkin->model.get() : nullptr;
        // The new skin is worn only if its level is the current one: levelUnlock 5 matches
        // idCurrentLevel 5, while at 6 the hero wears the selected skin.
        if (offer && offer->isRescue && offer->asset() &&
            offer->levelUnlock == GameConstant::idCurrentLevel)
            dress(newSkin);
        else
            dress(skinSelected);
    }
    // This runs after the skin part, so when both offers hold, the hero ends up in the selected
    // skin with the new weapon.
    if (GameConstant::isWeaponUnlock && weapon && weapon->model &&
        weapon->model->sprWeapon.weapon) {
        dress(skinSelected);
        weaponPictures.Show(weapon->model->sprWeapon);
    }
}

void SkinReward::GoToMainMenu(bool clearSkin, bool clearWeapon) {
    // The flags are cleared even on a repeated call; only the scene change is limited to once.
    // Each claim clears its own flag and leaves the other offer standing.
    if (clearSkin) GameConstant::isSkinUnlock = false;
    if (clearWeapon) GameConstant::isWeaponUnlock = false;
    if (handedOver_) return;
    handedOver_ = true;
    Loading::GoToScene(GameConstant::MainMenu);
}

void SkinReward::GetSkin() {
    if (handedOver_) return;
    host::Ref<SkinReward> self(this);
    RewardedVideoGate::Run([self](bool granted) {
        // The claim needs a granted video and a live panel; the analytics event is sent in either
        // case.
        if (granted && self) self->OnRewardSkinClaim();
        AnalyticsTracking::TrackEvent(AnalyticsEvents::ShowRewardAds, AnalyticsParams::Position,
                                      RewardAdsPositions::GetSkinReward);
    });
}

void SkinReward::NoThanks() {
    if (handedOver_) return;
    // Declining a skin does not drop it: SetSkinGetAds marks it so the wardrobe can offer it
    // again.
    if (GameConstant::isSkinUnlock) {
        SetSkinGetAds();
        return;
    }
    GoToMainMenu(true, true);
}

void SkinReward::OnRewardSkinClaim() {
    if (handedOver_ || !costumes || !newSkin || !newSkin->model) return;
    // Owned, not worn: the skin in use stays in use.
    for (const auto& skin : costumes->skins)
        if (skin && IsOffered(*skin, *newSkin->model)) skin->isUnlock = true;
    host::Ref<SkinReward> self(this);
    // A refused write is logged; the claim stays in memory and the next save writes it, so
    // the player goes on to the menu either way.
    Wardrobe::SaveReporting(dataSaver.get(), costumes.get(), [self](bool) {
        if (self) self->GoToMainMenu(true, false);
    });
}

void SkinReward::SetSkinGetAds() {
    if (handedOver_ || !costumes || !newSkin || !newSkin->model) return;
    // Only Get is set, so the skin stays locked until SkinInfo::GetSkin frees it.
    for (const auto& skin : costumes->skins)
        if (skin && IsOffered(*skin, *newSkin->model)) skin->Get = true;
    host::Ref<SkinReward> self(this);
    Wardrobe::SaveReporting(dataSaver.get(), costumes.get(), [self](bool) {
        if (self) self->GoToMainMenu(true, false);
    });
}

void SkinReward::OnRewardWeaponClaim() {
    if (handedOver_ || !weaponData || !weapon || !weapon->model) return;
    // A copy is needed because the weapon match includes isUnlock and isUse, which the loop
    // changes. If the offer were the table's own record, the first write would alter it and later
    // records with the old values would stop matching.
    const WeaponModel offer = *weapon->model;
    for (const auto& record : weaponData->weapons) {
        if (!record || !IsOffered(*record, offer)) continue;
        record->isUnlock = true;
        record->isUse = true;
    }
    host::Ref<SkinReward> self(this);
    Wardrobe::SaveReporting(dataSaver.get(), weaponData.get(), [self](bool) {
        if (self) self->GoToMainMenu(false, true);
    });
}
