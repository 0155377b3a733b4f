#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace host {

/// The services' background work: one thread per operation (a dependency check, a
/// remote-config fetch), joined before anything a completion writes into may go away.
/// Where the build has no threads (Threads::Available) each job runs on the main thread
/// instead, at once or, while paused, when resumed; its completion is the same.
/// Run, Pause, Resume and JoinAll are main-thread only.
class BackgroundWork {
public:
    /// The work of every host service.
    static BackgroundWork& Shared();

    ~BackgroundWork() { JoinAll(); }

    /// Starts job on a new thread (or runs it here, without threads); an exception it throws
    /// is swallowed (a worker has nowhere to report to). Throws std::system_error when a
    /// build with threads cannot start one.
    void Run(std::function<void()> job);
    /// Started jobs wait before they begin until Resume (tests that need one in flight).
    void Pause();
    void Resume();
    /// Lifts a pause and waits until every started job has ended.
    void JoinAll();

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void WaitWhilePaused();
    // Joins the workers that have finished, so a long run does not collect threads.
    void Reap();

    std::vector<Worker> workers_;                 // main thread only
    std::vector<std::function<void()>> waiting_;  // without threads: jobs held by a pause
    bool draining_ = false;                       // without threads: Resume runs them
    std::mutex mutex_;
    std::condition_variable resumed_;
    bool paused_ = false;
};

}  // namespace host
