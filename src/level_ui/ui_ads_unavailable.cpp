#include "level_ui/ui_ads_unavailable.h"

#include "host/engine/time.h"

void UIAdsUnavailable::OnEnable() { StartSequence(HideSequence()); }

host::Sequence UIAdsUnavailable::HideSequence() {
    // The notice also opens over the pause popup, where game time stands still: there it
    // counts real seconds, or it would never go away.
    if (host::Time::timeScale > 0)
        co_await host::Wait(hideDuration);
    else
        co_await host::WaitRealtime(hideDuration);
    if (hideFeedback.Count() > 0) hideFeedback.Invoke();
}
