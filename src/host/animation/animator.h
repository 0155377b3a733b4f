#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/animation/animation_clip.h"
#include "host/animation/animator_controller.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/engine/responses.h"

namespace host {

class Sprite;
class SpriteRenderer;

/// Plays an AnimatorController on its object and named children: parameters (triggers,
/// bools, floats, ints) drive the transitions between states, and the current state's clip
/// moves the children's transforms, tints their SpriteRenderers and swaps their sprites.
/// Runs on scaled time in Update. Every property that some clip of the controller animates
/// returns to its rest value (taken when the animator first binds) whenever the playing
/// clips do not animate it, so a state never leaves another state's pose behind.
class Animator : public Behaviour {
public:
    /// Runs controller from its default state with default parameters; nullptr stops.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const {
        return controller_;
    }

    /// Multiplies every state's speed (0 pauses).
    float speed = 1;
    /// Runs on real time instead (interfaces shown while the game is paused).
    bool unscaledTime = false;
    /// Shows the pose in steps of this many seconds of real time (0: every frame), at the
    /// same moments for every animator stepped alike. The clips' time runs on exactly, so
    /// the motion keeps its speed in fewer, larger steps; a change of state and a cross-fade
    /// show every frame. A slow sway left alone is then redrawn a fraction as often.
    float poseStepSeconds = 0;

    /// A trigger stays set until a transition that tests it is taken, or until reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    /// Whether the controller has a parameter of that name. Setting or reading an unknown
    /// name (or with the wrong type) does nothing and warns once per name.
    bool HasParameter(std::string_view name) const;

    /// Jumps to a state at a normalized time (0 its start, 1 one full play), without a
    /// transition, and shows its pose at once. An unknown state warns once.
    void Play(std::string_view stateName, float normalizedTime = 0);
    /// Advances by seconds: state times, cross-fades, at most one transition, the pose,
    /// then the events passed. Update calls it with the frame's time.
    void Tick(float seconds);

    /// The state playing ("" without a controller); during a cross-fade, the one faded from.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view stateName) const;
    /// How much of the current state has played: 1 per full play of its clip.
    float normalizedTime() const;
    bool isInTransition() const { return next_.state != nullptr; }
    /// The state faded into during a cross-fade, else "".
    const std::string& nextStateName() const;

    /// Called with an event's name when the play of a state passes its time.
    Responses<const std::string&> onEvent;

    /// Finds the animated children again and takes their current values as the rest pose
    /// (after the object tree changed).
    void Rebind();

    void Update() override;

private:
    struct Parameter {
        std::string name;
        AnimatorControllerParameterType type;
        float floatValue = 0;
        int intValue = 0;
        bool boolValue = false;
    };
    struct Binding {
        std::string path;
        AnimatedProperty property;
        Ref<GameObject> target;
        Ref<SpriteRenderer> renderer;  // for colours
        float rest = 0;
    };
    struct SpriteBinding {
        std::string path;
        Ref<GameObject> target;
        std::string restLabel;
        std::shared_ptr<Sprite> restSprite;
        const SpriteKeyframe* shown = nullptr;  // nullptr: the rest look
        bool shownOnce = false;
    };
    struct ClipBindings {
        const AnimationClip* clip = nullptr;
        std::vector<int> curves;   // binding index per curve
        std::vector<int> sprites;  // sprite binding index per sprite curve
    };
    struct Playing {
        const AnimatorState* state = nullptr;
        float time = 0;         // seconds into the state, at its speed
        float eventsFrom = -1;  // state time after which events are still due
    };

    Parameter* Find(std::string_view name, AnimatorControllerParameterType type, bool typed);
    const Parameter* Find(std::string_view name, AnimatorControllerParameterType type) const;
    void Warn(std::string_view what) const;
    void EnsureStarted();
    void EnsureBound();
    const ClipBindings* BindingsOf(const AnimationClip* clip) const;
    bool Ready(const AnimatorStateTransition& transition, const Playing& from) const;
    bool Take(const AnimatorStateTransition& transition);
    void TryTransitions();
    void Enter(Playing& playing, const AnimatorState* state, float seconds);
    void CollectEvents(Playing& playing, std::vector<std::string>& due) const;
    void Pose(const Playing& playing, std::vector<float>& values) const;
    void ApplyPose();
    /// Whether this frame's tick shows the pose (see poseStepSeconds).
    bool PoseDue(bool stateChanged);
    float* Slot(const Binding& binding) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Parameter> parameters_;
    Playing current_;
    Playing next_;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    bool bound_ = false;
    std::vector<Binding> bindings_;
    std::vector<SpriteBinding> spriteBindings_;
    std::vector<ClipBindings> clipBindings_;
    std::vector<float> pose_, nextPose_;
    std::vector<const SpriteKeyframe*> keys_;
    long long poseStep_ = -1;  // the step of poseStepSeconds whose pose is shown
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace host
