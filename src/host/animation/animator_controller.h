#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class AnimationClip;

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

/// A named value that conditions test; the defaults are what a fresh Animator starts with.
struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// If/IfNot test bools and triggers; the others compare floats and ints with the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

/// A way out of a state (or out of any state). It is taken when every condition holds and,
/// with an exit time, once the source state has played that much (normalized: 1 is one
/// full play of its clip, 2.5 two and a half). The triggers it tests are consumed.
struct AnimatorStateTransition {
    std::string destinationState;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    /// Seconds of cross-fade from the source's pose into the destination's; 0 is a cut.
    float duration = 0;
    /// For any-state transitions: whether it may restart the state it would leave.
    bool canTransitionToSelf = false;

    AnimatorStateTransition& If(std::string parameter);
    AnimatorStateTransition& IfNot(std::string parameter);
    AnimatorStateTransition& When(AnimatorConditionMode mode, std::string parameter,
                                  float threshold);
    AnimatorStateTransition& ExitTime(float normalizedTime);
    AnimatorStateTransition& Duration(float seconds);
    AnimatorStateTransition& ToSelf(bool allowed = true);
};

/// A state: a clip played at a speed, with its transitions in priority order.
struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> motion;
    float speed = 1;
    std::deque<AnimatorStateTransition> transitions;
};

/// A state machine of clips, shared by every Animator that plays it; built in code once.
/// References returned by the Add operations stay valid while the controller lives.
class AnimatorController {
public:
    explicit AnimatorController(std::string controllerName = {})
        : name(std::move(controllerName)) {}

    std::string name;
    std::deque<AnimatorControllerParameter> parameters;
    std::deque<AnimatorState> states;
    /// Checked before the current state's own transitions, from whatever state.
    std::deque<AnimatorStateTransition> anyStateTransitions;
    /// Where Animators start; empty means the first state added.
    std::string defaultState;

    AnimatorControllerParameter& AddParameter(std::string parameterName,
                                              AnimatorControllerParameterType type);
    AnimatorState& AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip,
                            float speed = 1);
    /// A transition from one state to another; an unknown source state throws
    /// std::invalid_argument (a building mistake).
    AnimatorStateTransition& AddTransition(std::string_view from, std::string to);
    AnimatorStateTransition& AddAnyStateTransition(std::string to);

    const AnimatorState* FindState(std::string_view stateName) const;
    const AnimatorControllerParameter* FindParameter(std::string_view parameterName) const;
    /// The default state, or nullptr for a controller without states.
    const AnimatorState* EntryState() const;
};

}  // namespace host
