#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "host/engine/coroutine.h"
#include "host/engine/ref.h"

namespace host {

class Component;

/// What a suspended sequence waits for.
struct WaitCondition {
    enum class Kind { None, Scaled, Realtime, NextFrame, EndOfFrame, Until } kind = Kind::None;
    double until = 0;  // Scaled / Realtime: the time to reach
    int frame = 0;     // NextFrame: resume in a later frame than this
    std::function<bool()> predicate;
};

/// A timed sequence: a coroutine that waits in scaled or real seconds, for the next frame,
/// the end of the frame or a condition. Started with Behaviour-side StartSequence; it ends
/// when it returns, or is aborted when its component's object is deactivated or destroyed.
class Sequence {
public:
    struct promise_type {
        WaitCondition wait;
        Sequence get_return_object() {
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

/// Awaitable that records its condition in the promise and suspends.
struct WaitAwaiter {
    WaitCondition condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept { h.promise().wait = std::move(condition); }
    void await_resume() const noexcept {}
};

/// Waits that many seconds of scaled game time.
WaitAwaiter Wait(double seconds);
/// Waits that many real seconds, whatever the time scale.
WaitAwaiter WaitRealtime(double seconds);
/// Resumes in the next frame, after Update.
WaitAwaiter NextFrame();
/// Resumes at the end of this frame, after rendering.
WaitAwaiter EndOfFrame();
/// Resumes in the first frame (checked after Update) in which the predicate holds.
WaitAwaiter WaitUntil(std::function<bool()> predicate);

/// Identifies a running sequence so it can be stopped.
struct SequenceId {
    int value = 0;
    explicit operator bool() const { return value != 0; }
};

/// The engine's list of running sequences.
class SequenceScheduler {
public:
    ~SequenceScheduler();
    SequenceId Start(Component* owner, Sequence sequence);
    void Stop(SequenceId id);
    void StopAll(const Component* owner);
    /// Resumes every sequence whose wait (other than end-of-frame) is over.
    void ResumeDue();
    void ResumeEndOfFrame();
    int RunningCount() const { return static_cast<int>(running_.size()); }
    /// Tells FrameSchedule when the running sequences are next due: a timed wait at its end
    /// (a scaled one never while the time scale is 0), any other wait in the next frame.
    void TellSchedule() const;

private:
    struct Running {
        int id;
        Ref<Component> owner;
        int epoch;
        Sequence::Handle handle;
    };
    bool Alive(const Running& r) const;
    /// Runs the coroutine to its next wait; false when it ended.
    bool Resume(Running& r);
    void Resume(bool endOfFrame);

    std::vector<Running> running_;
    int nextId_ = 1;
};

}  // namespace host
