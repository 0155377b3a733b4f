#pragma once

#include <functional>

#include "host/engine/math.h"
#include "host/platform/clock.h"

namespace host {
class GameObject;
}

/// The run's shared game state (never saved), the scene and key names, and a few helpers.
class GameConstant {
public:
    // Run state: process lifetime, reset only by a new start.
    static inline int idCurrentLevel = 0;
    static inline int coinClaimLevelPlay = 0;
    static inline bool isFinishLevel = false;
    static inline bool isSkinUnlock = false;
    static inline bool isWeaponUnlock = false;
    static inline bool isVibrate = false;

    static constexpr const char* SplashScene = "Splash Scene";
    static constexpr const char* MainMenu = "Main Menu";
    static constexpr const char* GamePlay = "Game Play";
    static constexpr const char* TrySkin = "Try Skin";
    static constexpr const char* TryWeapon = "Try Weapon";
    static constexpr const char* adsCount = "adsCount";
    /// Hearts granted by each heart reward of an ad.
    static inline int HeartReward = 2;

    /// True when the network is reachable in any way.
    static bool Internet();
    /// Tweens the object's local position to `to` (default easing); onComplete(true) at the end.
    static void EffectMove(host::GameObject* object, host::Vector3 to, float durationSeconds,
                           std::function<void(bool)> onComplete);
    static void EffectScale(host::GameObject* object, host::Vector3 to, float durationSeconds,
                            std::function<void(bool)> onComplete);
    /// Today at 23:59:59 local time.
    static host::DateTime GetTomorrowTimeStamp();
    /// "next_time" read back; the smallest date-time when absent, empty or unreadable.
    static host::DateTime GetTimeDailyBonus();
    /// The daily-reward day due (1..7), or -1 when today's was claimed or the clock went back.
    static int GetDayRewards();

    /// Back to the start values (a new run; tests).
    static void ResetRunState();
};
