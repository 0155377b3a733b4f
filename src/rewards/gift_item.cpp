/*
 * Drives one card of a board where skins are earned by watching rewarded videos. Init gives the
 * card a skin record and sets how many videos it costs, then CheckUnlock derives the look from
 * that record and the shared counter in Prefs. WatchAds raises the counter and refreshes the whole
 * board, because its cards read the same count. OnClickUnlock passes the skin to the board, which
 * marks it owned and may call Init on this same card before returning.
 */
#include "rewards/gift_item.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "game_state/analytics_events.h"
#include "game_state/analytics_tracking.h"
#include "game_state/equipment.h"
#include "game_state/game_constant.h"
#include "game_state/player_data.h"
#include "game_state/prefs.h"
#include "host/render/sprite_skin.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"
#include "rewards/ui_gifts.h"
#include "services/rewarded_video_gate.h"

namespace {

void Show(const host::Ref<host::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

template <class W>
void ShowWidget(const host::Ref<W>& widget, bool active) {
    if (widget) widget->gameObject()->SetActive(active);
}

}  // namespace

void GiftItem::Init(std::shared_ptr<EquipmentModelRealTime> model) {
    equipmentModel = std::move(model);
    if (!equipmentModel) return;
    if (skinning) skinning->SetLibrary(equipmentModel->asset());
    if (imgPreview) imgPreview->sprite = equipmentModel->iconCharacter();
    if (txtName) txtName->text = DisplayName(equipmentModel->assetName);
    Show(premiumBadge, equipmentModel->isPremium);
    // CheckUnlock hides the slider for an owned skin and does not show it again, so a reused card
    // needs this.
    ShowWidget(slider, true);
    // The coin test runs last, so a skin with both flags costs 10 videos, not 12.
    if (equipmentModel->isPremium) totalAdUnlock = kPremiumVideos;
    if (equipmentModel->isCoin) totalAdUnlock = kCoinVideos;
    CheckUnlock();
}

void GiftItem::Refresh() { CheckUnlock(); }

std::string GiftItem::DisplayName(const std::string& assetName) {
    std::string name;
    bool wordStart = true;
    for (char c : assetName) {
        if (c == '_') {
            name += ' ';
            wordStart = true;
            continue;
        }
        // toupper is undefined for negative values other than EOF, hence the cast. Underscores map
        // one to one: "ice__king2" becomes "Ice  King2" with two spaces.
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return name;
}

void GiftItem::CheckUnlock() {
    if (!equipmentModel) return;
    const int n = Prefs::AdsCount();
    const bool owned = equipmentModel->isUnlock;
    auto takeButtonLook = [this](const std::shared_ptr<host::Sprite>& sprite) {
        if (!btnUnLock) return;
        if (auto* image = btnUnLock->gameObject()->GetComponent<host::Image>())
            image->sprite = sprite;
    };
    // Reaching the total is enough: at a count of 10 a coin skin is available, while a premium one
    // (10 < 12) still collects.
    if (n >= totalAdUnlock && !owned) {
        ShowWidget(btnWatchAds, false);
        ShowWidget(btnUnLock, true);
        takeButtonLook(sprYellow);
        Show(boderYellow, true);
        // The card may have shown an owned skin before: its caption asks again.
        if (txtUnlock) txtUnlock->text = kTakeText;
    }
    if (n < totalAdUnlock) {
        ShowWidget(btnWatchAds, true);
        ShowWidget(btnUnLock, false);
        Show(boderYellow, false);
    }
    // Runs last because it overrides the blocks above, which show the watch button for an owned
    // skin while the count is low.
    if (owned) {
        Show(boderYellow, false);
        ShowWidget(slider, false);
        ShowWidget(btnWatchAds, false);
        ShowWidget(btnUnLock, true);
        takeButtonLook(sprGray);
        if (txtUnlock) txtUnlock->text = kUnlockedText;
    }
    if (txtPrecenAds) txtPrecenAds->text = std::to_string(n) + "/" + std::to_string(totalAdUnlock);
    // 7 of 10 puts the bar at 0.7; 11 of 10 is capped at 1, though the text reads "11/10". A total
    // of 0 is skipped, as it would divide by zero.
    if (slider && totalAdUnlock > 0)
        slider->SetValueWithoutNotify(std::min(1.0f, static_cast<float>(n) / totalAdUnlock));
}

void GiftItem::WatchAds() {
    host::Ref<GiftItem> self(this);
    // The Ref is tested when the video ends, because the card may be gone by then.
    RewardedVideoGate::Run([self](bool watched) {
        if (!watched || !self) return;
        Prefs::SetAdsCount(Prefs::AdsCount() + 1);
        if (self->uiGifts) self->uiGifts->ReFesh();
        AnalyticsTracking::TrackEvent(AnalyticsEvents::ShowRewardAds, AnalyticsParams::Position,
                                      RewardAdsPositions::WatchAdsGifts);
    });
}

void GiftItem::OnClickUnlock() {
    if (!equipmentModel || equipmentModel->isUnlock) return;
    // The card may be shown anew (a new set) while this runs: keep the skin taken.
    const std::shared_ptr<EquipmentModelRealTime> model = equipmentModel;
    if (uiGifts) {
        // SetData comes first: it marks the gift in the set offered now, which CheckGift may
        // replace.
        uiGifts->SetData(*model);
        uiGifts->CheckGift(*model);
        uiGifts->ReFesh();
    }
    // A current level of 5 reports 4; at 0 the player's levelUnlock is reported, or 0 without
    // player data.
    const int level = GameConstant::idCurrentLevel > 0 ? GameConstant::idCurrentLevel - 1
                      : playerData                     ? playerData->levelUnlock
                                                       : 0;
    AnalyticsTracking::TrackEvent(
        AnalyticsEvents::BuySkin,
        AnalyticsArgs{{AnalyticsParams::Skin, model->assetName},
                      {AnalyticsParams::Level, std::to_string(level)},
                      {AnalyticsParams::Type, std::string(BuySkinTypes::GiftAds)}});
}
