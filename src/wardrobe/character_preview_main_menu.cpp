/*
 * Shows the equipped skin and weapon on a menu character and lets the player browse, select, try
 * or earn skins. idSkin is the shared position: InitSkin and the arrows set it, CheckSkinInfo
 * picks the buttons from it, and the select, try and get actions read the skin there. Actions
 * behind a rewarded video do their work in the reward callback, and changes to ownership or use
 * are written into the shared skin table and then saved.
 */
#include "wardrobe/character_preview_main_menu.h"

#include "common/save_load/data_saver.h"
#include "game_state/analytics_events.h"
#include "game_state/analytics_tracking.h"
#include "game_state/equipment.h"
#include "game_state/game_constant.h"
#include "game_state/weapon.h"
#include "host/animation/animator.h"
#include "host/platform/player_prefs.h"
#include "host/render/sprite_skin.h"
#include "host/ui/button.h"
#include "services/rewarded_video_gate.h"
#include "wardrobe/skin_info.h"

namespace {

void Show(const host::Ref<host::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

}  // namespace

void CharacterPreviewMainMenu::OnEnable() {
    InitSkin();
    InitWeapon();
    LevelEventListener::OnEnable();
}

void CharacterPreviewMainMenu::OnDisable() { LevelEventListener::OnDisable(); }

void CharacterPreviewMainMenu::OnLevelEvent(const host::LevelEvent& event) {
    if (event.EventType != host::LevelEventType::ChangeSkin) return;
    InitWeapon();
    InitSkin();
}

std::shared_ptr<EquipmentModelRealTime> CharacterPreviewMainMenu::SkinAt(int position) const {
    // A null result covers a missing table, a position out of range and an empty slot, so callers
    // need one test.
    if (!costumes || position < 0 || position >= static_cast<int>(costumes->skins.size()))
        return nullptr;
    return costumes->skins[static_cast<size_t>(position)];
}

void CharacterPreviewMainMenu::InitSkin() {
    if (!costumes) return;
    // The loop does not stop at a match: if positions 1 and 3 are both owned and in use, the
    // character ends in 3 and idSkin is 3. With no match idSkin keeps its value.
    for (size_t i = 0; i < costumes->skins.size(); ++i) {
        const auto& skin = costumes->skins[i];
        if (!skin || !skin->isUse || !skin->isUnlock) continue;
        if (spriteLibrary) spriteLibrary->SetLibrary(skin->asset());
        idSkin = static_cast<int>(i);
    }
    CheckSkinInfo();
}

void CharacterPreviewMainMenu::InitWeapon() {
    if (!weaponData) return;
    for (const auto& weapon : weaponData->weapons)
        if (weapon && weapon->isUnlock && weapon->isUse) weaponPictures.Show(weapon->sprWeapon);
}

void CharacterPreviewMainMenu::CheckSkinInfo() {
    const std::shared_ptr<EquipmentModelRealTime> s = SkinAt(idSkin);
    if (!s) return;
    if (s->isUnlock && s->isUse) {
        Show(selectSkin, false);
        Show(getSkin, false);
        Show(buySkin, false);
        Show(trySkin, false);
    }
    if (s->isUnlock && !s->isUse) {
        Show(selectSkin, true);
        Show(getSkin, false);
        Show(buySkin, false);
        Show(trySkin, false);
    }
    // Comes after the ownership tests so that it overrides them: an owned, unused skin with Get
    // set first shows the select button, then ends with the get button instead.
    if (s->Get) {
        Show(getSkin, true);
        Show(selectSkin, false);
        Show(buySkin, false);
        Show(trySkin, false);
    }
    // Only a locked skin that is not in use gets past here; without Get it offers the trial.
    if (s->isUnlock || s->isUse) return;
    if (!s->Get) {
        Show(getSkin, false);
        Show(selectSkin, false);
        Show(trySkin, true);
    }
}

void CharacterPreviewMainMenu::ShowSkinAt(int position) {
    const std::shared_ptr<EquipmentModelRealTime> skin = SkinAt(position);
    if (!skin) return;
    idSkin = position;
    if (spriteLibrary) spriteLibrary->SetLibrary(skin->asset());
    equipmentModel = skin;
    CheckSkinInfo();
    if (animator) animator->SetTrigger(SkinInfo::kReview);
}

void CharacterPreviewMainMenu::NextSkin() {
    if (!costumes || costumes->skins.empty()) return;
    const int count = static_cast<int>(costumes->skins.size());
    // Wraps at the end: with 5 skins, position 4 goes to 0.
    ShowSkinAt(idSkin + 1 >= count ? 0 : idSkin + 1);
}

void CharacterPreviewMainMenu::PreviusSkin() {
    if (!costumes || costumes->skins.empty()) return;
    const int count = static_cast<int>(costumes->skins.size());
    // Wraps at the start: with 5 skins, position 0 goes to 4.
    ShowSkinAt(idSkin - 1 < 0 ? count - 1 : idSkin - 1);
}

// Reads costumes untested, so call it only with a skin obtained from SkinAt, which returns null
// without a table.
void CharacterPreviewMainMenu::MakeOnlyOneInUse(const EquipmentModelRealTime& shown) {
    for (const auto& skin : costumes->skins) {
        if (!skin) continue;
        skin->isUse = skin->id == shown.id && skin->isUnlock == shown.isUnlock &&
                      skin->asset() == shown.asset();
    }
}

void CharacterPreviewMainMenu::SelectSkin() {
    const std::shared_ptr<EquipmentModelRealTime> shown = SkinAt(idSkin);
    // Only an owned skin can be worn (its button shows for no other).
    if (!shown || !shown->isUnlock) return;
    MakeOnlyOneInUse(*shown);
    shown->isUse = true;
    if (realTimeSelectSkin) realTimeSelectSkin->model = shown;
    host::Ref<CharacterPreviewMainMenu> self(this);
    Wardrobe::SaveReporting(dataSaver.get(), costumes.get(), [self](bool) {
        if (self) self->CheckSkinInfo();
    });
}

void CharacterPreviewMainMenu::TrySkin() {
    host::Ref<CharacterPreviewMainMenu> self(this);
    RewardedVideoGate::Run([self](bool granted) {
        // A video that was not granted, or a menu already gone, changes nothing.
        if (!granted || !self) return;
        const std::shared_ptr<EquipmentModelRealTime> shown = self->SkinAt(self->idSkin);
        if (!shown) return;
        if (self->realTimeTrySkin) self->realTimeTrySkin->model = shown;
        self->equipmentModel = shown;
        host::PlayerPrefs::SetString(GameConstant::TrySkin, "ok");
        Wardrobe::StartTrialLevel(self->levelConfig.get(), self->playerData.get());
        AnalyticsTracking::TrackEvent(AnalyticsEvents::ShowRewardAds, AnalyticsParams::Position,
                                      RewardAdsPositions::TrySkinMainMenu);
    });
}

void CharacterPreviewMainMenu::GetSkin() {
    host::Ref<CharacterPreviewMainMenu> self(this);
    RewardedVideoGate::Run([self](bool granted) {
        if (!granted || !self) return;
        const std::shared_ptr<EquipmentModelRealTime> shown = self->SkinAt(self->idSkin);
        // Get is tested at payout, because it is the skin on show at that moment that is unlocked.
        if (!shown || !shown->Get) return;
        shown->isUnlock = true;
        // Cleared along with the unlock, since CheckSkinInfo would otherwise go on showing the get
        // button.
        shown->Get = false;
        self->MakeOnlyOneInUse(*shown);
        shown->isUse = true;
        // In use means worn: the levels wear it from now on, as the menu shows.
        if (self->realTimeSelectSkin) self->realTimeSelectSkin->model = shown;
        Wardrobe::SaveReporting(self->dataSaver.get(), self->costumes.get(), [self](bool) {
            if (self) self->CheckSkinInfo();
        });
        // Runs after the table is updated, so it finds this skin as the one in use.
        self->InitSkin();
        Wardrobe::LogBuySkin(shown->assetName, BuySkinTypes::Ads, self->playerData.get());
    });
}
