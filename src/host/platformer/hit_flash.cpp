/*
 * Draws a fading copy of a sprite on a child object. Flash only sets the time left. LateUpdate
 * then finds the copy for the sprite now shown, mirrors the source renderer and counts the time
 * down. Hide ends a flash from any path by clearing both the timer and the overlay.
 */
#include "host/platformer/hit_flash.h"

#include <algorithm>

#include "host/engine/scene.h"
#include "host/engine/time.h"
#include "host/render/sprite_renderer.h"

namespace host {

void HitFlash::Awake() {
    source_ = gameObject()->GetComponent<SpriteRenderer>();
    GameObject* child = gameObject()->scene()->CreateGameObject("Flash", gameObject());
    child->layer = gameObject()->layer;
    auto* overlay = child->AddComponent<SpriteRenderer>();
    overlay_ = overlay;
    Hide();
}

void HitFlash::Flash() {
    if (!isActiveAndEnabled() || Duration <= 0) return;
    left_ = Duration;  // shown from this frame's LateUpdate
}

void HitFlash::LateUpdate() {
    SpriteRenderer* overlay = overlay_.get();
    const SpriteRenderer* source = source_.get();
    if (!overlay) return;
    if (left_ <= 0) {
        if (overlay->enabled()) Hide();
        return;
    }
    std::shared_ptr<Sprite> white;
    if (source)
        for (const auto& [sprite, copy] : Silhouettes)
            if (sprite == source->sprite) white = copy;
    // A sprite without a copy, or a hidden source, ends the flash for good, since Hide also zeroes
    // the time left.
    if (!source || !white || !source->enabled()) {
        Hide();
        return;
    }
    overlay->sprite = std::move(white);
    overlay->flipX = source->flipX;
    overlay->flipY = source->flipY;
    overlay->sortingLayer = source->sortingLayer;
    overlay->sortingOrder = source->sortingOrder;  // the later in the hierarchy: on top
    // With StartAlpha 0.9, Duration 0.12 and 0.06 left, the overlay gets 0.45 of the source's
    // alpha.
    overlay->color.a = source->color.a * StartAlpha * std::clamp(left_ / Duration, 0.0f, 1.0f);
    overlay->SetEnabled(true);
    left_ -= Time::deltaTime;
    if (left_ <= 0) left_ = 0;
}

void HitFlash::OnDisable() { Hide(); }

void HitFlash::Hide() {
    left_ = 0;
    if (SpriteRenderer* overlay = overlay_.get()) {
        overlay->color.a = 0;  // a flicker that shows renderers again leaves it unseen
        overlay->SetEnabled(false);
    }
}

}  // namespace host
