#pragma once

#include <memory>

#include "host/engine/object.h"

namespace Harlune::Common::EventsSystem {
class GameEvent;
}

namespace host {
class Collider2D;
}

/// An in-level offer: watching a rewarded video switches the coin magnet on.
class AdsMagnet : public host::Behaviour {
public:
    /// Raised when the reward is granted (UsingMagnet listens).
    std::shared_ptr<Harlune::Common::EventsSystem::GameEvent> eventMagnet;

    /// Runs the rewarded-video gate; a granted video pays out and removes the offer.
    void WatchAds();
    /// A collider tagged "Player" entering the offer's area runs WatchAds.
    void OnTriggerEnter2D(host::Collider2D* other) override;
};
