#pragma once

#include <memory>

#include "common/events/event.h"

/// The run-time skin record (game_state); channels only pass it along.
struct EquipmentModelRealTime;

namespace Harlune::Common::EventsSystem {

/// A channel carrying a bool.
class BooleanEvent : public Event<bool> {};
/// A channel carrying an int (the coin-change channel: minus a price, or a reward).
class IntegerEvent : public Event<int> {};
/// A channel carrying a float.
class FloatEvent : public Event<float> {};
/// A channel carrying a skin record (the try-skin channel).
class EquipmentEvent : public Event<std::shared_ptr<EquipmentModelRealTime>> {};

}  // namespace Harlune::Common::EventsSystem
