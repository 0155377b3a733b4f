#pragma once

#include "host/engine/object.h"

/// The rating popup's answers.
class UIRating : public host::Behaviour {
public:
    /// One to four stars: closes the popup.
    void RateOneTofour();
    /// Five stars: when the store-review prompt can be requested now, requests it and stores
    /// "Rate" = "ok"; otherwise nothing (the popup stays open).
    void RateFiveStar();
};
