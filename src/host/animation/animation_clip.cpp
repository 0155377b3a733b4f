/*
 * Samples keyframed motion and assembles clips. Builder calls append to the clip's lists and
 * return the clip, and a player then asks a curve for its value at a clip time. Keys are used in
 * the order given and never sorted here, so callers must supply them in time order.
 */
#include "host/animation/animation_clip.h"

#include <algorithm>
#include <utility>

#include "host/engine/math.h"

namespace host {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after time; keys are few, a binary search keeps long curves cheap too.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe& key) { return t < key.time; });
    // The two returns above leave time strictly between the outer keys, so after is neither begin
    // nor end and after - 1 exists. Keys (0, 10) and (2, 20) at 0.5 give 12.5.
    const Keyframe& b = *after;
    const Keyframe& a = *(after - 1);
    const float span = b.time - a.time;
    return span <= 0 ? b.value : Lerp(a.value, b.value, (time - a.time) / span);
}

const SpriteKeyframe* SpriteCurve::At(float time) const {
    if (keys.empty()) return nullptr;
    const SpriteKeyframe* current = &keys.front();
    for (const SpriteKeyframe& key : keys) {
        if (key.time > time) break;
        current = &key;
    }
    return current;
}

AnimationClip& AnimationClip::Curve(std::string path, AnimatedProperty property,
                                    std::vector<Keyframe> keys) {
    curves.push_back({std::move(path), property, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::Sprites(std::string path, std::vector<SpriteKeyframe> keys) {
    spriteCurves.push_back({std::move(path), std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string eventName) {
    events.push_back({time, std::move(eventName)});
    return *this;
}

float AnimationClip::length() const {
    // A positive override wins even when it is shorter than the keys.
    float end = lengthOverride;
    if (end <= 0) {
        for (const AnimationCurve& curve : curves)
            if (!curve.keys.empty()) end = std::max(end, curve.keys.back().time);
        for (const SpriteCurve& curve : spriteCurves)
            if (!curve.keys.empty()) end = std::max(end, curve.keys.back().time);
        for (const AnimationEvent& event : events) end = std::max(end, event.time);
    }
    return std::max(end, 0.001f);
}

}  // namespace host
