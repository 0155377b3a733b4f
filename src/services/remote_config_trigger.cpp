/*
 * Polls two atomic flags on each update and turns a set flag into a call on AnalyticsController. A
 * flag is cleared even when no controller exists, so the signal is dropped then.
 */
#include "services/remote_config_trigger.h"

#include "host/services/analytics_service.h"
#include "services/analytics_controller.h"

RemoteConfigTrigger::~RemoteConfigTrigger() { host::AnalyticsService::WaitForCompletions(); }

void RemoteConfigTrigger::Update() {
    if (isFetchedData.load()) {
        if (auto* controller = AnalyticsController::Instance()) controller->OnFetchDataComplete();
        isFetchedData.store(false);
    }
    if (isFetchedDataError.load()) {
        if (auto* controller = AnalyticsController::Instance()) {
            controller->OnFetchDataCompleteWithErrorStatus();
        }
        isFetchedDataError.store(false);
    }
}
