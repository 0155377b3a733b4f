#pragma once

#include <cstdint>
#include <functional>

namespace host {

/// What the game asked of the vibrator in this run.
struct VibratorCalls {
    int vibrations = 0;
    std::int64_t lastMilliseconds = 0;
    int cancels = 0;
};

/// Something on this machine that can shake in the player's hands (a gamepad's motors).
class RumbleOutput {
public:
    virtual ~RumbleOutput() = default;
    virtual void Rumble(std::int64_t milliseconds) = 0;
    virtual void StopRumble() = 0;
};

/// The device's vibrator. On the desktop it records the calls and passes them on to the
/// rumble output, when there is one (the input manager's gamepads). Main thread only.
class VibratorDevice {
public:
    /// Vibrates for that many milliseconds (a value that is not positive does nothing).
    static void Vibrate(std::int64_t milliseconds);
    /// Stops a vibration in progress.
    static void Cancel();
    static const VibratorCalls& Calls();
    /// Forgets the calls (tests).
    static void Reset();
    /// Where later vibrations also go (nullptr: nowhere). The output must outlive its use
    /// or be unset first.
    static void SetOutput(RumbleOutput* output);
    static RumbleOutput* Output();
    /// Told of every vibration as it starts (--trace prints them); nullptr: nobody.
    static void SetObserver(std::function<void(std::int64_t milliseconds)> observer);
};

}  // namespace host
