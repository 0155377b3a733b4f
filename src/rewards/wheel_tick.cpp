/*
 * Turns the wheel's rotation into a sector number and ticks when that number changes between
 * frames.
 */
#include "rewards/wheel_tick.h"

#include <cmath>

#include "level/sound_manager.h"

void WheelTick::OnEnable() { lastBorder_ = Border(); }

// With the defaults, 20 degrees gives floor(42.5 / 45) = 0 and 30 gives floor(52.5 / 45) = 1.
long WheelTick::Border() const {
    if (!wheel || sectorDegrees <= 0) return 0;
    return std::lround(
        std::floor((wheel->transform.localRotationZ + borderOffsetDegrees) / sectorDegrees));
}

void WheelTick::LateUpdate() {
    const long border = Border();
    if (border == lastBorder_) return;
    lastBorder_ = border;
    ++ticks;
    if (SoundManager* sound = SoundManager::Instance(); sound && tick) sound->PlaySound(tick);
}
