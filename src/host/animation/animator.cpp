/*
 * Runs a controller's state machine on an object and writes the resulting pose into its
 * transforms, colours and sprites. A tick advances the current state and the one being faded into,
 * gathers the events passed, takes at most one transition, writes the pose if it is due and only
 * then reports the events. Curves are resolved once into a shared list of bindings, so a pose is
 * an array with one float per binding and a cross-fade blends two arrays. Binding must come before
 * posing, and a new controller discards bindings, parameters and states in play.
 */
#include "host/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/engine/frame_schedule.h"
#include "host/engine/log.h"
#include "host/engine/math.h"
#include "host/engine/time.h"
#include "host/render/sprite_renderer.h"
#include "host/render/sprite_skin.h"

namespace host {
namespace {

using Type = AnimatorControllerParameterType;

// Walks one child name per step: "a/b" finds a under root, then b under that. An empty path gives
// root itself, and a missing child ends the walk with nullptr.
GameObject* FindPath(GameObject* root, std::string_view path) {
    GameObject* object = root;
    while (object && !path.empty()) {
        const size_t slash = path.find('/');
        object = object->transform.Find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return object;
}

bool IsColour(AnimatedProperty property) {
    return property == AnimatedProperty::ColorR || property == AnimatedProperty::ColorG ||
           property == AnimatedProperty::ColorB || property == AnimatedProperty::ColorA;
}

/// The animated transform value; nullptr for colours, which live on a SpriteRenderer.
float* TransformSlot(GameObject& object, AnimatedProperty property) {
    Transform& t = object.transform;
    switch (property) {
        case AnimatedProperty::PositionX:
            return &t.localPosition.x;
        case AnimatedProperty::PositionY:
            return &t.localPosition.y;
        case AnimatedProperty::PositionZ:
            return &t.localPosition.z;
        case AnimatedProperty::RotationZ:
            return &t.localRotationZ;
        case AnimatedProperty::ScaleX:
            return &t.localScale.x;
        case AnimatedProperty::ScaleY:
            return &t.localScale.y;
        default:
            return nullptr;
    }
}

float* ColourSlot(SpriteRenderer& renderer, AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::ColorR:
            return &renderer.color.r;
        case AnimatedProperty::ColorG:
            return &renderer.color.g;
        case AnimatedProperty::ColorB:
            return &renderer.color.b;
        default:
            return &renderer.color.a;
    }
}

// Maps the unwrapped play time into the clip: at 5 s a looping 2 s clip is read at 1 s, a held one
// at 2 s. Negative time, which a backward speed can give, reads the start.
float ClipTime(const AnimationClip& clip, float seconds) {
    const float length = clip.length();
    if (!clip.loop) return std::clamp(seconds, 0.0f, length);
    const float t = std::fmod(std::max(seconds, 0.0f), length);
    return t;
}

}  // namespace

// State pointers lead into the old controller's states and bindings into its clips, so all of them
// go with it. Parameters restart from their defaults, and a null controller leaves the animator
// idle. Binding waits for the next tick, Play or Rebind.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    parameters_.clear();
    current_ = {};
    next_ = {};
    bound_ = false;
    bindings_.clear();
    spriteBindings_.clear();
    clipBindings_.clear();
    if (!controller_) return;
    for (const AnimatorControllerParameter& p : controller_->parameters)
        parameters_.push_back({p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
}

void Animator::Warn(std::string_view what) const {
    if (warned_.insert(std::string(what)).second)
        Log::Warning("animator on \"" + (gameObject() ? gameObject()->name : std::string("?")) +
                     "\": " + std::string(what));
}

// A missing name or a wrong type warns and gives nullptr, which the setters ignore and the getters
// turn into false or 0.
Animator::Parameter* Animator::Find(std::string_view name, Type type, bool typed) {
    for (Parameter& p : parameters_) {
        if (p.name != name) continue;
        if (typed && p.type != type) {
            Warn("parameter \"" + std::string(name) + "\" is of another type");
            return nullptr;
        }
        return &p;
    }
    Warn("no parameter \"" + std::string(name) + "\"");
    return nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name, Type type) const {
    return const_cast<Animator*>(this)->Find(name, type, true);
}

// The trigger stays raised until Take spends it or ResetTrigger lowers it, so it can wait several
// ticks for a transition to become ready.
void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = Find(name, Type::Trigger, true)) p->boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = Find(name, Type::Trigger, true)) p->boolValue = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = Find(name, Type::Bool, true)) p->boolValue = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name, Type::Bool);
    return p && p->boolValue;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* p = Find(name, Type::Float, true)) p->floatValue = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name, Type::Float);
    return p ? p->floatValue : 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Parameter* p = Find(name, Type::Int, true)) p->intValue = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Find(name, Type::Int);
    return p ? p->intValue : 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return std::any_of(parameters_.begin(), parameters_.end(),
                       [&](const Parameter& p) { return p.name == name; });
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return current_.state ? current_.state->name : none;
}

const std::string& Animator::nextStateName() const {
    static const std::string none;
    return next_.state ? next_.state->name : none;
}

bool Animator::IsInState(std::string_view stateName) const {
    return current_.state && current_.state->name == stateName;
}

// Not wrapped at a loop's end: a 2 s clip after 5 s gives 2.5. A state without a motion counts as
// one second long.
float Animator::normalizedTime() const {
    if (!current_.state) return 0;
    const float length = current_.state->motion ? current_.state->motion->length() : 1;
    return current_.time / length;
}

// CollectEvents leaves out the lower end of its window, so -1 lets an event at 0 through. A jump
// to 1 s starts the window there, and an event at exactly 1 s is not reported.
void Animator::Enter(Playing& playing, const AnimatorState* state, float seconds) {
    playing.state = state;
    playing.time = seconds;
    // Events at the very start are due on the first tick; a jump into the middle skips the past.
    playing.eventsFrom = seconds > 0 ? seconds : -1;
}

void Animator::EnsureStarted() {
    if (controller_ && !current_.state) Enter(current_, controller_->EntryState(), 0);
}

// Needed after children were added, removed or renamed. Rest values are read afresh from the
// object as it stands at that moment, current pose included.
void Animator::Rebind() {
    bound_ = false;
    EnsureBound();
}

// Curves of different clips that move the same property at the same path share one binding, so
// their values meet in one slot during a fade. A clip used by two states is bound once.
void Animator::EnsureBound() {
    if (bound_ || !controller_ || !gameObject()) return;
    bound_ = true;
    bindings_.clear();
    spriteBindings_.clear();
    clipBindings_.clear();
    for (const AnimatorState& state : controller_->states) {
        const AnimationClip* clip = state.motion.get();
        if (!clip || BindingsOf(clip)) continue;
        ClipBindings& cb = clipBindings_.emplace_back();
        cb.clip = clip;
        for (const AnimationCurve& curve : clip->curves) {
            int index = -1;
            for (size_t i = 0; i < bindings_.size(); ++i)
                if (bindings_[i].path == curve.path && bindings_[i].property == curve.property)
                    index = static_cast<int>(i);
            if (index < 0) {
                // A binding is made even when the object is missing: cb.curves must stay parallel
                // to clip->curves, and the empty slot is skipped when the pose is written.
                Binding binding{curve.path, curve.property, {}, {}, 0};
                if (GameObject* target = FindPath(gameObject(), curve.path)) {
                    if (IsColour(curve.property))
                        binding.renderer = target->GetComponent<SpriteRenderer>();
                    if (!IsColour(curve.property) || binding.renderer) binding.target = target;
                    if (const float* slot = Slot(binding)) binding.rest = *slot;
                }
                if (!binding.target)
                    Warn("clip \"" + clip->name + "\" animates \"" + curve.path +
                         "\", which is missing" +
                         (IsColour(curve.property) ? " or has no SpriteRenderer" : ""));
                index = static_cast<int>(bindings_.size());
                bindings_.push_back(std::move(binding));
            }
            cb.curves.push_back(index);
        }
        for (const SpriteCurve& curve : clip->spriteCurves) {
            int index = -1;
            for (size_t i = 0; i < spriteBindings_.size(); ++i)
                if (spriteBindings_[i].path == curve.path) index = static_cast<int>(i);
            if (index < 0) {
                SpriteBinding binding;
                binding.path = curve.path;
                if (GameObject* target = FindPath(gameObject(), curve.path)) {
                    binding.target = target;
                    if (const SpriteResolver* resolver = target->GetComponent<SpriteResolver>())
                        binding.restLabel = resolver->GetLabel();
                    if (const SpriteRenderer* renderer = target->GetComponent<SpriteRenderer>())
                        binding.restSprite = renderer->sprite;
                } else {
                    Warn("clip \"" + clip->name + "\" swaps sprites of \"" + curve.path +
                         "\", which is missing");
                }
                index = static_cast<int>(spriteBindings_.size());
                spriteBindings_.push_back(std::move(binding));
            }
            cb.sprites.push_back(index);
        }
    }
    pose_.assign(bindings_.size(), 0);
    nextPose_.assign(bindings_.size(), 0);
}

const Animator::ClipBindings* Animator::BindingsOf(const AnimationClip* clip) const {
    for (const ClipBindings& cb : clipBindings_)
        if (cb.clip == clip) return &cb;
    return nullptr;
}

// Restarts the state even if it is already playing, drops a running fade and poses the object at
// once. Events are left for the next tick, and an unknown name only warns.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!controller_) return;
    const AnimatorState* state = controller_->FindState(stateName);
    if (!state) {
        Warn("no state \"" + std::string(stateName) + "\"");
        return;
    }
    EnsureBound();
    const float length = state->motion ? state->motion->length() : 1;
    Enter(current_, state, normalizedTime * length);
    next_ = {};
    ApplyPose();
}

// Needs the exit time, if set, and all conditions together; with neither, it is ready at once.
// Exit time is compared with unwrapped time, so 0.75 on a looping 2 s clip holds from 1.5 s on,
// later loops included.
bool Animator::Ready(const AnimatorStateTransition& transition, const Playing& from) const {
    if (transition.hasExitTime) {
        const float length = from.state->motion ? from.state->motion->length() : 1;
        if (from.time / length < transition.exitTime) return false;
    }
    for (const AnimatorCondition& c : transition.conditions) {
        const Parameter* p = nullptr;
        for (const Parameter& candidate : parameters_)
            if (candidate.name == c.parameter) p = &candidate;
        if (!p) {
            Warn("a transition to \"" + transition.destinationState +
                 "\" tests the missing parameter \"" + c.parameter + "\"");
            return false;
        }
        const float value =
            p->type == Type::Float ? p->floatValue : static_cast<float>(p->intValue);
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = p->boolValue;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !p->boolValue;
                break;
            case AnimatorConditionMode::Greater:
                holds = value > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = value < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = value == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = value != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Returns false before any trigger is spent when the destination does not exist, which lets
// TryTransitions go on to the next candidate.
bool Animator::Take(const AnimatorStateTransition& transition) {
    const AnimatorState* destination = controller_->FindState(transition.destinationState);
    if (!destination) {
        Warn("no state \"" + transition.destinationState + "\" to go to");
        return false;
    }
    for (const AnimatorCondition& c : transition.conditions)
        for (Parameter& p : parameters_)
            if (p.name == c.parameter && p.type == Type::Trigger) p.boolValue = false;
    if (transition.duration <= 0) {
        Enter(current_, destination, 0);
        next_ = {};
    } else {
        // An interruption fades out of the state that was being faded into.
        if (next_.state) current_ = next_;
        // After an interruption the older state contributes nothing more: A fading to B, then sent
        // to C, becomes B fading to C from weight 0.
        Enter(next_, destination, 0);
        fadeElapsed_ = 0;
        fadeDuration_ = transition.duration;
    }
    return true;
}

void Animator::TryTransitions() {
    // Any-state transitions are measured against the state being faded into, so one can interrupt
    // a fade. The reference holds through the loop because a failed Take changes neither play and
    // a successful one returns.
    const Playing& from = next_.state ? next_ : current_;
    for (const AnimatorStateTransition& t : controller_->anyStateTransitions) {
        if (!t.canTransitionToSelf && t.destinationState == from.state->name) continue;
        if (Ready(t, from) && Take(t)) return;
    }
    if (next_.state) return;  // a cross-fade finishes before the state's own ways out count
    for (const AnimatorStateTransition& t : current_.state->transitions)
        if (Ready(t, current_) && Take(t)) return;
}

void Animator::CollectEvents(Playing& playing, std::vector<std::string>& due) const {
    if (!playing.state || !playing.state->motion) return;
    const AnimationClip& clip = *playing.state->motion;
    // Events in (eventsFrom, time] of the state's play, every loop passed counted.
    const float from = playing.eventsFrom;
    const float to = playing.time;
    playing.eventsFrom = to;
    if (clip.events.empty() || to <= from) return;
    if (!clip.loop) {
        for (const AnimationEvent& e : clip.events)
            if (e.time > from && e.time <= to) due.push_back(e.name);
        return;
    }
    // With a 1 s loop and an event at 0.25, going from 0.9 to 2.3 checks 0.25, 1.25 and 2.25 and
    // reports the last two. A window from -1 begins at loop 0, since a loop before it would report
    // an event at the clip's end straight away.
    const float length = clip.length();
    for (float loopStart = from < 0 ? 0 : std::floor(from / length) * length; loopStart <= to;
         loopStart += length)
        for (const AnimationEvent& e : clip.events)
            if (loopStart + e.time > from && loopStart + e.time <= to) due.push_back(e.name);
}

void Animator::Pose(const Playing& playing, std::vector<float>& values) const {
    // Starting from rest makes a property this clip does not move return to its bound value
    // instead of keeping what the previous state left.
    for (size_t i = 0; i < bindings_.size(); ++i) values[i] = bindings_[i].rest;
    if (!playing.state || !playing.state->motion) return;
    const AnimationClip& clip = *playing.state->motion;
    const ClipBindings* cb = BindingsOf(&clip);
    if (!cb) return;
    const float t = ClipTime(clip, playing.time);
    for (size_t i = 0; i < clip.curves.size(); ++i)
        values[cb->curves[i]] = clip.curves[i].Evaluate(t);
}

void Animator::ApplyPose() {
    if (!current_.state) return;
    Pose(current_, pose_);
    float weight = 0;
    if (next_.state) {
        Pose(next_, nextPose_);
        // At 0.05 s into a 0.2 s fade the weight is 0.25, so 0 and 8 blend to 2.
        weight = fadeDuration_ > 0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1;
        for (size_t i = 0; i < pose_.size(); ++i) pose_[i] = Lerp(pose_[i], nextPose_[i], weight);
    }
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (float* slot = Slot(bindings_[i])) *slot = pose_[i];

    // Sprites follow the state that weighs more.
    const Playing& shown = next_.state && weight >= 0.5f ? next_ : current_;
    std::vector<const SpriteKeyframe*>& keys = keys_;
    keys.assign(spriteBindings_.size(), nullptr);
    if (shown.state->motion) {
        const AnimationClip& clip = *shown.state->motion;
        if (const ClipBindings* cb = BindingsOf(&clip)) {
            const float t = ClipTime(clip, shown.time);
            for (size_t i = 0; i < clip.spriteCurves.size(); ++i)
                keys[cb->sprites[i]] = clip.spriteCurves[i].At(t);
        }
    }
    for (size_t i = 0; i < spriteBindings_.size(); ++i) {
        SpriteBinding& binding = spriteBindings_[i];
        GameObject* target = binding.target.get();
        // Writing only when the key changes leaves a sprite or label set by other code in place
        // until the next key. shownOnce makes the first pass write even when there is no key.
        if (!target || (binding.shownOnce && binding.shown == keys[i])) continue;
        binding.shown = keys[i];
        binding.shownOnce = true;
        const std::string& label = keys[i] ? keys[i]->label : binding.restLabel;
        const std::shared_ptr<Sprite>& sprite = keys[i] ? keys[i]->sprite : binding.restSprite;
        // The category is kept, so the label picks from the skin in use. A key with an empty label
        // bypasses the resolver and sets its sprite directly.
        if (SpriteResolver* resolver = target->GetComponent<SpriteResolver>();
            resolver && (!keys[i] || !label.empty())) {
            resolver->SetCategoryAndLabel(resolver->GetCategory(), label);
        } else if (SpriteRenderer* renderer = target->GetComponent<SpriteRenderer>()) {
            renderer->sprite = sprite;
        }
    }
}

float* Animator::Slot(const Binding& binding) const {
    if (IsColour(binding.property)) {
        SpriteRenderer* renderer = binding.renderer.get();
        return renderer ? ColourSlot(*renderer, binding.property) : nullptr;
    }
    GameObject* target = binding.target.get();
    return target ? TransformSlot(*target, binding.property) : nullptr;
}

void Animator::Tick(float seconds) {
    if (!controller_) return;
    EnsureStarted();
    if (!current_.state) return;
    EnsureBound();
    const AnimatorState* const stateBefore = current_.state;
    const float dt = seconds * speed;
    // The state's time is scaled by both speeds, the fade by the animator's alone: at speed 2 and
    // state speed 0.5, 0.1 s moves the state 0.1 s and the fade 0.2 s.
    current_.time += dt * current_.state->speed;
    std::vector<std::string> due;
    CollectEvents(current_, due);
    if (next_.state) {
        next_.time += dt * next_.state->speed;
        fadeElapsed_ += dt;
        CollectEvents(next_, due);
        if (fadeElapsed_ >= fadeDuration_) {
            // Copying the whole play keeps its time and event window, so nothing is reported
            // twice. It comes before TryTransitions so that the new state's own transitions count
            // in this same tick.
            current_ = next_;
            next_ = {};
        }
    }
    TryTransitions();
    if (PoseDue(current_.state != stateBefore || next_.state)) ApplyPose();
    // Handlers run last, on copied names, because they may call Play or SetController and so
    // replace the states this tick worked on.
    for (const std::string& name : due) onEvent.Invoke(name);
}

bool Animator::PoseDue(bool stateChanged) {
    // A pose that cannot change (paused) asks for no frames.
    const bool moving = speed != 0 && (unscaledTime || Time::timeScale > 0);
    if (poseStepSeconds <= 0 || stateChanged) {
        // State changes and fades are posed at once, even on a stepped animator; -1 makes the next
        // stepped call pose as well.
        poseStep_ = -1;
        if (moving) FrameSchedule::EveryFrame();
        return true;
    }
    // Steps counted on the shared real clock, so that every stepped animator moves in the
    // same frames and the frames between them draw nothing new.
    const auto stepSeconds = static_cast<double>(poseStepSeconds);
    // With 0.125 s steps, 0.30 s is step 2 and the next is due at 0.375 s. The small addition
    // counts a time that rounding left just short of a border as having reached it; otherwise the
    // frame asked for could find the old step and pose nothing.
    const auto step = static_cast<long long>(std::floor(Time::unscaledTime / stepSeconds + 1e-6));
    if (moving) FrameSchedule::DueAt(static_cast<double>(step + 1) * stepSeconds);
    if (step == poseStep_) return false;
    poseStep_ = step;
    FrameSchedule::ShowedDueChange();
    return true;
}

// An animator on unscaled time goes on moving while timeScale is 0.
void Animator::Update() { Tick(unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

}  // namespace host
