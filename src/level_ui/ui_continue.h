#pragma once

#include "host/engine/object.h"

/// The continue popup after a death without hearts: replay the level from its start, or
/// revive on the spot after a rewarded video. Its object is the UI hub's objContinue.
class UIContinue : public host::Behaviour {
public:
    /// Logs "LevelFail" each time the popup opens.
    void OnEnable() override;
    /// Reloads the running level through the loading screen (an interstitial first when online).
    void Replay();
    /// After a rewarded video: un-pauses, closes the popup and brings the hero back at the
    /// checkpoint (hearts stay at 0). Without a video: AdsUnavailble.
    void Revive();
};
