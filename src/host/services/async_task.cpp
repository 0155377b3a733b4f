/*
 * Creates the status cell that copies share; the compare-exchange succeeds just while it holds
 * Running, so the first Finish wins.
 */
#include "host/services/async_task.h"

namespace host {

AsyncTask::AsyncTask() : status_(std::make_shared<std::atomic<Status>>(Status::Running)) {}

void AsyncTask::Finish(Status end) {
    Status running = Status::Running;
    status_->compare_exchange_strong(running, end);
}

}  // namespace host
