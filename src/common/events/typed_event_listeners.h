#pragma once

#include <memory>

#include "common/events/event_listener.h"
#include "common/events/typed_events.h"
#include "host/engine/responses.h"

namespace Harlune::Common::EventsSystem {

/// Designer-bound responses taking the payload of a typed channel.
using BooleanResponseEvent = host::Responses<bool>;
using IntegerResponseEvent = host::Responses<int>;
using FloatResponseEvent = host::Responses<float>;
using EquipmentResponseEvent = host::Responses<std::shared_ptr<EquipmentModelRealTime>>;

// Each listener takes its channel as an optional constructor argument so that a builder can
// wire it before the first OnEnable (AddComponent wakes the component at once).

/// Forwards every raise of a bool channel to its responses.
class BooleanEventListener : public EventListener<bool> {
public:
    BooleanEventListener() = default;
    explicit BooleanEventListener(std::shared_ptr<BooleanEvent> channel)
        : booleanEvent(std::move(channel)) {}

    std::shared_ptr<BooleanEvent> booleanEvent;
    BooleanResponseEvent responseEvent;

    std::shared_ptr<EventsSystem::Event<bool>> Event() const override { return booleanEvent; }
    void OnEventRaised(bool value) override { responseEvent.Invoke(value); }
};

/// Forwards every raise of an int channel to its responses. Its channel field is named like
/// its type.
class IntegerEventListener : public EventListener<int> {
public:
    IntegerEventListener() = default;
    explicit IntegerEventListener(std::shared_ptr<EventsSystem::IntegerEvent> channel)
        : IntegerEvent(std::move(channel)) {}

    std::shared_ptr<EventsSystem::IntegerEvent> IntegerEvent;
    IntegerResponseEvent responseEvent;

    std::shared_ptr<EventsSystem::Event<int>> Event() const override { return IntegerEvent; }
    void OnEventRaised(int value) override { responseEvent.Invoke(value); }
};

/// Forwards every raise of a float channel to its responses.
class FloatEventListener : public EventListener<float> {
public:
    FloatEventListener() = default;
    explicit FloatEventListener(std::shared_ptr<FloatEvent> channel)
        : floatEvent(std::move(channel)) {}

    std::shared_ptr<FloatEvent> floatEvent;
    FloatResponseEvent responseEvent;

    std::shared_ptr<EventsSystem::Event<float>> Event() const override { return floatEvent; }
    void OnEventRaised(float value) override { responseEvent.Invoke(value); }
};

/// Forwards every raise of a skin channel to its responses.
class EquipmentEventListener : public EventListener<std::shared_ptr<EquipmentModelRealTime>> {
public:
    EquipmentEventListener() = default;
    explicit EquipmentEventListener(std::shared_ptr<EquipmentEvent> channel)
        : equipmentEvent(std::move(channel)) {}

    std::shared_ptr<EquipmentEvent> equipmentEvent;
    EquipmentResponseEvent responseEvent;

    std::shared_ptr<EventsSystem::Event<std::shared_ptr<EquipmentModelRealTime>>> Event()
        const override {
        return equipmentEvent;
    }
    void OnEventRaised(std::shared_ptr<EquipmentModelRealTime> value) override {
        responseEvent.Invoke(std::move(value));
    }
};

}  // namespace Harlune::Common::EventsSystem
