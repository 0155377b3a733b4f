/*
 * Runs coroutines across frames on behalf of components. Start resumes a new sequence up to its
 * first wait and, if it has not ended, lists it in running_; ResumeDue and ResumeEndOfFrame then
 * continue those whose wait condition is met. Stopping only cuts the link to the owner, and a
 * later step of a pass frees the coroutine. Entries hold bare handles that copies share, so
 * whichever path drops an entry must destroy its handle exactly once.
 */
#include "host/engine/sequence.h"

#include <algorithm>
#include <string>

#include "host/engine/frame_schedule.h"
#include "host/engine/log.h"
#include "host/engine/object.h"
#include "host/engine/time.h"
#include "host/engine/type_name.h"

namespace host {

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        // Leaves other empty, so its destructor does not destroy the same coroutine a second time.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

// The end is stored as an absolute time: Wait(2) called at time 10 is over at 12. The frame stamp
// makes even Wait(0) last until a later frame.
WaitAwaiter Wait(double seconds) {
    return {{WaitCondition::Kind::Scaled, Time::time + seconds, Time::frameCount, {}}};
}
WaitAwaiter WaitRealtime(double seconds) {
    return {{WaitCondition::Kind::Realtime, Time::unscaledTime + seconds, Time::frameCount, {}}};
}
WaitAwaiter NextFrame() { return {{WaitCondition::Kind::NextFrame, 0, Time::frameCount, {}}}; }
WaitAwaiter EndOfFrame() { return {{WaitCondition::Kind::EndOfFrame, 0, Time::frameCount, {}}}; }
WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {{WaitCondition::Kind::Until, 0, Time::frameCount, std::move(predicate)}};
}

SequenceScheduler::~SequenceScheduler() {
    for (auto& r : running_) r.handle.destroy();
}

// The epoch catches an object switched off and on again between two passes: it is active once
// more, but a sequence started at epoch 3 no longer matches epoch 4 and stops.
bool SequenceScheduler::Alive(const Running& r) const {
    Component* owner = r.owner.get();
    return owner && !owner->IsMarkedForDestroy() && owner->activationEpoch() == r.epoch &&
           owner->gameObject()->activeInHierarchy();
}

namespace {

// The owner's type for a log line; a null owner names itself instead of throwing bad_typeid.
std::string OwnerName(const Ref<Component>& owner) {
    const Component* component = owner.get();
    return component ? DemangledName(typeid(*component)) : "a destroyed component";
}

}  // namespace

bool SequenceScheduler::Resume(Running& r) {
    r.handle.promise().wait = {};
    r.handle.resume();
    if (auto error = r.handle.promise().error) {
        r.handle.promise().error = nullptr;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Error("sequence of " + OwnerName(r.owner) + " threw: " + e.what());
        } catch (...) {
            Log::Error("sequence of " + OwnerName(r.owner) + " threw");
        }
        // The coroutine is not destroyed here; the caller does that, as after a normal end.
        return false;
    }
    return !r.handle.done();
}

SequenceId SequenceScheduler::Start(Component* owner, Sequence sequence) {
    Sequence::Handle handle = sequence.Release();
    if (!handle) return {};
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
        Log::Warning("a sequence cannot start on an inactive object");
        handle.destroy();
        return {};
    }
    // The epoch is read before the first step, so a sequence that deactivates its own object in
    // that step is stopped by the next pass.
    Running r{nextId_++, Ref<Component>(owner), owner->activationEpoch(), handle};
    const int id = r.id;
    if (!Resume(r)) {
        handle.destroy();
        return {id};
    }
    running_.push_back(r);
    return {id};
}

// Does not destroy the coroutine, because a sequence may stop itself, and destroying one that is
// not suspended is undefined behaviour.
void SequenceScheduler::Stop(SequenceId id) {
    for (auto& r : running_)
        if (r.id == id.value) r.owner.reset();  // Alive() is false from now on
}

void SequenceScheduler::StopAll(const Component* owner) {
    for (auto& r : running_)
        if (r.owner.get() == owner) r.owner.reset();
}

void SequenceScheduler::TellSchedule() const {
    for (const Running& r : running_) {
        if (!Alive(r)) continue;
        const WaitCondition& w = r.handle.promise().wait;
        switch (w.kind) {
            case WaitCondition::Kind::Scaled:
                // Turns scaled time left into unscaled: with time 10, until 12 and timeScale 0.5,
                // the wait is due in 4 unscaled seconds. At timeScale 0 it cannot come due, and
                // the division is avoided.
                if (Time::timeScale > 0)
                    FrameSchedule::DueAt(Time::unscaledTime +
                                         (w.until - Time::time) / Time::timeScale);
                break;
            case WaitCondition::Kind::Realtime:
                FrameSchedule::DueAt(w.until);
                break;
            default:
                FrameSchedule::EveryFrame();
                return;
        }
    }
}

void SequenceScheduler::ResumeDue() { Resume(false); }
void SequenceScheduler::ResumeEndOfFrame() { Resume(true); }

void SequenceScheduler::Resume(bool endOfFrame) {
    // Each sequence runs at most once per pass; ones started or re-suspended during the
    // pass wait for the next one. Entries stay in running_ so Stop() can reach them.
    const size_t count = running_.size();
    // Ids are kept instead of iterators, which a resumed sequence would invalidate by starting
    // another one and growing running_.
    std::vector<int> ids;
    ids.reserve(count);
    for (size_t i = 0; i < count; ++i) ids.push_back(running_[i].id);
    for (int id : ids) {
        auto it =
            std::find_if(running_.begin(), running_.end(), [&](auto& r) { return r.id == id; });
        if (it == running_.end()) continue;
        if (!Alive(*it)) {
            it->handle.destroy();
            running_.erase(it);
            continue;
        }
        const WaitCondition& w = it->handle.promise().wait;
        bool due = false;
        if (endOfFrame) {
            // Accepts the frame of the wait itself, so a sequence that asks during Update resumes
            // at the end of that same frame.
            due = w.kind == WaitCondition::Kind::EndOfFrame && Time::frameCount >= w.frame;
        } else {
            switch (w.kind) {
                case WaitCondition::Kind::Scaled:
                    // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less
                    // than 1 in doubles, and without it a Wait(1) would take one frame more.
                    due = Time::frameCount > w.frame && Time::time >= w.until - 1e-9;
                    break;
                case WaitCondition::Kind::Realtime:
                    due = Time::frameCount > w.frame && Time::unscaledTime >= w.until - 1e-9;
                    break;
                case WaitCondition::Kind::NextFrame:
                    due = Time::frameCount > w.frame;
                    break;
                case WaitCondition::Kind::Until:
                    due = !w.predicate || w.predicate();
                    break;
                case WaitCondition::Kind::None:
                    due = true;
                    break;
                case WaitCondition::Kind::EndOfFrame:
                    break;
            }
        }
        if (!due) continue;
        Running r = *it;  // resuming may start sequences and grow running_
        const bool continues = Resume(r);
        it = std::find_if(running_.begin(), running_.end(), [&](auto& x) { return x.id == id; });
        if (!continues) {
            r.handle.destroy();
            if (it != running_.end()) running_.erase(it);
        }
    }
    // Sweep sequences whose owners went away while nothing was due.
    for (auto it = running_.begin(); it != running_.end();) {
        if (!Alive(*it)) {
            it->handle.destroy();
            it = running_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace host
