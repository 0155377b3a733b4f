/*
 * Builds the state machine that Animators play and answers lookups by name. The Add operations
 * append to deques, whose elements stay put as more are added at the end, and return the new
 * element; a transition's setters return the transition itself, so one expression can add and
 * configure it. Lookups search in the order of adding, so among duplicate names the first wins.
 */
#include "host/animation/animator_controller.h"

#include <stdexcept>
#include <utility>

#include "host/animation/animation_clip.h"

namespace host {

// The threshold of 0 is a filler: this mode tests a bool or trigger and compares no number.
AnimatorStateTransition& AnimatorStateTransition::If(std::string parameter) {
    return When(AnimatorConditionMode::If, std::move(parameter), 0);
}

AnimatorStateTransition& AnimatorStateTransition::IfNot(std::string parameter) {
    return When(AnimatorConditionMode::IfNot, std::move(parameter), 0);
}

// Conditions accumulate, one per call, and all must hold, so each further call narrows the
// transition; alternatives need separate transitions.
AnimatorStateTransition& AnimatorStateTransition::When(AnimatorConditionMode mode,
                                                       std::string parameter, float threshold) {
    conditions.push_back({mode, std::move(parameter), threshold});
    return *this;
}

// Sets the flag along with the time, since exitTime is 1 by default and cannot show by itself that
// an exit time was asked for.
AnimatorStateTransition& AnimatorStateTransition::ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::Duration(float seconds) {
    duration = seconds;
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::ToSelf(bool allowed) {
    canTransitionToSelf = allowed;
    return *this;
}

AnimatorControllerParameter& AnimatorController::AddParameter(
    std::string parameterName, AnimatorControllerParameterType type) {
    AnimatorControllerParameter parameter;
    parameter.name = std::move(parameterName);
    parameter.type = type;
    parameters.push_back(std::move(parameter));
    return parameters.back();
}

AnimatorState& AnimatorController::AddState(std::string stateName,
                                            std::shared_ptr<const AnimationClip> clip,
                                            float speed) {
    AnimatorState& state = states.emplace_back();
    state.name = std::move(stateName);
    state.motion = std::move(clip);
    state.speed = speed;
    return state;
}

// The source state must have been added already. The destination is stored as a name without a
// lookup, so it may be a state that is added later.
AnimatorStateTransition& AnimatorController::AddTransition(std::string_view from, std::string to) {
    for (AnimatorState& state : states) {
        if (state.name != from) continue;
        AnimatorStateTransition& transition = state.transitions.emplace_back();
        transition.destinationState = std::move(to);
        return transition;
    }
    throw std::invalid_argument("animator controller \"" + name + "\" has no state \"" +
                                std::string(from) + "\"");
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(std::string to) {
    AnimatorStateTransition& transition = anyStateTransitions.emplace_back();
    transition.destinationState = std::move(to);
    return transition;
}

const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
    for (const AnimatorState& state : states)
        if (state.name == stateName) return &state;
    return nullptr;
}

const AnimatorControllerParameter* AnimatorController::FindParameter(
    std::string_view parameterName) const {
    for (const AnimatorControllerParameter& parameter : parameters)
        if (parameter.name == parameterName) return &parameter;
    return nullptr;
}

// A defaultState that names no existing state falls back to the first state added, just as an
// empty one does.
const AnimatorState* AnimatorController::EntryState() const {
    if (!defaultState.empty())
        if (const AnimatorState* state = FindState(defaultState)) return state;
    return states.empty() ? nullptr : &states.front();
}

}  // namespace host
