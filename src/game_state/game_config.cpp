/*
 * Supplies the reminder schedule and texts, taking a stored preference first and a built-in text
 * otherwise. The six numbered getters all go through LocalPush.
 */
#include "game_state/game_config.h"

#include "host/platform/player_prefs.h"

namespace {

struct Setting {
    const char* key;
    const char* fallback;
};

// Entry k serves number k + 1, and LocalPush checks against a fixed 6, so the table and that limit
// must change together.
constexpr Setting kPushes[] = {
    {"LocalPush1", "Let's Play;The next challenge is waiting for you to overcome !"},
    {"LocalPush2", "Hurry up !;The Rewards of Victory await you !"},
    {"LocalPush3", "Take a break!; We is waiting ..."},
    {"LocalPush4", "Help me !!!;There are many monsters here."},
    {"LocalPush5", "We need you help;Play right Now !"},
    {"LocalPush6", "Buzz!; We missing you. Come back!"},
};

}  // namespace

std::string GameConfig::NotificationDay() {
    return host::PlayerPrefs::GetString("NotificationDay", "1,3,5,7,15,30");
}

std::string GameConfig::LocalPush(int number) {
    // Keeps the index inside the table: 3 reads entry 2, while 0 or 7 returns an empty string
    // before any access.
    if (number < 1 || number > 6) return {};
    const Setting& s = kPushes[number - 1];
    return host::PlayerPrefs::GetString(s.key, s.fallback);
}

std::string GameConfig::LocalPush1() { return LocalPush(1); }
std::string GameConfig::LocalPush2() { return LocalPush(2); }
std::string GameConfig::LocalPush3() { return LocalPush(3); }
std::string GameConfig::LocalPush4() { return LocalPush(4); }
std::string GameConfig::LocalPush5() { return LocalPush(5); }
std::string GameConfig::LocalPush6() { return LocalPush(6); }
