#pragma once

#include <atomic>
#include <memory>

namespace host {

/// The end of a background operation, shared by the worker that ends it and the main
/// thread that polls it. Copies refer to the same operation.
class AsyncTask {
public:
    enum class Status { Running, RanToCompletion, Faulted, Canceled };

    /// A running operation.
    AsyncTask();

    Status status() const { return status_->load(); }
    bool IsDone() const { return status() != Status::Running; }
    bool IsCompletedSuccessfully() const { return status() == Status::RanToCompletion; }
    bool IsFaulted() const { return status() == Status::Faulted; }
    bool IsCanceled() const { return status() == Status::Canceled; }
    /// Ends the operation; any thread. Later calls are ignored.
    void Finish(Status end);

private:
    std::shared_ptr<std::atomic<Status>> status_;
};

}  // namespace host
