/*
 * Counts vibrations and cancels in process-wide state and passes them to the rumble output, with
 * an optional observer told of vibrations first.
 */
#include "host/services/vibrator_device.h"

#include <utility>

namespace host {
namespace {

VibratorCalls g_calls;
RumbleOutput* g_output = nullptr;
std::function<void(std::int64_t)> g_observer;

}  // namespace

void VibratorDevice::Vibrate(std::int64_t milliseconds) {
    // Such a call is not counted and reaches neither observer nor output.
    if (milliseconds <= 0) return;
    ++g_calls.vibrations;
    g_calls.lastMilliseconds = milliseconds;
    if (g_observer) g_observer(milliseconds);
    if (g_output) g_output->Rumble(milliseconds);
}

void VibratorDevice::Cancel() {
    ++g_calls.cancels;
    if (g_output) g_output->StopRumble();
}

const VibratorCalls& VibratorDevice::Calls() { return g_calls; }

// The output and the observer stay set.
void VibratorDevice::Reset() { g_calls = {}; }

void VibratorDevice::SetOutput(RumbleOutput* output) { g_output = output; }

RumbleOutput* VibratorDevice::Output() { return g_output; }

void VibratorDevice::SetObserver(std::function<void(std::int64_t)> observer) {
    g_observer = std::move(observer);
}

}  // namespace host
