#pragma once

#include <memory>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class AudioClip;
class GameObject;
}  // namespace host

/// Ticks as a turning wheel carries each sector border past its pointer: one sound each
/// time the wheel's rotation crosses a border, so a fast spin rattles and a slow one clicks.
class WheelTick : public host::Behaviour {
public:
    host::Ref<host::GameObject> wheel;  ///< the rotating object
    std::shared_ptr<host::AudioClip> tick;
    float sectorDegrees = 45;
    /// Rotation of the first border from the pointer, degrees.
    float borderOffsetDegrees = 22.5f;

    int ticks = 0;  ///< how many ticks played since the component was made

    void OnEnable() override;
    /// Compares the rotation with last frame's, after the wheel moved.
    void LateUpdate() override;

private:
    long Border() const;
    long lastBorder_ = 0;
};
