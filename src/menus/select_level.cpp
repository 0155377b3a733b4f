/*
 * Shows the level buttons as pages of a list view, with dots and two arrows that follow the
 * current page. Start hooks up the list's events and then calls SetUpPages, which fixes the
 * orientation, page size and page count that filling a page relies on. Each frame LateUpdate
 * either lays the pages out again after a screen change or notes the first level in view, then has
 * ShowPage refresh the dots and arrows. Drags and arrow taps only ask the list to snap; the
 * display catches up through LateUpdate.
 */
#include "menus/select_level.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game_state/level_tables.h"
#include "game_state/player_data.h"
#include "host/engine/object.h"
#include "host/engine/prefab.h"
#include "host/engine/scene_manager.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/layout.h"
#include "host/ui/list_view.h"
#include "host/ui/portrait_placement.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "menus/level_tab.h"

namespace {

constexpr float kDotSize = 28;
constexpr float kDotGap = 20;
/// Opacity of an arrow with no page to go to.
constexpr float kDisabledAlpha = 0.4f;

/// Applies every upright placement in the object's tree now.
void PlaceForScreen(host::GameObject& object) {
    for (host::PortraitPlacement* placement : object.GetComponents<host::PortraitPlacement>())
        placement->Apply();
    for (int i = 0; i < object.transform.childCount(); ++i)
        PlaceForScreen(*object.transform.GetChild(i));
}

}  // namespace

int SelectLevel::PageCount(int levelCount, int perPage) {
    if (levelCount <= 0 || perPage <= 0) return 0;
    // Rounds up: 50 levels at 12 a page give 61 / 12 = 5 pages, while 48 give 59 / 12 = 4.
    return (levelCount + perPage - 1) / perPage;
}

// The upright size counts only when it is above 0; otherwise both orientations use kLevelsPerPage.
int SelectLevel::LevelsPerPage() const {
    return host::UiLayout::IsPortrait() && uprightLevelsPerPage > 0 ? uprightLevelsPerPage
                                                                    : kLevelsPerPage;
}

int SelectLevel::LevelCount() const {
    return levelConfig ? static_cast<int>(levelConfig->levels.size()) : 0;
}

// A null result means there is no level at that index, which OnGetItemByIndex takes as the sign to
// hide a button.
std::shared_ptr<Level> SelectLevel::GetItemDataByIndex(int index) const {
    if (!levelConfig || index < 0 || index >= LevelCount()) return nullptr;
    return levelConfig->levels[index];
}

void SelectLevel::Start() {
    if (host::ListView* list = listView.get()) {
        host::Ref<SelectLevel> self(this);
        list->onEndDrag.Add([self](float speed) {
            if (self) self->OnEndDrag(speed);
        });
        // Added before SetUpPages runs below, so that the pages created there are handled too.
        list->onRowCreated.Add([](host::GameObject& page) {
            if (auto* tab = page.GetComponent<LevelTab>()) tab->Init();
            // Pages are made again after the frame's updates when the screen turns: their
            // buttons take the turned arrangement before the frame is drawn.
            PlaceForScreen(page);
        });
    }
    if (txtLevel && playerData)
        txtLevel->text =
            std::to_string(playerData->levelUnlock) + "/" + std::to_string(LevelCount());
    // The newest unlocked level's page, the one a returning player looks for.
    const int newest =
        playerData ? std::clamp(playerData->levelUnlock, 1, std::max(1, LevelCount())) : 1;
    // Level numbers start at 1 and indices at 0: with 50 levels, levelUnlock 13 gives index 12,
    // and a record of 51 is clamped to 50 and gives 49.
    SetUpPages(newest - 1);
}

// firstLevelShown_ is updated only in frames without a screen change, so after a turn it still
// holds the place from before it. Length changes of up to half a unit are ignored.
void SelectLevel::LateUpdate() {
    // A turned or resized screen gives the pages another size: lay them out again from the
    // first level the player was looking at.
    if (host::UiLayout::IsPortrait() != upright_ || std::fabs(PageLength() - pageLength_) > 0.5f)
        SetUpPages(firstLevelShown_);
    else
        firstLevelShown_ = CurrentPage() * perPage_;
    ShowPage(CurrentPage());
}

float SelectLevel::PageLength() const {
    const host::ListView* list = listView.get();
    return list ? host::UiLayout::ResolveRect(*list->gameObject()).width : 0;
}

void SelectLevel::SetUpPages(int levelIndex) {
    upright_ = host::UiLayout::IsPortrait();
    pageLength_ = PageLength();
    const int perPage = LevelsPerPage();
    // Pages of the same size only move to their new length; others are made again.
    const bool remake = !pagesMade_ || perPage != perPage_;
    perPage_ = perPage;
    mPageCount = PageCount(LevelCount(), perPage_);
    host::ListView* list = listView.get();
    if (list && levelTab && remake) {
        pagesMade_ = true;
        host::Ref<SelectLevel> self(this);
        // Filling a page reads upright_, perPage_ and mPageCount, so all three are set before this
        // call.
        list->Init(
            mPageCount, *levelTab,
            [self](host::GameObject& page, int pageIndex) {
                if (self) self->OnGetItemByIndex(page, pageIndex);
            },
            list->settings);
    }
    if (host::GameObject* row = dots.get()) {
        const float width = mPageCount * kDotSize + std::max(0, mPageCount - 1) * kDotGap;
        // Dots are only added, never destroyed: when the page count drops, the loop below hides
        // the surplus, and they are used again when it grows.
        for (int i = static_cast<int>(dotImages_.size()); i < mPageCount; ++i) {
            host::GameObject* dot = host::CreateGameObject("Dot" + std::to_string(i + 1), row);
            dot->AddComponent<host::RectTransform>()->sizeDelta = {kDotSize, kDotSize};
            auto* image = dot->AddComponent<host::Image>();
            image->raycastTarget = false;
            dotImages_.push_back(image);
        }
        for (int i = 0; i < static_cast<int>(dotImages_.size()); ++i) {
            host::Image* dot = dotImages_[i].get();
            if (!dot) continue;
            dot->gameObject()->SetActive(i < mPageCount);
            // Centres the row on its parent: 5 dots are 5 * 28 + 4 * 20 = 220 wide, so their
            // centres lie at -96, -48, 0, 48 and 96.
            if (auto* rect = dot->gameObject()->GetComponent<host::RectTransform>())
                rect->anchoredPosition = {-width / 2 + kDotSize / 2 + i * (kDotSize + kDotGap), 0};
        }
    }
    // Level index 30 is on page 2 at 12 levels a page and on page 3 at 8 a page, so the player's
    // level stays in view when the page size changes.
    const int page = mPageCount > 0 ? std::clamp(levelIndex / perPage_, 0, mPageCount - 1) : 0;
    if (list && mPageCount > 0) list->ScrollTo(page, false);
    firstLevelShown_ = page * perPage_;
    // No page has this number, so ShowPage redraws even if the page is the same; the dots and the
    // page count may have changed.
    shownPage_ = -1;
    ShowPage(CurrentPage());
}

int SelectLevel::CurrentPage() const {
    const host::ListView* list = listView.get();
    return list ? std::max(0, list->HeadingItemIndex()) : 0;
}

void SelectLevel::ShowPage(int page) {
    // LateUpdate calls this every frame, so the work is done only when the page changes.
    if (page == shownPage_) return;
    shownPage_ = page;
    for (int i = 0; i < static_cast<int>(dotImages_.size()); ++i)
        if (host::Image* dot = dotImages_[i].get()) dot->sprite = i == page ? dotOn : dotOff;
    auto arrow = [](host::Button* button, bool usable) {
        if (!button) return;
        button->interactable = usable;
        for (host::Image* image : button->gameObject()->GetComponents<host::Image>())
            image->color.a = usable ? 1 : kDisabledAlpha;
        if (host::GameObject* icon = button->gameObject()->transform.Find("Icon"))
            if (auto* image = icon->GetComponent<host::Image>())
                image->color.a = usable ? 1 : kDisabledAlpha;
    };
    arrow(btnPrevPage.get(), page > 0);
    // With a single page, or none, both arrows end up disabled.
    arrow(btnNextPage.get(), page < mPageCount - 1);
}

LevelTab* SelectLevel::OnGetItemByIndex(host::GameObject& page, int pageIndex) {
    if (pageIndex < 0 || pageIndex >= mPageCount) return nullptr;
    auto* tab = page.GetComponent<LevelTab>();
    if (!tab) return nullptr;
    page.name = "LevelTab" + std::to_string(pageIndex + 1);
    const auto& items = tab->LevelItems();
    const int buttons = static_cast<int>(items.size());
    // Upright a page may show fewer of its buttons; the rest stay hidden.
    const int n = upright_ && uprightLevelsPerPage > 0 ? std::min(buttons, perPage_) : buttons;
    bool pastTheEnd = false;
    for (int i = 0; i < buttons; ++i) {
        LevelItem* item = items[i].get();
        if (!item) continue;
        // On page 2 with 12 buttons, the third button (i = 2) gets index 26, which is level 27.
        const int index = pageIndex * n + i;
        const std::shared_ptr<Level> record =
            pastTheEnd || i >= n ? nullptr : GetItemDataByIndex(index);
        // A reused page may come from the last one, whose tail was hidden.
        item->gameObject()->SetActive(record != nullptr);
        // The first missing record ends the page: this button and those after it are hidden, even
        // if the level list has records further on.
        if (!record) {
            pastTheEnd = true;
            continue;
        }
        item->Init(index, record->mIcon);
        item->gameObject()->name = "BtnLevel" + std::to_string(index + 1);
    }
    return tab;
}

void SelectLevel::OnEndDrag(float releaseSpeed) {
    host::ListView* list = listView.get();
    if (!list) return;
    const int k = list->NearestItemIndex();
    if (!list->IsItemShown(k)) {
        list->ClearSnapTarget();
        return;
    }
    // A slow release settles on the nearest page, whichever way the finger was moving.
    if (std::fabs(releaseSpeed) < kFlickSpeed) {
        list->SnapTo(k, -1);
        return;
    }
    // Where page k's left edge is: a throw goes on past it, or back to it.
    const float x = list->ItemPositionInViewport(k);
    constexpr float kLevel = 1e-3f;
    // A positive speed moves towards lower pages. With k = 2 and x = -120, page 2 is still coming
    // in from the left and stays the target; at x = 80 it has gone past, so page 1 is chosen. A
    // negative speed mirrors this: x = 80 keeps 2 and x = -120 gives 3. An edge within kLevel of 0
    // counts as aligned, so a flick from a resting page turns one page.
    int target = k;
    if (releaseSpeed > 0)
        target = x < -kLevel ? k : k - 1;
    else
        target = x > kLevel ? k : k + 1;
    list->SnapTo(target, -1);
}

// Counts from the page the list heads at the moment. At the last page ShowPage has made this arrow
// non-interactable, as it does with the other arrow at the first.
void SelectLevel::NextPage() {
    if (host::ListView* list = listView.get()) list->SnapTo(CurrentPage() + 1, -1);
}

void SelectLevel::PreviousPage() {
    if (host::ListView* list = listView.get()) list->SnapTo(CurrentPage() - 1, -1);
}
