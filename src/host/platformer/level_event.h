#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "host/engine/object.h"

namespace host {

/// The kinds carried by the level-event bus. Values are fixed: stored and logged as numbers.
enum class LevelEventType : std::int32_t {
    SpawnCharacterStarts = 0,
    LevelStart = 1,
    LevelComplete = 2,
    LevelEnd = 3,
    Pause = 4,
    UnPause = 5,
    PlayerDeath = 6,
    Respawn = 7,
    StarPicked = 8,
    GameOver = 9,
    CharacterSwitch = 10,
    CharacterSwap = 11,
    TogglePause = 12,
    LoadNextScene = 13,
    ChangeSkin = 14,
    AdsUnavailble = 15,
};

/// The kind's name as written in the source ("LevelComplete").
std::string_view ToString(LevelEventType type);

/// One raised level event.
struct LevelEvent {
    LevelEventType EventType;
};

class LevelEventListener;

/// The level-event bus: a raised event reaches, synchronously, every listener registered at
/// that moment. Listeners register while they are active.
class LevelEventBus {
public:
    static void Trigger(LevelEventType type);
    static void Register(LevelEventListener* listener);
    static void Unregister(LevelEventListener* listener);
    /// Sees every raised event first (the program's --trace); empty to stop.
    static void SetObserver(std::function<void(LevelEventType)> observer);
    static int ListenerCount();
};

/// A component that hears level events while it is active.
class LevelEventListener : public Behaviour {
public:
    /// Subclasses that override OnEnable/OnDisable call these first.
    void OnEnable() override { LevelEventBus::Register(this); }
    void OnDisable() override { LevelEventBus::Unregister(this); }
    virtual void OnLevelEvent(const LevelEvent& event) = 0;
};

}  // namespace host
