#pragma once

#include <memory>
#include <vector>

#include "host/engine/object.h"
#include "host/engine/ref.h"

struct EquipmentModelRealTime;
struct RealTimeCostumeData;

namespace Harlune::Common::EventsSystem {
class EquipmentEvent;
}

namespace host {
class Collider2D;
class SpriteRenderer;
}  // namespace host

/// An in-level offer: watching a rewarded video lets the hero wear a premium or still
/// locked skin for the rest of the level.
class AdsTrySkin : public host::Behaviour {
public:
    /// Raised with the offered skin when the reward is granted.
    std::shared_ptr<Harlune::Common::EventsSystem::EquipmentEvent> skinEvent;
    std::shared_ptr<RealTimeCostumeData> costumes;
    /// Shows the offered skin's head icon.
    host::Ref<host::SpriteRenderer> icon;
    /// The candidate skins, filled before the first frame.
    std::vector<std::shared_ptr<EquipmentModelRealTime>> equipmentModels;
    /// The offered skin; empty when no skin qualifies.
    std::shared_ptr<EquipmentModelRealTime> model;

    /// Runs the rewarded-video gate; a granted video pays out and removes the offer.
    void WatchAds();
    /// A collider tagged "Player" entering the offer's area runs WatchAds.
    void OnTriggerEnter2D(host::Collider2D* other) override;
    /// Picks the offered skin at random among the candidates.
    void Start() override;
};
