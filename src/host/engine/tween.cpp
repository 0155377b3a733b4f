/*
 * Moves values over time along easing curves. The factories wrap a setter in a Tween and hand it
 * to the current engine's TweenManager, which owns it and passes both time steps to Advance during
 * Update. Advance handles delay, loops and direction, and Evaluate turns the raw progress into the
 * eased fraction the setter gets. Finished, killed or orphaned tweens only set dead_; Update
 * erases them after its loop, so a kept Tween reference ends there.
 */
#include "host/engine/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "host/engine/engine.h"
#include "host/engine/object.h"

namespace host {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of the same steepness, each shifted to its own low point: 0, 0.75, 0.9375 and
// 0.984375. They meet at height 1: at t = 1 / 2.75 the first gives 7.5625 / 7.5625 = 1, and the
// second 0.25 + 0.75 = 1.
float OutBounce(float t) {
    const float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

}  // namespace

// Clamping keeps the square roots real and lets callers pass a progress slightly outside 0..1. The
// result can still leave that range: the Back and Elastic curves overshoot.
float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    const float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart:
            return std::pow(t, 4.0f);
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * std::pow(t, 4.0f) : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint:
            return std::pow(t, 5.0f);
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
        case Ease::InExpo:
            return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2
                            : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InElastic:
            if (t == 0 || t == 1) return t;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        case Ease::OutElastic:
            if (t == 0 || t == 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        case Ease::InOutElastic:
            if (t == 0 || t == 1) return t;
            return t < 0.5f
                       ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                       : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

std::string WithThousandsSeparators(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in wherever a multiple of three digits is left: for 12345, at i = 2 with
        // three left. The i > 0 test keeps 123456 from starting with one.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

void Tween::Kill(bool complete) {
    if (dead_) return;
    // Set before the callback runs, so a Kill from inside it returns at once. The tween stays in
    // the manager's list until the sweep at the end of Update.
    dead_ = true;
    if (complete) {
        // An even number of yoyo plays ends where it began, at 0; endless ones (-1) go to 1.
        // Without a target the setter is skipped, but the callback still runs.
        if (target_)
            setter_(Evaluate(ease_, loopType_ == LoopType::Yoyo && loops_ % 2 == 0 ? 0.0f : 1.0f));
        if (onComplete_) onComplete_();
    }
}

void Tween::Apply(float rawProgress) { setter_(Evaluate(ease_, rawProgress)); }

bool Tween::Advance(float scaledDt, float unscaledDt) {
    if (dead_) return false;
    if (!target_) {
        dead_ = true;  // the target went away: die silently
        return false;
    }
    // The first call only clears the flag and discards its time step, so the frame that created
    // the tween does not count against its delay or duration.
    if (fresh_) {
        fresh_ = false;
        return true;
    }
    float dt = unscaled_ ? unscaledDt : scaledDt;
    if (delay_ > 0) {
        delay_ -= dt;
        if (delay_ > 0) return true;
        // What the frame had beyond the delay counts as play time: 0.1 s left and a 0.25 s step
        // give 0.15 s.
        dt = -delay_;
        delay_ = 0;
    }
    elapsed_ += dt;
    while (true) {
        const bool backwards = loopType_ == LoopType::Yoyo && completedLoops_ % 2 == 1;
        // A hair of slack, so sixty 1/60 s frames make one second despite float steps.
        if (duration_ <= 0 || elapsed_ < duration_ - 1e-5f) {
            const float p = duration_ <= 0 ? 1.0f : elapsed_ / duration_;
            if (duration_ > 0) {
                Apply(backwards ? 1 - p : p);
                return true;
            }
        }
        // Each play that ends applies its end value, so one long step may call the setter several
        // times: with a duration of 1 and 2.5 elapsed, an endless yoyo applies progress 1, then 0,
        // then 0.5. A duration of 0 or less falls through to here too.
        Apply(backwards ? 0.0f : 1.0f);
        ++completedLoops_;
        // Counts below zero never end; 0 still plays once, as the test follows a finished play.
        if (loops_ >= 0 && completedLoops_ >= loops_) {
            dead_ = true;
            if (onComplete_) onComplete_();
            return false;
        }
        // Carrying the rest keeps loops in time. The slack can leave it a hair below zero, which
        // Evaluate clamps.
        elapsed_ = duration_ > 0 ? elapsed_ - duration_ : 0;
        if (duration_ <= 0) return true;  // an endless zero-length loop: once per frame
    }
}

// The list holds pointers, so the returned reference stays valid when the vector grows, until the
// tween is erased.
Tween& TweenManager::Add(std::unique_ptr<Tween> tween) {
    tweens_.push_back(std::move(tween));
    return *tweens_.back();
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    // Completion callbacks may start tweens; those join the list and run from next frame.
    const size_t count = tweens_.size();
    // Indexes instead of iterators, because a callback's Add may reallocate the vector.
    for (size_t i = 0; i < count; ++i) {
        Tween* t = tweens_[i].get();
        Guarded("a tween's completion", [&] { t->Advance(scaledDt, unscaledDt); });
    }
    std::erase_if(tweens_, [](const auto& t) { return !t->IsActive(); });
}

bool TweenManager::Moving(float timeScale) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [timeScale](const auto& t) {
        return t->IsActive() && (t->unscaled_ || timeScale > 0);
    });
}

Tween& Tween::Float(Ref<Object> target, float from, float to, float durationSeconds,
                    std::function<void(float)> setter) {
    auto tween = std::make_unique<Tween>();
    tween->target_ = std::move(target);
    tween->duration_ = durationSeconds;
    tween->setter_ = [from, to, setter = std::move(setter)](float f) { setter(Lerp(from, to, f)); };
    return Engine::Current().tweens().Add(std::move(tween));
}

namespace {

// Runs a Float over 0..1 and uses each value to blend the two vectors. The callers read the start
// when the tween is created, not when its delay ends.
Tween& VectorTween(GameObject* object, Vector3 from, Vector3 to, float seconds,
                   std::function<void(GameObject*, Vector3)> set) {
    Ref<GameObject> ref(object);
    return Tween::Float(Ref<Object>(object), 0, 1, seconds,
                        [ref, from, to, set = std::move(set)](float f) {
                            if (GameObject* o = ref.get()) set(o, Lerp(from, to, f));
                        });
}

}  // namespace

Tween& Tween::Move(GameObject* object, Vector3 to, float seconds) {
    return VectorTween(object, object->transform.position(), to, seconds,
                       [](GameObject* o, Vector3 v) { o->transform.SetPosition(v); });
}

Tween& Tween::LocalMove(GameObject* object, Vector3 to, float seconds) {
    return VectorTween(object, object->transform.localPosition, to, seconds,
                       [](GameObject* o, Vector3 v) { o->transform.localPosition = v; });
}

Tween& Tween::Scale(GameObject* object, Vector3 to, float seconds) {
    return VectorTween(object, object->transform.localScale, to, seconds,
                       [](GameObject* o, Vector3 v) { o->transform.localScale = v; });
}

// Blends the plain angle without wrapping: from 350 to 10 it turns back through 180, not forward
// through 0.
Tween& Tween::Rotate(GameObject* object, float toDegreesZ, float seconds) {
    Ref<GameObject> ref(object);
    return Float(Ref<Object>(object), object->transform.localRotationZ, toDegreesZ, seconds,
                 [ref](float v) {
                     if (GameObject* o = ref.get()) o->transform.localRotationZ = v;
                 });
}

}  // namespace host
