#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/game_assets.h"
#include "game/scenes/ui/level_select_ui.h"
#include "game_state/game_constant.h"
#include "game_state/level_tables.h"
#include "game_state/player_data.h"
#include "host/data/resources.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/event_system.h"
#include "host/ui/image.h"
#include "host/ui/layout.h"
#include "host/ui/list_view.h"
#include "host/ui/rect_transform.h"
#include "host/ui/screen.h"
#include "host/ui/text.h"
#include "menus/level_item.h"
#include "menus/level_tab.h"
#include "menus/select_level.h"
#include "support/engine_fixture.h"

namespace {

using host::GameObject;

constexpr const char* kPopup = "MainMenuCanvas/PopupSelectLevel";

/// The popup as the main menu builds it, over a level list of `levels` records (the odd
/// ones with a picture) and a player who has reached `levelUnlock`, opened by its button.
class LevelSelectTest : public EngineTest {
protected:
    void Open(int levels, int levelUnlock) {
        host::SceneManager::AddToBuild(GameConstant::GamePlay, [](host::Scene&) {});
        auto config = std::make_shared<LevelConfig>();
        for (int i = 1; i <= levels; ++i) {
            auto level = std::make_shared<Level>();
            if (i % 2 == 1) level->mIcon = std::make_shared<host::Sprite>("level", "level.svg");
            config->levels.push_back(level);
        }
        assets->design.levels = config;
        assets->playerData->levelUnlock = levelUnlock;
        GameConstant::idCurrentLevel = 0;
        GameObject* canvas = host::CreateGameObject("MainMenuCanvas");
        canvas->AddComponent<host::Canvas>();
        canvas->AddComponent<host::RectTransform>()->Stretch();
        GameObject* openerObject = host::CreateGameObject("BtnSelectLevels", canvas);
        auto* rect = openerObject->AddComponent<host::RectTransform>();
        rect->anchorMin = rect->anchorMax = {1, 0};
        rect->anchoredPosition = {-100, 100};
        openerObject->AddComponent<host::Image>();
        auto* opener = openerObject->AddComponent<host::Button>();
        popup = BuildLevelSelectUi(*canvas, assets, opener);
        // Dots told apart by their pictures.
        popup->GetComponent<SelectLevel>()->dotOn = std::make_shared<host::Sprite>("on", "on.svg");
        popup->GetComponent<SelectLevel>()->dotOff =
            std::make_shared<host::Sprite>("off", "off.svg");
        events().Reset();
        EXPECT_FALSE(popup->activeSelf());
        EXPECT_TRUE(events().Click("MainMenuCanvas/BtnSelectLevels"));
        EXPECT_TRUE(popup->activeSelf());
        Seconds(0.5);  // set up, zoomed in
        selectLevel = popup->GetComponent<SelectLevel>();
        list = host::FindObjectByPath(std::string(kPopup) + "/Panel/ListLevels")
                   ->GetComponent<host::ListView>();
    }
    static host::EventSystem& events() { return host::EventSystem::Main(); }

    /// The buttons of the page on screen (the list shows one page at rest).
    std::vector<LevelItem*> PageButtons(int page) {
        GameObject* row = list->RowForItem(page);
        EXPECT_TRUE(row) << "page " << page << " is not on screen";
        std::vector<LevelItem*> items;
        if (!row) return items;
        for (const auto& item : row->GetComponent<LevelTab>()->LevelItems())
            items.push_back(item.get());
        return items;
    }
    std::string Path(int page, int level) {
        return std::string(kPopup) + "/Panel/ListLevels/Content/LevelTab" + std::to_string(page) +
               "/BtnLevel" + std::to_string(level);
    }
    /// A page spans the list's viewport.
    float PageLength() const { return host::UiLayout::ResolveRect(*list->gameObject()).width; }
    void GoToPage(int page) {
        list->ScrollTo(page, false);
        Frames(1);
    }
    /// Screen pixel of a reference point of the list's viewport, from its lower left.
    host::Vector2 InList(float x, float y) {
        const host::Rect r = host::UiLayout::ResolveRect(*list->gameObject());
        const host::Rect p = host::UiLayout::ToScreenPixels({r.x + x, r.y + y, 0, 0});
        return {p.x, p.y};
    }

    std::shared_ptr<GameAssets> assets = std::make_shared<GameAssets>();
    GameObject* popup = nullptr;
    SelectLevel* selectLevel = nullptr;
    host::ListView* list = nullptr;
};

}  // namespace

TEST_F(LevelSelectTest, PagesOfTenHideTheButtonsPastTheLastLevel) {
    for (auto [levels, pages] : {std::pair{45, 5}, {50, 5}, {51, 6}, {1, 1}, {0, 0}})
        EXPECT_EQ(SelectLevel::PageCount(levels), pages) << levels;

    Open(23, 1);
    EXPECT_EQ(selectLevel->mPageCount, 3);
    EXPECT_EQ(list->itemCount(), 3);
    ASSERT_EQ(PageButtons(0).size(), 10u);

    GoToPage(2);
    const std::vector<LevelItem*> last = PageButtons(2);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(last[i]->gameObject()->activeSelf(), i < 3) << i;
        if (i < 3) {
            EXPECT_EQ(last[i]->id, 21 + i);
        }
    }
    EXPECT_TRUE(host::FindObjectByPath(Path(3, 23)));
    // The page is reused for the first: every button is back, with its own level.
    GoToPage(0);
    const std::vector<LevelItem*> first = PageButtons(0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(first[i]->gameObject()->activeSelf()) << i;
        EXPECT_EQ(first[i]->id, i + 1);
        // Odd levels have a picture, even ones show their number instead.
        const bool picture = i % 2 == 0;
        EXPECT_EQ(first[i]->icon->gameObject()->activeSelf(), picture) << i;
        EXPECT_EQ(first[i]->textLevel->gameObject()->activeSelf(), !picture) << i;
        if (!picture) {
            EXPECT_EQ(first[i]->textLevel->text, std::to_string(i + 1));
        }
    }
    EXPECT_FALSE(host::FindObjectByPath(Path(3, 23)));  // off screen: no such path
}

TEST_F(LevelSelectTest, UnlockedLevelsStartAndLockedOnesDoNothing) {
    Open(12, 7);
    EXPECT_EQ(selectLevel->txtLevel->text, "7/12");
    const std::vector<LevelItem*> page = PageButtons(0);
    for (int i = 0; i < 10; ++i) {
        const int level = i + 1;
        EXPECT_EQ(page[i]->blurUnlock->activeSelf(), level <= 7) << level;
        EXPECT_EQ(page[i]->lockedLook->activeSelf(), level > 7) << level;
        EXPECT_EQ(page[i]->currentLook->activeSelf(), level == 7) << level;
    }
    EXPECT_TRUE(events().Click(Path(1, 8)));
    Frames(3);
    EXPECT_EQ(GameConstant::idCurrentLevel, 0);
    EXPECT_NE(host::SceneManager::GetActiveScene()->name(), GameConstant::GamePlay);
    EXPECT_TRUE(events().Click(Path(1, 7)));
    EXPECT_EQ(GameConstant::idCurrentLevel, 7);
    Frames(3);
    EXPECT_EQ(host::SceneManager::GetActiveScene()->name(), GameConstant::GamePlay);
}

TEST_F(LevelSelectTest, ASwipeSettlesOnThePageItsSpeedAndPlaceChoose) {
    Open(23, 23);
    const float page = PageLength();
    struct Case {
        float offset;  // page 1's left edge is `page - offset` into the viewport
        float speed;   // positive: thrown to the right
        int settles;
    };
    const Case cases[] = {
        {page + 100, 30, 1},  {page - 100, -30, 1},   // slow: the nearest page
        {page + 100, 500, 1}, {page + 100, -500, 2},  // page 1 left of the edge
        {page - 100, 500, 0}, {page - 100, -500, 1},  // page 1 right of the edge
        {page, 500, 0},       {page, -500, 2},        // page 1 on the edge
        {0, 800, 0},          {2 * page, -800, 2},    // past either end: held
    };
    for (const Case& c : cases) {
        list->SetScrollOffset(c.offset);
        selectLevel->OnEndDrag(c.speed);
        Seconds(1);
        EXPECT_FLOAT_EQ(list->scrollOffset(), c.settles * page)
            << "offset " << c.offset << " speed " << c.speed;
    }

    // Through the pointer: a quick swipe to the left turns the page, a slow one does not.
    auto swipe = [&](float dx, int holdFrames) {
        events().PointerDown(host::EventSystem::kMousePointer, InList(900, 300));
        for (int f = 1; f <= 6; ++f) {
            events().PointerMove(host::EventSystem::kMousePointer, InList(900 + dx * f / 6, 300));
            Frames(1);
        }
        Frames(holdFrames);
        events().PointerUp(host::EventSystem::kMousePointer, InList(900 + dx, 300));
        Seconds(1);
    };
    list->SetScrollOffset(0);
    swipe(-200, 0);
    EXPECT_FLOAT_EQ(list->scrollOffset(), page);
    swipe(-200, 30);
    EXPECT_FLOAT_EQ(list->scrollOffset(), page);
    swipe(200, 0);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
    EXPECT_EQ(GameConstant::idCurrentLevel, 0);  // the swipes began on level 4: no tap
}

TEST_F(LevelSelectTest, ArrowsDotsAndKeysTurnThePages) {
    Open(23, 12);
    const std::string panel = std::string(kPopup) + "/Panel/";
    auto dotShown = [&](int dot) {
        GameObject* d = host::FindObjectByPath(panel + "Dots/Dot" + std::to_string(dot));
        return d && d->GetComponent<host::Image>()->sprite == selectLevel->dotOn;
    };
    // It opens on the newest unlocked level's page.
    EXPECT_EQ(selectLevel->CurrentPage(), 1);
    EXPECT_TRUE(dotShown(2));
    EXPECT_TRUE(events().Click(panel + "BtnNextPage"));
    Seconds(1);
    EXPECT_EQ(list->NearestItemIndex(), 2);
    EXPECT_TRUE(dotShown(3));
    EXPECT_FALSE(dotShown(2));
    EXPECT_FALSE(selectLevel->btnNextPage->interactable);  // the last page
    EXPECT_TRUE(events().Click(panel + "BtnPrevPage"));
    EXPECT_TRUE(events().Click(panel + "BtnPrevPage"));  // quick presses add up
    Seconds(1);
    EXPECT_EQ(list->NearestItemIndex(), 0);
    EXPECT_FALSE(selectLevel->btnPrevPage->interactable);

    // Arrow keys walk the buttons and cross to the next page from the last column.
    events().SetSelected(PageButtons(0)[4]->gameObject()->GetComponent<host::Button>());  // level 5
    events().Navigate(host::MoveDirection::Right);
    ASSERT_TRUE(events().selected());
    EXPECT_EQ(events().selected()->gameObject()->name, "BtnLevel11");
    events().Navigate(host::MoveDirection::Down);
    EXPECT_EQ(events().selected()->gameObject()->name, "BtnLevel16");
    Seconds(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), PageLength());
    events().Submit();
    EXPECT_EQ(GameConstant::idCurrentLevel, 0);  // 16 is locked
    events().Navigate(host::MoveDirection::Up);
    events().Submit();
    EXPECT_EQ(GameConstant::idCurrentLevel, 11);
}

// Upright a page is a grid of six: twelve levels fill two pages side by side, each shown
// whole in the viewport, and turning the screen lays the pages out again around the level
// in view.
TEST_F(LevelSelectTest, UprightPagesOfSixLieSideBySideAndFollowTheScreenTurning) {
    struct Restore {
        ~Restore() { host::Screen::Set(1920, 1080); }
    } restore;
    host::Screen::Set(1080, 1920);
    Open(12, 12);
    auto shown = [&](int page) {
        std::vector<int> ids;
        for (LevelItem* item : PageButtons(page))
            if (item->gameObject()->activeInHierarchy()) ids.push_back(item->id);
        return ids;
    };
    auto inView = [&](int page) {
        const host::Rect view = host::UiLayout::TouchRect(*list->gameObject());
        for (LevelItem* item : PageButtons(page)) {
            if (!item->gameObject()->activeInHierarchy()) continue;
            const host::Rect r = host::UiLayout::TouchRect(*item->gameObject());
            if (r.x < view.x - 0.5f || r.x + r.width > view.x + view.width + 0.5f) return false;
        }
        return true;
    };
    EXPECT_EQ(selectLevel->mPageCount, 2);
    EXPECT_EQ(selectLevel->CurrentPage(), 1);  // level 12's
    EXPECT_EQ(shown(1), (std::vector<int>{7, 8, 9, 10, 11, 12}));
    EXPECT_TRUE(inView(1));
    EXPECT_TRUE(events().Click(std::string(kPopup) + "/Panel/BtnPrevPage"));
    Seconds(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
    EXPECT_EQ(shown(0), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(inView(0));
    // Half a swipe shows the next page's first column coming in beside the page.
    list->SetScrollOffset(PageLength() / 2);
    Frames(1);
    EXPECT_TRUE(list->IsItemShown(1));

    // Turned to landscape on page 1 (levels 7 to 12): pages of ten, level 7 still in view,
    // laid out right on the first frame after the turn and held there.
    list->SetScrollOffset(PageLength());
    Frames(1);
    host::Screen::Set(1920, 1080);
    for (int frame = 1; frame <= 3; ++frame) {
        Frames(1);
        SCOPED_TRACE("landscape, frame " + std::to_string(frame));
        EXPECT_EQ(selectLevel->mPageCount, 2);
        EXPECT_EQ(selectLevel->CurrentPage(), 0);
        EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
        EXPECT_EQ(shown(0), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        EXPECT_TRUE(inView(0));
    }
    // And back upright on the second landscape page: level 11's page.
    list->ScrollTo(1, false);
    Frames(1);
    host::Screen::Set(1080, 1920);
    for (int frame = 1; frame <= 3; ++frame) {
        Frames(1);
        SCOPED_TRACE("upright, frame " + std::to_string(frame));
        EXPECT_EQ(selectLevel->CurrentPage(), 1);
        EXPECT_FLOAT_EQ(list->scrollOffset(), PageLength());
        EXPECT_EQ(shown(1), (std::vector<int>{7, 8, 9, 10, 11, 12}));
        EXPECT_TRUE(inView(1));
    }
}
