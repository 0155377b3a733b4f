#pragma once

#include <cstdint>

/// The game's vibration service; obeys the vibration setting.
class Vibrator {
public:
    /// Vibrates for that many milliseconds when GameConstant::isVibrate; otherwise nothing.
    static void Vibrate(std::int64_t milliseconds);
    static void Cancel();
    static bool IsDevice() { return true; }
};
