#include "host/services/background_work.h"

#include <utility>

namespace host {

BackgroundWork& BackgroundWork::Shared() {
    static BackgroundWork work;
    return work;
}

void BackgroundWork::Run(std::function<void()> job) {
    Reap();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([this, job = std::move(job), done] {
        WaitWhilePaused();
        try {
            job();
        } catch (...) {
            // A worker has nowhere to report to; the main thread's log is not safe here.
        }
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
