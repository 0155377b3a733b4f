#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {

class AudioClip;
class ParticleBurst;
class SpriteRenderer;

/// An ordered list of small effects played together on an event (a pickup, a hit, a jump):
/// sounds, a colour flash, a camera shake, particles, a vibration and plain calls.
class FeedbackPlayer : public Behaviour {
public:
    /// How sounds are played; the game sets it to its sound manager. Empty: sounds are skipped.
    static inline std::function<void(const AudioClip&)> playSound;

    /// Plays the clip through playSound (a null clip is skipped).
    void AddSound(std::shared_ptr<AudioClip> clip);
    /// Tints renderer with color for durationSeconds, then puts its own colour back.
    void AddFlash(SpriteRenderer* renderer, Color color, float durationSeconds);
    /// Shakes the level camera (CameraController::Instance()), if there is one.
    void AddCameraShake(float amplitude, float durationSeconds);
    /// Plays the burst; with a position, the burst's object moves there first.
    void AddParticles(ParticleBurst* burst);
    /// Vibrates the device for that many milliseconds.
    void AddVibrate(std::int64_t milliseconds);
    void AddCall(std::function<void()> call);

    /// Plays every feedback in the order they were added. Does nothing while disabled.
    void PlayFeedbacks();
    /// The same, with the position-bound feedbacks (particles) placed at position.
    void PlayFeedbacks(Vector3 position);
    int FeedbackCount() const { return static_cast<int>(feedbacks_.size()); }

    void Update() override;
    void OnDisable() override;

private:
    struct Feedback {
        enum class Kind { Sound, Flash, Shake, Particles, Vibrate, Call };
        Kind kind = Kind::Call;
        std::shared_ptr<AudioClip> clip;
        Ref<SpriteRenderer> renderer;
        Ref<ParticleBurst> burst;
        Color color;
        float amplitude = 0;
        float durationSeconds = 0;
        std::int64_t milliseconds = 0;
        std::function<void()> call;
    };
    void Play(const Vector3* position);
    void Flash(const Feedback& feedback);

    struct ActiveFlash {
        Ref<SpriteRenderer> renderer;
        Color base;
        float secondsLeft = 0;
    };
    std::vector<Feedback> feedbacks_;
    std::vector<ActiveFlash> flashes_;
};

}  // namespace host
