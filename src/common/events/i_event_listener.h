#pragma once

namespace Harlune::Common::EventsSystem {

/// Receives the raises of a channel: IEventListener<> for a parameterless channel,
/// IEventListener<T> for a channel carrying a T. (One template serves both, since C++ has no
/// class and class template of the same name.)
template <class... T>
class IEventListener {
    static_assert(sizeof...(T) <= 1, "a channel carries at most one payload");

public:
    virtual ~IEventListener() = default;
    /// Called synchronously by the channel's raise; may register or unregister itself.
    virtual void OnEventRaised(T... value) = 0;
};

}  // namespace Harlune::Common::EventsSystem
