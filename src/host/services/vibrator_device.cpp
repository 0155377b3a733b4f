#include "host/services/vibrator_device.h"

namespace host {
namespace {

VibratorCalls g_calls;

}  // namespace

void VibratorDevice::Vibrate(std::int64_t milliseconds) {
    if (milliseconds <= 0) return;
    ++g_calls.vibrations;
    g_calls.lastMilliseconds = milliseconds;
}

void VibratorDevice::Cancel() { ++g_calls.cancels; }

const VibratorCalls& VibratorDevice::Calls() { return g_calls; }

void VibratorDevice::Reset() { g_calls = {}; }

}  // namespace host
