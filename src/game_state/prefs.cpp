/*
 * Passes two integer counters straight to and from the secure store, keeping no copy; a counter
 * that was never written reads as 0.
 */
#include "game_state/prefs.h"

#include "game_state/game_constant.h"
#include "host/platform/tamper_resistant_store.h"

int Prefs::AdsCount() { return host::SecurePrefs::GetInt(GameConstant::adsCount, 0); }
void Prefs::SetAdsCount(int value) { host::SecurePrefs::SetInt(GameConstant::adsCount, value); }
int Prefs::CountWatchVideo() { return host::SecurePrefs::GetInt("Count_WatchVideo", 0); }
void Prefs::SetCountWatchVideo(int value) { host::SecurePrefs::SetInt("Count_WatchVideo", value); }
