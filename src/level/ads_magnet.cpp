/*
 * Starts the rewarded-video gate when the player's collider enters; a granted video raises the
 * magnet event, is tracked and hides the offer.
 */
#include "level/ads_magnet.h"

#include "common/events/game_event.h"
#include "game_state/analytics_events.h"
#include "game_state/analytics_tracking.h"
#include "host/physics/collider2d.h"
#include "level/level_manager.h"
#include "services/rewarded_video_gate.h"

void AdsMagnet::WatchAds() {
    host::Ref<AdsMagnet> self(this);
    RewardedVideoGate::Run([self](bool granted) {
        LevelManager::StopHorizontalMovement();
        // The reward goes through this object's own event, so nothing is raised or tracked once
        // the object is gone.
        if (!granted || !self) return;
        if (self->eventMagnet) self->eventMagnet->RaiseEvent();
        AnalyticsTracking::TrackEvent(AnalyticsEvents::ShowRewardAds, AnalyticsParams::Position,
                                      RewardAdsPositions::UsingCoinMagnetGamePlay);
        // Checked again because a listener of the event may have destroyed the object.
        if (self) self->gameObject()->SetActive(false);
    });
}

void AdsMagnet::OnTriggerEnter2D(host::Collider2D* other) {
    if (other && other->CompareTag("Player")) WatchAds();
}
