#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {

class Sprite;
class SpriteRenderer;

/// On the object of a SpriteRenderer: Flash() lays a white copy of the sprite it shows over
/// it, fading out over Duration seconds, so a struck enemy lights up for an instant. The
/// white copies are given per sprite; a sprite without one does not flash.
class HitFlash : public Behaviour {
public:
    /// Seconds from full flash to none.
    float Duration = 0.12f;
    /// The copy's opacity at the start of a flash.
    float StartAlpha = 0.9f;
    /// Each sprite the renderer may show, with its white copy.
    std::vector<std::pair<std::shared_ptr<Sprite>, std::shared_ptr<Sprite>>> Silhouettes;

    /// Starts (or restarts) a flash.
    void Flash();
    bool Flashing() const { return left_ > 0; }
    /// The child "Flash" that draws the copy.
    SpriteRenderer* Overlay() const { return overlay_.get(); }

    /// Makes the child "Flash" (drawn just above the renderer, hidden until a flash).
    void Awake() override;
    /// Follows the sprite, facing and opacity the renderer has after this frame's animation.
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Hide();

    Ref<SpriteRenderer> source_;
    Ref<SpriteRenderer> overlay_;
    float left_ = 0;  // seconds of flash left
};

}  // namespace host
