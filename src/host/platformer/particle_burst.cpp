/*
 * Plays a burst of sprites held as reusable child objects. Play builds them once, and Launch shows
 * them and resets the clock. Update then advances the time and has Place compute every position
 * and opacity from it, until the burst stops or loops.
 */
#include "host/platformer/particle_burst.h"

#include <cmath>
#include <numbers>

#include "host/engine/scene_manager.h"
#include "host/engine/time.h"
#include "host/render/sprite_renderer.h"

namespace host {

GameObject* ParticleBurst::Particle(int index) const {
    if (index < 0 || index >= ParticleCount()) return nullptr;
    return particles_[index].object.get();
}

void ParticleBurst::Build() {
    // Particles are built only while the list is empty, so later changes to Count, Speed, Size or
    // sprite do not reach existing ones.
    if (!particles_.empty() || Count <= 0) return;
    particles_.reserve(Count);
    // A fixed, seeded spread: evenly spaced directions, each nudged and sped a little.
    unsigned state = Seed == 0 ? 1 : Seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, giving a value from 0 up to but not including 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < Count; ++i) {
        GameObject* object = CreateGameObject(gameObject()->name + " Particle", gameObject());
        object->transform.localScale = {Size, Size, 1};
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite = sprite;
        renderer->color = color;
        renderer->sortingOrder = SortingOrder;
        object->SetActive(false);
        // With Count 8 the directions lie 45 degrees apart, each turned by less than 22.5, so
        // their order is kept.
        const float angle = 2 * std::numbers::pi_v<float> * (i + 0.5f * next()) / Count;
        // Between 0.7 and 1.3 times Speed: 2.1 to 3.9 for a Speed of 3.
        const float speed = Speed * (0.7f + 0.6f * next());
        particles_.push_back(
            {object, renderer, {std::cos(angle) * speed, std::sin(angle) * speed}});
    }
}

void ParticleBurst::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleBurst::Play() {
    Build();
    Launch();
}

void ParticleBurst::Launch() {
    playing_ = true;
    elapsed_ = 0;
    for (auto& p : particles_)
        if (p.object) p.object->SetActive(true);
    // Puts the particles back at the centre with full opacity, clearing what the last burst left.
    Place(0);
}

void ParticleBurst::Stop() {
    playing_ = false;
    for (auto& p : particles_)
        if (p.object) p.object->SetActive(false);
}

void ParticleBurst::Place(float t) {
    // Particles are children of the burst, so they move in its local space; the parent's
    // scale is undone so a scaled pickup does not stretch its sparkle.
    const Vector3 scale = transform().localScale;
    const float sx = scale.x == 0 ? 1 : 1 / scale.x;
    const float sy = scale.y == 0 ? 1 : 1 / scale.y;
    // At 0.15 of 0.6 seconds the fade is 0.75. A Duration of zero gives 0 instead of dividing by
    // it.
    const float fade = Duration > 0 ? std::max(0.0f, 1 - t / Duration) : 0;
    for (auto& p : particles_) {
        if (!p.object) continue;
        const float x = p.velocity.x * t;
        // Computed from the total time rather than step by step, so the path does not depend on
        // the frame rate.
        const float y = p.velocity.y * t - 0.5f * Gravity * t * t;
        p.object->transform.localPosition = {x * sx, y * sy, 0};
        if (p.renderer) p.renderer->color.a = color.a * fade;
    }
}

void ParticleBurst::Update() {
    if (!playing_) return;
    elapsed_ += Time::deltaTime;
    if (elapsed_ >= Duration) {
        if (loop) {
            Launch();
        } else {
            Stop();
        }
        return;
    }
    Place(elapsed_);
}

void ParticleBurst::OnDestroy() { particles_.clear(); }

}  // namespace host
