#pragma once

#include "host/engine/object.h"

namespace host {
class Collider2D;
}

/// An in-level offer: watching a rewarded video grants GameConstant::HeartReward hearts.
class AdsHeart : public host::Behaviour {
public:
    /// Runs the rewarded-video gate; a granted video pays out and removes the offer.
    void WatchAds();
    /// A collider tagged "Player" entering the offer's area runs WatchAds.
    void OnTriggerEnter2D(host::Collider2D* other) override;
};
