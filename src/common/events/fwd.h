#pragma once

// Forward declarations for headers that only hold channels or listeners by pointer.

struct EquipmentModelRealTime;

namespace Harlune::Common::EventsSystem {

template <class... T>
class IEventListener;
class GameEvent;
template <class T>
class Event;
class BooleanEvent;
class IntegerEvent;
class FloatEvent;
class EquipmentEvent;
class GameEventListener;
template <class T>
class EventListener;
class BooleanEventListener;
class IntegerEventListener;
class FloatEventListener;
class EquipmentEventListener;

}  // namespace Harlune::Common::EventsSystem
