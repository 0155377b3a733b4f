#pragma once

#include <vector>

#include "host/engine/object.h"
#include "host/engine/ref.h"

class LoteryItem;

/// The lottery popup shown after the lottery levels: sets up its chests when it first
/// shows and leads back to the main menu.
class UILotery : public host::Behaviour {
public:
    std::vector<host::Ref<LoteryItem>> loteryItems;
    /// When true the chests are not set up (they pay only what their own fields hold).
    bool isEquiment = false;

    /// Sets up every chest, in list order.
    void Start() override;
    void Update() override;
    /// Bound to the back control: the main menu, through the loading screen when it exists.
    /// A chest still paying out finishes first: the scene change waits until its prize is
    /// paid (saved at once) and counted up on screen.
    void Back();

    /// A chest is revealing or the hub is still counting a payout.
    bool PayoutInProgress() const;

private:
    bool backRequested_ = false;
    bool leaving_ = false;
};
