#include "host/services/background_work.h"

#include <utility>

#include "host/platform/threads.h"

namespace host {
namespace {

void RunSwallowing(const std::function<void()>& job) {
    try {
        job();
    } catch (...) {
        // A worker has nowhere to report to; the main thread's log is not safe here.
    }
}

}  // namespace

BackgroundWork& BackgroundWork::Shared() {
    static BackgroundWork work;
    return work;
}

void BackgroundWork::Run(std::function<void()> job) {
    if (!Threads::Available()) {
        if (paused_ || draining_) {
            waiting_.push_back(std::move(job));
        } else {
            RunSwallowing(job);
        }
        return;
    }
    Reap();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([this, job = std::move(job), done] {
        WaitWhilePaused();
        RunSwallowing(job);
        done->store(true);
    });
    workers_.push_back({std::move(thread), std::move(done)});
}

void BackgroundWork::Pause() {
    std::lock_guard lock(mutex_);
    paused_ = true;
}

void BackgroundWork::Resume() {
    {
        std::lock_guard lock(mutex_);
        paused_ = false;
    }
    resumed_.notify_all();
    // Without threads the held jobs run now, in the order they were started; one they
    // start waits its turn after them.
    if (draining_) return;
    draining_ = true;
    while (!waiting_.empty()) {
        std::vector<std::function<void()>> jobs = std::exchange(waiting_, {});
        for (const auto& job : jobs) RunSwallowing(job);
    }
    draining_ = false;
}

void BackgroundWork::JoinAll() {
    Resume();
    for (Worker& w : workers_) w.thread.join();
    workers_.clear();
}

void BackgroundWork::WaitWhilePaused() {
    std::unique_lock lock(mutex_);
    resumed_.wait(lock, [this] { return !paused_; });
}

void BackgroundWork::Reap() {
    std::erase_if(workers_, [](Worker& w) {
        if (!w.done->load()) return false;
        w.thread.join();
        return true;
    });
}

}  // namespace host
