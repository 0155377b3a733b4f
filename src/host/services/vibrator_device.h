#pragma once

#include <cstdint>

namespace host {

/// What the game asked of the vibrator in this run.
struct VibratorCalls {
    int vibrations = 0;
    std::int64_t lastMilliseconds = 0;
    int cancels = 0;
};

/// The device's vibrator. On the desktop it records the calls; a connected gamepad's rumble
/// is the intended output. Main thread only.
class VibratorDevice {
public:
    /// Vibrates for that many milliseconds (a value that is not positive does nothing).
    static void Vibrate(std::int64_t milliseconds);
    /// Stops a vibration in progress.
    static void Cancel();
    static const VibratorCalls& Calls();
    /// Forgets the calls (tests).
    static void Reset();
};

}  // namespace host
