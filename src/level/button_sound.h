#pragma once

#include <memory>

#include "host/engine/object.h"

namespace host {
class AudioClip;
}

/// Bound to buttons: plays a click through the sound manager.
class ButtonSound : public host::Behaviour {
public:
    std::shared_ptr<host::AudioClip> soundfx;
    bool loop = false;

    /// Plays soundfx when the sound manager exists and a clip is set.
    void PlaySound();
};
