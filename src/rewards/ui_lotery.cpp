/*
 * Sets up the chests once and holds back the return to the main menu while a chest is revealing or
 * the hub is counting.
 */
#include "rewards/ui_lotery.h"

#include "game_state/game_constant.h"
#include "level_ui/ui_manager.h"
#include "rewards/lotery_item.h"
#include "services/loading.h"

void UILotery::Start() {
    if (isEquiment) return;
    for (const auto& item : loteryItems)
        if (item) item->Setup(false);
}

bool UILotery::PayoutInProgress() const {
    for (const auto& item : loteryItems)
        if (item && item->revealing()) return true;
    const UIManager* hub = UIManager::Instance();
    return hub && hub->IsCounting();
}

void UILotery::Back() {
    if (leaving_) return;
    if (PayoutInProgress()) {
        // Only remembered here; Update polls and calls Back again once the payout ends.
        backRequested_ = true;
        return;
    }
    leaving_ = true;
    Loading::GoToScene(GameConstant::MainMenu);
}

void UILotery::Update() {
    if (backRequested_ && !leaving_ && !PayoutInProgress()) Back();
}
