#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "host/engine/ref.h"
#include "host/engine/responses.h"
#include "host/engine/scene_manager.h"
#include "host/engine/sequence.h"
#include "host/engine/tween.h"

namespace host {

class Component;
class GameObject;

/// The frame loop. One engine runs at a time (Engine::Current); tests make one each.
/// A frame runs: frame-start hooks → fixed steps (physics hooks, FixedUpdate) → Start of new
/// components → Update → due sequences → tweens → LateUpdate → render hooks → end-of-frame
/// sequences → destruction of marked objects → scene loading.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    /// Runs one frame of that many real seconds (scaled by Time::timeScale for gameplay).
    void Frame(double unscaledSeconds);
    /// Deterministic stepping for headless runs and tests: frames of 1/60 s.
    void RunFrames(int frames, double frameSeconds = 1.0 / 60.0);
    void RunSeconds(double seconds, double frameSeconds = 1.0 / 60.0);

    /// Asks the program to end after this frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// Calls OnApplicationQuit everywhere, then destroys every scene. Runs once.
    void Shutdown();

    SceneManager& scenes() { return scenes_; }
    SequenceScheduler& sequences() { return sequences_; }
    TweenManager& tweens() { return tweens_; }
    /// Called first in each frame with its unscaled seconds (the date clock follows the
    /// game there: Clock::FollowFrames).
    Responses<double>& frameStartHooks() { return frameStart_; }
    /// Called once per fixed step with the step length, before FixedUpdate (physics).
    Responses<float>& fixedStepHooks() { return fixedStep_; }
    /// Called once per frame after LateUpdate (drawing).
    Responses<>& renderHooks() { return render_; }

    void MarkForDestroy(GameObject* object);
    void MarkForDestroy(Component* component);

private:
    enum class Phase { Start, FixedUpdate, Update, LateUpdate };
    void RunPhase(Phase phase);
    void DestroyMarked();

    SceneManager scenes_;
    SequenceScheduler sequences_;
    TweenManager tweens_;
    Responses<double> frameStart_;
    Responses<float> fixedStep_;
    Responses<> render_;
    std::vector<Ref<GameObject>> doomedObjects_;
    std::vector<Ref<Component>> doomedComponents_;
    double fixedAccumulator_ = 0;
    // The components of the last walk of the scenes for a phase, and the hierarchy's version
    // then; walking_ while a phase runs its hooks.
    std::vector<Ref<Component>> phaseWalk_;
    std::uint64_t phaseWalkVersion_ = 0;
    bool phaseWalkValid_ = false;
    bool walking_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

}  // namespace host
