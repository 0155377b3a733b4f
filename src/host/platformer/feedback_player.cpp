/*
 * Records effects as entries of one list and replays them in order on demand. Each Add method
 * fills just the fields its kind needs, and Play switches on that kind. Flashes outlast the call:
 * Flash tints the sprite and stores its earlier colour in flashes_, Update counts the time down,
 * and Update or OnDisable puts the colour back.
 */
#include "host/platformer/feedback_player.h"

#include <utility>

#include "host/audio/audio_clip.h"
#include "host/engine/time.h"
#include "host/platformer/camera_controller.h"
#include "host/platformer/particle_burst.h"
#include "host/render/sprite_renderer.h"
#include "host/services/vibrator_device.h"

namespace host {

// The entry shares ownership of the clip, while renderers and bursts are held by Ref and checked
// before use.
void FeedbackPlayer::AddSound(std::shared_ptr<AudioClip> clip) {
    Feedback f;
    f.kind = Feedback::Kind::Sound;
    f.clip = std::move(clip);
    feedbacks_.push_back(std::move(f));
}

void FeedbackPlayer::AddFlash(SpriteRenderer* renderer, Color color, float durationSeconds) {
    Feedback f;
    f.kind = Feedback::Kind::Flash;
    f.renderer = renderer;
    f.color = color;
    f.durationSeconds = durationSeconds;
    feedbacks_.push_back(std::move(f));
}

void FeedbackPlayer::AddCameraShake(float amplitude, float durationSeconds) {
    Feedback f;
    f.kind = Feedback::Kind::Shake;
    f.amplitude = amplitude;
    f.durationSeconds = durationSeconds;
    feedbacks_.push_back(std::move(f));
}

void FeedbackPlayer::AddParticles(ParticleBurst* burst) {
    Feedback f;
    f.kind = Feedback::Kind::Particles;
    f.burst = burst;
    feedbacks_.push_back(std::move(f));
}

void FeedbackPlayer::AddVibrate(std::int64_t milliseconds) {
    Feedback f;
    f.kind = Feedback::Kind::Vibrate;
    f.milliseconds = milliseconds;
    feedbacks_.push_back(std::move(f));
}

void FeedbackPlayer::AddCall(std::function<void()> call) {
    Feedback f;
    f.kind = Feedback::Kind::Call;
    f.call = std::move(call);
    feedbacks_.push_back(std::move(f));
}

// Without a position, bursts play wherever their objects already are.
void FeedbackPlayer::PlayFeedbacks() { Play(nullptr); }

void FeedbackPlayer::PlayFeedbacks(Vector3 position) { Play(&position); }

void FeedbackPlayer::Flash(const Feedback& feedback) {
    SpriteRenderer* renderer = feedback.renderer.get();
    if (!renderer) return;
    for (auto& flash : flashes_) {
        // The search by renderer keeps at most one active flash for each sprite.
        if (flash.renderer.get() != renderer) continue;
        // A flash over a flash keeps the colour from before the first one, so two quick
        // hits do not leave the sprite tinted.
        renderer->color = feedback.color;
        // The time is replaced, not added: 0.1 s left and a new 0.5 s flash give 0.5 s, and a
        // shorter flash shortens it.
        flash.secondsLeft = feedback.durationSeconds;
        return;
    }
    // The current colour must be stored before the next line tints the sprite, or the tint itself
    // would be restored later.
    flashes_.push_back({renderer, renderer->color, feedback.durationSeconds});
    renderer->color = feedback.color;
}

void FeedbackPlayer::Update() {
    for (auto& flash : flashes_) {
        flash.secondsLeft -= Time::deltaTime;
        if (flash.secondsLeft <= 0 && flash.renderer) flash.renderer->color = flash.base;
    }
    // The test matches the one in the loop, so an entry leaves only after its colour was restored
    // or its renderer is gone. A flash of zero duration lasts until the next Update.
    std::erase_if(flashes_, [](const ActiveFlash& f) { return f.secondsLeft <= 0 || !f.renderer; });
}

void FeedbackPlayer::OnDisable() {
    // Restores every tint now, so that no sprite stays coloured while this component is disabled.
    for (auto& flash : flashes_)
        if (flash.renderer) flash.renderer->color = flash.base;
    flashes_.clear();
}

void FeedbackPlayer::Play(const Vector3* position) {
    if (!isActiveAndEnabled()) return;
    // A Call feedback runs inside this loop, so it must not add feedbacks to the same player:
    // growing the vector would invalidate the iteration.
    for (const auto& f : feedbacks_) {
        switch (f.kind) {
            case Feedback::Kind::Sound:
                if (f.clip && playSound) playSound(*f.clip);
                break;
            case Feedback::Kind::Flash:
                Flash(f);
                break;
            case Feedback::Kind::Shake:
                // The camera is looked up at play time, so the entry holds no reference to one.
                if (CameraController* camera = CameraController::Instance())
                    camera->Shake(f.amplitude, f.durationSeconds);
                break;
            case Feedback::Kind::Particles:
                if (ParticleBurst* burst = f.burst.get()) {
                    if (position) burst->transform().SetPosition(*position);
                    burst->Play();
                }
                break;
            case Feedback::Kind::Vibrate:
                VibratorDevice::Vibrate(f.milliseconds);
                break;
            case Feedback::Kind::Call:
                if (f.call) f.call();
                break;
        }
    }
}

}  // namespace host
