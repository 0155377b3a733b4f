#pragma once

#include "host/engine/object.h"
#include "host/engine/responses.h"
#include "host/engine/sequence.h"

/// The "no video now" notice every rewarded-video offer opens; it takes itself away.
class UIAdsUnavailable : public host::Behaviour {
public:
    /// Scaled seconds the notice stays before hideFeedback runs.
    float hideDuration = 1;
    /// The calls that take the notice away (typically: deactivate it).
    host::Responses<> hideFeedback;

    /// Starts the hide sequence each time the notice opens.
    void OnEnable() override;

private:
    host::Sequence HideSequence();
};
