/*
 * Offers hearts for a rewarded video: the player's collider starts the gate, whose callback pays
 * out and hides the object.
 */
#include "level/ads_heart.h"

#include "game_state/analytics_events.h"
#include "game_state/analytics_tracking.h"
#include "game_state/game_constant.h"
#include "host/physics/collider2d.h"
#include "level/level_manager.h"
#include "level/ui_hub.h"
#include "services/rewarded_video_gate.h"

void AdsHeart::WatchAds() {
    host::Ref<AdsHeart> self(this);
    RewardedVideoGate::Run([self](bool granted) {
        // Runs whether or not the video was granted.
        LevelManager::StopHorizontalMovement();
        if (!granted) return;
        // Paid without checking self, so the hearts arrive even if this object is gone by then;
        // only hiding it needs the object.
        if (IUIHub* hub = UIHub::Instance()) hub->HeartUpdate(GameConstant::HeartReward);
        AnalyticsTracking::TrackEvent(AnalyticsEvents::ShowRewardAds, AnalyticsParams::Position,
                                      RewardAdsPositions::AddHeartGamePlay);
        if (self) self->gameObject()->SetActive(false);
    });
}

void AdsHeart::OnTriggerEnter2D(host::Collider2D* other) {
    if (other && other->CompareTag("Player")) WatchAds();
}
