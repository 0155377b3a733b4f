#pragma once

#include <vector>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace Harlune::Common::UI {

/// A reward effect's own drawing layer (the Canvas on the same object): while it plays it
/// draws above everything that was up when it woke, the popups that pay it included, and
/// above the top bar whose counters it flies to. A screen-wide sibling that opens after
/// that (a popup opened over a payout still on its way) covers it instead: the effect then
/// draws just below that sibling, and back on top once the sibling closes.
class EffectLayer : public host::Behaviour {
public:
    int sortingOrder = 2;  ///< the layer's drawing order while on top

    /// Wakes on top, over what is up now.
    void OnEnable() override;
    void LateUpdate() override;
    /// Puts the effect back on top, over what is up now: a new payout while it still plays.
    void Raise();

    /// Whether a sibling opened since the effect woke covers it.
    bool covered() const { return covered_; }

private:
    /// The first active screen-wide sibling not up when the effect woke, or nullptr.
    host::GameObject* OpenedSince() const;

    std::vector<host::Ref<host::GameObject>> upWhenRaised_;
    bool covered_ = false;
};

}  // namespace Harlune::Common::UI
