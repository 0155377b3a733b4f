/*
 * Delivers level events to listeners held in one list shared by the whole program. Trigger calls
 * the observer first, then walks a copy of the list, so handlers may register or unregister
 * freely. Entries are Refs that can turn null, and the calls that edit or count the list sweep
 * those out.
 */
#include "host/platformer/level_event.h"

#include <algorithm>

#include "host/engine/ref.h"

namespace host {
namespace {

std::vector<Ref<LevelEventListener>> g_listeners;
std::function<void(LevelEventType)> g_observer;

}  // namespace

std::string_view ToString(LevelEventType type) {
    // Indexed by the enum's value, so the order here must match LevelEventType.
    static constexpr std::string_view kNames[] = {"SpawnCharacterStarts",
                                                  "LevelStart",
                                                  "LevelComplete",
                                                  "LevelEnd",
                                                  "Pause",
                                                  "UnPause",
                                                  "PlayerDeath",
                                                  "Respawn",
                                                  "StarPicked",
                                                  "GameOver",
                                                  "CharacterSwitch",
                                                  "CharacterSwap",
                                                  "TogglePause",
                                                  "LoadNextScene",
                                                  "ChangeSkin",
                                                  "AdsUnavailble"};
    // A negative value becomes a huge index in this unsigned cast, so the single upper check below
    // also catches it.
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(kNames) ? kNames[index] : std::string_view("Unknown");
}

void LevelEventBus::Trigger(LevelEventType type) {
    if (g_observer) g_observer(type);
    // Listeners registered at this moment hear it, even if one of them unregisters another.
    const auto listeners = g_listeners;
    const LevelEvent event{type};
    // Each listener is checked just before its call, so one disabled by an earlier listener is
    // skipped. One that registers during the event hears only the next.
    for (const auto& ref : listeners)
        if (LevelEventListener* l = ref.get(); l && l->isActiveAndEnabled()) l->OnLevelEvent(event);
}

void LevelEventBus::Register(LevelEventListener* listener) {
    std::erase_if(g_listeners, [](const auto& r) { return !r; });
    g_listeners.emplace_back(listener);
}

void LevelEventBus::Unregister(LevelEventListener* listener) {
    std::erase_if(g_listeners, [listener](const auto& r) { return !r || r.get() == listener; });
}

void LevelEventBus::SetObserver(std::function<void(LevelEventType)> observer) {
    g_observer = std::move(observer);
}

// Sweeps dead entries first, so the count covers only listeners that still exist.
int LevelEventBus::ListenerCount() {
    std::erase_if(g_listeners, [](const auto& r) { return !r; });
    return static_cast<int>(g_listeners.size());
}

}  // namespace host
