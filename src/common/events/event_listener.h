#pragma once

#include <memory>
#include <string>

#include "common/events/event.h"
#include "common/events/i_event_listener.h"
#include "host/engine/log.h"
#include "host/engine/object.h"
#include "host/engine/type_name.h"

namespace Harlune::Common::EventsSystem {

/// Base of the typed listeners: joins the channel returned by Event() at every activation,
/// leaves it at every deactivation, and hands each raise to OnEventRaised. A derived listener
/// that overrides OnEnable or OnDisable calls these first.
template <class T>
class EventListener : public host::Behaviour, public IEventListener<T> {
public:
    /// The channel to listen to (the derived listener's channel field); may be empty.
    virtual std::shared_ptr<EventsSystem::Event<T>> Event() const = 0;

    void OnEnable() override {
        std::shared_ptr<EventsSystem::Event<T>> channel = Event();
        if (!channel) {
            host::Log::Warning(host::DemangledName(typeid(*this)) + " on \"" + gameObject()->name +
                               "\" has no channel to listen to");
            return;
        }
        channel->Register(this);
        registeredTo_ = std::move(channel);
    }

    void OnDisable() override {
        if (!registeredTo_) return;
        registeredTo_->Unregister(this);
        registeredTo_.reset();
    }

    void OnEventRaised(T value) override = 0;

private:
    // The channel joined in OnEnable, so OnDisable leaves that one even if the field changed.
    std::shared_ptr<EventsSystem::Event<T>> registeredTo_;
};

}  // namespace Harlune::Common::EventsSystem
