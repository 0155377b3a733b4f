/*
 * Shows one skin or weapon on the preview hero and carries out what its buttons ask for.
 * OnChangeSkin and OnChangeWeapon store the record handed in and set isSkin or isWeapon; the
 * button handlers then work on that stored record. Choosing an item puts it in the shared select
 * record, lets PopupSkin mark and save it, and sets the button state directly. The handlers that
 * need a rewarded video finish in its callback, when the panel may be gone or may show another
 * item.
 */
#include "wardrobe/skin_info.h"

#include <string>

#include "common/events/typed_events.h"
#include "game_state/analytics_events.h"
#include "game_state/analytics_tracking.h"
#include "game_state/equipment.h"
#include "game_state/game_constant.h"
#include "game_state/player_data.h"
#include "game_state/weapon.h"
#include "host/animation/animator.h"
#include "host/platform/player_prefs.h"
#include "host/platformer/level_event.h"
#include "host/render/sprite_skin.h"
#include "host/ui/button.h"
#include "host/ui/text.h"
#include "services/rewarded_video_gate.h"
#include "wardrobe/popup_skin.h"
#include "wardrobe/wardrobe_common.h"

namespace {

void Show(const host::Ref<host::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

/// The Select button reads "Selected" for the item worn or wielded, a state rather than an
/// action: it takes no tap then.
void Label(const host::Ref<host::Button>& button, const host::Ref<host::Text>& label,
           bool selected) {
    if (label) label->text = selected ? SkinInfo::kSelected : SkinInfo::kSelect;
    if (button) button->interactable = !selected;
}

/// One group shown, the others hidden.
void ShowOnly(const host::Ref<host::GameObject>& shown,
              std::initializer_list<const host::Ref<host::GameObject>*> hidden) {
    for (const auto* group : hidden) Wardrobe::SetShown(*group, false);
    Wardrobe::SetShown(shown, true);
}

}  // namespace

void SkinInfo::Start() {
    // The popup's first fill may already have shown an item: the panel keeps showing it.
    if (equipmentModel || weaponModel) return;
    if (realTimeSelectSkin && realTimeSelectSkin->model) Dress(realTimeSelectSkin->model);
}

// A null skin leaves the hero dressed as before.
void SkinInfo::Dress(const std::shared_ptr<EquipmentModelRealTime>& skin) {
    if (spriteLibrary && skin) spriteLibrary->SetLibrary(skin->asset());
}

void SkinInfo::PlayerPreview() {
    if (animator) animator->SetTrigger(kReview);
}

void SkinInfo::OnChangeSkin(const std::shared_ptr<EquipmentModelRealTime>& model) {
    // A null model leaves the stored skin, the hero's outfit and the buttons alone; the flags
    // below still switch to skin and the preview still plays.
    if (model) {
        Dress(model);
        // A weapon looked at before goes back: the hero holds the weapon worn in levels.
        if (weaponSelect && weaponSelect->model)
            weaponPictures.Show(weaponSelect->model->sprWeapon);
        equipmentModel = model;
        const EquipmentModelRealTime& m = *model;
        // These are separate tests, not an else chain. Each match hides the other groups, so a
        // skin that passes more than one ends with the group of the last: rescue replaces premium,
        // and coin replaces both.
        if (m.isPremium) {
            ShowOnly(objButtonPremium, {&objButtonRescue, &objButtonCoin, &objButtonWeapon});
            Show(btnPremiumTry, !m.isUnlock);
            Show(btnPremiumSelect, m.isUnlock);
            Label(btnPremiumSelect, txtPremiumSelect, m.isUse);
        }
        if (m.isRescue) {
            ShowOnly(objButtonRescue, {&objButtonPremium, &objButtonCoin, &objButtonWeapon});
            Show(btnRescueTry, !m.isUnlock);
            Show(btnRescueSelect, m.isUnlock);
            Show(btnRescueGet, false);
            // Get overrides the two lines before it. A locked rescue skin would show Try, but with
            // Get set it shows the Get button alone. SkinReward sets this mark when the offer is
            // declined, and GetSkin clears it.
            if (m.Get) {
                Show(btnRescueTry, false);
                Show(btnRescueSelect, false);
                Show(btnRescueGet, true);
            }
            Label(btnRescueSelect, txtRescueSelect, m.isUse);
        }
        if (Wardrobe::OnCoinShelf(m)) {
            ShowOnly(objButtonCoin, {&objButtonPremium, &objButtonRescue, &objButtonWeapon});
            Show(btncoinTry, !m.isUnlock);
            Show(btnCoinSelect, m.isUnlock);
            // A locked coin skin offers both Try and Unlock; once it is owned, Select replaces the
            // two.
            Show(btnCoinUnlock, !m.isUnlock);
            if (!m.isUnlock && txtPrice) txtPrice->text = std::to_string(m.price);
            Label(btnCoinSelect, txtCoinSelect, m.isUse);
        }
    }
    // Both equipmentModel and weaponModel stay filled after the other kind is shown, so these
    // flags, not the pointers, tell TrySkin which item is meant.
    isSkin = true;
    isWeapon = false;
    PlayerPreview();
}

void SkinInfo::OnChangeWeapon(const std::shared_ptr<WeaponModel>& weapon) {
    ShowOnly(objButtonWeapon, {&objButtonPremium, &objButtonRescue, &objButtonCoin});
    // With a null weapon the weapon group still opens and the flags change, but the buttons keep
    // the state of the weapon shown before.
    if (weapon) {
        weaponModel = weapon;
        // In the skin worn in levels: a skin looked at before goes back.
        if (realTimeSelectSkin && realTimeSelectSkin->model) Dress(realTimeSelectSkin->model);
        weaponPictures.Show(weapon->sprWeapon);
        Show(btnWeaponSelect, weapon->isUnlock);
        Show(btnWeaponTry, !weapon->isUnlock);
        Label(btnWeaponSelect, txtWeaponSelect, weapon->isUse);
    }
    isSkin = false;
    isWeapon = true;
    PlayerPreview();
}

void SkinInfo::SeletedSkin() {
    if (!equipmentModel) return;
    // The shared record is changed first and the ChangeSkin event goes out last, so a listener
    // that reads the record finds the new skin.
    if (realTimeSelectSkin) realTimeSelectSkin->model = equipmentModel;
    if (popupSkin) popupSkin->OnRefreshAllSkins(equipmentModel);
    const EquipmentModelRealTime& m = *equipmentModel;
    if (Wardrobe::OnCoinShelf(m)) {
        // The popup's refresh redraws the grid cells, not this panel, so the Select button is
        // switched to its selected state here.
        Show(btnCoinSelect, true);
        Label(btnCoinSelect, txtCoinSelect, true);
    }
    if (m.isPremium) {
        Show(btnPremiumSelect, true);
        Label(btnPremiumSelect, txtPremiumSelect, true);
    }
    if (m.isRescue) {
        Show(btnRescueSelect, true);
        Label(btnRescueSelect, txtRescueSelect, true);
    }
    host::LevelEventBus::Trigger(host::LevelEventType::ChangeSkin);
}

void SkinInfo::SelectWeapon() {
    if (!weaponModel) return;
    if (weaponSelect) weaponSelect->model = weaponModel;
    if (popupSkin) popupSkin->OnRefreshAllWeapon(weaponModel);
    Label(btnWeaponSelect, txtWeaponSelect, true);
    host::LevelEventBus::Trigger(host::LevelEventType::ChangeSkin);
}

void SkinInfo::UnlockBycoin() {
    // An owned skin stops here, so a second tap after a purchase does not charge again.
    if (!equipmentModel || !playerData || !equipmentModel->isCoin || equipmentModel->isUnlock)
        return;
    // A count equal to the price is enough: with 500 coins and a price of 500 the purchase goes
    // through and -500 is raised on the coin channel. With 499 it ends before anything changes.
    const int price = equipmentModel->price;
    // Every payout and purchase is in the record as soon as it is made (the counter may
    // still be counting to it), so two quick purchases cannot both pass on the old count.
    if (playerData->coin < price) return;
    if (integerEvent) integerEvent->RaiseEvent(-price);
    // The unlock must be set before OnRefreshAllSkins, which saves the table; set later, it would
    // miss that save. The popup also clears the in-use mark on the other skins.
    equipmentModel->isUnlock = true;
    equipmentModel->isUse = true;
    if (popupSkin) popupSkin->OnRefreshAllSkins(equipmentModel);
    if (realTimeSelectSkin) realTimeSelectSkin->model = equipmentModel;
    Show(btncoinTry, false);
    Show(btnCoinSelect, true);
    Show(btnCoinUnlock, false);
    Label(btnCoinSelect, txtCoinSelect, true);
    Wardrobe::LogBuySkin(equipmentModel->assetName, BuySkinTypes::Coin, playerData.get());
}

void SkinInfo::TrySkin() {
    // The callback may run after this call has returned, so it holds a Ref and tests it. It reads
    // the item on show when the video ends, not the one on show at the tap.
    host::Ref<SkinInfo> self(this);
    RewardedVideoGate::Run([self](bool granted) {
        if (!granted || !self) return;
        if (self->isSkin && self->equipmentModel) {
            // The trial skin and the preference are in place before StartTrialLevel is called.
            // Unlike a weapon trial, which copies only pictures, this one points the trial slot at
            // the table's own record.
            if (self->realTimeTrySkin) self->realTimeTrySkin->model = self->equipmentModel;
            host::PlayerPrefs::SetString(GameConstant::TrySkin, "ok");
            Wardrobe::StartTrialLevel(self->levelConfig.get(), self->playerData.get());
            AnalyticsTracking::TrackEvent(AnalyticsEvents::ShowRewardAds, AnalyticsParams::Position,
                                          RewardAdsPositions::TrySkinUiSkin);
        }
        if (self->isWeapon && self->weaponModel) {
            // The trial weapon's own record takes the pictures: the table stays as it is.
            if (self->weaponTry && self->weaponTry->model)
                self->weaponTry->model->sprWeapon = self->weaponModel->sprWeapon;
            host::PlayerPrefs::SetString(GameConstant::TryWeapon, "ok");
            Wardrobe::StartTrialLevel(self->levelConfig.get(), self->playerData.get());
            AnalyticsTracking::TrackEvent(AnalyticsEvents::ShowRewardAds, AnalyticsParams::Position,
                                          RewardAdsPositions::TryWeaponUiSkin);
        }
    });
}

void SkinInfo::GetSkin() {
    host::Ref<SkinInfo> self(this);
    RewardedVideoGate::Run([self](bool granted) {
        if (!granted || !self || !self->equipmentModel) return;
        const std::shared_ptr<EquipmentModelRealTime> skin = self->equipmentModel;
        // All three flags change before the popup's refresh so that one save covers them. Clearing
        // Get keeps OnChangeSkin from offering the Get button for this skin again.
        skin->isUnlock = true;
        skin->isUse = true;
        skin->Get = false;
        // Marked in use, so worn too: the levels and the menu's hero agree with the grid.
        if (self->realTimeSelectSkin) self->realTimeSelectSkin->model = skin;
        if (self->popupSkin) self->popupSkin->OnRefreshAllSkins(skin);
        Show(self->btnRescueTry, false);
        Show(self->btnRescueSelect, true);
        Show(self->btnRescueGet, false);
        Label(self->btnRescueSelect, self->txtRescueSelect, true);
        Wardrobe::LogBuySkin(skin->assetName, BuySkinTypes::Ads, self->playerData.get());
        host::LevelEventBus::Trigger(host::LevelEventType::ChangeSkin);
    });
}
