/*
 * Picks one skin at start and offers it for a rewarded video. Start collects the candidates, draws
 * one into model and shows its icon. The player's collider then runs WatchAds, whose callback
 * sends model through skinEvent, tracks the reward and hides the offer.
 */
#include "level/ads_try_skin.h"

#include "common/events/typed_events.h"
#include "game_state/analytics_events.h"
#include "game_state/analytics_tracking.h"
#include "game_state/equipment.h"
#include "host/physics/collider2d.h"
#include "host/platform/random.h"
#include "host/render/sprite_renderer.h"
#include "level/level_manager.h"
#include "services/rewarded_video_gate.h"

void AdsTrySkin::Start() {
    if (!costumes) return;
    for (const auto& skin : costumes->skins) {
        // Premium skins qualify even when unlocked; coin skins only while still locked.
        if (skin && (skin->isPremium || (skin->isCoin && !skin->isUnlock)))
            equipmentModels.push_back(skin);
    }
    if (equipmentModels.empty()) return;
    // The upper bound is the size, so this relies on Range leaving it out; the return above keeps
    // the range from being empty.
    model = equipmentModels[host::Random::Range(0, static_cast<int>(equipmentModels.size()))];
    if (icon) icon->sprite = model->iconHeadCharacter();
}

void AdsTrySkin::WatchAds() {
    host::Ref<AdsTrySkin> self(this);
    RewardedVideoGate::Run([self](bool granted) {
        LevelManager::StopHorizontalMovement();
        if (!granted || !self) return;
        if (self->skinEvent) self->skinEvent->RaiseEvent(self->model);
        AnalyticsTracking::TrackEvent(AnalyticsEvents::ShowRewardAds, AnalyticsParams::Position,
                                      RewardAdsPositions::TrySkinGamePlay);
        if (self) self->gameObject()->SetActive(false);
    });
}

void AdsTrySkin::OnTriggerEnter2D(host::Collider2D* other) {
    if (other && other->CompareTag("Player")) WatchAds();
}
