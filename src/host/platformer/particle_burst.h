#pragma once

#include <memory>
#include <vector>

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {

class Sprite;
class SpriteRenderer;

/// A handful of small sprites flying out of the object and fading away (a pickup sparkle,
/// a checkpoint glow). The particles are child objects made once; playing moves them on a
/// fixed, seeded pattern, so a burst looks the same every run and allocates nothing per frame.
class ParticleBurst : public Behaviour {
public:
    /// The picture of one particle; without it the particles are invisible but still move.
    std::shared_ptr<Sprite> sprite;
    Color color;
    int Count = 8;
    /// Seconds a particle lives.
    float Duration = 0.6f;
    /// Start speed in units per second.
    float Speed = 3;
    /// Downward pull in units per second squared (0: they fly straight).
    float Gravity = 0;
    /// Scale of each particle's object.
    float Size = 0.25f;
    int SortingOrder = 10;
    unsigned Seed = 1;
    /// Starts a burst at every activation.
    bool playOnEnable = false;
    /// Starts again as soon as a burst ends, until Stop().
    bool loop = false;

    /// Starts a burst from the object's position (a burst in progress starts over).
    void Play();
    /// Hides every particle at once and ends the loop.
    void Stop();
    bool IsPlaying() const { return playing_; }
    /// The particle objects (made at first Play or activation), for tests and tuning.
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    GameObject* Particle(int index) const;

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Particle_ {
        Ref<GameObject> object;
        Ref<SpriteRenderer> renderer;
        Vector2 velocity;
    };
    void Build();
    void Launch();
    void Place(float elapsedSeconds);

    std::vector<Particle_> particles_;
    bool playing_ = false;
    float elapsed_ = 0;
};

}  // namespace host
