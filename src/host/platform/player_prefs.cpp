/*
 * Forwards static preference calls to whichever store is current. Reads go straight to Store,
 * while writes and deletes pass through Guard, which applies the shared failure handler. The state
 * sits in function-local statics, built on first use, so calls made during static initialization
 * work too.
 */
#include "host/platform/player_prefs.h"

#include "host/platform/sqlite_preferences.h"

namespace host {
namespace {

// Returns a reference to the pointer itself so that Use can assign through it.
PreferencesStore*& Current() {
    static PreferencesStore* current = nullptr;
    return current;
}

MemoryPreferences& Fallback() {
    // Lives until the program ends, so values written here are still there when Use(nullptr)
    // returns to it.
    static MemoryPreferences fallback;
    return fallback;
}

WriteFailureHandler& FailureHandler() {
    static WriteFailureHandler handler;
    return handler;
}

template <class Write>
void Guard(std::string_view key, Write write) {
    GuardWrite(FailureHandler(), key, write);
}

}  // namespace

void PlayerPrefs::SetWriteFailureHandler(
    std::function<void(std::string_view key, std::string_view message)> handler) {
    FailureHandler() = std::move(handler);
}

void PlayerPrefs::Use(PreferencesStore* store) { Current() = store; }

PreferencesStore& PlayerPrefs::Store() { return Current() ? *Current() : Fallback(); }

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t fallback) {
    return Store().GetInt(key, fallback);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, fallback);
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    // Store() is looked up inside the lambda, so the write goes to the store current at that
    // moment.
    Guard(key, [&] { Store().SetInt(key, value); });
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Guard(key, [&] { Store().SetString(key, value); });
}

bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }

void PlayerPrefs::DeleteKey(std::string_view key) {
    Guard(key, [&] { Store().DeleteKey(key); });
}

}  // namespace host
