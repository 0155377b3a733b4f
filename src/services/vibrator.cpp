/*
 * Passes vibration requests to the device; the setting gates starting one, not cancelling it.
 */
#include "services/vibrator.h"

#include "game_state/game_constant.h"
#include "host/services/vibrator_device.h"

void Vibrator::Vibrate(std::int64_t milliseconds) {
    if (!GameConstant::isVibrate) return;
    host::VibratorDevice::Vibrate(milliseconds);
}

void Vibrator::Cancel() { host::VibratorDevice::Cancel(); }
