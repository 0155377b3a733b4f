/*
 * Drives the program frame by frame: Frame sets the clocks, then runs hooks, component phases,
 * sequences, tweens, drawing and destruction in a fixed order. RunPhase calls one component hook
 * over a flat list of references that Collect gathers from the scenes, and keeps that list while
 * the hierarchy version stands still. MarkForDestroy only queues; DestroyMarked empties the queues
 * near the end of the frame. The newest engine is reached through a file-wide pointer, so it must
 * exist before code that calls Current.
 */
#include "host/engine/engine.h"

#include <cmath>
#include <functional>

#include "host/engine/frame_schedule.h"
#include "host/engine/log.h"
#include "host/engine/object.h"
#include "host/engine/time.h"

namespace host {
namespace {

Engine* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;  // a slow frame must not snowball

// Goes depth first, an object's components before its children's. An inactive object cuts off its
// whole subtree, so testing activeSelf is enough: the ancestors were tested on the way down.
// Disabled components are listed too, and RunPhase skips them.
void Collect(GameObject* object, std::vector<Ref<Component>>& out) {
    if (!object->activeSelf()) return;
    for (const auto& c : object->components()) out.emplace_back(c.get());
    for (int i = 0; i < object->transform.childCount(); ++i)
        Collect(object->transform.GetChild(i), out);
}

}  // namespace

Engine::Engine() {
    if (g_current) Log::Error("a second engine was created; the newest one runs");
    g_current = this;
    Time::Reset();
}

Engine::~Engine() {
    Shutdown();
    // An older engine that ends after a newer one was made must leave the newer one current.
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

void Engine::MarkForDestroy(GameObject* object) { doomedObjects_.emplace_back(object); }
void Engine::MarkForDestroy(Component* component) { doomedComponents_.emplace_back(component); }

void Engine::RunPhase(Phase phase) {
    // The walk of the scenes is kept while nothing in them is added, removed, moved or
    // turned on or off (most frames, and every phase of a frame): the same walk again would
    // find the same components. A phase run from a hook of another walks for itself.
    std::vector<Ref<Component>> own;
    // A nested phase that refilled phaseWalk_ would pull the list from under the outer loop still
    // going through it.
    std::vector<Ref<Component>>& components = walking_ ? own : phaseWalk_;
    if (walking_ || !phaseWalkValid_ || phaseWalkVersion_ != HierarchyVersion()) {
        // The last size plus an eighth: 800 components last time reserve room for 900.
        const std::size_t room = components.size();
        components.clear();
        components.reserve(room + room / 8);  // one allocation, not a dozen
        for (Scene* scene : SceneManager::LoadedScenes())
            for (int i = 0; i < scene->rootCount(); ++i) Collect(scene->GetRoot(i), components);
        Scene& persistent = SceneManager::PersistentScene();
        for (int i = 0; i < persistent.rootCount(); ++i) Collect(persistent.GetRoot(i), components);
        if (!walking_) {
            phaseWalkVersion_ = HierarchyVersion();
            phaseWalkValid_ = true;
        }
    }
    const bool outermost = !walking_;
    walking_ = true;
    // Clears the flag on every way out, but only for the outermost call. If a nested call cleared
    // it, the next nested phase would refill the list the outer loop is using.
    struct Done {
        bool& walking;
        bool outermost;
        ~Done() {
            if (outermost) walking = false;
        }
    } done{walking_, outermost};

    for (const auto& ref : components) {
        Component* c = ref.get();
        // Tested right before each call, because an earlier hook in this same loop may have
        // destroyed, disabled or deactivated the component.
        if (!c || c->IsMarkedForDestroy() || !c->isActiveAndEnabled() || !c->awoken()) continue;
        switch (phase) {
            case Phase::Start:
                if (c->started_) break;
                // Set before the call, so a Start that throws is not tried again.
                c->started_ = true;
                CallHook(c, "Start", &Component::Start);
                break;
            case Phase::FixedUpdate:
                // Fixed steps come before the Start phase in a frame, so a new component gets its
                // first FixedUpdate in a later frame.
                if (c->started_) CallHook(c, "FixedUpdate", &Component::FixedUpdate);
                break;
            case Phase::Update:
                if (c->started_) CallHook(c, "Update", &Component::Update);
                break;
            case Phase::LateUpdate:
                if (c->started_) CallHook(c, "LateUpdate", &Component::LateUpdate);
                break;
        }
    }
}

void Engine::Frame(double unscaledSeconds) {
    Time::unscaledDeltaTime = static_cast<float>(unscaledSeconds);
    Time::deltaTime = static_cast<float>(unscaledSeconds * Time::timeScale);
    Time::unscaledTime += unscaledSeconds;
    Time::time += Time::deltaTime;
    ++Time::frameCount;
    FrameSchedule::BeginFrame();
    // Taken before the first hook, so a change made anywhere in the frame shows in the comparison
    // at the end.
    const std::uint64_t hierarchyBefore = HierarchyVersion();
    Guarded("a frame-start hook", [&] { frameStart_.Invoke(unscaledSeconds); });

    // Scaled time is saved up and spent in whole steps: with a step of 0.02, a frame of 0.05 runs
    // two and carries 0.01 over. The small tolerance below lets a sum that rounding left just
    // under a step count as one.
    fixedAccumulator_ += Time::deltaTime;
    for (int steps = 0;
         fixedAccumulator_ + 1e-9 >= Time::fixedDeltaTime && steps < kMaxFixedStepsPerFrame;
         ++steps) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        Guarded("a physics step", [&] { fixedStep_.Invoke(Time::fixedDeltaTime); });
        RunPhase(Phase::FixedUpdate);
    }
    // Reached after the step limit: with a step of 0.02, a frame of 0.5 runs 8 steps, and the 0.34
    // left is dropped rather than caught up later.
    if (fixedAccumulator_ > Time::fixedDeltaTime) fixedAccumulator_ = 0;

    RunPhase(Phase::Start);
    RunPhase(Phase::Update);
    sequences_.ResumeDue();
    tweens_.Update(Time::deltaTime, Time::unscaledDeltaTime);
    RunPhase(Phase::LateUpdate);
    Guarded("drawing", [&] { render_.Invoke(); });
    sequences_.ResumeEndOfFrame();
    DestroyMarked();
    Guarded("scene loading", [&] { scenes_.ProcessOperations(); });
    // What the next frame has to do, of the engine's own: objects made, moved or turned on
    // (they start, or are drawn anew), tweens, sequences and scene loads.
    if (HierarchyVersion() != hierarchyBefore || scenes_.hasPendingOperations() ||
        tweens_.Moving(Time::timeScale))
        FrameSchedule::EveryFrame();
    sequences_.TellSchedule();
}

void Engine::RunFrames(int frames, double frameSeconds) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Frame(frameSeconds);
}

void Engine::RunSeconds(double seconds, double frameSeconds) {
    // Rounds to the nearest frame count: 0.51 s at 1/60 s is 30.6, so 31 frames run.
    RunFrames(static_cast<int>(std::lround(seconds / frameSeconds)), frameSeconds);
}

void Engine::DestroyMarked() {
    // Destroying may mark more (OnDestroy hooks); keep going until nothing is left.
    while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
        // Hooks that mark more push into the emptied members, not into the lists being looped over
        // here.
        auto objects = std::move(doomedObjects_);
        auto components = std::move(doomedComponents_);
        doomedObjects_.clear();
        doomedComponents_.clear();
        for (const auto& ref : components)
            if (Component* c = ref.get()) DestroyNow(c);
        for (const auto& ref : objects)
            if (GameObject* o = ref.get()) DestroyNow(o);
    }
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set first, so a quit hook that calls Shutdown again returns at once.
    shutDown_ = true;
    std::vector<Ref<Component>> components;
    // Unlike Collect, this also enters inactive objects. The list is complete before the first
    // hook runs, so hooks may change the tree.
    std::function<void(GameObject*)> all = [&](GameObject* o) {
        for (const auto& c : o->components()) components.emplace_back(c.get());
        for (int i = 0; i < o->transform.childCount(); ++i) all(o->transform.GetChild(i));
    };
    for (Scene* scene : SceneManager::LoadedScenes())
        for (int i = 0; i < scene->rootCount(); ++i) all(scene->GetRoot(i));
    Scene& persistent = SceneManager::PersistentScene();
    for (int i = 0; i < persistent.rootCount(); ++i) all(persistent.GetRoot(i));
    for (const auto& ref : components)
        if (Component* c = ref.get(); c && c->awoken())
            CallHook(c, "OnApplicationQuit", &Component::OnApplicationQuit);
    tweens_.Clear();
    scenes_.UnloadAll();
}

}  // namespace host
