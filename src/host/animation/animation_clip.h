#pragma once

#include <memory>
#include <string>
#include <vector>

namespace host {

class Sprite;

/// What a curve moves on the object at its path. Colours tint that object's SpriteRenderer.
enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    RotationZ,  ///< degrees, counter-clockwise
    ScaleX,
    ScaleY,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
};

/// A value at a time, in seconds from the clip's start.
struct Keyframe {
    float time = 0;
    float value = 0;
};

/// One property of one object over time: linear between keys, held flat before the first
/// key and after the last.
struct AnimationCurve {
    /// Child names from the animator's object, separated by "/"; empty is the object itself.
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::vector<Keyframe> keys;  ///< in time order

    /// The value at time (seconds); 0 for a curve without keys.
    float Evaluate(float time) const;
};

/// A sprite swap at a time: the label given to the SpriteResolver at the path (so skins
/// keep working), or, on an object without a resolver, the sprite for its SpriteRenderer.
struct SpriteKeyframe {
    float time = 0;
    std::string label;
    std::shared_ptr<Sprite> sprite;
};

/// Sprite swaps of one object; each key holds until the next.
struct SpriteCurve {
    std::string path;
    std::vector<SpriteKeyframe> keys;  ///< in time order

    /// The key in force at time (the first key before it); nullptr without keys.
    const SpriteKeyframe* At(float time) const;
};

/// A named moment of a clip, reported by the Animator when its play passes the time.
struct AnimationEvent {
    float time = 0;
    std::string name;
};

/// Keyframed motion of an object and its named children: shared data built in code once
/// and played by any number of Animators.
class AnimationClip {
public:
    explicit AnimationClip(std::string clipName = {}, bool loops = false)
        : name(std::move(clipName)), loop(loops) {}

    std::string name;
    /// Whether the clip starts over at its end; otherwise it holds its last pose.
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<SpriteCurve> spriteCurves;
    std::vector<AnimationEvent> events;
    /// Seconds; when 0 the clip lasts until its last key or event.
    float lengthOverride = 0;

    /// Adds a curve (keys in time order); returns the clip for chaining.
    AnimationClip& Curve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys);
    /// Adds sprite swaps for the object at path.
    AnimationClip& Sprites(std::string path, std::vector<SpriteKeyframe> keys);
    /// Adds an event at time seconds.
    AnimationClip& Event(float time, std::string eventName);

    /// Seconds of one play; never below a millisecond, so normalized time stays defined.
    float length() const;
};

}  // namespace host
