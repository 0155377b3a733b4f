#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/engine/math.h"
#include "host/engine/ref.h"

namespace host {

class GameObject;
class Object;

/// The standard easing curves.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce
};
/// The eased value of t in 0..1.
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

/// One running tween. It dies silently with its target, and completes after its loops.
class Tween {
public:
    Tween& SetEase(Ease value) {
        ease_ = value;
        return *this;
    }
    /// loops: total number of plays; -1 plays forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
        loops_ = loops;
        loopType_ = type;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    /// Runs on real time instead of scaled game time.
    Tween& SetUnscaled(bool unscaled = true) {
        unscaled_ = unscaled;
        return *this;
    }
    Tween& OnComplete(std::function<void()> callback) {
        onComplete_ = std::move(callback);
        return *this;
    }
    /// Stops it; with complete, jumps to the end value and runs the completion callback.
    void Kill(bool complete = false);
    bool IsActive() const { return !dead_; }
    float durationSeconds() const { return duration_; }

    /// Generic tween of a float: setter(eased value from from to to).
    static Tween& Float(Ref<Object> target, float from, float to, float durationSeconds,
                        std::function<void(float)> setter);
    static Tween& Move(GameObject* object, Vector3 to, float durationSeconds);
    static Tween& LocalMove(GameObject* object, Vector3 to, float durationSeconds);
    static Tween& Rotate(GameObject* object, float toDegreesZ, float durationSeconds);
    static Tween& Scale(GameObject* object, Vector3 to, float durationSeconds);

    // Engine side.
    /// Advances by dt seconds (the manager passes scaled or real time); false when done.
    bool Advance(float scaledDt, float unscaledDt);

private:
    friend class TweenManager;
    void Apply(float rawProgress);
    Ref<Object> target_;
    std::function<void(float)> setter_;  // gets the eased fraction 0..1
    float duration_ = 0;
    float elapsed_ = 0;
    float delay_ = 0;
    int loops_ = 1;
    int completedLoops_ = 0;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    bool unscaled_ = false;
    bool dead_ = false;
    bool fresh_ = true;  // created this frame: first advanced next frame
    std::function<void()> onComplete_;
};

/// The engine's list of running tweens, advanced once per frame.
class TweenManager {
public:
    Tween& Add(std::unique_ptr<Tween> tween);
    void Update(float scaledDt, float unscaledDt);
    int ActiveCount() const { return static_cast<int>(tweens_.size()); }
    /// Whether a tween moves in the next frame at this time scale (at 0 only the unscaled).
    bool Moving(float timeScale) const;
    void Clear() { tweens_.clear(); }

private:
    std::vector<std::unique_ptr<Tween>> tweens_;
};

/// "12345" → "12,345"; negative numbers keep their sign.
std::string WithThousandsSeparators(long long value);

}  // namespace host
